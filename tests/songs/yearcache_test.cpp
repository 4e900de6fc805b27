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

TEST(YearCache, RefusesEntriesLongerThanASongNameOrAnAddressAndStaysUsable) {
  TempHome home;
  const QString path = home.path("YearData.txt");
  YearCache cache(path);
  ASSERT_TRUE(cache.Load());
  const QString longName = "Band - " + QString(kMaxYearDataKeyChars, 'x');
  const QString longAddress = "https://i.example/" + QString(kMaxYearDataAddressChars, 'a') + ".jpg";
  struct Case {
    QString key, address;
    bool update;
  } refused[] = {
      {longName, "https://i.example/a.jpg", false},
      {longName, "https://i.example/a.jpg", true},
      {"Band - Song", longAddress, false},
      {"Band - Song", longAddress, true},
  };
  for (const Case& c : refused) {
    const Result r = c.update ? cache.UpdateCacheAfterLookUp(c.key, "1999", c.address, {true, true})
                              : cache.WriteCacheEntry(c.key, "1999", c.address);
    EXPECT_EQ(r.kind(), ErrorKind::Refused) << c.key.size() << " " << c.address.size();
    EXPECT_LT(r.message().size(), 300) << "the message names the song by its beginning";
  }
  EXPECT_FALSE(QFile::exists(path));
  // The longest of each is kept, and the cache goes on working.
  const QString longestKey = QString(kMaxYearDataKeyChars, 'k');
  const QString longestAddress = "https://i/" + QString(kMaxYearDataAddressChars - 14, 'a') + ".jpg";
  ASSERT_TRUE(cache.WriteCacheEntry(longestKey, "2001", longestAddress));
  ASSERT_TRUE(cache.WriteCacheEntry("Band - Song", "2002", ""));
  YearCache again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.ReadCachedImageURL(longestKey), longestAddress);
  EXPECT_EQ(again.ReadCachedYear("Band - Song"), "2002");
  EXPECT_EQ(again.skippedLines(), 0);
}

TEST(YearCache, AFileGrownPastTheCapByOverLongLinesIsReadWithoutThem) {
  TempHome home;
  const QString path = home.path("YearData.txt");
  // Entries between lines of megabytes, as older versions wrote for names the
  // song service answered with: more than the 64 MB that is kept in all.
  const QByteArray huge(9LL * 1024 * 1024, 'z');
  QByteArray data = "A - One|2001|https://i/one.jpeg\n";
  for (int i = 0; i < 8; ++i) data += "Band - " + huge + "|1999|\n";
  data += "B - Two|2002|\r\nC - Three||https://i/three.jpg";  // other line ends, none at the end
  ASSERT_GT(data.size(), kMaxYearDataBytes);
  home.WriteFile("YearData.txt", data);

  YearCache cache(path);
  ASSERT_TRUE(cache.Load());
  EXPECT_EQ(cache.skippedLines(), 8);
  EXPECT_EQ(cache.lines(),
            QStringList({"A - One|2001|https://i/one.jpeg", "B - Two|2002|", "C - Three||https://i/three.jpg"}));
  EXPECT_EQ(cache.ReadCachedYear("B - Two"), "2002");
  EXPECT_TRUE(cache.SkippedNotice().contains(cache.BackupPath()));

  // The next change writes the file without them, the old one kept beside it.
  ASSERT_TRUE(cache.WriteCacheEntry("D - Four", "2004", ""));
  EXPECT_EQ(home.ReadFile("YearData.txt"),
            "A - One|2001|https://i/one.jpeg\nB - Two|2002|\nC - Three||https://i/three.jpg\nD - Four|2004|\n");
  QFile backup(cache.BackupPath());
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.size(), data.size());
  YearCache again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.skippedLines(), 0);
}

TEST(YearCache, MoreEntriesThanTheCapFailWithWhatToDo) {
  TempHome home;
  QByteArray line = "Band - Song Number 0000000|1999|https://i.example/" + QByteArray(200, 'a') + ".jpg\n";
  QByteArray data;
  data.reserve(kMaxYearDataBytes + line.size());
  while (data.size() <= kMaxYearDataBytes) data += line;
  home.WriteFile("YearData.txt", data);
  YearCache cache(home.path("YearData.txt"));
  const Result r = cache.Load();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.message().contains("64 MB")) << r.message().toStdString();
  EXPECT_TRUE(r.message().contains("move it away")) << r.message().toStdString();
  EXPECT_FALSE(cache.WriteCacheEntry("A - One", "2001", ""));
  EXPECT_EQ(QFileInfo(home.path("YearData.txt")).size(), data.size());
}
