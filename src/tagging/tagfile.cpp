#include "tagging/tagfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>

// TagLib stays in this file.
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/textidentificationframe.h>

#include "core/fileops.h"
#include "core/textrules.h"

namespace {

constexpr int kV1TextLength = 30;
constexpr int kV1CommentLength = 28;  // two bytes go to the track number
constexpr int kV1Size = 128;

QString Quoted(const QString& path) { return "\"" + path + "\""; }

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

TagLib::String ToTag(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }
QString FromTag(const TagLib::String& s) { return QString::fromUtf8(s.toCString(true)); }

bool IsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0x7F) return false;
  return true;
}

// ---------------------------------------------------------------------------
// The copy that is tagged in place of the original.

class TempCopy {
 public:
  ~TempCopy() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.isEmpty()) ::unlink(path_.constData());
  }

  // Copies the file into a new hidden file in the same folder.
  bool Create(const QByteArray& original, QString& error) {
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(original)).absolutePath());
    const QByteArray name = QFile::encodeName(QFileInfo(QFile::decodeName(original)).fileName());
    QByteArray tmpl = dir + "/." + name + ".tagging-XXXXXX";
    fd_ = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error = "Cannot create a working copy: " + ErrnoText(errno);
      return false;
    }
    path_ = tmpl;
    const int in = ::open(original.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      error = ErrnoText(errno);
      return false;
    }
    const bool copied = CopyAll(in, error);
    ::close(in);
    return copied;
  }

  // Flushes the copy to disk, gives it the original's owner and mode and
  // renames it over the original.
  bool Replace(const QByteArray& original, const struct stat& st, QString& error) {
    // Not permitted for other users' files; the copy then stays ours.
    [[maybe_unused]] const int owned = ::fchown(fd_, st.st_uid, st.st_gid);
    if (::fchmod(fd_, st.st_mode & 07777) != 0 || ::fsync(fd_) != 0) {
      error = ErrnoText(errno);
      return false;
    }
    ::close(fd_);
    fd_ = -1;
    if (::rename(path_.constData(), original.constData()) != 0) {
      error = ErrnoText(errno);
      return false;
    }
    path_.clear();
    return true;
  }

  const QByteArray& path() const { return path_; }

 private:
  bool CopyAll(int in, QString& error) {
    // The kernel copies (or shares blocks) where it can; plain reads otherwise.
    for (;;) {
      const ssize_t n = ::copy_file_range(in, nullptr, fd_, nullptr, 1 << 30, 0);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
        error = ErrnoText(errno);
        return false;
      }
    }
    if (::lseek(in, 0, SEEK_SET) < 0 || ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) {
      error = ErrnoText(errno);
      return false;
    }
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(in, buf, sizeof buf);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR) continue;
        error = ErrnoText(errno);
        return false;
      }
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(fd_, buf + done, n - done);
        if (w < 0) {
          if (errno == EINTR) continue;
          error = ErrnoText(errno);
          return false;
        }
        done += w;
      }
    }
  }

  int fd_ = -1;
  QByteArray path_;
};

// ---------------------------------------------------------------------------
// Reading what a file holds.

// The bytes of the stream outside the ID3 tags; a tag write must not change it.
struct StreamShape {
  bool valid = false;
  long long audioBytes = 0;
  int sampleRate = 0;
  int bitrate = 0;
  int channels = 0;

  bool operator==(const StreamShape&) const = default;
};

StreamShape ShapeOf(TagLib::MPEG::File& f) {
  StreamShape s;
  const TagLib::MPEG::Properties* p = f.audioProperties();
  if (!f.isValid() || !p || p->sampleRate() <= 0) return s;
  s.valid = true;
  s.sampleRate = p->sampleRate();
  s.bitrate = p->bitrate();
  s.channels = p->channels();
  s.audioBytes = f.length();
  if (f.hasID3v2Tag()) s.audioBytes -= f.ID3v2Tag()->header()->completeTagSize();
  if (f.hasID3v1Tag()) s.audioBytes -= kV1Size;
  return s;
}

QString Latin1Field(const QByteArray& raw, int offset, int length) {
  QByteArray field = raw.mid(offset, length);
  const qsizetype nul = field.indexOf('\0');
  if (nul >= 0) field.truncate(nul);
  return QString::fromLatin1(field);
}

QString FirstText(const TagLib::ID3v2::Tag* tag, const char* id) {
  const TagLib::ID3v2::FrameList& l = tag->frameList(id);
  return l.isEmpty() ? QString() : FromTag(l.front()->toString());
}

// ---------------------------------------------------------------------------
// Writing.

