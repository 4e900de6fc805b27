#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/cli/cli.h"
#include "moviepages.h"
#include "support/httpserver.h"
#include "support/testsupport.h"

namespace {

struct CliRun {
  int rc;
  QString out;
  QString err;
};

CliRun Movies(const QStringList& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = RunCli(QStringList{"movies"} + args);
  const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
  return {rc, out, QString::fromStdString(testing::internal::GetCapturedStderr())};
}

}  // namespace

TEST(MoviesCommand, NamesOfPaths) {
  TempHome home;
  home.WriteFile("films/Linked.nfo", "https://www.imdb.com/title/tt0133093/");
  const CliRun r = Movies({"name", "/films/The.Movie.2004.720p.x264.mkv", home.path("films/Linked.avi"),
                           "/films/Movie [CD2].avi", "/films/CITY LIGHTS (1931) DVDRip.avi"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, "The Movie 2004\n0133093\n\nCITY LIGHTS 1931\n");
  EXPECT_EQ(Movies({"name"}).rc, 2);
}

TEST(MoviesCommand, SearchScrapeAndDatabaseAgainstTheSite) {
  REQUIRE_SAVED_PAGES();
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  home.WriteFile("quillon.ini", ("[Services]\nMovieSite=" + server.BaseUrl() + "\n").toUtf8());
  server.ServeText("/find", SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html").toUtf8());
  server.ServeText("/title/tt1486217/", SavedMoviePage("imdb-title/tt1486217_2022-03_react-nextdata.html").toUtf8());
  server.ServeText("/title/tt1486217/plotsummary",
                   SavedMoviePage("imdb-plotsummary/tt0478970_2017-01_h1-li-odd.html").toUtf8());
  server.ServeText("/title/tt1486217/fullcredits",
                   SavedMoviePage("imdb-fullcredits/tt1821700_2014-05_cast_list.http").toUtf8());

  const CliRun search = Movies({"search", "archer"});
  EXPECT_EQ(search.rc, 0) << search.err.toStdString();
  EXPECT_TRUE(search.out.startsWith("1486217\tArcher (2009) (TV Series)\n")) << search.out.toStdString();
  ASSERT_FALSE(server.Requests().isEmpty());
  EXPECT_EQ(server.Requests().last().query, "s=tt&q=archer");

  const CliRun byId = Movies({"search", "--id", "1486217"});
  EXPECT_EQ(byId.rc, 0) << byId.err.toStdString();
  EXPECT_EQ(byId.out, "1486217\tArcher\n");

  const CliRun scrape = Movies({"scrape", "tt1486217", "--xml-out", home.path("films/Archer/Movieinfo.xml"),
                                "--detail-out", home.path("Archer.txt")});
  EXPECT_EQ(scrape.rc, 1);  // the folder for the XML file does not exist
  QDir().mkpath(home.path("films/Archer"));
  const CliRun scrape2 = Movies({"scrape", "1486217", "--xml-out", home.path("films/Archer/Movieinfo.xml")});
  EXPECT_EQ(scrape2.rc, 0) << scrape2.err.toStdString();
  EXPECT_TRUE(scrape2.out.contains("Title: Archer\nYear: 2009\n")) << scrape2.out.toStdString();
  EXPECT_TRUE(scrape2.out.contains("  Shaan as Mujtaba\n"));
  EXPECT_TRUE(home.ReadFile("films/Archer/Movieinfo.xml").contains("<genre>Animation</genre>"));
  EXPECT_TRUE(home.ReadFile("Archer.txt").contains("Title=Archer"));

  const CliRun db = Movies({"db", home.path("films")});
  EXPECT_EQ(db.rc, 0) << db.err.toStdString();
  EXPECT_EQ(db.out, "The Mede8er.db file was successfully created and saved as: \"" + home.path("films/Mede8er.db") +
                        "\" and containing 1 entries.\n");

  server.ServeText("/title/tt0000001/", "", "text/html", 404);
  EXPECT_EQ(Movies({"scrape", "1"}).rc, 1);
  EXPECT_EQ(Movies({"scrape", "abc"}).rc, 2);
  EXPECT_EQ(Movies({"db", home.path("nothing-here")}).rc, 1);
}
