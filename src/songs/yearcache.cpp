/*
 * Keeps the song cache file as text lines of key, year and cover address joined by "|", read into
 * memory and written back sorted. ReadFile fills the lines and passes over blank and over-long
 * ones. Look-ups go through FindLine, whose sorted order, key map and three-character index are
 * rebuilt lazily once their flags are cleared. SetEntry and UpdateEntry load the file on first
 * use, apply a change to the lines and queue it. Save rereads the file if it changed on disk since
 * it was read, replays the queue on top and replaces the file atomically.
 */
#include "songs/yearcache.h"

#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/fileops.h"
#include "core/regularfile.h"
#include "core/textrules.h"
#include "titles/titlefiles.h"

namespace songs {

namespace {

// Separator of artist and title in a song name; CacheKey splits at its first occurrence.
const QString kDash = QStringLiteral(" - ");

// The key of a cache line: the text before its first "|".
QString KeyOfLine(const QString& line) {
  // A line without "|" is all key, so it still gets an entry in the key map.
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  return txt::Trim(bar < 0 ? line : line.left(bar));
}

// Three UTF-16 units packed 16 bits apiece, so different runs never share a number; i + 2 must lie
// inside s.
quint64 Trigram(const QString& s, qsizetype i) {
  return (quint64(s[i].unicode()) << 32) | (quint64(s[i + 1].unicode()) << 16) | quint64(s[i + 2].unicode());
}

// Text that would break the line format: the separator and line breaks.
bool FitsInLine(const QString& text) {
  return !text.contains(QLatin1Char('|')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

// An address may legitimately hold "|"; written encoded it keeps the line readable.
QString AddressForLine(const QString& address) {
  QString a = txt::Trim(address);
  // ImageURLOfLine takes the text after the last "|", so a raw "|" in the address would cut it;
  // the encoded form keeps it whole.
  a.replace(QLatin1Char('|'), QLatin1String("%7C"));
  a.remove(QLatin1Char('\n'));
  a.remove(QLatin1Char('\r'));
  return a;
}

QString MakeLine(const QString& key, const QString& year, const QString& address) {
  // Key and year are not cleaned here: SetEntry and UpdateEntry refuse them first when they hold
  // "|" or a line break.
  return txt::Trim(key) + QLatin1Char('|') + txt::Trim(year) + QLatin1Char('|') + AddressForLine(address);
}

Result Unwritable(const QString& key) {
  return Result::Fail(ErrorKind::Refused, QStringLiteral("\"%1\" cannot be kept in %2: it holds \"|\" or a line break")
                                              .arg(key, QString::fromLatin1(kYearDataFileName)));
}

// A text of any length, shortened for a message.
QString Shown(const QString& text) { return text.size() <= 80 ? text : text.left(60) + QStringLiteral("..."); }

// Refuses a key or address longer than an entry may hold; the message names
// the song by its beginning only.
Result CheckLengths(const QString& key, const QString& address) {
  const QString file = QString::fromLatin1(kYearDataFileName);
  // Sizes are counted in UTF-16 units, and the key is checked first, so a change too long in both
  // reports only the key.
  if (key.size() > kMaxYearDataKeyChars) {
    return Result::Fail(ErrorKind::Refused,
                        QStringLiteral("\"%1\" is not kept in %2: a song name of %3 characters is longer than %4")
                            .arg(Shown(key), file)
                            .arg(key.size())
                            .arg(kMaxYearDataKeyChars));
  }
  if (address.size() > kMaxYearDataAddressChars) {
    return Result::Fail(ErrorKind::Refused,
                        QStringLiteral("The cover address of \"%1\" is not kept in %2: %3 characters is longer than %4")
                            .arg(Shown(key), file)
                            .arg(address.size())
                            .arg(kMaxYearDataAddressChars));
  }
  return Result::Ok();
}

// The lines of the file, read in pieces: a line longer than any entry can be
// is passed over without being held (skipped counts them), so a file grown
// by such lines is still read in bounded memory.
ResultOr<QByteArray> ReadShortLines(int fd, int& skipped) {
  constexpr qsizetype kMaxLineBytes = qsizetype(kMaxYearDataLineChars) * 4;  // UTF-8 of the longest line
  QByteArray kept, line;
  bool dropping = false;
  // Ends the current line: it is kept with a "\n" unless it was being dropped, and the next line
  // starts fresh either way.
  auto endLine = [&] {
    if (!dropping) {
      kept += line;
      kept += '\n';
    }
    line.clear();
    dropping = false;
  };
  // A line may run across reads, so the bytes gathered so far stay in line between iterations.
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    if (n == 0) break;
    const char* p = buffer.data();
    const char* const end = p + n;
    while (p < end) {
      // Both "\n" and "\r" end a line, so "\r\n" ends a line and then an empty one.
      const char* brk = std::find_if(p, end, [](char c) { return c == '\n' || c == '\r'; });
      if (!dropping) {
        line.append(p, brk - p);
        // Once past the limit its bytes are freed and the rest of it, over any number of reads, is
        // only scanned for its end; skipped counts it once.
        if (line.size() > kMaxLineBytes) {
          dropping = true;
          line.clear();
          ++skipped;
        }
      }
      // No break in the rest of the buffer: the line goes on in the next read.
      if (brk == end) break;
      endLine();
      p = brk + 1;
    }
    // Checked after each read, so the kept text may pass the limit by about one buffer before the
    // read fails.
    if (kept.size() > kMaxYearDataBytes) return Result::Fail(ErrorKind::Invalid, FileTooLargeText(kMaxYearDataBytes));
  }
  // A last line with no break after it is kept too; a dropped one was already cleared and is not.
  if (!line.isEmpty()) endLine();
  return kept;
}

}  // namespace

// The name up to its first " - " is the artist; the title loses everything from its first "(" when
// a ")" comes later, e.g. "Artist - Song (Live) Edit" gives "Artist - Song". A name without " - "
// comes back untouched, not even trimmed.
QString CacheKey(const QString& name) {
  const qsizetype dash = name.indexOf(kDash);
  if (dash < 0) return name;
  const QString artist = txt::Trim(name.left(dash));
  QString title = txt::Trim(name.mid(dash + kDash.size()));
  const qsizetype open = title.indexOf(QLatin1Char('('));
  const qsizetype close = title.indexOf(QLatin1Char(')'));
  if (open >= 0 && close > open) title = txt::Trim(title.left(open));
  return txt::Trim(artist + kDash + title);
}

// Up to four characters after the first "|": "Key|1987|addr" gives "1987", while "Key|87|addr"
// gives an empty year because a "|" falls within the four.
QString YearOfLine(const QString& line) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'));
  if (bar < 0) return {};
  const QString four = line.mid(bar + 1, 4);
  if (four.contains(QLatin1Char('|'))) return {};
  return txt::Trim(four);
}

// Lines made by MakeLine always have two bars, so this is their third field.
QString ImageURLOfLine(const QString& line) {
  const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
  if (bar < 0) return {};
  return txt::Trim(line.mid(bar + 1));
}

YearCache::YearCache(QString path) : path_(std::move(path)) {}

// Every index is marked stale first, since the lines are replaced whatever the outcome.
Result YearCache::ReadFile() {
  lines_.clear();
  sorted_ = true;
  keysValid_ = false;
  trigramsValid_ = false;
  const QFileInfo info(path_);
  // A missing file is an empty cache, and a readSize_ of -1 lets Save notice a file that appears
  // later. A dangling link is not taken as missing: it goes on to be opened instead.
  if (!info.exists() && !info.isSymLink()) {
    readModified_ = QDateTime();
    readSize_ = -1;
    return Result::Ok();
  }
  skipped_ = 0;
  // ReadLines adds the lines it dropped while reading bytes to skipped_.
  const ResultOr<QByteArray> read = ReadLines();
  if (!read)
    return Result::Fail(read.kind(), path_ + QStringLiteral(": ") + read.message(), read.error().systemError());
  // Lines that decode longer than kMaxYearDataLineChars are counted as skipped as well, and blank
  // lines are left out.
  for (const QString& line : DecodeTitleText(*read)) {
    if (line.size() > kMaxYearDataLineChars)
      ++skipped_;
    else if (!txt::IsBlank(line))
      lines_.append(line);
  }
  // Time and size of the file as read, compared by Save to notice outside changes.
  readModified_ = info.lastModified();
  readSize_ = info.size();
  return Result::Ok();
}

ResultOr<QByteArray> YearCache::ReadLines() {
  const ResultOr<OpenedFile> file = OpenRegularFile(path_);
  if (!file) return file.error();
  const int fd = file->fd;
  char head[2] = {};
  // pread leaves the file offset at 0 for ReadShortLines; a first pair of bytes FF FE or FE FF
  // marks UTF-16.
  const bool wide = ::pread(fd, head, 2, 0) == 2 &&
                    ((head[0] == '\xFF' && head[1] == '\xFE') || (head[0] == '\xFE' && head[1] == '\xFF'));
  // Any other file above kMaxYearDataFileBytes is refused before a byte of it is read.
  if (wide || file->size > kMaxYearDataFileBytes) {
    ::close(fd);
    // UTF-16 text cannot be cut at its line-break bytes: such a file is read whole.
    if (wide) return ReadRegularFile(path_, kMaxYearDataBytes);
    return Result::Fail(ErrorKind::Invalid,
                        FileTooLargeText(kMaxYearDataFileBytes) +
                            QStringLiteral(", which no song cache is: move it away and a new one is started"));
  }
  ResultOr<QByteArray> kept = ReadShortLines(fd, skipped_);
  ::close(fd);
  // Only the too-much-data failure gets the advice; other errors pass through unchanged.
  if (!kept && kept.kind() == ErrorKind::Invalid) {
    return Result::Fail(ErrorKind::Invalid,
                        kept.message() + QStringLiteral(" of song entries: move it away and a new one is started"));
  }
  return kept;
}

QString YearCache::SkippedNotice() const {
  if (skipped_ == 0) return {};
  return QStringLiteral(
             "%1: %2 line(s) longer than a song entry can be were left out; the file is saved without them the next "
             "time it changes, and the old one is kept as %3")
      .arg(path_)
      .arg(skipped_)
      .arg(BackupPath());
}

// loaded_ is set even when reading fails, so SetEntry and UpdateEntry do not read again, and
// readable_ then keeps Save from replacing the file; changes queued earlier are dropped.
Result YearCache::Load() {
  loaded_ = true;
  pending_.clear();
  const Result r = ReadFile();
  readable_ = r.ok();
  return r;
}

// Case-insensitive and stable, so lines equal but for case keep their order; moving lines stales
// both indexes.
void YearCache::EnsureSorted() const {
  if (sorted_) return;
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  sorted_ = true;
  keysValid_ = false;
  trigramsValid_ = false;
}

void YearCache::EnsureKeys() const {
  if (keysValid_) return;
  byKey_.clear();
  byKey_.reserve(lines_.size());
  // From the end, so that the first line of a key is the one kept.
  for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
    byKey_.insert(txt::UpperAscii(CacheKey(KeyOfLine(lines_[i]))), i);
  keysValid_ = true;
}

// Only ASCII upper case, matching how FindLine cases its key.
void YearCache::EnsureTrigrams() const {
  if (trigramsValid_) return;
  upper_.clear();
  byTrigram_.clear();
  upper_.reserve(lines_.size());
  for (int i = 0; i < lines_.size(); ++i) {
    const QString up = txt::UpperAscii(lines_[i]);
    for (qsizetype p = 0; p + 3 <= up.size(); ++p) {
      std::vector<int>& list = byTrigram_[Trigram(up, p)];
      // Indexes are pushed in rising order, so checking the last one lists a line once per run and
      // keeps each list ascending.
      if (list.empty() || list.back() != i) list.push_back(i);
    }
    upper_.append(up);
  }
  trigramsValid_ = true;
}

// The key is trimmed and upper-cased but not passed through CacheKey; the readers below do that.
// An exact key wins; otherwise the first line in sorted order whose whole text, year and address
// included, contains the key.
int YearCache::FindLine(const QString& key) const {
  if (lines_.isEmpty()) return -1;
  const QString up = txt::UpperAscii(txt::Trim(key));
  if (up.isEmpty()) return -1;  // a blank name has no entry, although every line "contains" it
  EnsureSorted();
  EnsureKeys();
  if (auto it = byKey_.constFind(up); it != byKey_.constEnd()) return it.value();
  EnsureTrigrams();
  // No line of that key: the first line that holds it. Every such line holds each
  // of the key's three-character runs, so only the lines of the rarest run are tried.
  if (up.size() < 3) {
    for (int i = 0; i < upper_.size(); ++i)
      if (upper_[i].contains(up)) return i;
    return -1;
  }
  const std::vector<int>* rarest = nullptr;
  for (qsizetype p = 0; p + 3 <= up.size(); ++p) {
    auto it = byTrigram_.constFind(Trigram(up, p));
    // A run that no line holds means no line holds the key.
    if (it == byTrigram_.constEnd()) return -1;
    if (!rarest || it->size() < rarest->size()) rarest = &it.value();
  }
  // Holding the rarest run does not mean holding the whole key, so each candidate is still
  // checked; e.g. for "ABCD", if "BCD" lists 2 lines and "ABC" 10, only those 2 are tried.
  for (const int i : *rarest)
    if (upper_[i].contains(up)) return i;
  return -1;
}

// The name is reduced by CacheKey first; no matching line gives an empty year.
QString YearCache::ReadCachedYear(const QString& name) const {
  const int i = FindLine(CacheKey(name));
  return i < 0 ? QString() : YearOfLine(lines_[i]);
}

QString YearCache::ReadCachedImageURL(const QString& name) const {
  const int i = FindLine(CacheKey(name));
  return i < 0 ? QString() : ImageURLOfLine(lines_[i]);
}

void YearCache::Apply(const Change& c) {
  // A song's own entry: the line whose key is the song's (a key stored with a
  // bracketed tail counts). Another song whose name merely contains this one
  // keeps its entry.
  EnsureKeys();
  const QString upperKey = txt::UpperAscii(CacheKey(c.key));
  const auto it = byKey_.constFind(upperKey);
  const int line = it == byKey_.constEnd() ? -1 : it.value();
  // A set change writes both fields as given; an update keeps the stored value of each field it
  // does not name, or leaves it empty on a new line.
  QString year = c.year;
  QString address = c.imageURL;
  if (c.update && line >= 0) {
    if (!c.fields.year) year = YearOfLine(lines_[line]);
    if (!c.fields.imageURL) address = ImageURLOfLine(lines_[line]);
  }
  if (c.update && line < 0) {
    if (!c.fields.year) year.clear();
    if (!c.fields.imageURL) address.clear();
  }
  // The line takes the change's key, so a bracketed tail in the stored key is replaced.
  const QString text = MakeLine(c.key, year, address);
  if (line >= 0) {
    lines_[line] = text;
  } else {
    // The new index joins the key map so later changes of the same batch find the line; existing
    // indexes do not move until the next sort, which rebuilds the map.
    byKey_.insert(upperKey, static_cast<int>(lines_.size()));
    lines_.append(text);
  }
  sorted_ = false;
  trigramsValid_ = false;
}

// Loads on first use; a blank key is accepted and ignored. The address is encoded rather than
// refused, so only its length is checked.
Result YearCache::SetEntry(const QString& key, const QString& year, const QString& imageURL) {
  if (!loaded_) {
    if (Result r = Load(); !r) return r;
  }
  if (txt::IsBlank(key)) return Result::Ok();
  if (!FitsInLine(key) || !FitsInLine(year)) return Unwritable(key);
  if (Result r = CheckLengths(txt::Trim(key), AddressForLine(imageURL)); !r) return r;
  Change c{txt::Trim(key), txt::Trim(year), txt::Trim(imageURL), false, {}};
  Apply(c);
  // Queued so that Save can replay it on a file that changed meanwhile.
  pending_.push_back(std::move(c));
  return Result::Ok();
}

// Returns before loading when nothing worth keeping was found, so a fruitless look-up never reads
// the file.
Result YearCache::UpdateEntry(const QString& key, const QString& year, const QString& imageURL, CacheFields fields) {
  if (txt::IsBlank(key)) return Result::Ok();
  // Only what was asked for and found is worth an entry.
  const bool foundYear = fields.year && !txt::IsBlank(year);
  const bool foundAddress = fields.imageURL && !txt::IsBlank(imageURL);
  if (!foundYear && !foundAddress) return Result::Ok();
  if (!loaded_) {
    if (Result r = Load(); !r) return r;
  }
  if (!FitsInLine(key) || !FitsInLine(year)) return Unwritable(key);
  // The address length matters only when that field is written from the change.
  if (Result r = CheckLengths(txt::Trim(key), fields.imageURL ? AddressForLine(imageURL) : QString()); !r) return r;
  Change c{txt::Trim(key), txt::Trim(year), txt::Trim(imageURL), true, fields};
  Apply(c);
  pending_.push_back(std::move(c));
  return Result::Ok();
}

Result YearCache::Save() {
  // An unreadable file is never overwritten with the part of it held here.
  if (!readable_) {
    return Result::Fail(ErrorKind::Refused,
                        path_ + QStringLiteral(": the file could not be read, so it is not replaced"));
  }
  if (pending_.empty()) return Result::Ok();
  const QFileInfo now(path_);
  // Changed when its time or size differ from the read; a vanished file counts as changed if one
  // was read, and one that appeared counts because the stored time is null.
  const bool changed = now.exists() ? (now.lastModified() != readModified_ || now.size() != readSize_) : readSize_ >= 0;
  if (changed) {
    // The fresh lines replace the held ones and the queued changes go on top, so entries written
    // meanwhile stay and the queued ones win; skipped_ is recounted too.
    if (Result r = ReadFile(); !r) return r;
    for (const Change& c : pending_) Apply(c);
  }
  // The lines left out at reading are gone from the new file: the old one is
  // kept first.
  if (skipped_ > 0 && QFileInfo::exists(path_)) {
    if (Result r = CopyFileTo(path_, BackupPath(), true); !r) {
      return Result::Fail(r.kind(),
                          BackupPath() + QStringLiteral(": ") + r.message() +
                              QStringLiteral(" (the old file is kept before it is saved without its over-long lines)"),
                          r.systemError());
    }
  }
  EnsureSorted();
  QByteArray data;
  // Written in sorted order, one UTF-8 line each.
  for (const QString& line : lines_) data += line.toUtf8() + '\n';
  if (Result r = WriteFileAtomically(path_, data); !r) {
    return Result::Fail(r.kind(), path_ + QStringLiteral(": ") + r.message(), r.systemError());
  }
  // After success the queue is emptied and the new time and size recorded, so the next Save does
  // not take its own write for an outside change.
  pending_.clear();
  skipped_ = 0;
  const QFileInfo written(path_);
  readModified_ = written.lastModified();
  readSize_ = written.size();
  return Result::Ok();
}

Result YearCache::WriteCacheEntry(const QString& key, const QString& year, const QString& imageURL) {
  // If Save fails the change stays queued for the next Save.
  if (Result r = SetEntry(key, year, imageURL); !r) return r;
  return Save();
}

Result YearCache::UpdateCacheAfterLookUp(const QString& key, const QString& year, const QString& imageURL,
                                         CacheFields fields) {
  if (Result r = UpdateEntry(key, year, imageURL, fields); !r) return r;
  return Save();
}

}  // namespace songs
