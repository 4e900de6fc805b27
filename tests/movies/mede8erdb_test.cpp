/*
 * Checks building the Mede8er.db SQLite file from the Movieinfo.xml files below a chosen top
 * folder. It covers which files become MovieData rows and how genres, years, ratings, folder
 * hashes and timestamps are stored. It also checks that a failure leaves the previous table in
 * place, and covers the button action's prompts and clipboard report. Rows and Exec reach the
 * database through the SQLite C API directly, so the expectations do not depend on the code under
 * test.
 */
#include "movies/mede8erdb.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <ctime>

#include "core/scriptedprompts.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

// Builds a minimal Movieinfo.xml holding only year, rating and the given genre elements, with CRLF
// line ends.
QByteArray Xml(const char* genres, const char* year, const char* rating) {
  return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<details>\r\n<movie>\r\n<year>") + year +
         "</year>\r\n<rating>" + rating + "</rating>\r\n<genres>\r\n" + genres +
         "</genres>\r\n</movie>\r\n</details>\r\n";
}

// Rows of MovieData as "Folder|Genre|Year|Rating|HashCode|Timestamp", ordered by folder.
QStringList Rows(const QString& db, const char* sql =
                                        "SELECT Folder,Genre,Year,Rating,HashCode,Timestamp FROM "
                                        "MovieData ORDER BY Folder") {
  QStringList rows;
  sqlite3* h = nullptr;
  // The database is opened read-only so checking rows cannot change the file. A failed open or
  // prepare comes back as a single text row that the failing assertion will show.
  if (sqlite3_open_v2(db.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"open failed"};
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList cols;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
      rows << cols.join('|');
    }
  } else {
    rows << QString("error: ") + sqlite3_errmsg(h);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

bool Exec(const QString& db, const char* sql) {
  sqlite3* h = nullptr;
  sqlite3_open(db.toUtf8().constData(), &h);
  const bool ok = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(h);
  return ok;
}

void SetTime(const QString& path, const QDateTime& t) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(Mede8erDb, RowsForEveryXmlBelowTheTop) {
  TempHome home;
  const QString top = home.path("Movies/");
  home.WriteFile("Movies/Movieinfo.xml", Xml("<genre>Top</genre>", "2000", "50"));  // not below the top: not used
  home.WriteFile("Movies/Action/Film/Movieinfo.xml",
                 Xml("<genre>Action</genre>\r\n<genre>Comedy</genre>\r\n<genre>Drama</genre>\r\n<genre>War</genre>\r\n",
                     "2004", "75"));
  home.WriteFile("Movies/Ocean's Eleven/Movieinfo.xml",
                 Xml("<genre>Crime'); DROP TABLE MovieData; --</genre>\r\n", "2001", "100"));
  // This empty file is what yields the single warning checked below.
  home.WriteFile("Movies/Empty/Movieinfo.xml", "");
  home.WriteFile("Movies/.hidden/Movieinfo.xml", Xml("<genre>X</genre>", "1990", "10"));
  const QDateTime winter(QDate(2020, 1, 15), QTime(12, 0, 0), Qt::UTC);
  SetTime(home.path("Movies/Action/Film/Movieinfo.xml"), winter);
  // A table of another name is created first to show that the database file is reused and only
  // MovieData is replaced.
  ASSERT_TRUE(Exec(top + "Mede8er.db", "CREATE TABLE Other (x TEXT); INSERT INTO Other VALUES ('kept');"));
  ASSERT_TRUE(QFile::link(top, top + "Action/Loop"));  // a link back up the tree is not followed

  const Mede8erResult r = CreateMede8erDatabase(top);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // Three entries are reported against two stored rows, and the empty file gives the one warning.
  EXPECT_EQ(r.entries, 3);
  ASSERT_EQ(r.warnings.size(), 1);
  EXPECT_TRUE(r.warnings[0].startsWith(QString::fromUtf8("• ") + top + "Empty/Movieinfo.xml|"));
  EXPECT_TRUE(r.warnings[0].endsWith(" - .xml file is empty or it does not contain any valid data."));

  const qint64 winterStamp = Mede8erTimestamp(winter);
  const QStringList rows = Rows(r.dbPath);
  ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
  // A rating of 75 becomes 4 stars, and the hash is the MD5 of the folder path relative to the
  // top. The timestamp comes from the modification time set above.
  EXPECT_EQ(rows[0],
            "Action/Film|Action/Comedy/Drama|2004|4|" + FolderHash("Action/Film") + "|" + QString::number(winterStamp));
  // The quote and SQL text in the genre are stored verbatim, and MovieData still exists
  // afterwards.
  EXPECT_TRUE(
      rows[1].startsWith("Ocean's Eleven|Crime'); DROP TABLE MovieData; --|2001|5|" + FolderHash("Ocean's Eleven")));
  EXPECT_EQ(FolderHash("Ocean's Eleven"),
            QString(QCryptographicHash::hash("Ocean's Eleven", QCryptographicHash::Md5).toHex()));
  EXPECT_EQ(Rows(r.dbPath, "SELECT x FROM Other"), QStringList({"kept"}));

  // A rerun replaces the whole table.
  QFile::remove(home.path("Movies/Ocean's Eleven/Movieinfo.xml"));
  ASSERT_TRUE(CreateMede8erDatabase(top).ok);
  EXPECT_EQ(Rows(r.dbPath).size(), 1);
  // The empty XML still gives its warning on this third run, so the report opens with the warning
  // count.
  EXPECT_EQ(Mede8erReport(CreateMede8erDatabase(top)).left(40), "1 Warning(s) occured while creating the ");
}

TEST(Mede8erDb, AFailureKeepsTheOldTable) {
  TempHome home;
  const QString top = home.path("Movies/");
  home.WriteFile("Movies/Film/Movieinfo.xml", Xml("<genre>Drama</genre>", "1999", "80"));
  ASSERT_TRUE(CreateMede8erDatabase(top).ok);
  home.WriteFile("Movies/Film2/Movieinfo.xml", Xml("<genre>Drama</genre>", "2000", "80"));

  // Another program holds the database: nothing is dropped.
  sqlite3* other = nullptr;
  sqlite3_open((top + "Mede8er.db").toUtf8().constData(), &other);
  // An exclusive transaction on a second connection locks the file, so the rebuild cannot write.
  // The transaction is rolled back and the connection closed before Rows reopens the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  const Mede8erResult r = CreateMede8erDatabase(top);
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(Mede8erReport(r), kMede8erFailed);
  // One row remains, so Film2 was not added.
  EXPECT_EQ(Rows(top + "Mede8er.db").size(), 1);
}

TEST(Mede8erDb, XmlValuesRatingsAndTimestamps) {
  // Ratings map to stars from 1 to 5. 75, "7.5" and "7,5" all give 4, 100 gives 5, 0 and text give
  // 1, and a negative value gives no stars.
  EXPECT_EQ(RatingStars("75"), "4");
  EXPECT_EQ(RatingStars("7.5"), "4");
  EXPECT_EQ(RatingStars("7,5"), "4");
  EXPECT_EQ(RatingStars("100"), "5");
  EXPECT_EQ(RatingStars("0"), "1");
  EXPECT_EQ(RatingStars("abc"), "1");
  EXPECT_EQ(RatingStars("-5"), "");

  TempHome home;
  home.WriteFile("a.xml",
                 "<Genres count=\"2\"><genre id=\"1\">Drama</genre><genre>Crime</genre></Genres>"
                 "<year kind=\"release\"> 1994 </year><rating></rating>");
  // Element names match regardless of case and attributes are allowed. The year is trimmed and an
  // empty rating stays empty, yet genre and year alone count as data.
  const MovieXmlData a = ParseMovieXml(home.path("a.xml"));
  EXPECT_EQ(a.genre, "Drama/Crime");
  EXPECT_EQ(a.year, "1994");
  EXPECT_EQ(a.rating, "");
  EXPECT_TRUE(a.hasData());
  home.WriteFile("b.xml", "<details><title>x</title></details>");
  EXPECT_FALSE(ParseMovieXml(home.path("b.xml")).hasData());

  // UTC plus the daylight-saving shift of the local zone.
  const QByteArray oldTz = qgetenv("TZ");
  qputenv("TZ", "Europe/London");
  tzset();
  // 1593604800 is noon UTC on 1 July 2020. London is on summer time then, so 3600 is added, while
  // the January time gets no shift.
  EXPECT_EQ(Mede8erTimestamp(QDateTime(QDate(2020, 7, 1), QTime(12, 0), Qt::UTC)), 1593604800 + 3600);
  EXPECT_EQ(Mede8erTimestamp(QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC)), 1577880000);
  // 996 ms past the second rounds up to the next whole second.
  EXPECT_EQ(Mede8erTimestamp(QDateTime(QDate(2020, 1, 1), QTime(12, 0, 0, 996), Qt::UTC)), 1577880001);
  // Using EXPECT rather than ASSERT above keeps this restore reachable, so TZ is put back even
  // when a check fails.
  if (oldTz.isEmpty())
    qunsetenv("TZ");
  else
    qputenv("TZ", oldTz);
  tzset();
}

