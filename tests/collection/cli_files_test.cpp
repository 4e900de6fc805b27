// quillon files copy|move|delete and quillon folders rename on real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

struct CliRun {
  int rc;
  QString out, err;
};

CliRun RunCommand(TempHome& home, int (*command)(CliContext&), const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  home.app().LoadRuleLists();
  CliContext c{home.app(), args, o, e};
  const int rc = command(c);
  o.flush();
  e.flush();
  return {rc, out, err};
}

}  // namespace

TEST(FilesCommand, CopyMoveAndDeleteReportLikeTheWindow) {
  TempHome home;
  const QString a = home.WriteFile("music/pop/a.mp3", "a");
  const QString b = home.WriteFile("music/b.mp3", "b");
  const QString dest = home.path("backup");
  QDir().mkpath(dest);

  CliRun r = RunCommand(home, RunFilesCli, {"copy", "--to", dest, a, b});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "All Actions Executed successfully.\n");
  const QString mirrored = dest + QFileInfo(a).absoluteFilePath();  // the structure is kept beneath dest
  EXPECT_EQ(home.ReadFile(QDir(home.root()).relativeFilePath(mirrored)), "a");
  EXPECT_TRUE(QFileInfo::exists(a));

  // Some done, some not: exit 1, the done part stays done, every failure named.
  const QString c = home.WriteFile("music/c.mp3", "c");
  const QString list = home.WriteFile("list.txt", (c + "\n" + home.path("gone.mp3") + "\n").toUtf8());
  r = RunCommand(home, RunFilesCli, {"move", "--to", dest, "--list", list});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "Execute Action errors:\n\n• File: " + home.path("gone.mp3") + " does not exist!\n");
  EXPECT_FALSE(QFileInfo::exists(c));
  EXPECT_TRUE(QFileInfo::exists(dest + QFileInfo(c).absoluteFilePath()));

  // Copying onto the files themselves is refused, not done as a self-overwrite.
  r = RunCommand(home, RunFilesCli, {"copy", "--to", "/", a});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains("• Copy Error: " + a + " to " + a + " - ")) << r.err;
  EXPECT_EQ(home.ReadFile("music/pop/a.mp3"), "a");

  r = RunCommand(home, RunFilesCli, {"delete", a});
  EXPECT_EQ(r.rc, 0);
  EXPECT_FALSE(QFileInfo::exists(a));
}

TEST(FilesCommand, WrongCallsChangeNothing) {
  TempHome home;
  const QString a = home.WriteFile("a.mp3", "a");
  struct Case {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"copy", a}, "--to DIR"},
      {{"move", "--to", home.path("nowhere"), a}, "no such folder"},
      {{"delete", "--to", home.root(), a}, "delete takes no --to"},
      {{"delete", "--force", a}, "unknown option --force"},
      {{"delete"}, "no files given"},
      {{"shred", a}, "unknown files command"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCommand(home, RunFilesCli, c.args);
    EXPECT_EQ(r.rc, 2) << c.args.join(' ');
    EXPECT_TRUE(r.err.contains(c.message)) << r.err;
    EXPECT_TRUE(QFileInfo::exists(a));
  }
  EXPECT_FALSE(QFileInfo::exists(home.path("nowhere")));
}

TEST(FoldersCommand, RenamesByTheFolderRulesAndSimulates) {
  TempHome home;
  home.WriteFile("quillon.ini", "[FolderReplacements]\nReplacementCount=1\nRep1= (Single)|\n");
  const QString a = home.WriteFile("m/Hits (Single)/a.mp3", "a");
  home.WriteFile("m/Hits (Single)/cd2/b.mp3", "b");
  home.WriteFile("m/Other/c.mp3", "c");
  const QString folder = QDir::cleanPath(home.path("m/Hits (Single)"));
  const QString renamed = QDir::cleanPath(home.path("m/Hits"));

  CliRun r = RunCommand(home, RunFoldersCli, {"rename", "--simulate", folder, home.path("m/Other/c.mp3")});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "Folders to be renamed:\n\n\"" + folder + "\" will be changed to \"" + renamed + "\"\n\"" + folder +
                       "/cd2\" will be changed to \"" + renamed + "/cd2\"\n");
  EXPECT_TRUE(QFileInfo::exists(a));

  r = RunCommand(home, RunFoldersCli, {"rename", folder});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(r.out.startsWith("Folders renamed:\n\n\"" + folder + "\" changed to \"" + renamed + "\"")) << r.out;
  EXPECT_EQ(home.ReadFile("m/Hits/a.mp3"), "a");
  EXPECT_EQ(home.ReadFile("m/Hits/cd2/b.mp3"), "b");
  EXPECT_FALSE(QFileInfo::exists(folder));  // emptied, sub-folder included

  r = RunCommand(home, RunFoldersCli, {"rename", home.path("m/Other/c.mp3")});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out, "No folders required renaming\n");
}

TEST(FoldersCommand, AFailedMoveIsReportedAndExitsNonZero) {
  TempHome home;
  home.WriteFile("quillon.ini", "[FolderReplacements]\nReplacementCount=1\nRep1= (Single)|\n");
  home.WriteFile("m/Hits (Single)/a.mp3", "new");
  home.WriteFile("m/Hits (Single)/b.mp3", "b");
  home.WriteFile("m/Hits/a.mp3", "old");  // already there: never replaced
  const CliRun r = RunCommand(home, RunFoldersCli, {"rename", home.path("m/Hits (Single)")});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.startsWith("File move errors:\n\nUnable to move File: \"")) << r.err;
  EXPECT_EQ(home.ReadFile("m/Hits/a.mp3"), "old");
  EXPECT_EQ(home.ReadFile("m/Hits (Single)/a.mp3"), "new");
  EXPECT_EQ(home.ReadFile("m/Hits/b.mp3"), "b");
}
