// YearData.txt: keys, reading a song's year and cover address, and writing
// entries without losing other songs' entries or another program's changes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "songs/yearcache.h"
#include "support/testsupport.h"

using namespace songs;

TEST(YearCache, KeysAndLineFields) {
  struct KeyCase {
    const char* name;
    const char* key;
  };
  const KeyCase keys[] = {
      {"Artist - Title", "Artist - Title"},
      {"Artist - Title (Club Mix)", "Artist - Title"},
      {" Artist  -  Title (Club Mix) ", "Artist - Title"},
      {"Artist - Title) odd (", "Artist - Title) odd ("},  // ")" before "(" is no tail
      {"No Dash Here (Live)", "No Dash Here (Live)"},
  };
  for (const KeyCase& c : keys) EXPECT_EQ(CacheKey(c.name), c.key) << c.name;

  EXPECT_EQ(YearOfLine("K|1998|https://a/b.jpg"), "1998");
  EXPECT_EQ(ImageURLOfLine("K|1998|https://a/b.jpg"), "https://a/b.jpg");
  EXPECT_EQ(YearOfLine("K||https://a/b.jpg"), "");
  EXPECT_EQ(ImageURLOfLine("K|1998|"), "");
  EXPECT_EQ(YearOfLine("K|98|x"), "");  // "98|x" holds a "|"
  EXPECT_EQ(YearOfLine("no bar"), "");
}

TEST(YearCache, FindsTheSongsOwnEntryElseTheFirstLineThatContainsIt) {
  TempHome home;
  home.WriteFile("YearData.txt",
                 "Mika - Relax, Take It Easy|2006|https://i/relax-take.jpg\n"
                 "Mika - Relax|2007|\n"
                 "The Queen - One Vision|1985|https://i/qov.jpeg\n"
                 "Various - Hits (Vol. 2)|1999|https://i/v2.jpg\n");
  YearCache cache(home.path("YearData.txt"));
  ASSERT_TRUE(cache.Load());
  // Its own entry, although a line before it contains the name too.
  EXPECT_EQ(cache.ReadCachedYear("mika - relax"), "2007");
  EXPECT_EQ(cache.ReadCachedImageURL("Mika - Relax (Radio Edit)"), "");
  // No entry of that key: the first line that contains it (ignoring case).
  EXPECT_EQ(cache.ReadCachedYear("queen - one vision"), "1985");
  EXPECT_EQ(cache.ReadCachedImageURL("Queen - One Vision"), "https://i/qov.jpeg");
  // A key stored with a bracketed tail belongs to the song without it.
  EXPECT_EQ(cache.ReadCachedYear("Various - Hits (Remastered)"), "1999");
  // Short texts and misses.
  EXPECT_EQ(cache.ReadCachedYear("Mi"), "2006");
  EXPECT_EQ(cache.ReadCachedYear("Nobody - Nothing"), "");
  EXPECT_EQ(cache.ReadCachedYear(""), "");
}

TEST(YearCache, WritesReplaceTheSongsEntryKeepOthersAndStaySorted) {
  TempHome home;
  const QString path = home.path("YearData.txt");
  home.WriteFile("YearData.txt", "Mika - Relax, Take It Easy|2006|https://i/t.jpg\nabba - sos|1975|\n");
  YearCache cache(path);
  ASSERT_TRUE(cache.Load());

  ASSERT_TRUE(cache.WriteCacheEntry("Mika - Relax", "2007", " https://i/r.jpg "));
  ASSERT_TRUE(cache.WriteCacheEntry("ABBA - SOS", "1974", ""));
  ASSERT_TRUE(cache.WriteCacheEntry("Blondie - Atomic", "", "https://i/a.jpg|x"));
  EXPECT_EQ(home.ReadFile("YearData.txt"),
            "ABBA - SOS|1974|\n"
            "Blondie - Atomic||https://i/a.jpg%7Cx\n"
            "Mika - Relax, Take It Easy|2006|https://i/t.jpg\n"
            "Mika - Relax|2007|https://i/r.jpg\n");

  // A key that would break the line format is refused and nothing is written.
  const Result bad = cache.WriteCacheEntry("A|B - C", "1999", "");
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.kind(), ErrorKind::Refused);

  // After a look-up only what was asked for and found is written.
  ASSERT_TRUE(cache.UpdateCacheAfterLookUp("Mika - Relax", "2001", "https://new/x.jpg", {true, false}));
  EXPECT_EQ(cache.ReadCachedImageURL("Mika - Relax"), "https://i/r.jpg");
  EXPECT_EQ(cache.ReadCachedYear("Mika - Relax"), "2001");
  ASSERT_TRUE(cache.UpdateCacheAfterLookUp("New - Song", "", "https://new/x.jpg", {true, false}));
  ASSERT_TRUE(cache.UpdateCacheAfterLookUp("New - Song", "", "https://new/x.png", {false, true}));
  EXPECT_EQ(cache.ReadCachedImageURL("New - Song"), "https://new/x.png");
  EXPECT_EQ(cache.ReadCachedYear("New - Song"), "");
  EXPECT_EQ(cache.lines().size(), 5);

  // A fresh reader sees the same file.
  YearCache again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.lines(), cache.lines());
}

TEST(YearCache, ChangesByAnotherProgramAreKeptAndAnUnreadableFileIsNeverReplaced) {
  TempHome home;
  const QString path = home.path("YearData.txt");
  YearCache cache(path);
  ASSERT_TRUE(cache.Load());  // no file yet: an empty cache
  ASSERT_TRUE(cache.WriteCacheEntry("B - Two", "2002", ""));

  // Another program adds an entry meanwhile (the file grows, so it is seen as changed).
  home.WriteFile("YearData.txt", "A - One|2001|https://i/one.jpeg\nB - Two|2002|\n");
  ASSERT_TRUE(cache.WriteCacheEntry("C - Three", "2003", ""));
  EXPECT_EQ(home.ReadFile("YearData.txt"), "A - One|2001|https://i/one.jpeg\nB - Two|2002|\nC - Three|2003|\n");

  // A named pipe in the file's place is not read (no hang) and not replaced.
  const QString fifoHome = home.path("pipe/");
  ASSERT_TRUE(QDir().mkpath(fifoHome));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifoHome + "YearData.txt").constData(), 0600), 0);
  YearCache piped(fifoHome + "YearData.txt");
  EXPECT_FALSE(piped.Load());
  EXPECT_FALSE(piped.WriteCacheEntry("D - Four", "2004", ""));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fifoHome + "YearData.txt").constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
