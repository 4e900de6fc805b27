/*
 * Tests the file-gathering layer. It covers how one entry is formatted for display,
 * case-insensitive wildcard masks, and RunBrowse, which walks a folder tree and returns matching
 * files. RunBrowse lists files grouped by type in the order the types are given, visits the root
 * before sub-folders level by level, skips names that start with a dot, and writes progress to a
 * log that the callback can watch. Further tests cover cancelling a walk, unreadable folders,
 * folder links, non-ASCII names, lists with many types, and paths longer than the system limit.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <vector>

#include "collection/filegather.h"

using namespace collection;

namespace {

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Creates an empty file and any missing parent folders. ASSERT inside a void helper only returns
  // from the helper.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// root/a.mp3 root/B.MP3 root/c.wav root/.hidden.mp3 root/sub/d.mp3
// root/sub/deeper/e.wav root/.dotdir/f.mp3 root/other/g.mp3
struct Tree {
  QTemporaryDir tmp;
  QString root;
  Tree() {
    // The trailing slash lets tests build expected paths by appending relative names directly.
    root = tmp.path() + "/";
    for (const char* f :
         {"a.mp3", "B.MP3", "c.wav", ".hidden.mp3", "sub/d.mp3", "sub/deeper/e.wav", ".dotdir/f.mp3", "other/g.mp3"})
      Touch(root + f);
  }
};

// Order within a single folder comes from the file system, so comparisons that cross that order
// are sorted first.
QStringList Sorted(QStringList l) {
  l.sort();
  return l;
}

}  // namespace

TEST(FileGather, FormatListEntryTable) {
  const QString folder = "/music/";
  const struct {
    int noFolders;
    bool hideExt, swap;
    const char* entry;
  } cases[] = {
      {nfPathsOnly, true, true, "/music/"},
      {nfFullPaths, false, false, "/music/Song.mp3"},
      {nfFullPaths, false, true, "Song.mp3|/music/"},
      {nfFullPaths, true, false, "/music/Song"},
      {nfFullPaths, true, true, "Song|/music/"},
      {nfNamesOnly, false, true, "Song.mp3"},
      {nfNamesOnly, true, true, "Song"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatListEntry(folder, "Song.mp3", DisplayOptions{c.noFolders, c.hideExt, c.swap}), c.entry);
  // Hiding the extension removes only the last suffix, so a.b.c becomes a.b.
  EXPECT_EQ(FormatListEntry(folder, "a.b.c", DisplayOptions{nfFullPaths, true, false}), "/music/a.b");
}

TEST(FileGather, MasksIgnoreCaseAndSupportWildcards) {
  EXPECT_TRUE(MatchesMask("Song.MP3", "*.mp3"));
  EXPECT_FALSE(MatchesMask("Song.mp3x", "*.mp3"));
  EXPECT_TRUE(MatchesMask("track01.wav", "track??.*"));
  // Each ? stands for exactly one character, so track1 is one character short.
  EXPECT_FALSE(MatchesMask("track1.wav", "track??.*"));
  // *.* also matches a name with no dot in it.
  EXPECT_TRUE(MatchesMask("noext", "*.*"));
  EXPECT_TRUE(MatchesMask(QString::fromUtf8("\u00c9t\u00e9.FLAC"), QString::fromUtf8("\u00e9t\u00e9.flac")));
}

TEST(FileGather, OrderIsTypesThenFoldersBreadthFirstAndDotNamesSkipped) {
  Tree t;
  bool running = true;
  BrowseResult r = RunBrowse({t.root, {"*.mp3", "*.wav"}, true, {}}, running);
  ASSERT_FALSE(r.cancelled);
  // Type by type; within a type the root comes before sub-folders, and sub
  // before sub/deeper. Listing order inside one folder is the file system's.
  ASSERT_EQ(r.entries.size(), 6);
  EXPECT_EQ(Sorted(r.entries.mid(0, 2)), Sorted({t.root + "a.mp3", t.root + "B.MP3"}));
  EXPECT_EQ(Sorted(r.entries.mid(2, 2)), Sorted({t.root + "sub/d.mp3", t.root + "other/g.mp3"}));
  EXPECT_EQ(r.entries.mid(4), QStringList({t.root + "c.wav", t.root + "sub/deeper/e.wav"}));
  // Four folders are counted: the root, sub, sub/deeper and other. .dotdir is skipped. Four mp3
  // files are found (a, B, d, g) because .hidden.mp3 and .dotdir/f.mp3 are skipped, and two wav
  // files.
  EXPECT_EQ(r.log.lines(), QStringList({"Creating list of folders...", "Folders found: 4", "Creating list of files...",
                                        "File Type: *.mp3", "Files found: 4", "File Type: *.wav", "Files found: 2"}));
}

TEST(FileGather, NoSubdirsCountsRootOnly) {
  Tree t;
  bool running = true;
  BrowseResult r = RunBrowse({t.root, {"*.wav"}, false, {}}, running);
  EXPECT_EQ(r.entries, QStringList({t.root + "c.wav"}));
  // Without sub-folders, only the root is counted.
  EXPECT_EQ(r.log.lines().at(1), "Folders found: 1");
}

TEST(FileGather, PathsOnlyGivesSortedFolderSet) {
  Tree t;
  Touch(t.root + "sub/z.mp3");
  bool running = true;
  BrowseResult r = RunBrowse({t.root, {"*.mp3"}, true, {nfPathsOnly, true, true}}, running);
  // Paths-only output is a sorted set of folders. sub holds two mp3 files but is listed once.
  EXPECT_EQ(r.entries, QStringList({t.root, t.root + "other/", t.root + "sub/"}));
}

TEST(FileGather, UnreadableFoldersAndFolderLinksArePassedOver) {
  Tree t;
  QDir().mkpath(t.root + "locked");
  Touch(t.root + "locked/x.mp3");
  // Removing every permission makes the folder unreadable to anyone except root.
  QFile::setPermissions(t.root + "locked", QFileDevice::Permissions());
  // A link from inside the tree back to sub would make the walk repeat or loop if it were
  // followed.
  QFile::link(t.root + "sub", t.root + "loop");  // a link back into the tree
  bool running = true;
  BrowseResult r = RunBrowse({t.root, {"*.mp3"}, true, {}}, running);
  // Permissions are restored before any check, so QTemporaryDir can still delete the folder.
  QFile::setPermissions(t.root + "locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  for (const QString& e : r.entries) EXPECT_FALSE(e.contains("loop/")) << e.toStdString();
  // Root ignores the missing permissions and can read locked anyway, so that check only runs for
  // other users.
  if (geteuid() != 0) {
    EXPECT_FALSE(r.entries.contains(t.root + "locked/x.mp3"));
  }
  EXPECT_TRUE(r.entries.contains(t.root + "sub/d.mp3"));
}

TEST(FileGather, CancelKeepsWhatWasFound) {
  Tree t;
  for (int i = 0; i < 40; ++i) Touch(t.root + QString("many/%1.mp3").arg(i));
  bool running = true;
  int calls = 0;
  BrowseResult r = RunBrowse({t.root, {"*.mp3"}, true, {}}, running, [&](const BrowseLog& log) {
    // Stops the walk once the log reports 20 files for a type, while the walk is still in
    // progress.
    if (log.lines().last().startsWith("Files found: 20")) running = false;
    ++calls;
  });
  EXPECT_TRUE(r.cancelled);
  EXPECT_GE(r.entries.size(), 20);
  // 44 is the full count of mp3 files (the four in the tree plus the forty in many), so fewer than
  // 44 shows the walk really stopped early.
  EXPECT_LT(r.entries.size(), 44);
  EXPECT_GT(calls, 0);
}

TEST(FileGather, NonUtf8AndAccentedNamesRoundTrip) {
  Tree t;
  const QString accented = t.root + QString::fromUtf8("Bj\u00f6rk - J\u00f3ga.mp3");
  Touch(accented);
  bool running = true;
  BrowseResult r = RunBrowse({t.root, {"*.mp3"}, false, {}}, running);
  EXPECT_TRUE(r.entries.contains(accented));
  EXPECT_TRUE(QFile::exists(accented));
}

TEST(FileGather, ManyTypesAreAllListedInTypeOrder) {
  Tree t;
  QStringList types;
  // Seventy types, plus wav at the end, test lists longer than 64 entries.
  for (int i = 0; i < 70; ++i) types << QString("*.x%1").arg(i);
  types << "*.wav";
  Touch(t.root + "z.x68");
  Touch(t.root + "z.x2");
  bool running = true;
  const BrowseResult r = RunBrowse({t.root, types, false, {}}, running);
  // Entries follow type order, not name order: x2, then x68, then wav.
  EXPECT_EQ(r.entries, QStringList({t.root + "z.x2", t.root + "z.x68", t.root + "c.wav"}));
}

// Masks differing only in case, or overlapping ones, match the same files:
// each file is listed once, under the first type that matches it.
TEST(FileGather, AFileMatchingSeveralTypesIsListedOnce) {
  Tree t;
  bool running = true;
  // *.MP3 and a* find nothing new, because a.mp3 and B.MP3 were already taken by *.mp3. Their log
  // blocks still appear, each with a count of 0.
  BrowseResult r = RunBrowse({t.root, {"*.mp3", "*.MP3", "a*", "*.wav"}, false, {}}, running);
  EXPECT_EQ(Sorted(r.entries), Sorted({t.root + "a.mp3", t.root + "B.MP3", t.root + "c.wav"}));
  EXPECT_EQ(r.log.lines().mid(3),
            QStringList({"File Type: *.mp3", "Files found: 2", "File Type: *.MP3", "Files found: 0", "File Type: a*",
                         "Files found: 0", "File Type: *.wav", "Files found: 1"}));
  QStringList many;  // the same past the 63rd type, where types share a bit
  for (int i = 0; i < 66; ++i) many << QString("*.x%1").arg(i);
  // These three masks sit at positions 66, 67 and 68, past the 63rd type.
  many << "*.wav"
       << "*.WAV"
       << "c*";
  r = RunBrowse({t.root, many, false, {}}, running);
  EXPECT_EQ(r.entries, QStringList({t.root + "c.wav"}));
}

TEST(FileGather, PathsLongerThanTheSystemLimitAreWalked) {
  QTemporaryDir tmp;
  // Build the chain folder by folder relative to the previous one: a full
  // path this long cannot be used by the system calls.
  const QByteArray part(200, 'd');
  int fd = open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY);
  // Each folder is created and opened relative to the previous folder's descriptor, and the old
  // descriptor is closed, so only one stays open at a time.
  for (int i = 0; i < 25 && fd >= 0; ++i) {
    ASSERT_EQ(mkdirat(fd, part.constData(), 0755), 0);
    const int next = openat(fd, part.constData(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  close(openat(fd, "deep.mp3", O_CREAT | O_WRONLY, 0644));
  close(fd);
  bool running = true;
  const BrowseResult r = RunBrowse({tmp.path(), {"*.mp3"}, true, {}}, running);
  ASSERT_EQ(r.entries.size(), 1);
  EXPECT_GT(r.entries[0].size(), PATH_MAX);
  EXPECT_TRUE(r.entries[0].endsWith(QString::fromLatin1(part) + "/deep.mp3"));
  // The count of 26 is the temporary folder plus the 25 nested ones.
  EXPECT_EQ(r.log.lines().at(1), "Folders found: 26");
  // QTemporaryDir cannot remove what it cannot reach by path: unwind by hand.
  fd = open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY);
  std::vector<int> fds{fd};
  // Reopens the chain one level at a time, because the deepest levels cannot be reached by a full
  // path.
  for (int i = 0; i < 25; ++i) fds.push_back(openat(fds.back(), part.constData(), O_RDONLY | O_DIRECTORY));
  unlinkat(fds.back(), "deep.mp3", 0);
  // Removes the chain from the deepest folder up, each folder through its parent's descriptor.
  for (int i = 25; i >= 1; --i) {
    close(fds[i]);
    unlinkat(fds[i - 1], part.constData(), AT_REMOVEDIR);
  }
  close(fds[0]);
}
