/*
 * Tests the playlist helpers. They read list files with comment filtering for m3u, encoding
 * detection and a refusal of non-regular files. They also remove duplicate or deleted entries,
 * sort lines, and build and write VirtualDJ playlists, including their header lines. The write
 * test reads its own output back with ReadListFile.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "collection/playlists.h"

using namespace collection;

namespace {
// Writes raw bytes, so tests can control the BOM and the encoding exactly.
QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
  const QString p = dir.path() + "/" + name;
  QFile f(p);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  return p;
}
}  // namespace

TEST(Playlists, M3uDropsCommentLinesByFirstOrFourthCharacter) {
  QTemporaryDir dir;
  // The upper-case .M3U extension still selects m3u handling. C:\#x.mp3 is dropped because its
  // fourth character is #, while lines with spaces around them are kept untrimmed.
  const QString p = WriteBytes(dir, "list.M3U",
                               "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n/music/a.mp3\r\nC:\\#x.mp3\r\n"
                               "  /music/with blanks.mp3  \r\n../relative.mp3\r\n");
  const ResultOr<QStringList> r = ReadListFile(p);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, QStringList({"/music/a.mp3", "  /music/with blanks.mp3  ", "../relative.mp3"}));
}

TEST(Playlists, TextListsKeepEveryLineAndHonourEncodings) {
  QTemporaryDir dir;
  const QString accented = QString::fromUtf8("/m/Bj\u00f6rk.mp3");
  // UTF-8 with BOM, UTF-16 LE with BOM, Latin-1 from an older player.
  EXPECT_EQ(ReadListFile(WriteBytes(dir, "a.txt", "\xEF\xBB\xBF" + accented.toUtf8() + "\n#x\n")).value(),
            QStringList({accented, "#x"}));
  QByteArray utf16("\xFF\xFE", 2);
  const QString text = accented + "\r\n";
  // Appends the raw 16-bit code units after the FF FE byte-order mark, giving little-endian UTF-16
  // on the little-endian hosts this byte layout assumes.
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  EXPECT_EQ(ReadListFile(WriteBytes(dir, "b.txt", utf16)).value(), QStringList({accented}));
  // Bytes that are not valid UTF-8 are read as Latin-1 and still give the accented name.
  EXPECT_EQ(ReadListFile(WriteBytes(dir, "c.m3u", "#EXTM3U\n" + accented.toLatin1() + "\n")).value(),
            QStringList({accented}));
  EXPECT_FALSE(ReadListFile(dir.path() + "/missing.txt").ok());
}

// A named pipe chosen as the list is refused at once rather than waited on.
TEST(Playlists, APipeIsNotReadAsAList) {
  QTemporaryDir dir;
  const QString pipe = dir.path() + "/list.m3u";
  // Opening a FIFO for reading would block until a writer appears, so the file type has to be
  // checked before the file is opened.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const ResultOr<QStringList> r = ReadListFile(pipe);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "Not a regular file");
}

TEST(Playlists, OrderAndDuplicateRemoval) {
  // The last copy of a duplicate is kept, so a moves after b.
  EXPECT_EQ(RemoveDuplicateLines({"a", "b", "a"}), QStringList({"b", "a"}));
  // Comparison is case-sensitive here, so A and a both stay.
  EXPECT_EQ(RemoveDuplicateLines({"A", "a"}), QStringList({"A", "a"}));
  // Lines of blanks sort first.
  EXPECT_EQ(OrderLines({"b", "  ", "A", "c", "a"}).first(), "  ");
  const QStringList ordered = OrderLines({"beta", "Alpha", "alpha2"});
  // Sorting ignores case: Alpha comes before alpha2, which comes before beta.
  EXPECT_EQ(ordered, QStringList({"Alpha", "alpha2", "beta"}));
}

TEST(Playlists, VirtualDJHeaderLines) {
  VdjOptions smart{0, 5, true, "1.2.3.4"};
  // Entries are trimmed and blank ones dropped. With the repeat flag set, a Repeat line is added
  // after the MixType line.
  EXPECT_EQ(VirtualDJPlaylistLines({" /m/a.mp3 ", "", "/m/b.mp3"}, smart),
            QStringList({"#VirtualDJ Playlist", "#Created by Quillon 1.2.3.4", "#MixType=Smart", "#Repeat=true",
                         "/m/a.mp3", "/m/b.mp3"}));
  VdjOptions fade{2, 3, false, "1"};
  // Mix value 2 gives FadeEx and adds a FadeLength line. Here the second option, 3, yields 4000ms.
  // The repeat flag is false, so no Repeat line appears.
  EXPECT_EQ(VirtualDJPlaylistLines({}, fade).mid(2), QStringList({"#MixType=FadeEx", "#FadeLength=4000ms"}));
  EXPECT_EQ(VirtualDJPlaylistLines({}, VdjOptions{4, 1, false, "1"}).mid(2), QStringList({"#MixType=None"}));
}

TEST(Playlists, WriteThenReadBack) {
  QTemporaryDir dir;
  const QString p = dir.path() + "/PlayList.m3u";
  ASSERT_TRUE(WriteVirtualDJPlaylist(p, {"/m/a.mp3"}, VdjOptions{1, 0, false, "9"}).ok());
  // Reading back drops the # header lines and leaves only the track.
  EXPECT_EQ(ReadListFile(p).value(), QStringList({"/m/a.mp3"}));
  // A missing parent folder makes the write fail instead of creating it.
  EXPECT_FALSE(WriteVirtualDJPlaylist(dir.path() + "/no/such/dir/x.m3u", {}, {}).ok());
}

TEST(Playlists, RemoveDeletedFiles) {
  QTemporaryDir dir;
  const QString kept = WriteBytes(dir, "here.mp3", "x");
  QDir().mkpath(dir.path() + "/folder.mp3");
  EXPECT_EQ(RemoveDeletedFiles({"", kept, dir.path() + "/gone.mp3", " " + kept, dir.path() + "/folder.mp3"}),
            QStringList({kept}));
}

TEST(Playlists, RemoveDuplicatesByOption) {
  const QStringList songs = {"/a/Song.mp3", "/b/SONG.MP3", "/a/Song.wma", ""};
  // Option 0 compares file names ignoring case and keeps the later duplicate. Different extensions
  // count as different names unless the third argument is true.
  EXPECT_EQ(RemovePlaylistDuplicates(songs, 0, false, 85), QStringList({"/b/SONG.MP3", "/a/Song.wma", ""}));
  EXPECT_EQ(RemovePlaylistDuplicates(songs, 0, true, 85), QStringList({"/a/Song.wma", ""}));
  EXPECT_EQ(RemovePlaylistDuplicates({"/x/Don't Stop.mp3", "/y/Dont Stop.mp3"}, 1, false, 85),
            QStringList({"/y/Dont Stop.mp3"}));
  // The extension still has to agree under option 1.
  EXPECT_EQ(RemovePlaylistDuplicates({"/x/Don't Stop.mp3", "/y/Dont Stop.wma"}, 1, false, 85).size(), 2);
  const QStringList close = {"/x/Moonlight Harbor - Silver Rhapsody.mp3", "/y/Moonlight Harbor - Silver Rapsody.mp3"};
  // Option 2 uses close matching: relevance 87 reaches a threshold of 87 but not 88.
  EXPECT_EQ(RemovePlaylistDuplicates(close, 2, false, 87), close.mid(1));
  EXPECT_EQ(RemovePlaylistDuplicates(close, 2, false, 88), close);
  // Four-letter types have no dot in their "extension".
  EXPECT_EQ(RemovePlaylistDuplicates({"/a/Song.flac", "/b/song.FLAC"}, 0, false, 85), QStringList({"/b/song.FLAC"}));
}
