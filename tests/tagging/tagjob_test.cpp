#include <gtest/gtest.h>

#include <QFile>

#include "app/cli/cli.h"
#include "support/testdata.h"
#include "support/testsupport.h"
#include "tagging/tagjob.h"

namespace {

QByteArray Fixture() { return FixtureBytes("tagging/silence.mp3"); }

TEST(TagJob, DefaultsReplaceParsedFields) {
  TagJobSettings s;
  s.format = "%N% - %A% - %T%";
  s.defaults = TagDefaultChoice::FromStored({"", " ", "", "Best Of", ""});
  EXPECT_FALSE(s.defaults.title);  // blank stored values are not in use
  s.defaults.comment = true;       // a ticked box with an empty value empties the field
  s.defaults.values.comment = "";
  const TagFields f = FieldsForPath("/m/Lanterns/07 - Lanterns - Rain.mp3", s);
  EXPECT_EQ(f, (TagFields{"Lanterns", "Rain", "07", "Best Of", ""}));
}

TEST(TagJob, CommandLineTagsAListAndReportsFailures) {
  TempHome home;
  const QString a = home.WriteFile("m/Lanterns - Rain.mp3", Fixture());
  const QString b = home.WriteFile("m/Lanterns - Sun.MP3", Fixture());
  const QString txt = home.WriteFile("m/notes.txt", "x");
  const QString list = home.WriteFile("list.txt", (a + "\n\n" + txt + "\n" + b + "\n").toUtf8());

  QString outText, errText;
  QTextStream out(&outText), err(&errText);
  CliContext c{home.app(), {"--v2", "--list", list}, out, err};
  EXPECT_EQ(RunTagCli(c), 0);
  out.flush();
  EXPECT_EQ(outText, "OK - " + a + "\nOK - " + txt + "\nOK - " + b + "\n");
  EXPECT_TRUE(errText.contains("No. of files: 3 of 4")) << errText.toStdString();
  EXPECT_EQ(ReadId3v2(b).title, "Sun");
  EXPECT_FALSE(ReadId3v1(b).present);

  outText.clear();
  CliContext c2{home.app(), {home.path("m/gone.mp3"), a}, out, err};
  EXPECT_EQ(RunTagCli(c2), 1);
  out.flush();
  EXPECT_TRUE(outText.startsWith("Fail - \"" + home.path("m/gone.mp3") + "\" - File does not exist\nOK - "));

  outText.clear();
  CliContext c3{home.app(), {"--parse", "[%M%] %N% %A% - %T%", "[Harbor] 07 Lanterns - Rain.mp3"}, out, err};
  EXPECT_EQ(RunTagCli(c3), 0);
  out.flush();
  EXPECT_EQ(outText, "Artist: Lanterns\nTitle: Rain\nTrack: 07\nAlbum: Harbor\nComment: \n");
}

// A job stopped after its first file tags nothing more, yet its progress still
// runs to the end of the list, and every outcome arrives in list order.
TEST(TagJob, StoppedJobTagsNoMoreButCountsToTheEnd) {
  TempHome home;
  const QString a = home.WriteFile("m/Lanterns - Rain.mp3", Fixture());
  const QString b = home.WriteFile("m/Lanterns - Sun.mp3", Fixture());
  const QString gone = home.path("m/gone.mp3");
  TagJobSettings s;
  s.format = "%A% - %T%";
  s.tag.writeV2 = true;
  QStringList outcomes;
  QList<int> progress;
  JobHooks hooks;
  const auto outcome = [&](const TagLineOutcome& o) { outcomes << o.logLine; };
  hooks.progress = [&](int pos, int total) {
    progress << pos;
    EXPECT_EQ(total, 2);
  };
  TagJobCounts counts = RunTagJob({gone, "", a}, s, hooks, outcome);
  EXPECT_EQ(counts.logLines, 2);
  EXPECT_EQ(counts.failed, 1);
  ASSERT_EQ(outcomes.size(), 2);
  EXPECT_TRUE(outcomes[0].startsWith("Fail - "));
  EXPECT_EQ(outcomes[1], "OK - " + a);
  EXPECT_EQ(progress, QList<int>({1, 2}));  // each non-blank line

  int asked = 0;
  hooks.running = [&asked] { return asked++ == 0; };
  outcomes.clear();
  progress.clear();
  counts = RunTagJob({a, b}, s, hooks, outcome);
  EXPECT_EQ(counts.logLines, 1);
  EXPECT_EQ(outcomes, QStringList{"OK - " + a});
  EXPECT_EQ(progress.last(), 2);
  EXPECT_FALSE(ReadId3v2(b).present);
}

// The command line starts from the stored defaults as the window does: a
// default that is not blank is in use; options replace or switch them off.
TEST(TagJob, CommandLineUsesTheStoredDefaults) {
  TempHome home;
  ASSERT_TRUE(home.app().settings.SaveTagDefaults({" ", "", "", "Best Of", "Ripped"}).ok());
  const QString mp3 = home.WriteFile("m/Lanterns - Rain.mp3", Fixture());
  QString outText, errText;
  QTextStream out(&outText), err(&errText);

  CliContext c{home.app(), {"--v2", mp3}, out, err};
  EXPECT_EQ(RunTagCli(c), 0);
  Id3v2Info v2 = ReadId3v2(mp3);
  EXPECT_EQ(v2.artists, QStringList{"Lanterns"});  // a blank default is not in use
  EXPECT_EQ(v2.album, "Best Of");
  EXPECT_EQ(v2.encodedBy, "Ripped");

  CliContext c2{home.app(), {"--v2", "--default-album", "Live", mp3}, out, err};
  EXPECT_EQ(RunTagCli(c2), 0);
  EXPECT_EQ(ReadId3v2(mp3).album, "Live");
  EXPECT_EQ(ReadId3v2(mp3).encodedBy, "Ripped");

  CliContext c3{home.app(), {"--v2", "--no-stored-defaults", mp3}, out, err};
  EXPECT_EQ(RunTagCli(c3), 0);
  v2 = ReadId3v2(mp3);
  EXPECT_EQ(v2.album, "");
  EXPECT_EQ(v2.encodedBy, "");
  EXPECT_EQ(v2.title, "Rain");
}

}  // namespace
