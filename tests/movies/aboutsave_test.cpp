/*
 * Tests the saving of About images, folder images and sample names against a TempHome. Each
 * SaveAboutImage case sets up AboutOutputOptions and calls it with a movie path, an output folder,
 * a title, a picture and a MovieDetail, with or without a poster. The case then checks the
 * outcome's result, aboutPath, moviePath and renamed flag, and the files on disk. SaveFolderImage
 * is checked for the fitted size, and UpdateSampleNames for its label texts and for how the boxes
 * enable each other. ProcessChosenResult runs a whole retrieval against a local HTTP server that
 * serves a saved title page and a generated poster.
 */
#include "movies/aboutsave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "aboutimages/defaulttemplates.h"
#include "core/fileops.h"
#include "core/textrules.h"
#include "moviepages.h"
#include "support/httpserver.h"
#include "support/testdata.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

// Builds a picture that is the same on every run: red steps by 7 per column and green by 5 per
// row, both wrapping at 256, with blue fixed at 90.
QImage Picture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, 90));
  return img;
}

// Sets CurrPosterImage together with the poster. A default MovieDetail has neither, and
// SaveFolderImage then writes nothing.
MovieDetail WithPoster(int w = 300, int h = 450) {
  MovieDetail d;
  d.Title = "Some Title";
  d.Year = "2004";
  d.Poster = Picture(w, h);
  d.CurrPosterImage = true;
  return d;
}

// QImageReader reads only the stored dimensions, so sizes are checked without decoding the whole
// file.
QSize ImageSize(const QString& path) { return QImageReader(path).size(); }

}  // namespace

// Cases vary the movie-name, release-year and chosen-folder options. Folder images are turned off,
// so only the About image is looked at.
TEST(SaveAboutImage, NamesAndFoldersFollowTheOptions) {
  TempHome home;
  const QString movie = home.WriteFile("films/Movie (2004).avi", "x");
  const QImage about = Picture(64, 48);
  struct Case {
    bool useMovieName, includeYear, chosenFolder;
    int type;
    QString expected;  // relative to home
  } cases[] = {
      {true, false, false, atJPG, "films/Movie.jpg"},   {true, true, false, atJPG, "films/Movie (2004).jpg"},
      {false, true, false, atGIF, "films/About.gif"},   {true, true, true, atBMP, "out/The Matrix (1999).bmp"},
      {true, false, true, atJPG, "out/The Matrix.jpg"},
  };
  // With the movie's own name and no year, "Movie (2004).avi" gives "Movie.jpg" because the
  // bracketed year is dropped. With the movie name off, the About name is used instead, still in
  // the movie's folder.
  for (const Case& c : cases) {
    AboutOutputOptions o;
    o.useMovieName = c.useMovieName;
    o.includeReleaseYear = c.includeYear;
    o.saveFolderImage = false;
    o.fileType = c.type;
    // In the chosen-folder cases the source is the title text, not a file path, and the outcome's
    // moviePath just echoes whatever source was given.
    const QString source = c.chosenFolder ? QString("The Matrix (1999)") : movie;
    const SaveAboutOutcome out =
        SaveAboutImage(c.chosenFolder, source, home.path("out"), "The Matrix (1999)", about, {}, o);
    EXPECT_TRUE(out.result.ok()) << out.result.message();
    EXPECT_EQ(out.aboutPath, home.path(c.expected));
    EXPECT_TRUE(QFile::exists(home.path(c.expected))) << c.expected;
    EXPECT_EQ(out.moviePath, source);
  }
  // The written formats are the ones named.
  EXPECT_EQ(QImageReader(home.path("films/About.gif")).format(), "gif");
  EXPECT_EQ(QImageReader(home.path("out/The Matrix (1999).bmp")).format(), "bmp");
}

