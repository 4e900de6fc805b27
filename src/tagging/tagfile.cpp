#include "tagging/tagfile.h"

#include "core/result.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

// TagLib stays in this file.
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>

#include "core/fileops.h"
#include "core/textrules.h"

namespace {

constexpr int kV1TextLength = 30;
constexpr int kV1CommentLength = 28;  // two bytes go to the track number
constexpr int kV1Size = 128;

QString Quoted(const QString& path) { return "\"" + path + "\""; }

TagLib::String ToTag(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }
QString FromTag(const TagLib::String& s) { return QString::fromUtf8(s.toCString(true)); }

bool IsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0x7F) return false;
  return true;
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Whether syncfs() reports write errors of the file system (since Linux 5.8).
bool SyncfsReportsErrors() {
  static const bool reports = [] {
    struct utsname u {};
    int major = 0, minor = 0;
    return ::uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2 &&
           (major > 5 || (major == 5 && minor >= 8));
  }();
  return reports;
}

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
// The leading ID3v2 tag's header against the file.

// The length of the MPEG audio frame whose header is at p, or 0 when p holds
// no valid frame header.
int FrameLength(const uchar* p, qint64 avail) {
  if (avail < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  const int rateIndex = p[2] >> 4, srIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return 0;
  static const int kRates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, II and III
  };
  static const int kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  const bool v1 = version == 3;
  const int table = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
  const int bitrate = kRates[table][rateIndex] * 1000;
  const int sampleRate = kSampleRates[version][srIndex];
  if (layer == 3) return (12 * bitrate / sampleRate + padding) * 4;
  const int perFrame = (layer == 1 && !v1) ? 72 : 144;
  return perFrame * bitrate / sampleRate + padding;
}

