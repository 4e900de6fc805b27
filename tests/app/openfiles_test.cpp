#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/cli/cli.h"
#include "app/tfrmmain.h"
#include "collection/ui/browsetab.h"
#include "support/child.h"
#include "support/testsupport.h"

// "quillon FILE..." (a file manager's "Open with") starts the window; commands,
// options and words that are no file go to the command line.
TEST(OpenFiles, WindowOrCommandLine) {
  TempHome home;
  const QString list = home.WriteFile("songs.m3u", "a.mp3\n");
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(home.root());
  struct Case {
    QStringList args;
    bool cli;
  } cases[] = {
      {{}, false},
      {{list}, false},
      {{list, "/no/such/file.txt"}, false},
      {{"songs.m3u"}, false},          // relative, in the current folder
      {{"/no/such/file.m3u"}, false},  // the window says it cannot open it
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--version"}, true},
      {{"help"}, true},
      {{"titles", "clean"}, true},
      {{"check-connection"}, true},
      {{"lsit"}, true},  // a misspelt command is reported, not opened as a file
  };
  for (const Case& c : cases) EXPECT_EQ(IsCliInvocation(c.args), c.cli) << c.args.join(' ').toStdString();
  QDir::setCurrent(cwd);
}

TEST(OpenFiles, FilesFillTheBrowseList) {
  TempHome home;
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  const QString playlist = home.WriteFile("Mix.m3u", "#EXTM3U\n#EXTINF:1,x\n/music/One.mp3\n/music/Two.mp3\n");
  const QString list = home.WriteFile("MP3.txt", "/music/Three.mp3\n");
  TfrmMain w(home.app());
  auto* tsBrowse = Child<TBrowseTab>(w, "tsBrowse");
  EXPECT_TRUE(w.OpenFiles({playlist, list}));
  EXPECT_EQ(tsBrowse->Lines(), QStringList({"/music/One.mp3", "/music/Two.mp3", "/music/Three.mp3"}));
  EXPECT_EQ(home.app().fileList->Lines(), tsBrowse->Lines());
  EXPECT_EQ(Child<QLabel>(w, "lblFileCount")->text(), "Items: 3");
  EXPECT_EQ(Child<QTabWidget>(w, "PageControl2")->currentIndex(), 1);
  EXPECT_EQ(Child<QTabWidget>(w, "PageControl3")->currentIndex(), 0);
  EXPECT_TRUE(home.prompts.texts().isEmpty());

  // A file that cannot be read is named; the readable ones still make the list.
  const QString missing = home.path("gone.m3u");
  EXPECT_FALSE(w.OpenFiles({missing, list, home.root()}));
  EXPECT_EQ(tsBrowse->Lines(), QStringList({"/music/Three.mp3"}));
  ASSERT_EQ(home.prompts.texts().size(), 1);
  EXPECT_TRUE(home.prompts.texts()[0].startsWith("Could not open File"));
  EXPECT_TRUE(home.prompts.texts()[0].contains(missing));
  EXPECT_TRUE(home.prompts.texts()[0].contains(QDir::cleanPath(home.root())));

  // Nothing readable: the list stays as it was.
  EXPECT_FALSE(w.OpenFiles({missing}));
  EXPECT_EQ(tsBrowse->Lines(), QStringList({"/music/Three.mp3"}));
}

// The program keeps its files beside itself only when it is not installed.
TEST(OpenFiles, PortableHomeOnlyOutsideAnInstallation) {
  TempHome home;
  EXPECT_FALSE(HomeFolder::IsPortable(home.root()));
  home.WriteFile("quillon.ini", "");
  EXPECT_TRUE(HomeFolder::IsPortable(home.root()));
  EXPECT_FALSE(HomeFolder::IsInstalledLocation(home.root()));
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/opt", "/bin"})
    EXPECT_TRUE(HomeFolder::IsInstalledLocation(dir)) << dir;
  EXPECT_FALSE(HomeFolder::IsPortable("/no/such/folder"));
}
