/*
 * Checks the batch operations over a list of movie files: the status columns of each row,
 * re-creating About images from local detail, rule-based file-name clean-up, moving each movie
 * into its own folder, and making dummy files in an output tree. The Batch fixture keeps a
 * PlainFileList and the rows built from the same lines. Each run must keep both in step while
 * writing problems to the batch log. Log output is compared with the home root shown as "~/".
 */
#include "movies/moviebatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "support/testdata.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

// A flat colour plus a yellow diagonal makes the JPEG a real picture of the given size rather than
// one flat block.
QByteArray Jpeg(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(QColor(40, 90, 160));
  for (int x = 0; x < w; ++x) img.setPixelColor(x, x % h, Qt::yellow);
  return JpegBytes(img);
}

struct Batch {
  TempHome home;
  PlainFileList files;
  // The context gets the batch log, the list to update and the folder options. These are the
  // detail folder and the names About and Folder, matching the About.gif and Folder.jpg that the
  // status test places beside a movie.
  MovieBatchContext c{home.app().batchLog, &files, {home.path("MovieDetail/"), "About", "Folder"}, {}};
  std::vector<MovieRow> rows;

  void List(const QStringList& paths) {
    files.SetLines(paths);
    rows = FillMovieRows(paths, c.status);
  }
  QStringList Paths() const {
    QStringList p;
    for (const MovieRow& r : rows) p << r.path;
    return p;
  }
  // The log lines without their paths' common part.
  QStringList Log() const {
    QStringList lines = c.log.lines();
    // The root ends in a slash, so paths under it read as "~/films/...".
    for (QString& l : lines) l.replace(home.root(), "~/");
    return lines;
  }
};

}  // namespace

TEST(MovieList, StatusColumnsAndDisplayForm) {
  Batch b;
  const QString withAll = b.home.WriteFile("films/Movie (2004).avi", "m");
  b.home.WriteFile("films/About.gif", "a");
  b.home.WriteFile("films/Folder.jpg", "f");
  b.home.WriteFile("MovieDetail/Movie.jpg", "p");  // found by the name cut before its year
  b.home.WriteFile("MovieDetail/Movie.txt", "d");
  const QString bare = b.home.WriteFile("other/bare.mkv", "m");
  b.home.WriteFile("other/bare.bmp", "about by the movie's own name");
  // The blank line is dropped, giving three rows, while a path that does not exist still gets a
  // row.
  b.List({withAll, "  ", bare, "/nowhere/gone.avi"});
  ASSERT_EQ(b.rows.size(), 3u);
  auto cells = [](const MovieRow& r) { return QStringList{r.about, r.folder, r.poster, r.detail, r.local}; };
  // Cells are padded to one width, " Yes" or "  No". A movie that does not exist leaves every cell
  // empty except local.
  EXPECT_EQ(cells(b.rows[0]), QStringList({" Yes", " Yes", " Yes", " Yes", " Yes"}));
  EXPECT_EQ(cells(b.rows[1]), QStringList({" Yes", "  No", "  No", "  No", " Yes"}));
  EXPECT_EQ(cells(b.rows[2]), QStringList({"", "", "", "", "  No"}));

  // A row refreshed against a folder elsewhere keeps its movie.
  MovieRow row = b.rows[1];
  // Refreshing against a mirror folder looks for the about image there, where there is none, while
  // the row's path stays the movie's own.
  RefreshMovieRow(row, b.home.path("mirror/bare.mkv"), true, b.c.status);
  EXPECT_EQ(row.path, bare);
  EXPECT_EQ(row.about, "  No");
  EXPECT_EQ(row.local, " Yes");

  // Only the last folder and the file name are kept, and a blank path comes back unchanged.
  EXPECT_EQ(ParentAndName("/films/Movie Name/Movie.avi"), "/Movie Name/Movie.avi");
  EXPECT_EQ(ParentAndName("  "), "  ");
}

