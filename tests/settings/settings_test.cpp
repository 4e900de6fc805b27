/*
 * Tests for Settings over the settings file in a temporary home folder. They cover the defaults
 * when no file exists and how stored rule-list counts limit reading. Damaged huge counts and
 * far-off item numbers must read only the items present. Odd stored choices decode, percentages
 * follow the locale both ways, and every section round-trips. The writers' exact key layout is
 * checked, as is a write failure. Each test builds Settings from HomeFolder(home.root()) and reads
 * back through the same loaders the app uses.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "rules/rulestore.h"
#include "settings/settings.h"
#include "support/testsupport.h"

TEST(Settings, MissingFileGivesEveryDefault) {
  TempHome home;
  Settings s(HomeFolder(home.root()));
  const GeneralSettings g = s.LoadGeneral();
  EXPECT_EQ(g.CurrentFormat, "%T% - %A%");
  EXPECT_EQ(g.NewFormat, "%A% - %T%");
  EXPECT_EQ(g.LastBrowseDir, home.root());
  // Paths with no stored value default to the home folder.
  EXPECT_EQ(g.HelpLoc, home.root() + "Help.pdf");
  EXPECT_TRUE(g.InclSubDirs);
  EXPECT_EQ(g.Relevance, 77);
  EXPECT_TRUE(g.AutoUpdate);
  EXPECT_TRUE(s.LoadSearchTypes().isEmpty());
  // Nothing is stored for search types, though 14 are built in.
  EXPECT_EQ(BuiltInSearchTypes().size(), 14);
  const PhotoSettings p = s.LoadPhotos();
  EXPECT_EQ(p.DefaultName, "IMG_");
  EXPECT_DOUBLE_EQ(p.LastResizeWPerc, 50);
  EXPECT_EQ(s.LoadAboutImage().AboutTemplate, "Default 16_9 Aspect Ratio with 2 Panels");
  EXPECT_EQ(s.LoadSongTitles().MoveTracksOption, MoveTracks::ReleaseYear);
}

TEST(Settings, RuleListCountsGovernWhatIsRead) {
  TempHome home;
  // Count beyond the keys present: missing items read as "|".
  home.WriteFile("quillon.ini", "[AlbumReplacements]\nReplacementCount=3\nRep1=A|B\nRep3=C|\n");
  Settings s(HomeFolder(home.root()));
  RuleLists lists;
  RuleCounts counts;
  LoadRuleLists(s, lists, counts);
  EXPECT_EQ(lists.AlbumRep.items(), QStringList({"A|B", "|", "C|"}));
  EXPECT_EQ(counts.AlbumRepCnt, 3);

  // A shorter list saved after a longer one leaves the old keys but is read back short.
  lists.AlbumRep.Assign({"X|Y"});
  ASSERT_TRUE(SaveRuleList(s, elAlbumReplacements, lists, counts).ok());
  EXPECT_EQ(counts.AlbumRepCnt, 1);
  EXPECT_TRUE(home.ReadFile("quillon.ini").contains("Rep3=C|"));
  RuleLists again;
  LoadRuleLists(s, again, counts);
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
  LoadRuleLists(s, lists, counts);
  // Only the two items present are read, not two billion.
  EXPECT_EQ(lists.TCExc.items(), QStringList({"abc|Abc", "xyz|XYZ"}));
  EXPECT_EQ(s.LoadSearchTypes(), QStringList({"*.flac"}));
}

// A damaged file naming a far-off item number reads the items written, at once;
// a small gap still reads as an empty rule.
TEST(Settings, FarOffItemNumbersDoNotMakeBillionsOfItems) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[FolderReplacements]\nReplacementCount=2000000000\nRep1=a|b\nRep1999999999=c|d\n"
                 "[AlbumReplacements]\nReplacementCount=3\nRep1=a|b\nRep3=c|d\n"
                 "[SearchTypes]\nSearchTypeCount=2147483647\nType2147483647=*.ogg\n");
  Settings s(HomeFolder(home.root()));
  RuleLists lists;
  RuleCounts counts;
  LoadRuleLists(s, lists, counts);
  // The gap between item 1 and item 1999999999 is not filled, so only the two written items come
  // back.
  EXPECT_EQ(lists.FolderRep.items(), QStringList({"a|b", "c|d"}));
  EXPECT_EQ(lists.AlbumRep.items(), QStringList({"a|b", "|", "c|d"}));
  // An item stored at the count's own number is still found.
  EXPECT_EQ(s.LoadSearchTypes(), QStringList({"*.ogg"}));
}

TEST(Settings, SongTitleOptionsResolveConflictsAndOddValues) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[SongTitleCleanUp]\nForceExtToUpperCase=1\nForceExtToLowerCase=1\nMoveTracksOption=4\n");
  const SongTitleSettings s = Settings(HomeFolder(home.root())).LoadSongTitles();
  // When both extension options are set, upper case wins and lower is cleared.
  EXPECT_TRUE(s.ForceExtToUpperCase);
  EXPECT_FALSE(s.ForceExtToLowerCase);
  EXPECT_EQ(s.MoveTracksOption, MoveTracks::None);  // 4 selects none of the three options

  // Saving "none" writes no key, so the old 4 stays in the file.
  SongTitleSettings none = s;
  none.MoveTracksOption = MoveTracks::None;
  ASSERT_TRUE(Settings(HomeFolder(home.root())).SaveSongTitles(none).ok());
  EXPECT_TRUE(home.ReadFile("quillon.ini").contains("MoveTracksOption=4"));  // nothing written for "none"
}

TEST(Settings, PercentagesUseTheLocaleBothWays) {
  const QLocale comma(QLocale::German, QLocale::Germany);
  // Two decimals with the locale's separator: 100/3 becomes "33,33" in German.
  EXPECT_EQ(FormatPercent(100.0 / 3, comma), "33,33");
  EXPECT_DOUBLE_EQ(ParsePercent("33,33", 50, comma), 33.33);
  // Text that cannot be read as a number gives the default passed in.
  EXPECT_DOUBLE_EQ(ParsePercent("abc", 50, comma), 50);
  const QLocale c(QLocale::C);
  EXPECT_EQ(FormatPercent(12.5, c), "12.50");

  TempHome home;
  home.WriteFile("quillon.ini", "[Photos]\nLastResizeWPerc=junk\n");
  // A stored value that cannot be read falls back to 50.
  EXPECT_DOUBLE_EQ(Settings(HomeFolder(home.root())).LoadPhotos().LastResizeWPerc, 50);
}

TEST(Settings, SearchTypesRoundTrip) {
  TempHome home;
  Settings s(HomeFolder(home.root()));
  // The last types are stored in the General section along with the list.
  ASSERT_TRUE(s.SaveSearchTypes("*.flac", {"*.mp3", "*.flac"}).ok());
  EXPECT_EQ(s.LoadSearchTypes(), QStringList({"*.mp3", "*.flac"}));
  EXPECT_EQ(s.LoadGeneral().LastTypes, "*.flac");
}

// Every key of every section written with a value other than its default
// comes back as written.
TEST(Settings, EverySectionRoundTrips) {
  TempHome home;
  Settings s(HomeFolder(home.root()));

  // Starting from the loaded defaults makes every field set below differ from them.
  GeneralSettings g = s.LoadGeneral();
  g.CurrentFormat = "%A%-%T%";
  g.NewFormat = "%T%-%A%";
  g.UpperArtist = g.UpperTitle = g.UpperAlbum = true;
  g.LowerArtist = g.LowerTitle = g.LowerAlbum = true;
  g.LastDir = "/discs/";
  g.LastBrowseDir = "/music/";
  g.LastTypes = "*.mp3,*.ogg";
  g.InclSubDirs = false;
  g.NoFolders = 2;
  g.HideExt = g.Swap = true;
  g.Format = "%N% %T%";
  g.UseParentFolderAlbumTag = g.StripArtistFromAlbumTag = g.ApplyReplacementsToAlbumTag = false;
  g.SearchFormat = "%T%";
  g.Relevance = 91;
  g.AutoUpdate = g.AutoIECheck = false;
  g.HelpLoc = "/docs/Help.pdf";
  g.ReadmeLoc = "/docs/Readme.txt";
  // Each writer saves only its own group of General keys, so all ten are needed to cover every
  // field.
  for (GeneralWriter w :
       {GeneralWriter::ReFormat, GeneralWriter::DiscLocation, GeneralWriter::Browse, GeneralWriter::TagFormat,
        GeneralWriter::Search, GeneralWriter::Relevance, GeneralWriter::AutoUpdate, GeneralWriter::AutoIECheck,
        GeneralWriter::HelpLoc, GeneralWriter::ReadmeLoc})
    ASSERT_TRUE(s.SaveGeneral(g, w).ok());
  // LastCDDVDDir is read from the same key as LastDir, so the expected value copies it.
  g.LastCDDVDDir = g.LastDir;  // the same key, read a second time
  EXPECT_EQ(s.LoadGeneral(), g);

  const TagDefaults d{"Artist", "Title", "07", "Album", "Comment"};
  ASSERT_TRUE(s.SaveTagDefaults(d).ok());
  EXPECT_EQ(s.LoadTagDefaults(), d);

  SongTitleSettings t = s.LoadSongTitles();
  t.RemoveTrackNums = t.ApplyTitleCase = t.ApplyTitleCaseExceptions = t.ApplyDefaultReplaceRules = false;
  t.RemoveSpaces = t.MoveFeaturedArtists = t.GetCoverImageURL = t.DownloadCoverImages = t.RunSimulation = false;
  t.VerifySpelling = t.GetReleaseYear = true;
  t.ForceExtToUpperCase = false;
  t.ForceExtToLowerCase = true;
  t.MoveTracksOption = MoveTracks::YearInDecade;
  ASSERT_TRUE(s.SaveSongTitles(t).ok());
  EXPECT_EQ(s.LoadSongTitles(), t);

  AboutImageSettings a = s.LoadAboutImage();
  a.IMDBLanguageForceEnglish = a.RenameSource = a.CreateFolderEqualToMovieName = a.UseFirstResult = true;
  a.UseFirstPoster = a.CreateAboutImageFolders = a.UseFirstBGPoster = a.PosterDownloadSmaller = true;
  a.UseMovieFileName = a.SaveSummary = a.SaveFolderImage = a.IncludeReleaseYear = a.ReplaceMovieExc = false;
  a.RemoveSpaces = a.ReplaceText = a.Titlecase = a.UseBGPosterImage = a.UsePosterForBGImage = false;
  a.CropAboutPoster = false;
  a.DefAboutFName = "Info";
  a.DefFolderFName = "Cover";
  a.DefFileType = atBMP;
  a.AboutTemplate = "Mine";
  ASSERT_TRUE(s.SaveAboutImage(a).ok());
  EXPECT_EQ(s.LoadAboutImage(), a);

  PhotoSettings p = s.LoadPhotos();
  p.DefaultName = "DSC";
  p.DefaultExt = "jpeg";
  p.StartValue = 42;
  p.OrderBy = PhotoOrder::ByDate;
  p.PadZeros = p.UpperCase = p.KeepOld = p.KeepAspect = p.ThumbAddFolder = p.KeepOldResize = false;
  p.CaseChangeUpper = NameCase::Lower;
  p.CaseChangeExtOption = CaseScope::OnlyExt;
  p.JPEGQuality = 75;
  p.LastResizeWPerc = 33.33;
  p.LastResizeHPerc = 12.5;
  p.LastResizeWPx = 800;
  p.LastResizeHPx = 600;
  p.ResizePercPx = ResizeUnit::Pixels;
  p.ThumbAddText = true;
  p.ThumbText = "-small";
  p.ThumbTextBeforeAfter = ThumbTextPlace::Before;
  p.ThumbFolder = "Small";
  p.KelvoClubLastPhotoDir = "/photos/";
  p.KelvoClubLastName = "Ann";
  p.KelvoClubLastSurname = "Lee";
  // Both writer flags are combined so the tab's fields and the competition fields are written
  // together.
  ASSERT_TRUE(s.SavePhotos(p, pwPhotosTab | pwCompetition).ok());
  EXPECT_EQ(s.LoadPhotos(), p);
}

// Stored files rely on the key names, their order and the value formats.
TEST(Settings, WritersKeepTheFileLayout) {
  TempHome home;
  Settings s(HomeFolder(home.root()));
  // The C locale makes percentages come out as "50.00". It is restored before the check so a
  // failure cannot leave it set.
  const QLocale old;
  QLocale::setDefault(QLocale::c());
  GeneralSettings g;
  g.SearchFormat = "%T%";
  g.Format = "%A%";
  g.Relevance = 80;
  // The Search writer writes SearchFormat, Format and Relevance in that order, and a blank line
  // ends the section.
  ASSERT_TRUE(s.SaveGeneral(g, GeneralWriter::Search).ok());
  PhotoSettings p = s.LoadPhotos();
  ASSERT_TRUE(s.SavePhotos(p, pwPhotosTab).ok());
  QLocale::setDefault(old);
  EXPECT_EQ(home.ReadFile("quillon.ini"),
            "[General]\nSearchFormat=%T%\nFormat=%A%\nRelevance=80\n\n"
            "[Photos]\nDefaultName=IMG_\nDefaultExt=JPG\nStartValue=1\nOrderBy=0\nPadZeros=1\nUpperCase=1\n"
            "KeepOld=1\nCaseChangeUpper=1\nCaseChangeExtOption=1\nKeepAspect=1\nJPEGQuality=90\n"
            "LastResizeWPerc=50.00\nLastResizeHPerc=50.00\nLastResizeWPx=1920\nLastResizeHPx=1080\n"
            "ResizePercPx=0\nThumbAddText=0\nThumbText=_tmb\nThumbTextBeforeAfter=1\nThumbAddFolder=1\n"
            "ThumbFolder=Thumbnails\nKeepOldResize=1\n");
}

// Stored numbers outside a choice's range select what the windows always selected for them.
TEST(Settings, StoredChoicesDecodeOddNumbers) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[Photos]\nOrderBy=7\nCaseChangeUpper=5\nCaseChangeExtOption=9\nResizePercPx=-1\n"
                 "ThumbTextBeforeAfter=3\n");
  const PhotoSettings p = Settings(HomeFolder(home.root())).LoadPhotos();
  // Each out-of-range number maps to a fixed choice: 7 selects ByDate, and -1 selects Pixels.
  EXPECT_EQ(p.OrderBy, PhotoOrder::ByDate);
  EXPECT_EQ(p.CaseChangeUpper, NameCase::Lower);
  EXPECT_EQ(p.CaseChangeExtOption, CaseScope::NameAndExt);
  EXPECT_EQ(p.ResizePercPx, ResizeUnit::Pixels);
  EXPECT_EQ(p.ThumbTextBeforeAfter, ThumbTextPlace::After);
}

// A write that cannot reach the disk is reported, not taken for success.
TEST(Settings, FailedWriteIsReported) {
  TempHome home;
  // A folder under the file's name makes every write fail.
  ASSERT_TRUE(QDir(home.root()).mkpath("quillon.ini"));  // a folder where the file should be
  Settings s(HomeFolder(home.root()));
  GeneralSettings g;
  const Result r = s.SaveGeneral(g, GeneralWriter::Relevance);
  EXPECT_FALSE(r.ok());
  // The failure carries a message as well as a false ok().
  EXPECT_FALSE(r.message().isEmpty());
}