TEST(SaveAboutImage, MirroredFoldersAndDiscLayouts) {
  TempHome home;
  AboutOutputOptions o;
  o.createAboutImageFolders = true;
  o.includeReleaseYear = false;
  const QString movie = home.WriteFile("films/Drama/Movie.avi", "x");
  // With createAboutImageFolders on, the movie's whole absolute path is appended under out and
  // cleaned, so films/Drama/Movie.avi gives out/<home>/films/Drama/Movie.jpg. The poster also puts
  // a Folder.jpg in that mirrored folder.
  const SaveAboutOutcome mirrored =
      SaveAboutImage(false, movie, home.path("out"), "Movie", Picture(8, 8), WithPoster(), o);
  ASSERT_TRUE(mirrored.result.ok()) << mirrored.result.message();
  EXPECT_EQ(mirrored.aboutPath, QDir::cleanPath(home.path("out") + home.path("films/Drama/Movie.jpg")));
  EXPECT_TRUE(QFile::exists(txt::ExtractFilePath(mirrored.aboutPath) + "Folder.jpg"));

  // A disc is never renamed and gets its images beside the disc folder.
  o = {};
  o.renameSource = true;
  const QString vob = home.WriteFile("films/Disc/VIDEO_TS/VTS_01_1.VOB", "x");
  // The VOB path is passed as both source and output folder. The About image takes the VOB's base
  // name and goes into films/Disc, one level above VIDEO_TS, with Folder.jpg beside it.
  const SaveAboutOutcome disc = SaveAboutImage(false, vob, vob, "Other Title (2001)", Picture(8, 8), WithPoster(), o);
  ASSERT_TRUE(disc.result.ok()) << disc.result.message();
  EXPECT_FALSE(disc.renamed);
  EXPECT_EQ(disc.moviePath, vob);
  EXPECT_TRUE(QFile::exists(vob));
  EXPECT_EQ(disc.aboutPath, home.path("films/Disc/VTS_01_1.jpg"));
  EXPECT_TRUE(QFile::exists(home.path("films/Disc/Folder.jpg")));
}

TEST(SaveAboutImage, RenameNeverReplacesAFile) {
  TempHome home;
  AboutOutputOptions o;
  o.renameSource = true;
  o.includeReleaseYear = false;
  o.saveFolderImage = false;
  // Title.avi is already taken, so the first rename takes Title_2 and the second, finding that
  // taken too, takes Title_3. With the year off, "Title (2004)" names the file just "Title".
  home.WriteFile("films/Title.avi", "taken");
  const QString a = home.WriteFile("films/a.avi", "a");
  const QString b = home.WriteFile("films/b.avi", "b");
  const SaveAboutOutcome first = SaveAboutImage(false, a, a, "Title (2004)", Picture(8, 8), {}, o);
  const SaveAboutOutcome second = SaveAboutImage(false, b, b, "Title (2004)", Picture(8, 8), {}, o);
  EXPECT_EQ(first.moviePath, home.path("films/Title_2.avi"));
  EXPECT_EQ(second.moviePath, home.path("films/Title_3.avi"));
  // The existing file keeps its content, and b's bytes moved under the new name.
  EXPECT_EQ(home.ReadFile("films/Title.avi"), "taken");
  EXPECT_EQ(home.ReadFile("films/Title_3.avi"), "b");
  // The About image keeps the movie's name from before the rename.
  EXPECT_EQ(first.aboutPath, home.path("films/a.jpg"));

  // A movie that already has the title's name stays as it is.
  const SaveAboutOutcome same =
      SaveAboutImage(false, home.path("films/Title.avi"), {}, "Title (2004)", Picture(8, 8), {}, o);
  // Title.avi already equals the title once the year is dropped, so nothing moves and renamed
  // stays false.
  EXPECT_FALSE(same.renamed);
  EXPECT_EQ(same.moviePath, home.path("films/Title.avi"));

  // Into a folder of the title's name, with the images.
  o.createFolderEqualToMovieName = true;
  // The movie goes into a new films/Other folder and is renamed there. The About image follows it
  // into that folder but keeps the old base name c.
  const QString c = home.WriteFile("films/c.avi", "c");
  const SaveAboutOutcome moved = SaveAboutImage(false, c, c, "Other (2004)", Picture(8, 8), {}, o);
  EXPECT_EQ(moved.moviePath, home.path("films/Other/Other.avi"));
  EXPECT_EQ(moved.aboutPath, home.path("films/Other/c.jpg"));
}