TEST(MovieBatchRuns, RecreateFromLocalDataLogsWhatIsMissing) {
  Batch b;
  const QString full = b.home.WriteFile("films/Full.avi", "m");
  b.home.WriteFile("MovieDetail/Full.txt",
                   "[MovieInfo]\nImdbID=0133093\nTitle=Full\nYear=1999\nPlot=A plot.\nCastCnt=1\nCast1=Someone\n");
  b.home.WriteFile("MovieDetail/Full.jpg", Jpeg(300, 450));
  const QString posterOnly = b.home.WriteFile("films/PosterOnly.avi", "m");
  b.home.WriteFile("MovieDetail/PosterOnly.jpg", Jpeg(30, 45));
  const QString nothing = b.home.WriteFile("films/Nothing.avi", "m");
  const QString damaged = b.home.WriteFile("films/Damaged.avi", "m");
  b.home.WriteFile("MovieDetail/Damaged.txt", "[MovieInfo]\nTitle=Damaged\n");
  b.home.WriteFile("MovieDetail/Damaged.jpg", "not a picture");
  b.List({full, posterOnly, nothing, damaged});

  AboutOutputOptions o;
  EXPECT_TRUE(RunRecreateImages(b.rows, b.c, AboutDrawing{}, o));
  // Full succeeds and is absent from the log, while each other movie gets one line naming what it
  // lacks.
  EXPECT_EQ(b.Log(), QStringList({
                         "• ~/films/PosterOnly.avi: About image not re-created - local data file unavailable.",
                         "• ~/films/Nothing.avi: About image not re-created - local data file and local poster "
                         "image unavailable.",
                         "• ~/films/Damaged.avi: About image not re-created - unable to load local detail.",
                     }));
  // Named after the local detail's result, beside the movie, with its folder image and XML file.
  EXPECT_EQ(QImage(b.home.path("films/Full (1999).jpg")).size(), QSize(1920, 1080));
  EXPECT_TRUE(QFile::exists(b.home.path("films/Folder.jpg")));
  EXPECT_TRUE(QFile::exists(b.home.path("films/Full (1999).xml")));

  // A cancel stops before the next row.
  b.c.log.Clear();
  int row = -1;
  // starting records each row's index, and running turns false once row 1 has been announced. So
  // only Full is processed, nothing is logged and the run reports false.
  b.c.hooks.starting = [&row](int r, int) { row = r; };
  b.c.hooks.running = [&row] { return row < 1; };
  EXPECT_FALSE(RunRecreateImages(b.rows, b.c, AboutDrawing{}, o));
  EXPECT_TRUE(b.c.log.isEmpty());
}

TEST(MovieBatchRuns, MovieRulesMatchWholeWordsIgnoringCase) {
  // Each rule is "find|replace". An empty replacement removes the word, and "_| " turns
  // underscores into spaces.
  const QStringList rules = {"dvd rip|", "(720p)|", "CAM|", "RIP|", "TS|", "_| "};
  // A rule word inside a longer word stays, so "Cameron" keeps its cam and "Ripley" its rip, and
  // the result is trimmed.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Harbour Lights TS", "Harbour Lights"}, {"Cameron cam", "Cameron"},   {"Ripley.rip", "Ripley."},
      {"Some_Movie(720p)", "Some Movie"},      {"A Film DVD RIP", "A Film"}, {"ts Lights", "Lights"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyMovieRulesIgnoringCase(c.in, rules), c.out) << c.in;
}

TEST(MovieBatchRuns, FileNameCleanupRenamesWithoutReplacing) {
  Batch b;
  const QString tagged = b.home.WriteFile("films/harbour  lights TS.avi", "m");
  const QString clash = b.home.WriteFile("films/the cameron CAM.mkv", "mine");
  b.home.WriteFile("films/The Cameron.mkv", "already there");
  const QString clean = b.home.WriteFile("films/Clean Name.avi", "m");
  b.List({tagged, clash, clean, "/nowhere/gone ts.avi"});
  CleanupOptions o;
  o.movieRules = {"TS|", "CAM|"};
  EXPECT_TRUE(RunCleanupFileNames(b.rows, b.c, o));
  // The tagged name loses TS and its double space and gets capitalised words. The clash row and
  // the missing line keep their paths, and the list's first line follows the rename.
  EXPECT_EQ(b.Paths(), QStringList({b.home.path("films/Harbour Lights.avi"), clash, clean, "/nowhere/gone ts.avi"}));
  EXPECT_EQ(b.files.Lines().first(), b.home.path("films/Harbour Lights.avi"));
  EXPECT_EQ(b.home.ReadFile("films/The Cameron.mkv"), "already there");
  EXPECT_EQ(b.home.ReadFile("films/the cameron CAM.mkv"), "mine");
  ASSERT_EQ(b.Log().size(), 1);
  // The rename that would replace The Cameron.mkv is refused, and both files keep their contents.
  // The missing line adds no log entry.
  EXPECT_EQ(b.Log()[0], "• ~/films/the cameron CAM.mkv: Rename file failed: File exists.");
}

