/*
 * Drives the "movies" command line through RunCli, capturing stdout and stderr, and checks exit
 * codes and printed text: 0 on success, 1 when a step or row fails, 2 for bad arguments. Tests
 * that reach the web put a quillon.ini in a TempHome that points the services at a local HTTP
 * server serving saved site pages and a generated poster. ArcherSite bundles that setup and writes
 * each movie with a .nfo naming the poster. One test calls RunCreateImages directly with a choice
 * hook that cancels.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "app/appstate.h"
#include "app/cli/cli.h"
#include "core/textrules.h"
#include "moviepages.h"
#include "movies/moviebatch.h"
#include "support/httpserver.h"
#include "support/testdata.h"
#include "support/testsupport.h"

namespace {

// Holds the exit code and the captured standard output and error text of one run.
struct CliRun {
  int rc;
  QString out;
  QString err;
};

// Both streams are captured before RunCli and read back afterwards. "movies" is prepended, so
// callers pass only the subcommand and its arguments.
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
  // A .nfo beside the movie holding a title link makes name print the seven-digit identifier
  // instead of a name.
  home.WriteFile("films/Linked.nfo", "https://www.imdb.com/title/tt0133093/");
  const CliRun r = Movies({"name", "/films/The.Movie.2004.720p.x264.mkv", home.path("films/Linked.avi"),
                           "/films/Movie [CD2].avi", "/films/CITY LIGHTS (1931) DVDRip.avi"});
  EXPECT_EQ(r.rc, 0);
  // One line per path: release tags and the year's brackets are dropped, the linked movie gives
  // 0133093, and the [CD2] part gives an empty line.
  EXPECT_EQ(r.out, "The Movie 2004\n0133093\n\nCITY LIGHTS 1931\n");
  // name with no paths is a usage error and exits with 2.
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

  // A text search prints one line per result: the identifier, a tab, then the full result title.
  const CliRun search = Movies({"search", "archer"});
  EXPECT_EQ(search.rc, 0) << search.err.toStdString();
  EXPECT_TRUE(search.out.startsWith("1486217\tArcher (2009) (TV Series)\n")) << search.out.toStdString();
  ASSERT_FALSE(server.Requests().isEmpty());
  EXPECT_EQ(server.Requests().last().query, "s=tt&q=archer");

  // --id prints only the title, without year or type.
  const CliRun byId = Movies({"search", "--id", "1486217"});
  EXPECT_EQ(byId.rc, 0) << byId.err.toStdString();
  EXPECT_EQ(byId.out, "1486217\tArcher\n");

  const CliRun scrape = Movies({"scrape", "tt1486217", "--xml-out", home.path("films/Archer/Movieinfo.xml"),
                                "--detail-out", home.path("Archer.txt")});
  EXPECT_EQ(scrape.rc, 1);  // the folder for the XML file does not exist
  QDir().mkpath(home.path("films/Archer"));
  // Without --detail-out this scrape writes only the XML, so Archer.txt at the home root below
  // comes from the first scrape, even though that run exited with 1.
  const CliRun scrape2 = Movies({"scrape", "1486217", "--xml-out", home.path("films/Archer/Movieinfo.xml")});
  EXPECT_EQ(scrape2.rc, 0) << scrape2.err.toStdString();
  EXPECT_TRUE(scrape2.out.contains("Title: Archer\nYear: 2009\n")) << scrape2.out.toStdString();
  EXPECT_TRUE(scrape2.out.contains("  Shaan as Mujtaba\n"));
  EXPECT_TRUE(home.ReadFile("films/Archer/Movieinfo.xml").contains("<genre>Animation</genre>"));
  EXPECT_TRUE(home.ReadFile("Archer.txt").contains("Title=Archer"));

  // db scans the folder and finds only the XML just written, hence 1 entry.
  const CliRun db = Movies({"db", home.path("films")});
  EXPECT_EQ(db.rc, 0) << db.err.toStdString();
  EXPECT_EQ(db.out, "The Mede8er.db file was successfully created and saved as: \"" + home.path("films/Mede8er.db") +
                        "\" and containing 1 entries.\n");

  // A 404 title page fails with 1, "abc" is not an identifier and gives 2, and a folder that does
  // not exist gives 1.
  server.ServeText("/title/tt0000001/", "", "text/html", 404);
  EXPECT_EQ(Movies({"scrape", "1"}).rc, 1);
  EXPECT_EQ(Movies({"scrape", "abc"}).rc, 2);
  EXPECT_EQ(Movies({"db", home.path("nothing-here")}).rc, 1);
}

namespace {

// Makes a 200 x 300 poster. Fitted to 300 x 450 and then into the 156 x 232 folder box, it gives
// 154 x 232.
QByteArray PosterJpeg() {
  QImage img(200, 300, QImage::Format_RGB888);
  img.fill(QColor(120, 30, 30));
  for (int y = 0; y < 300; y += 7) img.setPixelColor(y % 200, y, Qt::white);
  return JpegBytes(img);
}

// The movie site with the Archer pages and a poster, and movies whose .nfo files name the
// poster there (no picture is ever fetched from anywhere else).
struct ArcherSite {
  TempHome home;
  testsupport::HttpTestServer server;
  // extraSettings is appended after the [Services] section, so callers can add whole sections of
  // their own.
  ArcherSite(const QByteArray& extraSettings = {}) {
    // Every site on the stand-in: the quad shop answers with no products.
    const QByteArray base = server.BaseUrl().toUtf8();
    home.WriteFile("quillon.ini", "[Services]\nMovieSite=" + base + "\nPosterSite=" + base + "\nPosterSite2=" + base +
                                      "\nQuadShop=" + base + "\n" + extraSettings);
    server.ServeText("/search.asp", "<html>none of the keywords were found</html>");
    server.ServeText("/find", SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html").toUtf8());
    server.ServeText("/title/tt1486217/", SavedMoviePage("imdb-title/tt1486217_2022-03_react-nextdata.html").toUtf8());
    server.ServeText("/title/tt1486217/plotsummary",
                     SavedMoviePage("imdb-plotsummary/tt0478970_2017-01_h1-li-odd.html").toUtf8());
    server.ServeText("/title/tt1486217/fullcredits",
                     SavedMoviePage("imdb-fullcredits/tt1821700_2014-05_cast_list.http").toUtf8());
    server.ServeText("/poster.jpg", PosterJpeg(), "image/jpeg");
  }
  // Writes a .nfo with the same base name, naming the local poster, then the movie itself, and
  // returns the movie's path.
  QString Movie(const QString& rel) {
    home.WriteFile(txt::ChangeFileExt(rel, ".nfo"), ("poster=" + server.Url("/poster.jpg") + "\n").toUtf8());
    return home.WriteFile(rel, "movie");
  }
};

}  // namespace

TEST(MoviesCommand, AboutWritesTheOutputsOfOneMovie) {
  REQUIRE_SAVED_PAGES();
  // RenameSource=1 in the [AboutImage] section makes the about command rename the movie.
  ArcherSite site("[AboutImage]\nRenameSource=1\n");
  const QString movie = site.Movie("films/archer.2009.mkv");

  const CliRun several = Movies({"about", movie});
  // The archer search finds several results, so without --first-result the command stops with 1
  // and names that option.
  EXPECT_EQ(several.rc, 1);
  EXPECT_TRUE(several.err.contains("--first-result")) << several.err.toStdString();
  EXPECT_TRUE(QFile::exists(movie));  // nothing done

  const CliRun r = Movies({"about", movie, "--first-result"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  // The movie takes the first result's full title, while the About image keeps the old base name
  // archer.2009.
  const QString renamed = site.home.path("films/Archer (2009) (TV Series).mkv");
  EXPECT_TRUE(r.out.contains("Movie: " + movie + " -> " + renamed + "\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("About image: " + site.home.path("films/archer.2009.jpg") + "\n"));
  EXPECT_TRUE(r.out.contains("Folder image: " + site.home.path("films/Folder.jpg") + "\n"));
  // 1920 x 1080 is the size drawn by the default template.
  EXPECT_EQ(QImage(site.home.path("films/archer.2009.jpg")).size(), QSize(1920, 1080));
  EXPECT_EQ(QImage(site.home.path("films/Folder.jpg")).size(), QSize(154, 232));
  EXPECT_TRUE(QFile::exists(renamed));
  EXPECT_TRUE(site.home.ReadFile("MovieDetail/Archer.txt").contains("Title=Archer"));
  EXPECT_TRUE(QFile::exists(site.home.path("MovieDetail/Archer.jpg")));

  // Into a chosen folder, by another template (the renamed movie's .nfo file names the poster again).
  site.Movie("films/Archer (2009) (TV Series).mkv");
  QDir().mkpath(site.home.path("out"));
  const CliRun out = Movies(
      {"about", renamed, "--first-result", "--out", site.home.path("out"), "--template", "Default 4_3 Aspect Ratio"});
  EXPECT_EQ(out.rc, 0) << out.err.toStdString();
  // The 4:3 template draws 768 x 576, and in a chosen folder the image is named after the title.
  EXPECT_EQ(QImage(site.home.path("out/Archer (2009) (TV Series).jpg")).size(), QSize(768, 576));
  // An unknown template name fails with 1. A missing --out folder prints the same message the tab
  // shows.
  EXPECT_EQ(Movies({"about", renamed, "--template", "No Such"}).rc, 1);
  EXPECT_EQ(Movies({"about", renamed, "--out", site.home.path("missing")}).err,
            "The Output Directory does not exist\n");
}

TEST(MoviesCommand, BatchRunsReportPerMovie) {
  REQUIRE_SAVED_PAGES();
  ArcherSite site;
  const QString archer = site.Movie("films/Archer.2009.mkv");
  const QString done = site.Movie("films/Done.avi");
  site.home.WriteFile("films/Done.jpg", "an About image is there");
  const QString unknown = site.Movie("films/Movie [CD2].avi");

  // Without --first-result, Archer's several results count as a skipped title, which makes the run
  // exit with 1.
  const CliRun skipped = Movies({"batch", "create", archer, done, "/nowhere/gone.avi"});
  EXPECT_EQ(skipped.rc, 1);
  EXPECT_TRUE(skipped.err.contains("• " + archer + ": User Intervention - Movie / TV Series title skipped"))
      << skipped.err.toStdString();

  // Searches are counted to show the next run searches once. Done already has an About image and
  // is passed over, and the [CD2] part is reported without a search.
  const int searches = site.server.CountRequests("/find");
  const CliRun created = Movies({"batch", "create", "--first-result", archer, done, unknown});
  EXPECT_EQ(created.rc, 1);                                     // the unnamed second part is reported
  EXPECT_EQ(site.server.CountRequests("/find"), searches + 1);  // the movie with an About image is passed over
  EXPECT_TRUE(created.err.startsWith("1 Error(s) occured while creating images")) << created.err.toStdString();
  EXPECT_TRUE(created.err.contains("• " + unknown + ": Unknown movie / TV Series title - try to rename the title"));
  // Each output row starts with five padded Yes/No columns and ends with the movie path.
  EXPECT_TRUE(created.out.startsWith(" Yes\t Yes\t  No\t  No\t Yes\t" + archer + "\n")) << created.out.toStdString();
  EXPECT_TRUE(QFile::exists(site.home.path("films/Archer.2009.jpg")));

  // --year puts the movie into a folder named by title and year, and keeps its file name.
  const CliRun folders = Movies({"batch", "folders", "--year", archer});
  EXPECT_EQ(folders.rc, 0) << folders.err.toStdString();
  EXPECT_TRUE(folders.out.contains(site.home.path("films/Archer (2009)/Archer.2009.mkv") + "\n"));
  EXPECT_TRUE(folders.out.endsWith("Folder creation completed successfully\n"));

  EXPECT_EQ(Movies({"batch", "dummies", archer}).rc, 1);  // needs --out
  EXPECT_EQ(Movies({"batch", "clean-names"}).rc, 1);      // empty list
  EXPECT_EQ(Movies({"batch", "sideways", archer}).rc, 2);
}

// A choice that cancels the run ends it at that movie: the next one is
// neither shown nor searched, and nothing is logged.
TEST(MovieBatchRuns, CancelledChoiceEndsTheRun) {
  REQUIRE_SAVED_PAGES();
  ArcherSite site;
  const QStringList movies = {site.Movie("films/Archer.2009.mkv"), site.Movie("films/Archer.Again.2009.mkv")};
  AppState& app = site.home.app();
  // The context holds the batch log, a null second member, and a status built from the detail
  // folder and the names About and Folder, which FillMovieRows reads.
  movies::MovieBatchContext c{app.batchLog, nullptr, {app.home.movieDetail(), "About", "Folder"}, {}};
  std::vector<movies::MovieRow> rows = movies::FillMovieRows(movies, c.status);
  QList<int> shown;
  // The starting hook records each row index as it begins, so the test sees which rows were shown.
  c.hooks.starting = [&shown](int r, int) { shown << r; };
  const QString siteAddress = site.server.BaseUrl();
  // The lookup searches only the local server.
  movies::CreateImagesRun run{
      movies::MovieLookup{MakeRetrieveContext(app), siteAddress, {movies::SiteHostKey(siteAddress), {}, false}, true},
      {},
      {},
      {},
      {}};
  // Every choice answers cancel, so the run ends at the first movie.
  run.choose = [](const movies::MovieResults&, const QString&) { return movies::kChooseCancel; };
  // RunCreateImages returns false for the cancelled run.
  EXPECT_FALSE(movies::RunCreateImages(rows, c, run));
  EXPECT_EQ(shown, QList<int>{0});
  EXPECT_EQ(site.server.CountRequests("/find"), 1);
  EXPECT_TRUE(app.batchLog.isEmpty()) << app.batchLog.lines().join('\n').toStdString();
}

// Rows a run refuses make the command fail, and nothing is written outside what it was
// given: a dummy that would leave --out, a folder for a movie that is not there.
TEST(MoviesCommand, BatchRefusalsExitNonZero) {
  TempHome home;
  QDir().mkpath(home.path("out"));
  // The list holds a path that climbs out of the output folder with .. and a plain one.
  const QString list = home.WriteFile("list.txt", "/films/../../escape.avi\n/films/Kept.avi\n");
  // dummies mirrors each path under --out, so /films/Kept.avi becomes out/films/Kept.avi. The
  // escaping path is refused, and the run exits with 1.
  const CliRun dummies = Movies({"batch", "dummies", "--list", list, "--out", home.path("out")});
  EXPECT_EQ(dummies.rc, 1);
  EXPECT_TRUE(
      dummies.err.contains("• /films/../../escape.avi: No dummy created - the path leads outside the output folder."))
      << dummies.err.toStdString();
  EXPECT_FALSE(QFile::exists(home.path("escape.avi")));
  EXPECT_TRUE(QFile::exists(home.path("out/films/Kept.avi")));

  // This movie file is never written.
  const QString gone = home.path("films/Gone.Film.2001.avi");
  const CliRun folders = Movies({"batch", "folders", "--year", gone});
  EXPECT_EQ(folders.rc, 1);
  EXPECT_TRUE(folders.err.contains("• " + gone + ": No folder created - the movie file does not exist."))
      << folders.err.toStdString();
  // No films folder is made for the missing movie at all.
  EXPECT_FALSE(QDir(home.path("films")).exists());
}
