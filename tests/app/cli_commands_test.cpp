// The list, match, search and rules commands, run as a user runs them.

#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

// What one command run gave: its exit code and everything it wrote to standard output and standard
// error.
struct CliRun {
  int rc;
  QString out, err;
};

CliRun Quillon(const QStringList& args) {
  // Both streams are captured before RunCli so nothing it prints reaches the test output; each
  // capture is read back once afterwards.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = RunCli(args);
  const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
  const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
  return {rc, out, err};
}

}  // namespace

TEST(ListCommand, BrowsesOrdersDedupesAndOpens) {
  TempHome home;
  home.WriteFile("m/b Song.mp3", "");
  home.WriteFile("m/sub/a Tune.mp3", "");
  home.WriteFile("m/notes.txt", "");
  const QString m = home.path("m");
  // A list with a duplicate line, so order keeps both copies of "b" and dedupe drops one.
  const QString list = home.WriteFile("l.txt", "b\na\nb\n");
  const QString playlist = home.WriteFile("p.m3u", "#EXTM3U\n#EXTINF:1,x\n/music/a.mp3\n");
  const struct {
    QStringList args;
    int rc;
    QString out;
  } cases[] = {
      {{"list", "browse", m, "--types", "*.mp3"}, 0, m + "/b Song.mp3\n" + m + "/sub/a Tune.mp3\n"},
      {{"list", "browse", m, "--types", "*.mp3", "--no-subdirs", "--names-only"}, 0, "b Song.mp3\n"},
      {{"list", "order", list}, 0, "a\nb\nb\n"},
      {{"list", "dedupe", list}, 0, "a\nb\n"},
      {{"list", "open", list}, 0, "b\na\nb\n"},
      {{"list", "open", playlist}, 0, "/music/a.mp3\n"},  // a playlist without its comment lines
      {{"list", "browse", home.path("none"), "--types", "*.mp3"}, 2, ""},
      {{"list", "open", home.path("none.txt")}, 1, ""},
      {{"list", "bogus"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = Quillon(c.args);
    EXPECT_EQ(r.rc, c.rc) << r.err;
    EXPECT_EQ(r.out, c.out);
    // Standard error stays empty exactly when the command succeeds.
    EXPECT_EQ(r.err.isEmpty(), c.rc == 0) << r.err;
  }
}

TEST(MatchCommand, ComparesTwoNamesByTheChosenRule) {
  TempHome home;
  const struct {
    QStringList args;
    int rc;
    QString out;
  } cases[] = {
      {{"match", "exact", "Let It Rain", "let it rain"}, 0, "Match\n"},
      {{"match", "exact", "Let It Rain", "Let It Rain!"}, 1, "No match\n"},
      {{"match", "punct", "Don't Cry", "Dont Cry"}, 0, "Match\n"},
      {{"match", "punct", "Dont Cry", "Do Cry"}, 1, "No match\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = Quillon(c.args);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(r.out, c.out);
  }
  // close prints a relevance figure instead of Match or No match, so only the prefix is checked.
  const CliRun close = Quillon({"match", "close", "Lanterns - Let It Rain", "Let It Rain - Lanterns"});
  EXPECT_TRUE(close.out.startsWith("Relevance: ")) << close.out;
  // An unknown rule or a missing name is a wrong call: exit code 2 with the match usage on
  // standard error.
  for (const QStringList& wrong : {QStringList{"match", "nope", "a", "b"}, QStringList{"match", "exact", "a"}}) {
    const CliRun r = Quillon(wrong);
    EXPECT_EQ(r.rc, 2) << wrong.join(' ');
    EXPECT_TRUE(r.err.startsWith("usage: quillon match")) << r.err;
  }
}

TEST(SearchCommand, ListsFoundAndMissingTitles) {
  TempHome home;
  // Names match whatever the order of artist and title and whatever the case, so the first wanted
  // line is found and the second is not.
  const QString source = home.WriteFile("source.txt", "Lanterns - Let It Rain\nOther - Song\n");
  const QString wanted = home.WriteFile("wanted.txt", "Let It Rain - LANTERNS\nMissing - Nobody\n");
  const CliRun r = Quillon({"search", "--source", source, "--wanted", wanted});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "Files found:\nLet It Rain - LANTERNS\nNo of files: 1\n\nFiles not found:\nMissing - Nobody\nNo of files: 1\n");

  // A source with only a blank line counts as no files and exits 1, as does a source file that
  // does not exist.
  const CliRun empty = Quillon({"search", "--source", home.WriteFile("empty.txt", "\n"), "--wanted", wanted});
  EXPECT_EQ(empty.rc, 1);
  EXPECT_EQ(empty.err, "No Files in list - please browse or open a list of files by using the first tab.\n");
  EXPECT_EQ(Quillon({"search", "--source", home.path("none.txt"), "--wanted", wanted}).rc, 1);
  const CliRun wrong = Quillon({"search", "--source", source, "--wanted", wanted, "--option", "bogus"});
  EXPECT_EQ(wrong.rc, 2);
  EXPECT_TRUE(wrong.err.startsWith("usage: quillon search")) << wrong.err;
}

TEST(RulesCommand, ShowsStoredListsAndDefaults) {
  TempHome home;
  // A stored list in the ini replaces the built-in one for show, while defaults still prints the
  // built-in entries.
  home.WriteFile("quillon.ini", "[AlbumReplacements]\nReplacementCount=1\nRep1=Mine - |\n");
  const CliRun stored = Quillon({"rules", "show", "album"});
  EXPECT_EQ(stored.rc, 0) << stored.err;
  EXPECT_EQ(stored.out, "Mine - |\n");
  const CliRun defaults = Quillon({"rules", "defaults", "album"});
  EXPECT_EQ(defaults.out, "Verskeie - |\nVarious - |\n");
  EXPECT_EQ(Quillon({"rules", "show", "titlecase"}).out.count('\n'), 109);
  const CliRun wrong = Quillon({"rules", "show", "bogus"});
  EXPECT_EQ(wrong.rc, 2);
  EXPECT_TRUE(wrong.err.contains("quillon: unknown rule list \"bogus\"\n")) << wrong.err;
}