TEST(MovieBatchRuns, FolderPerMovieKeepsDiscsWhole) {
  Batch b;
  const QString plain = b.home.WriteFile("films/The.Movie.2004.avi", "m");
  const QString similar = b.home.WriteFile("films/Movie Name/Movie Name.avi", "m");
  const QString first = b.home.WriteFile("films/Disc.Film.2001/VIDEO_TS/VTS_01_1.VOB", "v");
  const QString second = b.home.WriteFile("films/Disc.Film.2001/VIDEO_TS/VTS_01_2.VOB", "v");
  const QString clash = b.home.WriteFile("films/Clash.1999.avi", "mine");
  b.home.WriteFile("films/Clash (1999)/Clash.1999.avi", "already there");
  b.List({plain, similar, first, second, clash});
  EXPECT_TRUE(RunFolderPerMovie(b.rows, b.c, true, {}));

  // Dots become spaces and the year is bracketed in the new folder name.
  EXPECT_EQ(b.rows[0].path, b.home.path("films/The Movie (2004)/The.Movie.2004.avi"));
  EXPECT_EQ(b.rows[1].path, similar);
  // The whole disc folder moved, both of its rows with it.
  EXPECT_EQ(b.rows[2].path, b.home.path("films/Disc Film (2001)/Disc.Film.2001/VIDEO_TS/VTS_01_1.VOB"));
  EXPECT_EQ(b.rows[3].path, b.home.path("films/Disc Film (2001)/Disc.Film.2001/VIDEO_TS/VTS_01_2.VOB"));
  EXPECT_TRUE(QFile::exists(b.rows[3].path));
  EXPECT_EQ(b.files.Lines()[3], b.rows[3].path);
  EXPECT_EQ(b.rows[4].path, clash);
  EXPECT_EQ(b.home.ReadFile("films/Clash (1999)/Clash.1999.avi"), "already there");
  const QStringList log = b.Log();
  ASSERT_EQ(log.size(), 3) << log.join("\n").toStdString();
  EXPECT_EQ(log[0],
            "• ~/films/Movie Name/Movie Name.avi: No folder created - parent folder's name is too similar to movie / "
            "TV Series name.");
  // The second disc row arrives after its folder has already moved, so it is logged instead of
  // moved again.
  EXPECT_TRUE(log[1].startsWith("• ~/films/Disc Film (2001)/Disc.Film.2001/VIDEO_TS/VTS_01_2.VOB: No folder created"));
  // The target folder already holds a file of that name, so Clash stays and the existing copy is
  // untouched.
  EXPECT_TRUE(log[2].startsWith("• ~/films/Clash.1999.avi: The movie was not moved")) << log[2];
}

TEST(MovieBatchRuns, DummiesMirrorTheListAndKeepExistingFiles) {
  Batch b;
  b.home.WriteFile("out/films/Kept.avi", "a real file");
  b.List({"/films/New.avi", "/films/Kept.avi"});
  EXPECT_TRUE(RunCreateDummies(b.rows, b.c, b.home.path("out")));
  // Each list path is mirrored below the output folder with fixed dummy text. An existing file
  // there is not overwritten, and the list and rows switch to the output paths.
  EXPECT_EQ(b.home.ReadFile("out/films/New.avi"), "Quillon - Dummy Movie File\n");
  EXPECT_EQ(b.home.ReadFile("out/films/Kept.avi"), "a real file");
  EXPECT_EQ(b.files.Lines(), QStringList({b.home.path("out/films/New.avi"), b.home.path("out/films/Kept.avi")}));
  EXPECT_EQ(b.rows[0].local, " Yes");
  EXPECT_TRUE(b.c.log.isEmpty());
}