TEST(SaveAboutImage, FailuresAreReported) {
  TempHome home;
  AboutOutputOptions o;
  o.renameSource = true;
  o.saveFolderImage = false;
  // The movie is gone: the rename fails, says so, and the image still lands beside it.
  home.WriteFile("films/keep.txt", "x");
  // films/ exists because of keep.txt, but gone.avi was never written, so only the rename itself
  // can fail.
  const QString gone = home.path("films/gone.avi");
  const SaveAboutOutcome failedRename = SaveAboutImage(false, gone, gone, "Title", Picture(8, 8), {}, o);
  EXPECT_FALSE(failedRename.result.ok());
  EXPECT_TRUE(failedRename.result.message().contains("not renamed")) << failedRename.result.message();
  // After a failed rename moviePath stays the old path, and the About image is still named after
  // it.
  EXPECT_EQ(failedRename.moviePath, gone);
  EXPECT_EQ(failedRename.aboutPath, home.path("films/gone.jpg"));

  // A file where the output folder should be.
  home.WriteFile("blocked", "file");
  const SaveAboutOutcome blocked =
      SaveAboutImage(true, "Title", home.path("blocked/deeper"), "Title", Picture(8, 8), {}, AboutOutputOptions{});
  // The output path runs through the plain file "blocked", so the folder cannot be made. The
  // result is a failure and aboutPath is left empty.
  EXPECT_FALSE(blocked.result.ok());
  EXPECT_TRUE(blocked.aboutPath.isEmpty());
}

// The box is 156 x 232, as the exact case shows. 300 x 500 is bound by height: 232/500 = 0.464, so
// the width is 139.2, giving 139. 400 x 300 is bound by width: 156/400 = 0.39, so the height is
// 117.
TEST(SaveFolderImage, FitsIntoTheFolderImageBox) {
  TempHome home;
  struct Case {
    int w, h;
    QSize expected;
    QString name;
  } cases[] = {
      {300, 500, {139, 232}, "tall.jpg"},
      {400, 300, {156, 117}, "wide.bmp"},
      {156, 232, {156, 232}, "exact.gif"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveFolderImage(home.path(c.name), WithPoster(c.w, c.h)).ok());
    EXPECT_EQ(ImageSize(home.path(c.name)), c.expected) << c.name;
  }
  // No poster: nothing written, not a failure.
  MovieDetail none;
  EXPECT_TRUE(SaveFolderImage(home.path("none.jpg"), none).ok());
  EXPECT_FALSE(QFile::exists(home.path("none.jpg")));
}

// UpdateSampleNames both writes the sample texts and changes the boxes' enabled and checked flags,
// so each call here builds on the state the previous one left.
TEST(UpdateSampleNames, SamplesAndEnabling) {
  OutputBoxes b;
  b.useMovieName.checked = true;
  b.includeReleaseYear.checked = true;
  b.saveSummary.checked = true;
  // With the movie name in use, the About and detail samples take the example title with year. The
  // movie sample is not renamed, so it has no year. The name edit is disabled, and
  // folder-per-movie is off because renameSource is unchecked.
  SampleNames s = UpdateSampleNames(b, "About", atJPG);
  EXPECT_EQ(s.about, "About Image: Tomorrow Never Dies (2004).jpg");
  EXPECT_EQ(s.detail, "Detail File: Tomorrow Never Dies (2004).xml");
  EXPECT_EQ(s.movie, "Movie: Tomorrow Never Dies.avi");
  EXPECT_FALSE(b.nameEditsEnabled);
  EXPECT_FALSE(b.createFolderEqualToMovieName.enabled);

  b.renameSource.checked = true;
  b.useMovieName.checked = false;
  b.saveSummary.checked = false;
  // Renaming now adds the year to the movie sample. The About sample uses the given "Cover" name
  // with the GIF type, the detail sample is empty with the summary off, and folder-per-movie
  // becomes available.
  s = UpdateSampleNames(b, "Cover", atGIF);
  EXPECT_EQ(s.movie, "Movie: Tomorrow Never Dies (2004).avi");
  EXPECT_EQ(s.about, "About Image: Cover.gif");
  EXPECT_EQ(s.detail, "Detail File: ");
  EXPECT_TRUE(b.createFolderEqualToMovieName.enabled);

  // Mirrored output folders rule out renaming.
  b.createAboutImageFolders.checked = true;
  b.createFolderEqualToMovieName.checked = true;
  UpdateSampleNames(b, "Cover", atGIF);
  // One call both clears and disables renaming, folder-per-movie and the release year.
  EXPECT_FALSE(b.renameSource.checked || b.renameSource.enabled);
  EXPECT_FALSE(b.createFolderEqualToMovieName.checked || b.createFolderEqualToMovieName.enabled);
  EXPECT_FALSE(b.includeReleaseYear.checked || b.includeReleaseYear.enabled);
}

