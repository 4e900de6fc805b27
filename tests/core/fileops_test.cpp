#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/scriptedprompts.h"
#include "support/testsupport.h"

TEST(FileOps, RenameAndMoveNeverReplaceAnExistingFile) {
  TempHome home;
  const QString a = home.WriteFile("a.txt", "A"), b = home.WriteFile("b.txt", "B");
  for (const Result& r : {RenameNoReplace(a, b), MoveNoReplace(a, b)}) {
    EXPECT_EQ(r.kind(), ErrorKind::Exists);
    EXPECT_EQ(r.message(), "File exists");
  }
  EXPECT_EQ(home.ReadFile("a.txt"), "A");
  EXPECT_EQ(home.ReadFile("b.txt"), "B");
  EXPECT_TRUE(RenameNoReplace(a, home.path("c.txt")).ok());
  EXPECT_EQ(home.ReadFile("c.txt"), "A");
  EXPECT_FALSE(FileExists(a));
}

TEST(FileOps, CopyOverwritesOnlyWhenAsked) {
  TempHome home;
  const QString a = home.WriteFile("a.txt", "new"), b = home.WriteFile("b.txt", "old");
  EXPECT_FALSE(CopyFileTo(a, b, false).ok());
  EXPECT_EQ(home.ReadFile("b.txt"), "old");
  EXPECT_TRUE(CopyFileTo(a, b, true).ok());
  EXPECT_EQ(home.ReadFile("b.txt"), "new");
  EXPECT_FALSE(CopyFileTo(home.path("missing"), home.path("x"), true).ok());
}

TEST(FileOps, ReadOnlyIsTheOwnerWriteBit) {
  TempHome home;
  const QString a = home.WriteFile("a.txt", "A");
  EXPECT_FALSE(IsReadOnly(a));
  ASSERT_TRUE(SetReadOnly(a, true).ok());
  EXPECT_TRUE(IsReadOnly(a));
  ASSERT_TRUE(ClearReadOnly(a).ok());
  EXPECT_FALSE(IsReadOnly(a));
}

// A fresh account has no trash folder yet: the file must still end up in the
// trash, never in a "files" folder under the current folder; where no trash
// can be made, the file stays.
TEST(FileOps, MoveToTrashMakesTheTrashOrLeavesTheFile) {
  TempHome home;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(home.root()));
  {
    TempTrash trash;
    const QString notes = home.WriteFile("my notes.txt", "notes");
    EXPECT_TRUE(MoveToTrash(notes).ok());
    EXPECT_FALSE(QFile::exists(notes));
    EXPECT_TRUE(QFile::exists(trash.TrashedFile("my notes.txt")));

    trash.Break();
    const QString kept = home.WriteFile("kept.txt", "kept");
    const Result r = MoveToTrash(kept);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().startsWith("The desktop trash cannot be set up in ")) << r.message();
    EXPECT_EQ(home.ReadFile("kept.txt"), "kept");
  }
  QDir::setCurrent(before);
  EXPECT_FALSE(QFileInfo::exists(home.path("files")));
}

// Between two file systems a move is a copy and a delete; it must still never
// replace a file that is there, and a refused move leaves both files alone.
TEST(FileOps, MoveAcrossFileSystemsNeverReplaces) {
  QTemporaryDir shm(QStringLiteral("/dev/shm/quillon-XXXXXX"));
  QTemporaryDir tmp;
  struct stat a {
  }, b{};
  if (!shm.isValid() || ::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(tmp.path()).constData(), &b) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "needs /dev/shm and the temporary folder on different file systems";
  auto write = [](const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
  };
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  const QString from = shm.path() + "/song.mp3", to = tmp.path() + "/song.mp3";
  ASSERT_TRUE(write(from, "mine"));
  ASSERT_TRUE(write(to, "theirs"));
  const Result refused = MoveNoReplace(from, to);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.message(), "File exists");
  EXPECT_EQ(read(from), "mine");
  EXPECT_EQ(read(to), "theirs");
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mp3"});  // no stray copy

  const QString free = tmp.path() + "/moved.mp3";
  ASSERT_TRUE(MoveNoReplace(from, free).ok());
  EXPECT_EQ(read(free), "mine");
  EXPECT_FALSE(QFile::exists(from));
}