void SetTextFrame(TagLib::ID3v2::Tag* tag, const char* id, const QString& value) {
  tag->removeFrames(id);
  if (value.isEmpty()) return;
  // Plain ASCII stays Latin-1; anything else is written as UTF-16, which
  // every player that reads ID3v2.3 understands.
  auto* frame =
      new TagLib::ID3v2::TextIdentificationFrame(id, IsAscii(value) ? TagLib::String::Latin1 : TagLib::String::UTF16);
  frame->setText(ToTag(value));
  tag->addFrame(frame);
}

void WriteV1(TagLib::ID3v1::Tag* tag, const TagFields& f, int trackByte, bool clearFirst) {
  if (clearFirst) {
    tag->setYear(0);
    tag->setGenre(TagLib::String());
  }
  tag->setArtist(ToTag(ToId3v1Text(f.artist)));
  tag->setTitle(ToTag(ToId3v1Text(f.title)));
  tag->setAlbum(ToTag(ToId3v1Text(f.album)));
  tag->setComment(ToTag(ToId3v1Text(f.comment)));
  tag->setTrack(static_cast<unsigned>(trackByte));
}

void WriteV2(TagLib::ID3v2::Tag* tag, const TagFields& f, bool clearFirst) {
  if (clearFirst) {
    // The tag's own list owns the frames; take them off one by one.
    while (!tag->frameList().isEmpty()) tag->removeFrame(tag->frameList().front());
  }
  SetTextFrame(tag, "TPE1", f.artist);
  SetTextFrame(tag, "TIT2", f.title);
  SetTextFrame(tag, "TRCK", f.trackNr);
  SetTextFrame(tag, "TALB", f.album);
  SetTextFrame(tag, "TENC", f.comment);
}

// The checks after writing, each problem appended to error.
void VerifyV1(const QString& copy, const QString& path, const TagFields& f, QString& error) {
  const Id3v1Info v1 = ReadId3v1(copy);
  const auto check = [&](const QString& expected, const QString& stored, int room, const char* what) {
    if (expected.size() <= room && expected != stored)
      error += " - " + path + " - " + what + " from filename/default does not match tag (ID3v1)";
  };
  check(f.artist, v1.artist, kV1TextLength, "Artist");
  check(f.title, v1.title, kV1TextLength, "Title");
  check(f.album, v1.album, kV1TextLength, "Album");
  check(f.comment, v1.comment, kV1CommentLength, "Comment");
  int track = 0;
  QString ignored;
  if (!txt::IsBlank(f.trackNr) && Id3v1TrackByte(f.trackNr, track, ignored) && txt::Trim(f.trackNr).toInt() != v1.track)
    error += " - " + path + " - Track from filename/default does not match tag (ID3v1)";
}

void VerifyV2(const QString& copy, const QString& path, const TagFields& f, QString& error) {
  const Id3v2Info v2 = ReadId3v2(copy);
  const auto mismatch = [&](const char* what) {
    error += " - " + path + " - " + what + " from filename/default does not match tag (ID3v2)";
  };
  if (v2.artists.isEmpty() ? !txt::IsBlank(f.artist) : v2.artists.front() != f.artist) mismatch("Artist");
  if (v2.title != f.title) mismatch("Title");
  if (v2.track != f.trackNr) mismatch("Track");
  if (v2.album != f.album) mismatch("Album");
  if (v2.encodedBy != f.comment) mismatch("Comment");
}

}  // namespace

QString ToId3v1Text(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c.unicode() > 0xFF) c = u'?';
  return r;
}

bool Id3v1TrackByte(const QString& trackNr, int& byte, QString& error) {
  byte = 0;
  if (txt::IsBlank(trackNr)) return true;
  bool ok = false;
  const qlonglong n = txt::Trim(trackNr).toLongLong(&ok, 10);
  if (!ok) {
    error = "'" + trackNr + "' is not a valid integer value";
    return false;
  }
  byte = static_cast<int>(static_cast<unsigned char>(n & 0xFF));
  return true;
}

Id3v1Info ReadId3v1(const QString& path) {
  Id3v1Info info;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < kV1Size || !file.seek(file.size() - kV1Size)) return info;
  const QByteArray raw = file.read(kV1Size);
  if (raw.size() != kV1Size || !raw.startsWith("TAG")) return info;
  info.present = true;
  info.title = Latin1Field(raw, 3, 30);
  info.artist = Latin1Field(raw, 33, 30);
  info.album = Latin1Field(raw, 63, 30);
  // ID3v1.1: a zero byte before the last byte of the comment marks a track number.
  const bool hasTrack = raw.at(125) == '\0';
  info.comment = Latin1Field(raw, 97, hasTrack ? 28 : 30);
  info.track = hasTrack ? static_cast<unsigned char>(raw.at(126)) : 0;
  return info;
}

