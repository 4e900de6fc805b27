#include "movies/mede8erdb.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/prompts.h"
#include "core/textrules.h"

using txt::Trim;

namespace movies {

namespace {

constexpr qint64 kMaxXmlBytes = 16 * 1024 * 1024;

// One XML file as read for the database: its bytes (at most kMaxXmlBytes) and its
// last-write time, from one open and one fstat.
struct XmlFile {
  QByteArray data;
  qint64 mtimeMs = 0;
};

// Regular files only: opening a pipe named *.xml must not wait for a writer.
bool ReadXmlFile(const QByteArray& path, XmlFile& file) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  file.mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  // The size seen at opening, within the cap: the buffer fits the file.
  const qint64 want = std::min<qint64>(st.st_size, kMaxXmlBytes);
  file.data.resize(qsizetype(want));
  qsizetype got = 0;
  while (got < file.data.size()) {
    const ssize_t n = ::read(fd, file.data.data() + got, size_t(file.data.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  file.data.truncate(got);
  ::close(fd);
  return true;
}

// UTF-8 unless a byte-order mark names another encoding.
QString DecodeXml(const QByteArray& data) {
  auto encoding = QStringConverter::encodingForData(data);
  QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
  return decoder.decode(data);
}

// The markers are ASCII: they are searched in a copy folded letter for letter (a to z),
// which keeps every index of the original, so a cut made at a found index is right
// whatever other letters the text holds.
// The text after the first of the open forms, and whether the element is there.
bool ElementStart(const QString& text, const QString& folded, const QString& name, QString& rest) {
  const QString plain = u'<' + name + u'>';
  const QString withAttributes = u'<' + name + u' ';
  const QString close = QStringLiteral("</") + name + u'>';
  const qsizetype a = folded.indexOf(plain);
  const qsizetype b = folded.indexOf(withAttributes);
  if ((a < 0 && b < 0) || !folded.contains(close)) return false;
  // The first of the two forms; its tag ends at its first ">".
  const qsizetype start = a < 0 ? b : (b < 0 ? a : qMin(a, b));
  rest = text.mid(text.indexOf(u'>', start) + 1);
  return true;
}

QString CutBeforeClose(const QString& s, const QString& name) {
  const qsizetype end = txt::LowerAscii(s).indexOf(QStringLiteral("</") + name + u'>');
  return Trim(end >= 0 ? s.left(end) : s);
}

MovieXmlData ParseMovieXmlText(const QString& text) {
  MovieXmlData data;
  const QString folded = txt::LowerAscii(text);
  QString s;
  if (ElementStart(text, folded, QStringLiteral("genres"), s)) {
    s = s.left(txt::LowerAscii(s).indexOf(QLatin1String("</genres>")));
    QStringList genres;
    QString rest;
    while (genres.size() < 3 && ElementStart(s, txt::LowerAscii(s), QStringLiteral("genre"), rest)) {
      genres << CutBeforeClose(rest, QStringLiteral("genre"));
      s = rest.mid(txt::LowerAscii(rest).indexOf(QLatin1String("</genre>")) + 8);
    }
    data.genre = Trim(genres.join(u'/'));
  }
  if (ElementStart(text, folded, QStringLiteral("year"), s)) data.year = CutBeforeClose(s, QStringLiteral("year"));
  const qsizetype r = folded.indexOf(QLatin1String("<rating>"));
  if (r >= 0 && folded.indexOf(QLatin1String("</rating>"), r) >= 0) {
    const QString rating = CutBeforeClose(text.mid(r + 8), QStringLiteral("rating"));
    if (!rating.isEmpty()) data.rating = RatingStars(rating);
  }
  return data;
}

// Seconds since 1970 of a last-write time in milliseconds since 1970 (UTC), shifted by
// the zone's daylight saving when it applies.
qint64 TimestampOf(qint64 utcMs, const QTimeZone& zone) {
  const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
  const qint64 ms = utcMs + qint64(zone.daylightTimeOffset(utc)) * 1000;
  qint64 seconds = ms / 1000;
  if (ms % 1000 >= 995) ++seconds;
  return seconds;
}

QString HashOf(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

struct Database {
  sqlite3* db = nullptr;
  ~Database() { sqlite3_close(db); }
  QString Error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// The row's texts as UTF-8. The folder is kept as the file system names it: a folder
// name that is not valid UTF-8 is stored (and hashed) with its own bytes.
struct Row {
  QByteArray hash, genre, year, rating, folder, timestamp;
};

// A name as the file system gives it, and as text for sorting and messages.
struct Name {
  QString text;
  QByteArray bytes;
  bool operator<(const Name& o) const { return text < o.text || (text == o.text && bytes < o.bytes); }
};

// One folder's entries from a single directory read: its sub-folders and its .xml files
// (by name, hidden entries and links to folders left out).
struct FolderEntries {
  std::vector<Name> folders;
  std::vector<Name> xmlFiles;
};

bool EndsWithXml(const char* name, size_t n) {
  return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'x' && (name[n - 2] | 0x20) == 'm' &&
         (name[n - 1] | 0x20) == 'l';
}

FolderEntries ReadFolder(const QByteArray& folder) {
  FolderEntries entries;
  DIR* dir = opendir(folder.constData());
  if (!dir) return entries;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const size_t length = strlen(e->d_name);
    unsigned char type = e->d_type;
    if (type == DT_REG && !EndsWithXml(e->d_name, length)) continue;  // most entries: nothing to ask
    if (type == DT_UNKNOWN || type == DT_LNK) {
      // The type is not in the listing, or a link: ask for what it is (a link to a
      // file counts as that file; a link to a folder would let the walk loop).
      struct stat st {};
      const QByteArray path = folder + QByteArray(e->d_name, qsizetype(length));
      if (type == DT_UNKNOWN && lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) type = DT_LNK;
      if (type == DT_LNK) {
        type = stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      } else if (S_ISDIR(st.st_mode)) {
        type = DT_DIR;
      } else if (S_ISREG(st.st_mode)) {
        type = DT_REG;
      }
    }
    if (type != DT_DIR && (type != DT_REG || !EndsWithXml(e->d_name, length))) continue;
    Name name{QFile::decodeName(e->d_name), QByteArray(e->d_name, qsizetype(length))};
    (type == DT_DIR ? entries.folders : entries.xmlFiles).push_back(std::move(name));
  }
  closedir(dir);
  std::sort(entries.folders.begin(), entries.folders.end());
  std::sort(entries.xmlFiles.begin(), entries.xmlFiles.end());
  return entries;
}

// Breadth first below top: calls visit(folder, its .xml files) for every folder. Folders
// are the file system's bytes with a trailing "/".
void WalkFolders(const QString& top, const std::function<bool()>& keepGoing,
                 const std::function<void(const QByteArray&, const std::vector<Name>&)>& visit) {
  QByteArrayList queue{QFile::encodeName(txt::IncludeTrailingSeparator(top))};
  for (qsizetype i = 0; i < queue.size() && (!keepGoing || keepGoing()); ++i) {
    const FolderEntries entries = ReadFolder(queue[i]);
    if (i > 0) visit(queue[i], entries.xmlFiles);
    for (const Name& name : entries.folders) queue << queue[i] + name.bytes + '/';
  }
}

}  // namespace

QStringList ListSubFolders(const QString& top, const std::function<bool()>& keepGoing) {
  QStringList result;
  WalkFolders(top, keepGoing,
              [&result](const QByteArray& folder, const std::vector<Name>&) { result << QFile::decodeName(folder); });
  return result;
}

QString RatingStars(const QString& rating) {
  QString digits = rating;
  digits.remove(u'.').remove(u',');
  bool ok = false;
  int value = Trim(digits).toInt(&ok);
  if (!ok) value = 0;
  if (value >= 80) return QStringLiteral("5");
  if (value >= 60) return QStringLiteral("4");
  if (value >= 40) return QStringLiteral("3");
  if (value >= 20) return QStringLiteral("2");
  if (value < 0) return {};
  return QStringLiteral("1");
}

MovieXmlData ParseMovieXml(const QString& path) {
  XmlFile file;
  if (!ReadXmlFile(QFile::encodeName(path), file)) return {};
  return ParseMovieXmlText(DecodeXml(file.data));
}

qint64 Mede8erTimestamp(const QDateTime& lastWrite) {
  // The player wants UTC plus the daylight-saving shift (the standard offset removed).
  return TimestampOf(lastWrite.toMSecsSinceEpoch(), QTimeZone::systemTimeZone());
}

QString FolderHash(const QString& folder) { return HashOf(folder.toUtf8()); }

Mede8erResult CreateMede8erDatabase(const QString& topFolder, const std::function<bool()>& keepGoing) {
  Mede8erResult result;
  const QString top = txt::IncludeTrailingSeparator(topFolder);
  result.dbPath = top + QString::fromLatin1(kMede8erFileName);
  if (!QFileInfo(top).isDir()) {
    result.error = top + QStringLiteral(": not a folder");
    return result;
  }

  // Entries first: the folder walk does not hold the database open.
  const QTimeZone zone = QTimeZone::systemTimeZone();
  const qsizetype topLength = QFile::encodeName(top).size();
  std::vector<Row> rows;
  XmlFile file;  // one buffer for every file
  WalkFolders(top, keepGoing, [&](const QByteArray& folder, const std::vector<Name>& xmlFiles) {
    QByteArray relative = folder.mid(topLength);
    relative.chop(1);  // the trailing "/"
    const QByteArray hash = HashOf(relative).toLatin1();
    for (const Name& name : xmlFiles) {
      ++result.entries;
      const QByteArray path = folder + name.bytes;
      bool read = ReadXmlFile(path, file);
      if (!read) {
        // Not readable: the time still comes from the folder listing's file.
        struct stat st {};
        file.data.clear();
        file.mtimeMs =
            stat(path.constData(), &st) == 0 ? qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 : 0;
      }
      const QByteArray timestamp = QByteArray::number(TimestampOf(file.mtimeMs, zone));
      const MovieXmlData xml = read ? ParseMovieXmlText(DecodeXml(file.data)) : MovieXmlData{};
      if (!xml.hasData()) {
        result.warnings << QStringLiteral("• ") + QFile::decodeName(path) + u'|' + QString::fromLatin1(timestamp) +
                               QStringLiteral(" - .xml file is empty or it does not contain any valid data.");
        continue;
      }
      rows.push_back({hash, xml.genre.toUtf8(), xml.year.toUtf8(), xml.rating.toUtf8(), relative, timestamp});
    }
  });

  Database db;
  if (sqlite3_open_v2(result.dbPath.toUtf8().constData(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    result.error = db.db ? db.Error() : QStringLiteral("out of memory");
    return result;
  }
  sqlite3_busy_timeout(db.db, 2000);
  // Dropping the old table belongs to the transaction: a failure keeps it.
  if (!db.Exec("BEGIN IMMEDIATE TRANSACTION;") || !db.Exec("DROP TABLE IF EXISTS MovieData;") ||
      !db.Exec("CREATE TABLE IF NOT EXISTS MovieData  (HashCode TEXT,Genre TEXT,Year TEXT,Rating TEXT,Folder "
               "TEXT,Timestamp TEXT);")) {
    result.error = db.Error();
    db.Exec("ROLLBACK;");
    return result;
  }
  Statement insert;
  if (sqlite3_prepare_v2(db.db, "INSERT INTO MovieData Values (?,?,?,?,?,?);", -1, &insert.stmt, nullptr) !=
      SQLITE_OK) {
    result.error = db.Error();
    db.Exec("ROLLBACK;");
    return result;
  }
  for (const Row& row : rows) {
    const QByteArray* values[] = {&row.hash, &row.genre, &row.year, &row.rating, &row.folder, &row.timestamp};
    for (int i = 0; i < 6; ++i)
      sqlite3_bind_text(insert.stmt, i + 1, values[i]->isNull() ? "" : values[i]->constData(),
                        static_cast<int>(values[i]->size()), SQLITE_STATIC);
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
      result.error = db.Error();
      db.Exec("ROLLBACK;");
      return result;
    }
    sqlite3_reset(insert.stmt);
  }
  if (!db.Exec("COMMIT TRANSACTION;")) {
    result.error = db.Error();
    db.Exec("ROLLBACK;");
    return result;
  }
  result.ok = true;
  return result;
}

QString Mede8erReport(const Mede8erResult& r) {
  const QString path = QStringLiteral("\"") + r.dbPath + QStringLiteral("\"");
  const QString count = QString::number(r.entries);
  if (!r.ok) return QString::fromLatin1(kMede8erFailed);
  if (r.warnings.isEmpty())
    return QStringLiteral("The Mede8er.db file was successfully created and saved as: ") + path +
           QStringLiteral(" and containing ") + count + QStringLiteral(" entries.");
  QString text =
      QString::number(r.warnings.size()) +
      QStringLiteral(" Warning(s) occured while creating the Mede8er.db file - please refer to detail below:\r\r");
  for (const QString& w : r.warnings) text += w + u'\r';
  text += QStringLiteral("The Mede8er.db file was created and saved as: ") + path + QStringLiteral(" and containing ") +
          count + QStringLiteral(" entries.\n\rClick OK to copy to clipboard...\n\r");
  return text;
}

std::optional<Mede8erResult> RunCreateMede8erDatabase(const Mede8erAction& action) {
  const QString start = QFileInfo(action.lastBrowseDir).isDir() ? action.lastBrowseDir : action.homeDir;
  const QString folder =
      action.prompts.ChooseFolder(QStringLiteral("Select the top folder of the movie collection"), start);
  if (txt::IsBlank(folder)) return std::nullopt;
  const QString top = txt::IncludeTrailingSeparator(folder);
  if (action.rememberFolder) action.rememberFolder(top);
  action.fileBrowseRunning = true;
  const Mede8erResult result = CreateMede8erDatabase(top, [&action] { return action.fileBrowseRunning; });
  action.fileBrowseRunning = false;
  const QString report = Mede8erReport(result);
  if (!result.ok) {
    action.prompts.Message(report, QString(), MsgKind::Error);
  } else if (result.warnings.isEmpty()) {
    action.prompts.Message(report);
  } else if (action.prompts.OkCancel(report, QString::fromLatin1(kMede8erResultsCaption))) {
    QString copy = report;
    // Every line end as CR LF, the LF CR pairs of the message too.
    copy.replace(QLatin1String("\n\r"), QLatin1String("\r"));
    copy.replace(u'\r', QLatin1String("\r\n"));
    action.prompts.SetClipboard(copy);
  }
  return result;
}

}  // namespace movies