TEST(BatchLogTest, LinesAndReport) {
  BatchLog log;
  log.SetClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)); });
  log.WriteError("first\r\nsecond");
  log.WriteError("   ");
  log.Append("• /x.jpg: Rename Failed - File exists");
  EXPECT_EQ(log.lines()[0], QString::fromUtf8("• 2026/01/02 03:04:05:006 - first  second"));
  EXPECT_EQ(log.lines()[1], "");

  ScriptedPrompts prompts;
  prompts.Queue(true);
  ShowBatchReport(log, prompts, BatchJob::RenamePhotos);
  ASSERT_EQ(prompts.shown().size(), 1);
  EXPECT_EQ(prompts.shown()[0].caption, "Photo rename results");
  EXPECT_TRUE(prompts.shown()[0].text.startsWith(
      "3 Error(s) occured while renaming photos - please refer to detail below:\r\r"));
  EXPECT_TRUE(prompts.shown()[0].text.endsWith("\n\rClick OK to copy to clipboard...\n\r"));
  EXPECT_FALSE(prompts.Clipboard().contains("Click OK"));
  EXPECT_TRUE(prompts.Clipboard().contains("below:\r\n\r\n"));
  EXPECT_TRUE(log.isEmpty());

  ShowBatchReport(log, prompts, BatchJob::RenamePhotos);
  EXPECT_EQ(prompts.lastText(), "Photo renaming completed successfully");
}

// A write that fails part-way (here: the file-size limit stands in for a full
// disk) must leave the old file whole and say why, for small writes that
// only reach the disk when committed as well as for large ones.
TEST(FileOps, FailedAtomicWriteKeepsTheOldFile) {
  TempHome home;
  const QString path = home.WriteFile("list.m3u", "old content\n");
  for (const qsizetype size : {qsizetype(100), qsizetype(100000)}) {
    Result r;
    {
      LimitFileSize limit(16);
      r = WriteFileAtomically(path, QByteArray(size, 'x'));
    }
    EXPECT_FALSE(r.ok()) << size;
    EXPECT_EQ(r.message(), "File too large") << size;
    EXPECT_EQ(home.ReadFile("list.m3u"), "old content\n") << size;

    // A copy over an existing file, and so a move across file systems.
    const QString source = home.WriteFile("source.bin", QByteArray(size, 's'));
    {
      LimitFileSize limit(16);
      r = CopyFileTo(source, path, true);
    }
    EXPECT_EQ(r.message(), "File too large") << size;
    EXPECT_EQ(home.ReadFile("list.m3u"), "old content\n") << size;
    // No working copy is left behind.
    EXPECT_EQ(QDir(home.path("")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"list.m3u", "source.bin"}))
        << size;
  }
}

// The building block of the copies above and of the tagger's working copies:
// it lands in the target's folder, takes the target's place whole, and a
// source that ends early is reported rather than copied short.
TEST(FileOps, TempFileBesideTakesThePlaceOnlyWhenComplete) {
  TempHome home;
  const QByteArray data = QByteArray(1000, 's') + QByteArray(1000, 't');
  const QString source = home.WriteFile("in/source.bin", data);
  const QString target = home.WriteFile("out/target.bin", "old");
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(in, 0);
  {
    TempFileBeside tmp;
    ASSERT_TRUE(tmp.Create(target).ok());
    EXPECT_EQ(QFileInfo(tmp.path()).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_TRUE(tmp.Append("head", 4).ok());
    EXPECT_TRUE(tmp.AppendRange(in, 900, 200).ok());
    EXPECT_EQ(tmp.bytes(), 204);
    ASSERT_TRUE(tmp.Flush().ok());
    ASSERT_TRUE(tmp.Replace(target).ok());
  }
  EXPECT_EQ(home.ReadFile("out/target.bin"), "head" + data.mid(900, 200));
  {
    TempFileBeside tmp;
    ASSERT_TRUE(tmp.Create(target).ok());
    const Result r = tmp.AppendRange(in, 1500, 1000);
    EXPECT_EQ(r.message(), "The file became shorter while it was copied");
    EXPECT_EQ(tmp.PublishNoReplace(target).kind(), ErrorKind::Exists);
  }
  ::close(in);
  EXPECT_EQ(QDir(home.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList("target.bin"));
  EXPECT_EQ(home.ReadFile("out/target.bin"), "head" + data.mid(900, 200));
}