Id3v2Info ReadId3v2(const QString& path) {
  Id3v2Info info;
  try {
    TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
    if (!f.isValid() || !f.hasID3v2Tag()) return info;
    const TagLib::ID3v2::Tag* tag = f.ID3v2Tag();
    info.present = true;
    info.version = static_cast<int>(tag->header()->majorVersion());
    const TagLib::ID3v2::FrameList& artists = tag->frameList("TPE1");
    if (!artists.isEmpty()) {
      if (auto* t = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(artists.front())) {
        for (const TagLib::String& s : t->fieldList()) info.artists << FromTag(s);
      }
    }
    info.title = FirstText(tag, "TIT2");
    info.track = FirstText(tag, "TRCK");
    info.album = FirstText(tag, "TALB");
    info.encodedBy = FirstText(tag, "TENC");
    for (const TagLib::ID3v2::Frame* frame : tag->frameList())
      info.frameIds << QString::fromLatin1(frame->frameID().data(), static_cast<int>(frame->frameID().size()));
  } catch (const std::exception&) {
    info = Id3v2Info();
  }
  return info;
}

TagResult TagFile(const QString& path, const TagFields& fields, const TagOptions& options) {
  TagResult r;
  const auto fail = [&](const QString& text) {
    r.ok = false;
    r.error += text;
  };
  const QFileInfo info(path);
  if (QFile::encodeName(path).size() >= PATH_MAX) {
    // A list made by browsing may hold such paths; the file exists but cannot be opened.
    fail(" - " + path + " - " + ErrnoText(ENAMETOOLONG));
    return r;
  }
  if (!info.isFile()) {
    fail(" - " + Quoted(path) + " - File does not exist");
    return r;
  }
  if (txt::UpperAscii(txt::ExtractFileExt(path)) != ".MP3") return r;
  if (!options.writeV1 && !options.writeV2 && !options.clearV1 && !options.clearV2) return r;

  // A read-only file is only written when the user lets us ignore the attribute.
  if (!options.ignoreAttrib && IsReadOnly(path)) {
    fail(" - " + path + " - " + ErrnoText(EACCES));
    return r;
  }
  int trackByte = 0;
  if (options.writeV1) {
    QString error;
    if (!Id3v1TrackByte(fields.trackNr, trackByte, error)) {
      fail(" - " + path + " - " + error);
      return r;
    }
  }

  // Work on the real file behind a link, so the link itself stays a link.
  const QString target = info.canonicalFilePath();
  const QByteArray original = QFile::encodeName(target);
  struct stat st {};
  if (::stat(original.constData(), &st) != 0) {
    fail(" - " + path + " - " + ErrnoText(errno));
    return r;
  }

  try {
    TempCopy copy;
    QString error;
    if (!copy.Create(original, error)) {
      fail(" - " + path + " - " + error);
      return r;
    }
    const QString copyPath = QFile::decodeName(copy.path());
    StreamShape before;
    {
      TagLib::MPEG::File f(copy.path().constData());
      before = ShapeOf(f);
      if (!before.valid) {
        fail(" - " + path + " - Not a valid MP3 file");
        return r;
      }
      if (options.writeV2) WriteV2(f.ID3v2Tag(true), fields, options.clearV2);
      if (options.writeV1) WriteV1(f.ID3v1Tag(true), fields, trackByte, options.clearV1);

      int erase = 0;
      if (options.clearV1 && !options.writeV1) erase |= TagLib::MPEG::File::ID3v1;
      if (options.clearV2 && !options.writeV2) erase |= TagLib::MPEG::File::ID3v2;
      if (erase && !f.strip(erase)) {
        fail(" - " + path + " - Cannot remove the old tags");
        return r;
      }
      int write = 0;
      if (options.writeV1) write |= TagLib::MPEG::File::ID3v1;
      if (options.writeV2) write |= TagLib::MPEG::File::ID3v2;
      if (write && !f.save(write, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)) {
        if (options.writeV1)
          fail(" - Cannot open file " + Quoted(path) +
               ". The process cannot access the file because it is being used by another process");
        else
          fail(" - " + path + " - Cannot write the ID3v2 tag");
        return r;
      }
    }

    // The copy must still hold the same stream before it may replace the original.
    {
      TagLib::MPEG::File f(copy.path().constData());
      if (!(ShapeOf(f) == before)) {
        fail(" - " + path + " - The tagged copy does not hold the same audio; the file was left unchanged");
        return r;
      }
    }
    if (options.writeV1) VerifyV1(copyPath, path, fields, r.error);
    if (options.writeV2) VerifyV2(copyPath, path, fields, r.error);
    if (!r.error.isEmpty()) r.ok = false;

    if (!copy.Replace(original, st, error)) {
      r.ok = false;
      r.error += " - " + path + " - " + error;
    }
  } catch (const std::exception& e) {
    fail(" - " + path + " - " + QString::fromLocal8Bit(e.what()));
  }
  return r;
}