TEST(MovieBatchRuns, FileNameCleanupLeavesDiscFilesAndRenamesTheDiscFolder) {
  Batch b;
  // Folder names of any letter case; the title file names the disc by its folder.
  const QString dvdTitle = b.home.WriteFile("films/harbour  lights TS/video_ts/VTS_01_1.VOB", "v");
  const QString dvdPart = b.home.WriteFile("films/harbour  lights TS/video_ts/VTS_01_2.VOB", "v");
  const QString bluIndex = b.home.WriteFile("films/blue  bay/BDMV/index.bdmv", "i");
  const QString bluStream = b.home.WriteFile("films/blue  bay/BDMV/STREAM/00000.m2ts", "s");
  b.List({dvdTitle, dvdPart, bluIndex, bluStream});
  CleanupOptions o;
  o.movieRules = {"TS|"};
  // The disc's own file names stay. The clean-up renames the folder above video_ts or BDMV, and
  // every row below it follows.
  EXPECT_TRUE(RunCleanupFileNames(b.rows, b.c, o));
  EXPECT_TRUE(b.Log().isEmpty()) << b.Log().join('\n').toStdString();
  const QStringList expected = {b.home.path("films/Harbour Lights/video_ts/VTS_01_1.VOB"),
                                b.home.path("films/Harbour Lights/video_ts/VTS_01_2.VOB"),
                                b.home.path("films/Blue Bay/BDMV/index.bdmv"),
                                b.home.path("films/Blue Bay/BDMV/STREAM/00000.m2ts")};
  EXPECT_EQ(b.Paths(), expected);
  EXPECT_EQ(b.files.Lines(), expected);
  for (const QString& p : expected) EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
}

// Lines the folder and clean-up runs must not act on: a movie that is not there, and a
// relative line (which would be read against the working folder).
TEST(MovieBatchRuns, MissingAndRelativeRowsAreLoggedAndLeftAlone) {
  Batch b;
  b.home.WriteFile("films/Rel.Film.2002.avi", "m");
  const QString missing = b.home.path("films/Gone.Film.2001.avi");
  const QString cwd = QDir::currentPath();
  // Switching to the home root makes the relative line name a real file. It is therefore refused
  // for being relative, not for being missing.
  ASSERT_TRUE(QDir::setCurrent(b.home.root()));
  b.List({missing, "films/Rel.Film.2002.avi"});
  EXPECT_TRUE(RunFolderPerMovie(b.rows, b.c, true, {}));
  CleanupOptions o;
  EXPECT_TRUE(RunCleanupFileNames(b.rows, b.c, o));
  ASSERT_TRUE(QDir::setCurrent(cwd));

  EXPECT_EQ(b.Log(), QStringList({
                         "• ~/films/Gone.Film.2001.avi: No folder created - the movie file does not exist.",
                         "• films/Rel.Film.2002.avi: No folder created - the list line is not a full path.",
                         "• films/Rel.Film.2002.avi: Rename file failed: the list line is not a full path.",
                     }));
  EXPECT_EQ(b.Paths(), QStringList({missing, "films/Rel.Film.2002.avi"}));
  // Nothing was moved or created in films.
  EXPECT_EQ(QDir(b.home.path("films")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"Rel.Film.2002.avi"}));
}

TEST(MovieBatchRuns, DummiesStayBelowTheOutputFolder) {
  Batch b;
  QDir().mkpath(b.home.path("out"));
  QDir().mkpath(b.home.path("elsewhere"));
  ASSERT_TRUE(QFile::link(b.home.path("elsewhere"), b.home.path("out/films")));  // a link leading out
  // The first three lines climb out with "..", and the fourth goes out through the link. The last
  // climbs only within the output folder and resolves to out/fine.avi.
  const QStringList lines = {"/../escape.avi", "/a/../../escape2.avi", "../up.avi", "/films/linked.avi",
                             "/ok/../fine.avi"};
  b.List(lines);
  EXPECT_TRUE(RunCreateDummies(b.rows, b.c, b.home.path("out")));
  const QString refused = ": No dummy created - the path leads outside the output folder.";
  EXPECT_EQ(b.Log(), QStringList({"• /../escape.avi" + refused, "• /a/../../escape2.avi" + refused,
                                  "• ../up.avi" + refused, "• /films/linked.avi" + refused}));
  for (const char* outside : {"escape.avi", "escape2.avi", "up.avi", "elsewhere/linked.avi"})
    EXPECT_FALSE(QFile::exists(b.home.path(outside))) << outside;
  EXPECT_EQ(b.home.ReadFile("out/fine.avi"), "Quillon - Dummy Movie File\n");
  // Refused rows keep their lines, and only the accepted row takes its output path.
  EXPECT_EQ(b.Paths(), lines.mid(0, 4) + QStringList{b.home.path("out/fine.avi")});
}
