// Covers beside tracks (download, delete) and the year folders, on real MP3
// files and JPEGs served by a local server; then the songs command.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "app/cli/cli.h"
#include "songs/songcovers.h"
#include "support/httpserver.h"
#include "support/testdata.h"
#include "support/testsupport.h"

using testsupport::HttpTestServer;
using namespace songs;

namespace {

// The fixture's bytes are used as the content of each track.
QByteArray Mp3() { return FixtureBytes("tagging/silence.mp3"); }

// Builds a small solid-colour JPEG in memory. Different colours give different bytes, so an old
// cover can be told from a new one.
QByteArray Jpeg(QColor colour) {
  QImage img(12, 12, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPG", 90);
  return data;
}

// Lists the files, hidden ones included, sorted by name, so that any leftover temporary file would
// show up in the comparison.
QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace

TEST(SongCovers, DownloadKeepsTheBytesOfARealJpegAndWritesNothingElse) {
  TempHome home;
  HttpTestServer server;
  const QByteArray jpeg = Jpeg(Qt::red);
  HttpTestServer::Route picture;
  picture.body = jpeg;
  picture.contentType = "image/jpeg";
  server.Serve("/R-1.jpeg", picture);
  // The status is 200 and the path ends in .jpg, so only the content can show that this is not a
  // cover.
  server.ServeText("/error.jpg", "<html><body>Rate limit exceeded</body></html>");  // an error page, status 200
  // The body is labelled as a JPEG but is not a whole image. It is logged as a download error, not
  // with the invalid-JPEG message.
  server.ServeText("/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really", 14), "image/jpeg");
  server.ServeText("/gone.jpg", "Not here", "text/plain", 404);

  const QString track = home.WriteFile("m/Abba - Waterloo.mp3", Mp3());
  const QString cover = home.path("m/Abba - Waterloo.jpg");
  const QByteArray old = Jpeg(Qt::blue);
  home.WriteFile("m/Abba - Waterloo.jpg", old);
  const QString missing = home.path("m/Gone - Away.mp3");

  web::Downloader downloader;
  BatchLog log;
  const CoverDownloadContext context{5000, {}};
  struct Case {
    QString address;
    QString track;
    CoverOutcome outcome;
    QString logged;  // the log line, empty for none
  };
  const QString bad = "The downloaded Cover Image is not a valid JPEG image (";
  const Case cases[] = {
      {server.Url("/error.jpg"), track, CoverOutcome::Failed, "• " + bad + server.Url("/error.jpg") + ")."},
      {server.Url("/broken.jpg"), track, CoverOutcome::Failed,
       "• Error occured while trying to download Cover Image (" + server.Url("/broken.jpg") + "): "},
      {server.Url("/gone.jpg"), track, CoverOutcome::Failed,
       "• Error occured while trying to download Cover Image (" + server.Url("/gone.jpg") + "): "},
      {server.Url("/cover.png"), track, CoverOutcome::Failed, "• Invalid Cover Image URL for Track: " + track},
      {"  ", track, CoverOutcome::Failed, "• No Cover Image URL for Track: " + track},
      {server.Url("/R-1.jpeg"), missing, CoverOutcome::Skipped, ""},
  };
  for (const Case& c : cases) {
    log.Clear();
    // A failed case logs one line and changes nothing on disk. The case with the missing track is
    // skipped with no log line and, as CountRequests shows below, no request.
    EXPECT_EQ(DownloadTrackCover(downloader, c.track, c.address, log, context), c.outcome) << c.address;
    if (c.logged.isEmpty()) {
      EXPECT_TRUE(log.isEmpty()) << c.address;
    } else {
      ASSERT_EQ(log.count(), 1) << c.address;
      EXPECT_TRUE(log.lines()[0].startsWith(c.logged)) << log.lines()[0];
    }
    // What was there stays whole, and no temporary file is left behind.
    EXPECT_EQ(home.ReadFile("m/Abba - Waterloo.jpg"), old) << c.address;
    EXPECT_EQ(FilesIn(home.path("m")), QStringList({"Abba - Waterloo.jpg", "Abba - Waterloo.mp3"}));
  }
  EXPECT_EQ(server.CountRequests("/R-1.jpeg"), 0);  // the missing track asked for nothing

  // A real JPEG replaces the old cover with exactly the bytes that came.
  log.Clear();
  // A successful download ends with Done and an empty log. The folder still holds exactly two
  // files, so no other file is left behind.
  EXPECT_EQ(DownloadTrackCover(downloader, track, server.Url("/R-1.jpeg"), log, context), CoverOutcome::Done);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(home.ReadFile("m/Abba - Waterloo.jpg"), jpeg);
  // The request carries the application's own User-Agent string.
  EXPECT_EQ(server.Requests().last().userAgent, "Quillon/1.0");
  EXPECT_EQ(FilesIn(home.path("m")).size(), 2);
  EXPECT_TRUE(QFile::exists(cover));
}

TEST(SongCovers, DeleteRemovesTheCoverAndLogsWhatCannotBeDeleted) {
  TempHome home;
  const QString a = home.WriteFile("m/A - One.mp3", Mp3());
  home.WriteFile("m/A - One.jpg", Jpeg(Qt::red));
  const QString b = home.WriteFile("m/B - Two.mp3", Mp3());
  // A folder in the cover's place cannot be deleted as a file.
  home.WriteFile("m/C - Three.jpg/inside.txt", "x");
  const QString c = home.WriteFile("m/C - Three.mp3", Mp3());

  BatchLog log;
  // A track with a cover gives Done. One without a cover gives Skipped and no log line. A folder
  // in the cover's place gives Failed, logged with its reason after " - ".
  EXPECT_EQ(DeleteTrackCover(a, log), CoverOutcome::Done);
  EXPECT_EQ(DeleteTrackCover(b, log), CoverOutcome::Skipped);
  EXPECT_EQ(DeleteTrackCover(c, log), CoverOutcome::Failed);
  EXPECT_FALSE(QFile::exists(home.path("m/A - One.jpg")));
  EXPECT_TRUE(QFile::exists(a));
  ASSERT_EQ(log.count(), 1);
  EXPECT_TRUE(log.lines()[0].startsWith("• Unable to delete the Cover Image for: " + c + " - ")) << log.lines()[0];
}

TEST(SongCovers, TracksMoveIntoYearFoldersWithTheirCoversAndNeverReplaceAFile) {
  // Trace: ReleaseYear gives base/1987. Decade rounds 1987 down to 1980. YearInDecade nests 2003
  // under 2000. The base may end in "/" or not, and the result has no trailing slash.
  EXPECT_EQ(YearFolder("/m/", "1987", MoveTracks::ReleaseYear), "/m/1987");
  EXPECT_EQ(YearFolder("/m", "1987", MoveTracks::Decade), "/m/1980");
  EXPECT_EQ(YearFolder("/m/", "2003", MoveTracks::YearInDecade), "/m/2000/2003");

  TempHome home;
  const QString folder = home.path("m/");
  const QByteArray mp3 = Mp3();
  home.WriteFile("m/A - One.mp3", mp3);
  const QByteArray cover = Jpeg(Qt::green);
  home.WriteFile("m/A - One.jpg", cover);
  BatchLog log;

  // Returns the destination folder with a trailing slash. It creates the nested folders and moves
  // the cover along with the track.
  EXPECT_EQ(MoveTrackToYearFolder(folder, "A - One.mp3", "2003", MoveTracks::YearInDecade, log), folder + "2000/2003/");
  EXPECT_TRUE(log.isEmpty()) << log.lines().join('\n').toStdString();
  EXPECT_EQ(home.ReadFile("m/2000/2003/A - One.mp3"), mp3);
  EXPECT_EQ(home.ReadFile("m/2000/2003/A - One.jpg"), cover);
  EXPECT_FALSE(QFile::exists(folder + "A - One.mp3"));
  EXPECT_FALSE(QFile::exists(folder + "A - One.jpg"));

  // No year: left where it is, nothing logged.
  home.WriteFile("m/B - Two.mp3", mp3);
  // A year that is only a space counts as no year: the result is empty and nothing is logged.
  EXPECT_EQ(MoveTrackToYearFolder(folder, "B - Two.mp3", " ", MoveTracks::ReleaseYear, log), "");
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(QFile::exists(folder + "B - Two.mp3"));

  // A track of that name in the year folder already: neither file is replaced.
  home.WriteFile("m/1999/C - Three.mp3", "the one already there");
  home.WriteFile("m/C - Three.mp3", mp3);
  // When the name is already taken in the year folder, the result is empty and the clash is logged
  // against the track's path.
  EXPECT_EQ(MoveTrackToYearFolder(folder, "C - Three.mp3", "1999", MoveTracks::ReleaseYear, log), "");
  ASSERT_EQ(log.count(), 1);
  EXPECT_EQ(log.lines()[0], "• " + folder + "C - Three.mp3: Move Failed - File exists");
  EXPECT_EQ(home.ReadFile("m/1999/C - Three.mp3"), "the one already there");
  EXPECT_EQ(home.ReadFile("m/C - Three.mp3"), mp3);

  // The cover cannot follow (one of its name is there): the track moves, the log says so.
  log.Clear();
  home.WriteFile("m/D - Four.mp3", mp3);
  home.WriteFile("m/D - Four.jpg", cover);
  home.WriteFile("m/1990/D - Four.jpg", "another cover");
  // By Decade 1995 goes into 1990/. The track moves, and the cover clash is logged against the
  // cover's own path.
  EXPECT_EQ(MoveTrackToYearFolder(folder, "D - Four.mp3", "1995", MoveTracks::Decade, log), folder + "1990/");
  ASSERT_EQ(log.count(), 1);
  EXPECT_EQ(log.lines()[0], "• " + folder + "D - Four.jpg: Move Failed for Cover Image - File exists");
  EXPECT_TRUE(QFile::exists(folder + "1990/D - Four.mp3"));
  EXPECT_EQ(home.ReadFile("m/D - Four.jpg"), cover);
  EXPECT_EQ(home.ReadFile("m/1990/D - Four.jpg"), "another cover");

  // A "year" that is no year never names a folder.
  log.Clear();
  home.WriteFile("m/E - Five.mp3", mp3);
  // "../x" is refused as a year. The move is logged as failed and the track stays where it was.
  EXPECT_EQ(MoveTrackToYearFolder(folder, "E - Five.mp3", "../x", MoveTracks::ReleaseYear, log), "");
  ASSERT_EQ(log.count(), 1);
  EXPECT_TRUE(log.lines()[0].startsWith("• " + folder + "E - Five.mp3: Move Failed - "));
  EXPECT_TRUE(QFile::exists(folder + "E - Five.mp3"));
}

TEST(SongsCommand, LookUpCoversAndYearFolders) {
  TempHome home;
  HttpTestServer server;
  server.ServeText("/database/search",
                   R"({"pagination":{"urls":{}},"results":[
                      {"title":"ABBA - Waterloo","year":"1974","thumb":")" +
                       server.Url("/R-90-1.jpeg").toUtf8() + R"(","id":1}]})",
                   "application/json");
  HttpTestServer::Route picture;
  picture.body = Jpeg(Qt::yellow);
  picture.contentType = "image/jpeg";
  server.Serve("/R-1.jpeg", picture);
  // The song service points at the local server. The option values ask for year and cover address,
  // and option 2 is the decade grouping used below.
  home.WriteFile("quillon.ini",
                 "[Services]\nSongService=" + server.BaseUrl().toUtf8() +
                     "/\n[SongTitleCleanUp]\nGetReleaseYear=1\nGetCoverImageURL=1\nMoveTracksOption=2\n");
  const QString track = home.WriteFile("m/Abba - Waterloo.mp3", Mp3());

  // The look-up prints the service's spelling and keeps year and address in YearData.txt.
  EXPECT_EQ(RunCli({"songs", "lookup", "Abba - Waterloo"}), 0);
  // Each cached entry is one line of name, year and address separated by "|".
  EXPECT_EQ(home.ReadFile("YearData.txt"), "ABBA - Waterloo|1974|" + server.Url("/R-1.jpeg").toUtf8() + "\n");
  // A search without the cache that finds no release gives exit code 1.
  EXPECT_EQ(RunCli({"songs", "lookup", "--no-cache", "Nobody - Nothing"}), 1);  // no release names it

  // The cover comes from the address kept for the track.
  EXPECT_EQ(RunCli({"songs", "covers", "download", track}), 0);
  EXPECT_EQ(home.ReadFile("m/Abba - Waterloo.jpg"), picture.body);
  // A .png address is refused, and the command exits with 1.
  EXPECT_EQ(RunCli({"songs", "covers", "download", "--url", server.Url("/x.png"), track}), 1);

  // By decade, the saved option; the cover goes along.
  const QString other = home.WriteFile("m/Unknown - Song.mp3", Mp3());
  // 1974 under the saved decade option goes into 1970. The other track has no cached year and
  // stays where it is.
  EXPECT_EQ(RunCli({"songs", "move-years", track, other}), 0);
  EXPECT_TRUE(QFile::exists(home.path("m/1970/Abba - Waterloo.mp3")));
  EXPECT_TRUE(QFile::exists(home.path("m/1970/Abba - Waterloo.jpg")));
  EXPECT_TRUE(QFile::exists(other));  // no year known: stays

  const QString moved = home.path("m/1970/Abba - Waterloo.mp3");
  // Delete asks for --yes. Without it the command exits with 1 and the cover stays.
  EXPECT_EQ(RunCli({"songs", "covers", "delete", moved}), 1);  // not without --yes
  EXPECT_TRUE(QFile::exists(home.path("m/1970/Abba - Waterloo.jpg")));
  EXPECT_EQ(RunCli({"songs", "covers", "delete", "--yes", moved}), 0);
  EXPECT_FALSE(QFile::exists(home.path("m/1970/Abba - Waterloo.jpg")));

  // An unknown --by value and an unknown subcommand both give exit code 2.
  EXPECT_EQ(RunCli({"songs", "move-years", "--by", "century", track}), 2);
  EXPECT_EQ(RunCli({"songs", "shuffle"}), 2);
}