// Where a leading ID3v2 tag ends (0 without one), or -1 when its header does
// not agree with the file. A header that claims more than the tag holds (a
// footer flag without a footer, undefined flags, a size past the end of the
// file or running into the audio) would make a rewrite of the tag drop audio.
qint64 Id3v2TagEnd(int fd, qint64 fileSize) {
  constexpr qint64 kMismatch = -1;
  uchar h[10];
  if (fileSize < 10 || ::pread(fd, h, 10, 0) != 10 || std::memcmp(h, "ID3", 3) != 0) return 0;
  const int major = h[3], flags = h[5];
  if (major < 2 || major > 4 || h[4] == 0xFF) return kMismatch;
  for (int i = 6; i < 10; ++i)
    if (h[i] & 0x80) return kMismatch;
  const int known = major == 2 ? 0xC0 : major == 3 ? 0xE0 : 0xF0;
  if (flags & ~known) return kMismatch;
  const qint64 size = (qint64(h[6]) << 21) | (qint64(h[7]) << 14) | (qint64(h[8]) << 7) | qint64(h[9]);
  const bool footer = (flags & 0x10) != 0;
  const qint64 end = 10 + size + (footer ? 10 : 0);
  if (end > fileSize) return kMismatch;
  if (footer) {
    uchar f[10];
    if (::pread(fd, f, 10, 10 + size) != 10 || std::memcmp(f, "3DI", 3) != 0 || std::memcmp(f + 3, h + 3, 7) != 0)
      return kMismatch;
  }
  // Audio frames that begin inside the tag and run on past its end mean the
  // size claims part of the audio.
  constexpr qint64 kLook = 8192;
  const qint64 from = std::max<qint64>(10, end - kLook);
  const qint64 to = std::min(fileSize, end + kLook);
  QByteArray window(to - from, Qt::Uninitialized);
  if (::pread(fd, window.data(), size_t(window.size()), from) != window.size()) return kMismatch;
  const auto* buf = reinterpret_cast<const uchar*>(window.constData());
  const qint64 n = window.size();
  for (qint64 p = 0; p < end - from; ++p) {
    int frames = 0;
    qint64 q = p;
    for (int len; q < n && (len = FrameLength(buf + q, n - q)) > 0; q += len) ++frames;
    if (frames >= 3 && q > end - from + 4) return kMismatch;
  }
  return end;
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
  if (!txt::IsBlank(f.trackNr) && Id3v1TrackByte(f.trackNr).ok() && txt::Trim(f.trackNr).toInt() != v1.track)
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

ResultOr<int> Id3v1TrackByte(const QString& trackNr) {
  if (txt::IsBlank(trackNr)) return 0;
  bool ok = false;
  const qlonglong n = txt::Trim(trackNr).toLongLong(&ok, 10);
  if (!ok) return Result::Fail(ErrorKind::Invalid, "'" + trackNr + "' is not a valid integer value");
  return static_cast<int>(static_cast<unsigned char>(n & 0xFF));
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

struct TagBatch::Entry {
  struct {
    bool ok = true;
    QString error;  // every problem found, each beginning with " - "
  } result;
  QString path;
  QByteArray original;  // the real file behind any link
  struct stat st {};
  std::unique_ptr<TempFileBeside> copy;  // the tagged copy waiting to replace the original
  dev_t device = 0;                      // the file system of the copy
};

TagBatch::TagBatch() = default;
TagBatch::~TagBatch() = default;

int TagBatch::Pending() const { return int(entries_.size()); }

bool TagBatch::ShouldCommit() const {
  constexpr int kFiles = 128;
  constexpr qint64 kBytes = 512LL << 20;
  constexpr qint64 kMillis = 2000;
  return Pending() >= kFiles || pendingBytes_ >= kBytes || (Pending() > 0 && clock_.elapsed() >= kMillis);
}

void TagBatch::Add(const QString& path, const TagFields& fields, const TagOptions& options) {
  if (entries_.empty()) clock_.start();
  auto entry = std::make_unique<Entry>();
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  e.path = path;
  auto& r = e.result;
  const auto fail = [&](const QString& text) {
    r.ok = false;
    r.error += text;
  };
  const QFileInfo info(path);
  if (QFile::encodeName(path).size() >= PATH_MAX) {
    // A list made by browsing may hold such paths; the file exists but cannot be opened.
    fail(" - " + path + " - " + ErrnoText(ENAMETOOLONG));
    return;
  }
  if (!info.isFile()) {
    fail(" - " + Quoted(path) + " - File does not exist");
    return;
  }
  if (txt::UpperAscii(txt::ExtractFileExt(path)) != ".MP3") return;
  if (!options.writeV1 && !options.writeV2 && !options.clearV1 && !options.clearV2) return;

  // A read-only file is only written when the user lets us ignore the attribute.
  if (!options.ignoreAttrib && IsReadOnly(path)) {
    fail(" - " + path + " - " + ErrnoText(EACCES));
    return;
  }
  int trackByte = 0;
  if (options.writeV1) {
    const ResultOr<int> byte = Id3v1TrackByte(fields.trackNr);
    if (!byte) {
      fail(" - " + path + " - " + byte.message());
      return;
    }
    trackByte = *byte;
  }

  // Work on the real file behind a link, so the link itself stays a link.
  e.original = QFile::encodeName(info.canonicalFilePath());
  if (::stat(e.original.constData(), &e.st) != 0) {
    fail(" - " + path + " - " + ErrnoText(errno));
    return;
  }

  try {
    const int in = ::open(e.original.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
      fail(" - " + path + " - " + ErrnoText(errno));
      return;
    }
    FdCloser closeIn{in};
    const qint64 size = e.st.st_size;
    const qint64 v2End = Id3v2TagEnd(in, size);
    if (v2End < 0) {
      fail(" - " + path +
           " - The ID3v2 tag's header does not match the file: the file is damaged and was left unchanged");
      return;
    }

    // The tags are read from the original and rendered anew; the copy gets
    // the new ID3v2 tag, the bytes between the tags as they are and the new
    // ID3v1 tag, so the audio is copied once by the kernel.
    TagLib::FileStream stream(e.original.constData(), true);
    TagLib::MPEG::File f(&stream, TagLib::ID3v2::FrameFactory::instance(), true);
    const StreamShape before = ShapeOf(f);
    if (!before.valid) {
      fail(" - " + path + " - Not a valid MP3 file");
      return;
    }
    // A tag the library found elsewhere than at the start is beyond what is
    // rewritten here; such files are not tagged rather than guessed at.
    if (f.hasID3v2Tag() != (v2End > 0)) {
      fail(" - " + path + " - The ID3v2 tag is not at the start of the file; the file was left unchanged");
      return;
    }
    const qint64 v1Start = f.hasID3v1Tag() && size >= v2End + kV1Size ? size - kV1Size : size;

    QByteArray head;  // what replaces [0, v2End)
    if (options.writeV2) {
      TagLib::ID3v2::Tag* tag = f.ID3v2Tag(true);
      WriteV2(tag, fields, options.clearV2);
      if (!tag->isEmpty()) {
        const TagLib::ByteVector b = tag->render(TagLib::ID3v2::v3);
        head = QByteArray(b.data(), qsizetype(b.size()));
      }
    } else if (!options.clearV2 && v2End > 0) {
      head.resize(v2End);
      if (::pread(in, head.data(), size_t(v2End), 0) != v2End) {
        fail(" - " + path + " - " + ErrnoText(errno ? errno : EIO));
        return;
      }
    }
    QByteArray tail;  // what replaces [v1Start, size)
    if (options.writeV1) {
      TagLib::ID3v1::Tag* tag = f.ID3v1Tag(true);
      WriteV1(tag, fields, trackByte, options.clearV1);
      if (!tag->isEmpty()) {
        const TagLib::ByteVector b = tag->render();
        tail = QByteArray(b.data(), qsizetype(b.size()));
      }
    } else if (!options.clearV1 && v1Start < size) {
      tail.resize(size - v1Start);
      if (::pread(in, tail.data(), size_t(tail.size()), v1Start) != tail.size()) {
        fail(" - " + path + " - " + ErrnoText(errno ? errno : EIO));
        return;
      }
    }

    auto copy = std::make_unique<TempFileBeside>();
    // Readable by us alone until it takes the original's place and mode.
    if (const Result made = copy->Create(QFile::decodeName(e.original), 0600); !made) {
      fail(" - " + path + " - Cannot create a working copy: " + made.message());
      return;
    }
    Result written = copy->Append(head.constData(), head.size());
    if (written) written = copy->AppendRange(in, v2End, v1Start - v2End);
    if (written) written = copy->Append(tail.constData(), tail.size());
    if (!written) {
      fail(" - " + path + " - " + written.message());
      return;
    }

    // The copy must still hold the same stream before it may replace the original.
    const QString& copyPath = copy->path();
    {
      TagLib::MPEG::File check(QFile::encodeName(copyPath).constData(), true);
      if (!(ShapeOf(check) == before)) {
        fail(" - " + path + " - The tagged copy does not hold the same audio; the file was left unchanged");
        return;
      }
    }
    if (options.writeV1) VerifyV1(copyPath, path, fields, r.error);
    if (options.writeV2) VerifyV2(copyPath, path, fields, r.error);
    if (!r.error.isEmpty()) r.ok = false;
    pendingBytes_ += copy->bytes();
    e.copy = std::move(copy);
  } catch (const std::exception& ex) {
    fail(" - " + path + " - " + QString::fromLocal8Bit(ex.what()));
  }
}

std::vector<Result> TagBatch::Commit() {
  const auto fail = [](Entry& e, const QString& error) {
    e.result.ok = false;
    e.result.error += " - " + e.path + " - " + error;
    e.copy.reset();  // the copy is removed; the original stays as it was
  };
  // Every copy goes to disk together: writing is started for all, then one
  // flush of each file system. Where that flush reports write errors (Linux
  // 5.8 and later) a clean result covers every copy opened before it;
  // otherwise, and for a single copy, each copy is flushed and checked.
  for (auto& e : entries_) {
    if (!e->copy) continue;
    // The copy gets the original's owner (not permitted for other users'
    // files: the copy then stays ours) and mode.
    [[maybe_unused]] const int owned = ::fchown(e->copy->fd(), e->st.st_uid, e->st.st_gid);
    if (const Result r = e->copy->SetMode(e->st.st_mode & 07777); !r) {
      fail(*e, r.message());
      continue;
    }
    e->copy->StartFlush();
  }
  const int copies = int(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return bool(e->copy); }));
  std::vector<std::pair<dev_t, bool>> devices;  // file system, flushed without error
  for (auto& e : entries_) {
    struct stat cs {};
    if (!e->copy || ::fstat(e->copy->fd(), &cs) != 0) continue;
    e->device = cs.st_dev;
    if (std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return d.first == cs.st_dev; })) continue;
    // The first copy of a file system was opened first: its flush reports
    // every error since then.
    const bool clean = copies > 1 && SyncfsReportsErrors() && ::syncfs(e->copy->fd()) == 0;
    devices.emplace_back(cs.st_dev, clean);
  }
  for (auto& e : entries_) {
    if (!e->copy) continue;
    const auto d = std::find_if(devices.begin(), devices.end(), [&](const auto& x) { return x.first == e->device; });
    if (d != devices.end() && d->second) continue;
    if (const Result r = e->copy->Flush(); !r) fail(*e, r.message());
  }
  // Only copies that are safely on disk replace their originals; then the
  // folders' new entries are flushed too.
  std::vector<QByteArray> folders;
  for (auto& e : entries_) {
    if (!e->copy) continue;
    if (const Result r = e->copy->Replace(QFile::decodeName(e->original)); !r) {
      fail(*e, r.message());
      continue;
    }
    e->copy.reset();
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(e->original)).absolutePath());
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const QByteArray& folder : folders) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int rc = fd < 0 ? -1 : ::fsync(fd);
    const int cause = errno;
    if (fd >= 0) ::close(fd);
    // Not every file system can flush a folder; only real write errors count.
    if (rc != 0 && cause != EINVAL && cause != EROFS) {
      for (auto& e : entries_)
        if (QFile::encodeName(QFileInfo(QFile::decodeName(e->original)).absolutePath()) == folder && e->result.ok)
          fail(*e, "The folder could not be written to disk: " + ErrnoText(cause));
    }
  }
  std::vector<Result> results;
  results.reserve(entries_.size());
  for (auto& e : entries_) results.push_back(e->result.ok ? Result::Ok() : Result::Fail(e->result.error));
  entries_.clear();
  pendingBytes_ = 0;
  return results;
}

Result TagFile(const QString& path, const TagFields& fields, const TagOptions& options) {
  TagBatch batch;
  batch.Add(path, fields, options);
  return batch.Commit().front();
}