TEST(ProcessChosenResult, RetrievesDrawsAndWritesEverything) {
  REQUIRE_SAVED_PAGES();
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  server.ServeText("/title/tt0133093/",
                   SavedMoviePage("imdb-title/tt0133093_2014-06_redesign-directors.html.gz").toUtf8());
  server.ServeText("/poster.jpg", JpegBytes(Picture(600, 900)), "image/jpeg");
  AppState& app = home.app();
  app.services.MovieSite = server.BaseUrl();
  app.web.timeoutMs = 5000;

  MovieWork work;
  work.retrieval = {MakeRetrieveContext(app), server.BaseUrl(), server.BaseUrl(), {}};
  work.detailDir = home.path("MovieDetail/");
  work.options.renameSource = true;
  work.options.includeReleaseYear = true;
  work.drawing.tmpl = AboutImageTemplate{};
  // The poster is fetched only from the local server. The 600 x 900 poster is then fitted into the
  // 156 x 232 folder box: 232/450 ≈ 0.516 is smaller than 156/300 = 0.52, so the width is about
  // 154.7, stored as 154.
  work.findPictures = [&server](MovieDetail& d, const QString&) {
    d.Poster = DownloadFittedPicture(server.Url("/poster.jpg"), 5000);
    d.CurrPosterImage = !d.Poster.isNull();
  };
  const QString movie = home.WriteFile("films/the.matrix.avi", "movie");
  // The movie is renamed to the chosen title with its year, while the About image keeps the old
  // base name the.matrix. The XML lands beside the renamed movie, and the local txt and jpg go to
  // detailDir, named by the title without its year.
  const ChosenOutcome out = ProcessChosenResult(work, "The Matrix (1999)", "0133093", movie, movie);
  ASSERT_TRUE(out.retrieved);
  EXPECT_TRUE(out.Problem().ok()) << out.Problem().message();
  EXPECT_EQ(out.detail.Title, "The Matrix");
  EXPECT_EQ(out.moviePath, home.path("films/The Matrix (1999).avi"));
  EXPECT_EQ(home.ReadFile("films/The Matrix (1999).avi"), "movie");
  EXPECT_TRUE(QFile::exists(home.path("films/the.matrix.jpg")));
  EXPECT_EQ(ImageSize(home.path("films/Folder.jpg")), QSize(154, 232));  // 300 x 450 after the 300 x 500 fit
  EXPECT_TRUE(QFile::exists(home.path("films/The Matrix (1999).xml")));
  EXPECT_TRUE(QFile::exists(home.path("MovieDetail/The Matrix.txt")));
  EXPECT_TRUE(QFile::exists(home.path("MovieDetail/The Matrix.jpg")));

  // Without a movie or a folder only the local detail files are written.
  QDir(home.path("MovieDetail")).removeRecursively();
  const ChosenOutcome local = ProcessChosenResult(work, "The Matrix (1999)", "0133093", {}, {});
  EXPECT_TRUE(local.save.aboutPath.isEmpty());
  EXPECT_TRUE(QFile::exists(home.path("MovieDetail/The Matrix.txt")));
}