TEST(Mede8erDb, ButtonActionMessagesAndClipboard) {
  TempHome home;
  const QString top = home.path("Movies/");
  home.WriteFile("Movies/Film/Movieinfo.xml", Xml("<genre>Drama</genre>", "1999", "80"));
  ScriptedPrompts prompts;
  bool running = false;
  QString remembered;
  // The action starts from a folder that does not exist and stores the chosen folder through the
  // callback. The running flag must be false again once a run ends.
  Mede8erAction action{prompts, home.path("gone/"), home.root(), running, [&](const QString& d) { remembered = d; }};

  EXPECT_FALSE(RunCreateMede8erDatabase(action).has_value());  // the folder dialog was cancelled
  EXPECT_TRUE(remembered.isEmpty());

  prompts.Queue(home.path("Movies"));
  ASSERT_TRUE(RunCreateMede8erDatabase(action).has_value());
  // The folder is remembered with a trailing slash added.
  EXPECT_EQ(remembered, top);
  EXPECT_FALSE(running);
  EXPECT_EQ(prompts.lastText(), "The Mede8er.db file was successfully created and saved as: \"" + top +
                                    "Mede8er.db\" and containing 1 entries.");

  home.WriteFile("Movies/Bad/Movieinfo.xml", "<details/>");
  prompts.Queue(home.path("Movies"));
  prompts.Queue(true);  // OK copies the report
  ASSERT_TRUE(RunCreateMede8erDatabase(action).has_value());
  // A warning makes the results dialog appear, and the queued OK copies its CRLF-separated text to
  // the clipboard.
  EXPECT_EQ(prompts.shown().last().caption, kMede8erResultsCaption);
  const QString copied = prompts.Clipboard();
  EXPECT_TRUE(
      copied.startsWith("1 Warning(s) occured while creating the Mede8er.db file - please refer to detail "
                        "below:\r\n\r\n" +
                        QString::fromUtf8("• ") + top + "Bad/Movieinfo.xml|"))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains("\" and containing 2 entries.\r\nClick OK to copy to clipboard...\r\n"))
      << copied.toStdString();
}

