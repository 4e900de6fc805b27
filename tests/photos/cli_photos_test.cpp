/*
 * Runs the photos subcommands through RunCli on real photos written into a TempHome, checking exit
 * codes and the files produced. Exit 0 means every job succeeded, 1 that a job failed or nothing
 * was listed, and 2 that the options were refused before any work.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "app/cli/cli.h"
#include "photofixtures.h"
#include "support/testsupport.h"

using namespace photofix;

TEST(PhotosCommand, RunsTheJobsAndFailsWhenSomethingFailed) {
  TempHome home;
  const QString a = home.WriteFile("p/a.jpg", PhotoWithMetadata(80, 60));
  const QString text = home.WriteFile("p/text.jpg", "not a photo");

  // 80×60 fitted into 40×40 with aspect kept gives 40×30.
  EXPECT_EQ(RunCli({"photos", "resize", "--pixels", "40x40", "--keep-aspect", "--no-backup", a}), 0);
  EXPECT_EQ(QImage(a).size(), QSize(40, 30));
  EXPECT_FALSE(QFile::exists(home.path("p/Backup")));

  // The non-photo fails, so the exit is 1, yet the real photo still gets its 50% thumbnail, 20×15.
  EXPECT_EQ(RunCli({"photos", "thumbs", "--percent", "50", "--keep-aspect", "--text", "_t", "--after", "--no-folder", a,
                    text}),
            1);
  EXPECT_EQ(QImage(home.path("p/a_t.jpg")).size(), QSize(20, 15));

  // The blank line is skipped, and numbering follows the list order.
  const QString list = home.WriteFile("list.txt", (a + "\n\n" + text + "\n").toUtf8());
  EXPECT_EQ(RunCli({"photos", "rename", "--name", "x", "--ext", "jpg", "--no-upper", "--list", list}), 0);
  EXPECT_TRUE(QFile::exists(home.path("p/x0001.jpg")));
  EXPECT_TRUE(QFile::exists(home.path("p/x0002.jpg")));
  // Without --no-backup the original is copied to Backup before renaming.
  EXPECT_TRUE(QFile::exists(home.path("p/Backup/a.jpg")));

  EXPECT_EQ(RunCli({"photos", "case", "--upper", "--what", "ext", home.path("p/x0001.jpg")}), 0);
  EXPECT_TRUE(QFile::exists(home.path("p/x0001.JPG")));

  EXPECT_EQ(RunCli({"photos", "resize", "--percent", "50"}), 1);  // empty list
  EXPECT_EQ(RunCli({"photos", "resize", a}), 2);                  // no size
  // "all" is refused as a case target.
  EXPECT_EQ(RunCli({"photos", "case", "--upper", "--what", "all", a}), 2);
  const QString c = home.WriteFile("p/c.jpg", PhotoWithMetadata(8, 6));
  EXPECT_EQ(RunCli({"photos", "rename", "--ext", "jpeg", "--no-backup", c}), 2);  // would become ".jpe"
  EXPECT_TRUE(QFile::exists(c));
}

// A playlist from another player: encoding mark, CR LF line ends and comment
// lines. Only the photos are worked on, so the numbers start at the first photo.
TEST(PhotosCommand, ListFileMayBeAPlaylist) {
  TempHome home;
  const QString a = home.WriteFile(QString::fromUtf8("p/été.jpg"), PhotoWithMetadata(40, 30));
  const QString b = home.WriteFile("p/b.jpg", PhotoWithMetadata(40, 30));
  const QByteArray m3u =
      "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:0,one\r\n" + a.toUtf8() + "\r\n#EXTINF:0,two\r\n" + b.toUtf8() + "\r\n";
  const QString list = home.WriteFile("photos.m3u", m3u);
  EXPECT_EQ(RunCli({"photos", "rename", "--by", "name", "--name", "x", "--ext", "jpg", "--no-upper", "--no-backup",
                    "--list", list}),
            0);
  EXPECT_TRUE(QFile::exists(home.path("p/x0001.jpg")));
  EXPECT_TRUE(QFile::exists(home.path("p/x0002.jpg")));
}
