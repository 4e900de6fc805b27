/*
 * Runs the titles command line in process through RunTitlesCli with in-memory streams, covering
 * clean, op and reformat on title files, rename-tracks in dry and real runs, and the checks on
 * where titles and locations come from. The exit codes seen are 0 on success, 1 when a rename is
 * refused and 2 for bad arguments or unreadable input. StdinFrom swaps standard input for a file
 * for one scope, so tests of piped titles leave the process's input as it was afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

struct CliRun {
  int rc;
  QString out, err;
};

// Each QTextStream is flushed before its string is returned; the streams buffer, so the strings
// could otherwise miss output.
CliRun RunTitles(TempHome& home, const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  CliContext c{home.app(), args, o, e};
  const int rc = RunTitlesCli(c);
  o.flush();
  e.flush();
  return {rc, out, err};
}

// Standard input read from a file for the object's life.
class StdinFrom {
 public:
  // dup keeps a copy of the original descriptor 0, then the file is opened and dup2 puts it on
  // descriptor 0; the opened descriptor is closed since descriptor 0 now refers to the file.
  explicit StdinFrom(const QString& path) : saved_(::dup(STDIN_FILENO)) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  // Puts the saved descriptor back on 0, then releases the copy.
  ~StdinFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

}  // namespace

// clean keeps the blank line as a blank output line, while op drops it and leaves the rest of each
// title untouched. In reformat "Solo" does not match "%T% - %A%", so both fields are empty and the
// line becomes " - ". An unknown op, a reformat without --to and a missing file all give 2.
TEST(TitlesCli, CleanOpAndReformatReadAFile) {
  TempHome home;
  ApplyStartupDefaults(home.app().rules);
  const QString titles = home.WriteFile("in.txt", "01 - dj  night: mix\n\n02. rain (live) edit\n");
  EXPECT_EQ(RunTitles(home, {"clean", titles}).out, "DJ Night Mix\n\nRain (Live) Edit\n");
  EXPECT_EQ(RunTitles(home, {"op", "remove-enclosed", "(", ")", titles}).out, "01 - dj  night: mix\n02. rain edit\n");
  EXPECT_EQ(RunTitles(home, {"op", "add", "--after", " X", titles}).out,
            "01 - dj  night: mix X\n02. rain (live) edit X\n");
  const QString pairs = home.WriteFile("pairs.txt", "Rain - Band\nSolo\n");
  EXPECT_EQ(RunTitles(home, {"reformat", "--from", "%T% - %A%", "--to", "%A% - %T%", "--upper", "A", pairs}).out,
            "BAND - Rain\n - \n");
  EXPECT_EQ(RunTitles(home, {"op", "nope", titles}).rc, 2);
  EXPECT_EQ(RunTitles(home, {"reformat", "--from", "%T%", pairs}).rc, 2);
  EXPECT_EQ(RunTitles(home, {"clean", home.path("missing.txt")}).rc, 2);
}

// Without --layout the layout is taken from the folder. The dry run names the padded "Track
// 02.wav" as the source and leaves both files as they are; blank title lines are skipped, so "Two"
// goes to track 2. A layout whose files are absent gives 1 and the message on the error stream.
TEST(TitlesCli, RenameTracksDryRunThenForReal) {
  TempHome home;
  home.WriteFile("cd/Track 1.wav", "1");
  home.WriteFile("cd/Track 2.wav", "2");
  const QString titles = home.WriteFile("t.txt", "One\n\nTwo\n");
  const CliRun dry = RunTitles(home, {"rename-tracks", "--titles", titles, home.path("cd"), "--dry-run"});
  EXPECT_EQ(dry.rc, 0);
  EXPECT_TRUE(dry.out.contains("would rename " + home.path("cd/Track 02.wav") + " -> " + home.path("cd/Two.wav")));
  EXPECT_EQ(QDir(home.path("cd")).entryList(QDir::Files), (QStringList{"Track 1.wav", "Track 2.wav"}));
  EXPECT_EQ(RunTitles(home, {"rename-tracks", "--layout", "3", "--titles", titles, home.path("cd")}).rc, 0);
  EXPECT_EQ(home.ReadFile("cd/Two.wav"), "2");
  const CliRun bad = RunTitles(home, {"rename-tracks", "--layout", "0", "--titles", titles, home.path("cd")});
  EXPECT_EQ(bad.rc, 1);
  EXPECT_EQ(bad.err, "Cannot find any files in the selected format in the selected directory.\n");
}

// Titles from a file or piped in are decoded alike: Latin-1 text keeps its
// accents either way.
TEST(TitlesCli, PipedTitlesAreDecodedAsTitleFilesAre) {
  TempHome home;
  ApplyStartupDefaults(home.app().rules);
  // The file holds Latin-1 bytes, not UTF-8, so matching accents show the same decoding is used
  // for a named file and for standard input.
  const QString latin1 = home.WriteFile("latin1.txt", "01 - caf\xe9 d\xe9j\xe0 vu\n");
  EXPECT_EQ(RunTitles(home, {"clean", latin1}).out, QString::fromUtf8("Café Déjà Vu\n"));
  // From here to the test's end standard input is the file, and clean with no file argument reads
  // it.
  StdinFrom in(latin1);
  EXPECT_EQ(RunTitles(home, {"clean"}).out, QString::fromUtf8("Café Déjà Vu\n"));
}

// A named pipe or a device in place of a titles file is refused at once
// rather than waited on or read without end; so is endless standard input.
TEST(TitlesCli, TitlesFromPipesAndDevicesAreRefused) {
  TempHome home;
  const QString fifo = home.path("pipe.txt");
  // Creation of the named pipe must succeed first; opening one for reading would block until a
  // writer appears.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = home.path("zero.txt");
  // A symbolic link with a text file's name leads to an endless device, so the refusal must depend
  // on what the path resolves to, not on its name.
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  for (const QString& path : {fifo, zero}) {
    const CliRun clean = RunTitles(home, {"clean", path});
    EXPECT_EQ(clean.rc, 2) << path;
    EXPECT_EQ(clean.err, "quillon: cannot read \"" + path + "\": Not a regular file\n");
    EXPECT_EQ(RunTitles(home, {"rename-tracks", "--layout", "3", "--titles", path, home.root()}).rc, 2) << path;
  }
  // With the endless device as standard input, the read stops past 16 MB and exits with 2.
  StdinFrom in("/dev/zero");
  const CliRun piped = RunTitles(home, {"clean"});
  EXPECT_EQ(piped.rc, 2);
  EXPECT_EQ(piped.err, "quillon: cannot read the titles: standard input holds more than 16 MB\n");
}

// A location of blanks is no location: the current folder is not renamed.
TEST(TitlesCli, RenameTracksRefusesABlankLocation) {
  // The current folder is set to the track folder, so a blank location taken as the current folder
  // would rename real files; each blank, with and without --layout, must give 1 and leave both
  // files in the folder unchanged.
  TempHome home;
  home.WriteFile("cd/Track 1.wav", "1");
  const QString titles = home.WriteFile("cd/t.txt", "One\n");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(home.path("cd")));
  for (const char* blank : {" ", "  \t", ""}) {
    for (const QStringList& layout : {QStringList{}, QStringList{"--layout", "3"}}) {
      const CliRun r = RunTitles(home, QStringList{"rename-tracks"} + layout + QStringList{"--titles", titles, blank});
      EXPECT_EQ(r.rc, 1);
      EXPECT_EQ(r.err, "Please select the location of the files to be renamed\n");
    }
  }
  // The working folder is restored before the checks so later tests do not run from inside the
  // temporary home.
  QDir::setCurrent(before);
  EXPECT_EQ(QDir(home.path("cd")).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(home.ReadFile("cd/Track 1.wav"), "1");
}

// The tidy-up of numbered track folders: the dry run names what would go to
// the trash (the other files, not the track), the run moves them there.
TEST(TitlesCli, RenameTracksTellsWhatGoesToTheTrash) {
  // The dry run lists the rename and the other file in folder 1 that would go to the trash; the
  // real run reports the same in the past tense, after which only One.VOB is left in the dvd
  // folder, and trash.TrashedFile finds the moved notes.
  TempHome home;
  TempTrash trash;
  home.WriteFile("dvd/1/VTS_01_1.VOB", "track");
  home.WriteFile("dvd/1/my notes.txt", "notes");
  const QString titles = home.WriteFile("t.txt", "One\n");
  const QString dir = home.path("dvd");
  const CliRun dry = RunTitles(home, {"rename-tracks", "--titles", titles, dir, "--dry-run"});
  EXPECT_EQ(dry.rc, 0);
  EXPECT_EQ(dry.out, "would rename " + dir + "/1/VTS_01_1.VOB -> " + dir + "/One.VOB\n" + "would move to the trash " +
                         dir + "/1/my notes.txt\n");
  const CliRun run = RunTitles(home, {"rename-tracks", "--titles", titles, dir});
  EXPECT_EQ(run.rc, 0);
  EXPECT_EQ(run.out, "renamed " + dir + "/1/VTS_01_1.VOB -> " + dir + "/One.VOB\n" + "moved to the trash " + dir +
                         "/1/my notes.txt\n");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"One.VOB"});
  EXPECT_TRUE(QFileInfo::exists(trash.TrashedFile("my notes.txt")));
}