// Letters whose lower case is longer or shorter than themselves ("İ" becomes two
// characters) before or inside the elements must not move where the values are cut.
TEST(Mede8erDb, ValuesAfterLettersThatChangeLengthWhenFolded) {
  struct Case {
    const char* xml;
    const char* genre;
    const char* year;
    const char* rating;
  } cases[] = {
      {"<title>İİİİİİİİ</title><rating>72</rating>", "", "", "4"},
      {"<plot>İstanbul İzmir</plot><year>1999</year><genres><genre>Drama</genre></genres>", "Drama", "1999", ""},
      {"<GENRES><genre>İnce</genre><genre>War</genre></GENRES><Rating>61</Rating>", "İnce/War", "", "4"},
      {"<year kind=\"İİ\">2004</year><rating>İ</rating>", "", "2004", "1"},
  };
  TempHome home;
  for (const Case& c : cases) {
    home.WriteFile("m.xml", c.xml);
    const MovieXmlData d = ParseMovieXml(home.path("m.xml"));
    EXPECT_EQ(d.genre, QString::fromUtf8(c.genre)) << c.xml;
    EXPECT_EQ(d.year, c.year) << c.xml;
    EXPECT_EQ(d.rating, c.rating) << c.xml;
  }
}

// A folder whose name is not valid UTF-8 is stored with the name the file system gives,
// its hash taken over those bytes.
TEST(Mede8erDb, FolderNamesThatAreNotUtf8AreWritten) {
  TempHome home;
  const QString top = home.path("Movies/");
  // The folder names are built from raw bytes and created with mkdir and open, so they reach the
  // file system unconverted.
  const QByteArray raw = QFile::encodeName(top) + "Caf\xE9 Noir";
  ASSERT_TRUE(QDir().mkpath(top));
  ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
  ASSERT_EQ(::mkdir((raw + "/Disc \xFF").constData(), 0755), 0);
  for (const QByteArray& file : {raw + "/Movieinfo.xml", raw + "/Disc \xFF/Movieinfo.xml"}) {
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray xml = Xml("<genre>Noir</genre>", "1950", "70");
    ASSERT_EQ(::write(fd, xml.constData(), size_t(xml.size())), xml.size());
    ::close(fd);
  }
  const Mede8erResult r = CreateMede8erDatabase(top);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.entries, 2);
  EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
  const auto md5 = [](const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex(); };
  // hex(Folder) shows the stored bytes equal the on-disk name bytes, and each HashCode is the MD5
  // over those same bytes.
  EXPECT_EQ(Rows(r.dbPath, "SELECT hex(Folder),HashCode,Genre FROM MovieData ORDER BY Folder"),
            QStringList({QString::fromLatin1(QByteArray("Caf\xE9 Noir").toHex().toUpper()) + "|" + md5("Caf\xE9 Noir") +
                             "|Noir",
                         QString::fromLatin1(QByteArray("Caf\xE9 Noir/Disc \xFF").toHex().toUpper()) + "|" +
                             md5("Caf\xE9 Noir/Disc \xFF") + "|Noir"}));
}
