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

  EXPECT_EQ(RunCli({"photos", "resize", "--pixels", "40x40", "--keep-aspect", "--no-backup", a}), 0);
  EXPECT_EQ(QImage(a).size(), QSize(40, 30));
  EXPECT_FALSE(QFile::exists(home.path("p/Backup")));

  EXPECT_EQ(RunCli({"photos", "thumbs", "--percent", "50", "--keep-aspect", "--text", "_t", "--after", "--no-folder", a,
                    text}),
            1);
  EXPECT_EQ(QImage(home.path("p/a_t.jpg")).size(), QSize(20, 15));

  const QString list = home.WriteFile("list.txt", (a + "\n\n" + text + "\n").toUtf8());
  EXPECT_EQ(RunCli({"photos", "rename", "--name", "x", "--ext", "jpg", "--no-upper", "--list", list}), 0);
  EXPECT_TRUE(QFile::exists(home.path("p/x0001.jpg")));
  EXPECT_TRUE(QFile::exists(home.path("p/x0002.jpg")));
  EXPECT_TRUE(QFile::exists(home.path("p/Backup/a.jpg")));

  EXPECT_EQ(RunCli({"photos", "case", "--upper", "--what", "ext", home.path("p/x0001.jpg")}), 0);
  EXPECT_TRUE(QFile::exists(home.path("p/x0001.JPG")));

  EXPECT_EQ(RunCli({"photos", "resize", "--percent", "50"}), 1);  // empty list
  EXPECT_EQ(RunCli({"photos", "resize", a}), 2);                  // no size
  EXPECT_EQ(RunCli({"photos", "case", "--upper", "--what", "all", a}), 2);
}
