/*
 * Runs the titles command line against a temporary home and checks what it prints, the exit code
 * it returns and the files it leaves on disk. RunTitles wraps two strings in text streams, hands
 * them with the home's app and the arguments to RunTitlesCli, and returns the code with both
 * captured texts. Each test writes its input files into the TempHome before running a command.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

struct CliRun {
  int rc;
  QString out, err;
};

CliRun RunTitles(TempHome& home, const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  CliContext c{home.app(), args, o, e};
  const int rc = RunTitlesCli(c);
  // QTextStream buffers its writes, so without these flushes out and err could come back
  // incomplete.
  o.flush();
  e.flush();
  return {rc, out, err};
}

}  // namespace

TEST(TitlesCli, CleanOpAndReformatReadAFile) {
  TempHome home;
  ApplyStartupDefaults(home.app().rules);
  const QString titles = home.WriteFile("in.txt", "01 - dj  night: mix\n\n02. rain (live) edit\n");
  EXPECT_EQ(RunTitles(home, {"clean", titles}).out, "DJ Night Mix\n\nRain (Live) Edit\n");
  EXPECT_EQ(RunTitles(home, {"op", "remove-enclosed", "(", ")", titles}).out, "01 - dj  night: mix\n02. rain edit\n");
  EXPECT_EQ(RunTitles(home, {"op", "add", "--after", " X", titles}).out,
            "01 - dj  night: mix X\n02. rain (live) edit X\n");
  const QString pairs = home.WriteFile("pairs.txt", "Rain - Band\nSolo\n");
  // With "--upper A" only the artist is upper-cased; "Solo" has no separator, so both fields are
  // empty and the line becomes " - ".
  EXPECT_EQ(RunTitles(home, {"reformat", "--from", "%T% - %A%", "--to", "%A% - %T%", "--upper", "A", pairs}).out,
            "BAND - Rain\n - \n");
  // Usage errors give code 2: an unknown op, a reformat without --to, and an input file that does
  // not exist.
  EXPECT_EQ(RunTitles(home, {"op", "nope", titles}).rc, 2);
  EXPECT_EQ(RunTitles(home, {"reformat", "--from", "%T%", pairs}).rc, 2);
  EXPECT_EQ(RunTitles(home, {"clean", home.path("missing.txt")}).rc, 2);
}

TEST(TitlesCli, RenameTracksDryRunThenForReal) {
  TempHome home;
  home.WriteFile("cd/Track 1.wav", "1");
  home.WriteFile("cd/Track 2.wav", "2");
  const QString titles = home.WriteFile("t.txt", "One\n\nTwo\n");
  // The blank line in the titles file is skipped, so "Two" goes with the second track.
  const CliRun dry = RunTitles(home, {"rename-tracks", "--titles", titles, home.path("cd"), "--dry-run"});
  EXPECT_EQ(dry.rc, 0);
  EXPECT_TRUE(dry.out.contains("would rename " + home.path("cd/Track 02.wav") + " -> " + home.path("cd/Two.wav")));
  // The dry run only reports; the folder must still hold the original names.
  EXPECT_EQ(QDir(home.path("cd")).entryList(QDir::Files), (QStringList{"Track 1.wav", "Track 2.wav"}));
  EXPECT_EQ(RunTitles(home, {"rename-tracks", "--layout", "3", "--titles", titles, home.path("cd")}).rc, 0);
  EXPECT_EQ(home.ReadFile("cd/Two.wav"), "2");
  // Layout 0 matches none of the .wav files, which fails with code 1 and the message on err.
  const CliRun bad = RunTitles(home, {"rename-tracks", "--layout", "0", "--titles", titles, home.path("cd")});
  EXPECT_EQ(bad.rc, 1);
  EXPECT_EQ(bad.err, "Cannot find any files in the selected format in the selected directory.\n");
}
