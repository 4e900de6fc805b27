/*
 * Checks how Settings reads and writes its ini file inside a temporary home folder. It covers the
 * defaults when no file exists, rule lists whose length follows a stored count (including a
 * damaged, huge count), song-title options that conflict or fall out of range, and percentages
 * written and parsed with the locale's decimal mark. Each test builds its own TempHome and
 * Settings, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "support/testsupport.h"

TEST(Settings, MissingFileGivesEveryDefault) {
  TempHome home;
  Settings s(HomeFolder(home.root()));
  const GeneralSettings g = s.LoadGeneral();
  EXPECT_EQ(g.CurrentFormat, "%T% - %A%");
  EXPECT_EQ(g.NewFormat, "%A% - %T%");
  // Both paths come from the home root given to Settings. HelpLoc is root plus "Help.pdf" with no
  // separator added, so home.root() must already end in one.
  EXPECT_EQ(g.LastBrowseDir, home.root());
  EXPECT_EQ(g.HelpLoc, home.root() + "Help.pdf");
  EXPECT_TRUE(g.InclSubDirs);
  EXPECT_EQ(g.Relevance, 77);
  EXPECT_TRUE(g.AutoUpdate);
  // The saved search types start empty, while the built-in list is a separate list with its own
  // entries.
  EXPECT_TRUE(s.LoadSearchTypes().isEmpty());
  EXPECT_EQ(BuiltInSearchTypes().size(), 14);
  const PhotoSettings p = s.LoadPhotos();
  EXPECT_EQ(p.DefaultName, "IMG_");
  EXPECT_DOUBLE_EQ(p.LastResizeWPerc, 50);
  EXPECT_EQ(s.LoadAboutImage().AboutTemplate, "Default 16_9 Aspect Ratio with 2 Panels");
  EXPECT_EQ(s.LoadSongTitles().MoveTracksOption, 1);
}

TEST(Settings, RuleListCountsGovernWhatIsRead) {
  TempHome home;
  // Count beyond the keys present: missing items read as "|".
  home.WriteFile("quillon.ini", "[AlbumReplacements]\nReplacementCount=3\nRep1=A|B\nRep3=C|\n");
  Settings s(HomeFolder(home.root()));
  RuleLists lists;
  RuleCounts counts;
  s.LoadRuleLists(lists, counts);
  // Trace: a count of 3 asks for Rep1 to Rep3. Rep2 is absent and comes back as "|", and Rep3
  // keeps its empty right-hand side as "C|".
  EXPECT_EQ(lists.AlbumRep.items(), QStringList({"A|B", "|", "C|"}));
  EXPECT_EQ(counts.AlbumRepCnt, 3);

  // A shorter list saved after a longer one leaves the old keys but is read back short.
  lists.AlbumRep.Assign({"X|Y"});
  // Saving brings the count down to the list's new length. The leftover Rep3 key stays on disk, so
  // on reload the stored count, not the keys present, decides how many items are read.
  ASSERT_TRUE(s.SaveSettings(elAlbumReplacements, lists, counts).ok);
  EXPECT_EQ(counts.AlbumRepCnt, 1);
  EXPECT_TRUE(home.ReadFile("quillon.ini").contains("Rep3=C|"));
  RuleLists again;
  s.LoadRuleLists(again, counts);
  EXPECT_EQ(again.AlbumRep.items(), QStringList({"X|Y"}));
}

// A damaged count must not make start-up read billions of missing items.
TEST(Settings, HugeCountsReadOnlyTheItemsPresent) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[Exceptions]\nExceptionCount=2000000000\nExc1=abc|Abc\nExc2=xyz|XYZ\n"
                 "[SearchTypes]\nSearchTypeCount=2000000000\nType1=*.flac\n");
  Settings s(HomeFolder(home.root()));
  RuleLists lists;
  RuleCounts counts;
  s.LoadRuleLists(lists, counts);
  // With a count of 2000000000 only Exc1 and Exc2 come back, with no "|" padding. This differs
  // from the small count above, where a missing key inside the count was padded.
  EXPECT_EQ(lists.TCExc.items(), QStringList({"abc|Abc", "xyz|XYZ"}));
  EXPECT_EQ(s.LoadSearchTypes(), QStringList({"*.flac"}));
}

TEST(Settings, SongTitleOptionsResolveConflictsAndOddValues) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[SongTitleCleanUp]\nForceExtToUpperCase=1\nForceExtToLowerCase=1\nMoveTracksOption=4\n");
  // The file sets both extension flags; upper case wins and lower is reported as off.
  const SongTitleSettings s = Settings(HomeFolder(home.root())).LoadSongTitles();
  EXPECT_TRUE(s.ForceExtToUpperCase);
  EXPECT_FALSE(s.ForceExtToLowerCase);
  EXPECT_EQ(s.MoveTracksOption, 4);  // selects none of the three options

  SongTitleSettings none = s;
  none.MoveTracksOption = 0;
  // Because option 0 writes no key, the earlier 4 stays on disk, and a later load would read 4
  // again.
  Settings(HomeFolder(home.root())).SaveSongTitles(none);
  EXPECT_TRUE(home.ReadFile("quillon.ini").contains("MoveTracksOption=4"));  // nothing written for "none"
}

TEST(Settings, PercentagesUseTheLocaleBothWays) {
  const QLocale comma(QLocale::German, QLocale::Germany);
  // FormatPercent rounds 100/3 to two decimals using the locale's comma. ParsePercent's second
  // argument is the fallback for text it cannot parse, as "abc" giving 50 shows.
  EXPECT_EQ(FormatPercent(100.0 / 3, comma), "33,33");
  EXPECT_DOUBLE_EQ(ParsePercent("33,33", 50, comma), 33.33);
  EXPECT_DOUBLE_EQ(ParsePercent("abc", 50, comma), 50);
  const QLocale c(QLocale::C);
  EXPECT_EQ(FormatPercent(12.5, c), "12.50");

  TempHome home;
  // Junk in the file falls back to 50, the same value as the default with no file.
  home.WriteFile("quillon.ini", "[Photos]\nLastResizeWPerc=junk\n");
  EXPECT_DOUBLE_EQ(Settings(HomeFolder(home.root())).LoadPhotos().LastResizeWPerc, 50);
}

TEST(Settings, SearchTypesRoundTrip) {
  TempHome home;
  Settings s(HomeFolder(home.root()));
  s.SaveSearchTypes({"*.mp3", "*.flac"});
  EXPECT_EQ(s.LoadSearchTypes(), QStringList({"*.mp3", "*.flac"}));
}
