#pragma once
// YearData.txt in the home folder: the release year and cover address found for
// a song, so the song grid can show them without asking the song service again.
//
// One entry per line, "key|year|address", kept sorted without regard to case.
// The key is the song name without extension and without a bracketed tail of
// its title ("Artist - Title" for "Artist - Title (Remix)").
//
// A name is found by the line whose key is the name (letters a-z compared
// without case); when no line has that key, by the first line that contains
// the name anywhere (older files hold keys with extra text). The file is read
// once and indexed, so the grid of a large collection does not scan every line
// per file.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/result.h"

namespace songs {

inline constexpr const char* kYearDataFileName = "YearData.txt";
// What one entry may hold: a key as long as a file name can be, an address as
// long as a browser takes one. Longer texts are refused, never cut.
inline constexpr int kMaxYearDataKeyChars = 255;
inline constexpr int kMaxYearDataAddressChars = 2048;
inline constexpr int kMaxYearDataLineChars = kMaxYearDataKeyChars + 1 + 4 + 1 + kMaxYearDataAddressChars;
// The entries kept in memory are at most this much; lines longer than an
// entry can be are left out while reading and do not count.
inline constexpr qint64 kMaxYearDataBytes = 64LL * 1024 * 1024;
// A file this large is not a song cache at all and is not read through.
inline constexpr qint64 kMaxYearDataFileBytes = 1024LL * 1024 * 1024;

// "Artist - Title (Remix)" -> "Artist - Title": the title's bracketed tail is
// dropped, so a song with and without a remix note shares one entry. A name
// without " - " is its own key.
QString CacheKey(const QString& name);

// The year of a cache line: the four characters after its first "|", trimmed;
// empty when they hold a "|".
QString YearOfLine(const QString& line);
// The address of a cache line: the text after its last "|", trimmed.
QString ImageURLOfLine(const QString& line);

// Which of a look-up's findings are remembered.
struct CacheFields {
  bool year = false;
  bool imageURL = false;
};

class YearCache {
 public:
  // path: the YearData.txt to use (HomeFolder::yearData()).
  explicit YearCache(QString path);

  // Reads the file once; a missing file is an empty cache. Lines longer than
  // any entry can be (left by older versions, which kept whatever the song
  // service answered) are left out and counted. A file that cannot be read (a
  // pipe, too big, no permission) fails, and the cache then refuses to save so
  // the file is never replaced by what little we know.
  Result Load();
  bool loaded() const { return loaded_; }
  // Lines the last read left out; the next save writes the file without them
  // and first keeps the old file beside it as BackupPath().
  int skippedLines() const { return skipped_; }
  QString BackupPath() const { return path_ + QStringLiteral(".bak"); }
  // What the user is told about the lines left out (empty when there are none).
  QString SkippedNotice() const;
  const QString& path() const { return path_; }
  // The entries in file order (sorted).
  const QStringList& lines() const {
    EnsureSorted();
    return lines_;
  }

  // Year and cover address of a song name (its CacheKey is looked up); empty
  // when the cache has no entry for it.
  QString ReadCachedYear(const QString& name) const;
  QString ReadCachedImageURL(const QString& name) const;
  // The line index of a key (looked up as it stands), -1 when there is none.
  int FindLine(const QString& key) const;

  // Sets key|year|address (the entry of the key is replaced, or the line is
  // added) and saves the file. A key or address longer than an entry may hold
  // is refused (ErrorKind::Refused) and the cache stays as it was.
  Result WriteCacheEntry(const QString& key, const QString& year, const QString& imageURL);
  // After a look-up: remembers the fields asked for (the others keep what the
  // entry held) and saves. Nothing is written for a blank key or when the
  // fields asked for were not found.
  Result UpdateCacheAfterLookUp(const QString& key, const QString& year, const QString& imageURL, CacheFields fields);

  // The same two without saving, for changing many entries with one write.
  Result SetEntry(const QString& key, const QString& year, const QString& imageURL);
  Result UpdateEntry(const QString& key, const QString& year, const QString& imageURL, CacheFields fields);
  // Sorts and writes the file atomically. When another program changed the file
  // since it was read, the file is read again and this run's changes are made
  // on top of it, so neither side's entries are lost.
  Result Save();

 private:
  struct Change {
    QString key, year, imageURL;
    bool update = false;  // UpdateEntry (else SetEntry)
    CacheFields fields;
  };

  Result ReadFile();
  ResultOr<QByteArray> ReadLines();
  void Apply(const Change& change);
  void EnsureSorted() const;
  void EnsureKeys() const;
  void EnsureTrigrams() const;

  QString path_;
  mutable QStringList lines_;
  bool loaded_ = false;
  bool readable_ = true;
  int skipped_ = 0;
  QDateTime readModified_;
  qint64 readSize_ = -1;
  std::vector<Change> pending_;

  // Lines changed in memory are sorted when they are next read or saved, so
  // many changes cost one sort.
  mutable bool sorted_ = true;
  // The index: the first line of each upper-cased key (kept up to date by
  // changes) and, for the "contains" rule, the upper-cased lines and the lines
  // holding each run of three characters (rebuilt when next needed).
  mutable bool keysValid_ = false;
  mutable bool trigramsValid_ = false;
  mutable QStringList upper_;
  mutable QHash<QString, int> byKey_;
  mutable QHash<quint64, std::vector<int>> byTrigram_;
};

}  // namespace songs
