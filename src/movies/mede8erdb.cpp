#include "movies/mede8erdb.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTimeZone>

#include "core/prompts.h"
#include "core/textrules.h"

using txt::Trim;

namespace movies {

namespace {

constexpr qint64 kMaxXmlBytes = 16 * 1024 * 1024;

QString ReadXmlText(const QString& path) {
  // Regular files only: opening a pipe named *.xml would wait for a writer.
  if (!QFileInfo(path).isFile()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.read(kMaxXmlBytes);
  // UTF-8 unless a byte-order mark names another encoding.
  auto encoding = QStringConverter::encodingForData(data);
  QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
  return decoder.decode(data);
}

// The text after the first of the open forms, and whether the element is there.
bool ElementStart(const QString& text, const QString& lower, const QString& name, QString& rest) {
  const QString plain = u'<' + name + u'>';
  const QString withAttributes = u'<' + name + u' ';
  const QString close = QStringLiteral("</") + name + u'>';
  const qsizetype a = lower.indexOf(plain);
  const qsizetype b = lower.indexOf(withAttributes);
  if ((a < 0 && b < 0) || !lower.contains(close)) return false;
  // The first of the two forms; its tag ends at its first ">".
  const qsizetype start = a < 0 ? b : (b < 0 ? a : qMin(a, b));
  rest = text.mid(text.indexOf(u'>', start) + 1);
  return true;
}

QString CutBeforeClose(const QString& s, const QString& name) {
  const qsizetype end = s.indexOf(QStringLiteral("</") + name + u'>', 0, Qt::CaseInsensitive);
  return Trim(end >= 0 ? s.left(end) : s);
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

struct Row {
  QString hash, genre, year, rating, folder, timestamp;
};

// One folder's entries from a single directory read: its sub-folders and its .xml files
// (by name, hidden entries and links to folders left out).
struct FolderEntries {
  QStringList folders;
  QStringList xmlFiles;
};

FolderEntries ReadFolder(const QString& folder) {
  FolderEntries entries;
  DIR* dir = opendir(QFile::encodeName(folder).constData());
  if (!dir) return entries;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const QString name = QFile::decodeName(e->d_name);
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      // The type is not in the listing, or a link: ask for what it is (a link to a
      // file counts as that file; a link to a folder would let the walk loop).
      struct stat st {};
      const QByteArray path = QFile::encodeName(folder + name);
      if (type == DT_UNKNOWN && lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) type = DT_LNK;
      if (type == DT_LNK) {
        type = stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      } else if (S_ISDIR(st.st_mode)) {
        type = DT_DIR;
      } else if (S_ISREG(st.st_mode)) {
        type = DT_REG;
      }
    }
    if (type == DT_DIR)
      entries.folders << name;
    else if (type == DT_REG && name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
      entries.xmlFiles << name;
  }
  closedir(dir);
  entries.folders.sort();
  entries.xmlFiles.sort();
  return entries;
}

// Breadth first below top: calls visit(folder, its .xml files) for every folder.
void WalkFolders(const QString& top, const std::function<bool()>& keepGoing,
                 const std::function<void(const QString&, const QStringList&)>& visit) {
  QStringList queue{txt::IncludeTrailingSeparator(top)};
  for (qsizetype i = 0; i < queue.size() && (!keepGoing || keepGoing()); ++i) {
    const FolderEntries entries = ReadFolder(queue[i]);
    if (i > 0) visit(queue[i], entries.xmlFiles);
    for (const QString& name : entries.folders) queue << queue[i] + name + u'/';
  }
}

}  // namespace

QStringList ListSubFolders(const QString& top, const std::function<bool()>& keepGoing) {
  QStringList result;
  WalkFolders(top, keepGoing, [&result](const QString& folder, const QStringList&) { result << folder; });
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
  MovieXmlData data;
  const QString text = ReadXmlText(path);
  const QString lower = text.toLower();
  QString s;
  if (ElementStart(text, lower, QStringLiteral("genres"), s)) {
    s = s.left(s.indexOf(QLatin1String("</genres>"), 0, Qt::CaseInsensitive));
    QStringList genres;
    QString rest;
    while (genres.size() < 3 && ElementStart(s, s.toLower(), QStringLiteral("genre"), rest)) {
      genres << CutBeforeClose(rest, QStringLiteral("genre"));
      s = rest.mid(rest.indexOf(QLatin1String("</genre>"), 0, Qt::CaseInsensitive) + 8);
    }
    data.genre = Trim(genres.join(u'/'));
  }
  if (ElementStart(text, lower, QStringLiteral("year"), s)) data.year = CutBeforeClose(s, QStringLiteral("year"));
  const qsizetype r = lower.indexOf(QLatin1String("<rating>"));
  if (r >= 0 && lower.indexOf(QLatin1String("</rating>"), r) >= 0) {
    const QString rating = CutBeforeClose(text.mid(r + 8), QStringLiteral("rating"));
    if (!rating.isEmpty()) data.rating = RatingStars(rating);
  }
  return data;
}

qint64 Mede8erTimestamp(const QDateTime& lastWrite) {
  const QDateTime utc = lastWrite.toUTC();
  // The player wants UTC plus the daylight-saving shift (the standard offset removed).
  const int shift = QTimeZone::systemTimeZone().daylightTimeOffset(utc);
  const qint64 ms = utc.toMSecsSinceEpoch() + qint64(shift) * 1000;
  qint64 seconds = ms / 1000;
  if (ms % 1000 >= 995) ++seconds;
  return seconds;
}

QString FolderHash(const QString& folder) {
  return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Md5).toHex());
}

Mede8erResult CreateMede8erDatabase(const QString& topFolder, const std::function<bool()>& keepGoing) {
  Mede8erResult result;
  const QString top = txt::IncludeTrailingSeparator(topFolder);
  result.dbPath = top + QString::fromLatin1(kMede8erFileName);
  if (!QFileInfo(top).isDir()) {
    result.error = top + QStringLiteral(": not a folder");
    return result;
  }

  // Entries first: the folder walk does not hold the database open.
  QList<Row> rows;
  WalkFolders(top, keepGoing, [&](const QString& folder, const QStringList& xmlFiles) {
    const QString relative = txt::ExcludeTrailingSeparator(folder.mid(top.size()));
    for (const QString& name : xmlFiles) {
      ++result.entries;
      const QString path = folder + name;
      const QString timestamp = QString::number(Mede8erTimestamp(QFileInfo(path).lastModified()));
      const MovieXmlData xml = ParseMovieXml(path);
      if (!xml.hasData()) {
        result.warnings << QStringLiteral("• ") + path + u'|' + timestamp +
                               QStringLiteral(" - .xml file is empty or it does not contain any valid data.");
        continue;
      }
      rows.append({FolderHash(relative), xml.genre, xml.year, xml.rating, relative, timestamp});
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
    const QString values[] = {row.hash, row.genre, row.year, row.rating, row.folder, row.timestamp};
    for (int i = 0; i < 6; ++i) {
      const QByteArray utf8 = values[i].toUtf8();
      sqlite3_bind_text(insert.stmt, i + 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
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
