/*
 * Tests the file-action layer directly on a temporary folder. Copy and move send each listed file
 * to MirrorTarget, which keeps the file's full absolute path beneath the destination. The result's
 * lines are rewritten to match what happened: moved files get their new path, deleted and
 * cancelled files are dropped. RenameFoldersByRules applies folder-name replacement rules of the
 * form old|new, moves the listed files into the renamed folder, and removes a folder once it is
 * empty.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "collection/fileactions.h"
#include "core/fileops.h"

using namespace collection;

namespace {
// Creates a file with the given content and makes any missing parent folders first.
QString Make(const QString& path, const QByteArray& data = "data") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  return path;
}
QByteArray Read(const QString& path) {
  QFile f(path);
  // Returns <missing> instead of failing, so a test can assert that a file is absent or was never
  // written.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(FileActions, MirrorTargetKeepsStructureUnderDestination) {
  EXPECT_EQ(MirrorTarget("/backup", "/music/Pop/a.mp3"), "/backup/music/Pop/a.mp3");
  // The source path is cleaned first, so /music/../etc/x becomes /etc/x before it is placed under
  // /backup. A trailing slash on the destination does not double up.
  EXPECT_EQ(MirrorTarget("/backup/", "/music/../etc/x"), "/backup/etc/x");
  EXPECT_EQ(MirrorTarget("/backup", "/music/Artist: Song.mp3"), "/backup/music/Artist: Song.mp3");
  // A line in swapped name|folder form is turned back into a full path.
  EXPECT_EQ(LinePath("Song.mp3|/music/"), "/music/Song.mp3");
}

TEST(FileActions, CopyMirrorsAndOverwrites) {
  QTemporaryDir tmp;
  const QString src = Make(tmp.path() + "/music/Pop/a.mp3", "new");
  const QString dest = tmp.path() + "/backup";
  const QString target = MirrorTarget(dest, src);
  Make(target, "old");
  int steps = 0;
  JobHooks hooks;
  hooks.progress = [&](int, int) { ++steps; };
  const FileActionResult r =
      ExecuteFileAction({src, "", "a.mp3|" + tmp.path() + "/music/Pop/"}, faCopy, dest, true, hooks);
  EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Read(src), "new");
  // The expectations pin two progress calls and two result lines for these three input lines.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(r.lines.size(), 2);
}

TEST(FileActions, MoveUpdatesLinesAndNeverReplacesATarget) {
  QTemporaryDir tmp;
  const QString a = Make(tmp.path() + "/m/a.mp3", "a");
  const QString b = Make(tmp.path() + "/m/b.mp3", "b");
  const QString dest = tmp.path() + "/dest";
  Make(MirrorTarget(dest, b), "existing");
  // A read-only file can still be moved, because moving depends on the folder, not on the file's
  // mode.
  ASSERT_TRUE(SetReadOnly(a, true).ok());
  // Three cases in one call: a moves, b's target already exists, and gone.mp3 is absent.
  const FileActionResult r = ExecuteFileAction({a, b, tmp.path() + "/m/gone.mp3"}, faMove, dest, true);
  // Only the moved file's line changes to its new location. Lines that failed keep their original
  // path, so the list still points at real files.
  EXPECT_EQ(r.lines, QStringList({MirrorTarget(dest, a), b, tmp.path() + "/m/gone.mp3"}));
  ASSERT_EQ(r.errors.size(), 2);
  EXPECT_TRUE(r.errors[0].startsWith("• Move Error: " + b + " to " + MirrorTarget(dest, b) + " - "));
  EXPECT_EQ(r.errors[1], "• File: " + tmp.path() + "/m/gone.mp3 does not exist!");
  // Even with the overwrite flag true, a move never replaces an existing target, and the source is
  // left in place.
  EXPECT_EQ(Read(MirrorTarget(dest, b)), "existing");
  EXPECT_EQ(Read(b), "b");
  EXPECT_EQ(Read(MirrorTarget(dest, a)), "a");
}

TEST(FileActions, DeleteDropsLinesAndCancelStops) {
  QTemporaryDir tmp;
  const QString a = Make(tmp.path() + "/a.mp3");
  const QString b = Make(tmp.path() + "/b.mp3");
  const QString c = Make(tmp.path() + "/c.mp3");
  bool running = true;
  JobHooks hooks;
  hooks.running = [&] { return running; };
  hooks.progress = [&](int pos, int) {
    // After the second progress step the job is told to stop. The lines already handled are
    // removed from the result, and c is never touched.
    if (pos == 2) running = false;
  };
  // The blank "  " entry sits between real files and does not show up in the result lines.
  const FileActionResult r = ExecuteFileAction({a, "  ", b, c}, faDelete, {}, false, hooks);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.lines, QStringList({c}));
  EXPECT_TRUE(QFile::exists(c));
  EXPECT_FALSE(QFile::exists(a));
}

TEST(FileActions, FolderRenamingMovesFilesAndRemovesEmptiedFolder) {
  QTemporaryDir tmp;
  const QString dir = tmp.path() + "/Hits (Single)";
  const QString a = Make(dir + "/a.mp3"), b = Make(dir + "/b.mp3");
  // An empty rule and a rule whose old text is absent must both leave names unchanged. Only "
  // (Single)|" has an effect.
  const QStringList rules = {" (Single)|", "|", "Nothing|Here"};

  // Simulation reports the planned rename but moves nothing.
  const FolderRenameResult sim = RenameFoldersByRules({a, b}, rules, true);
  EXPECT_EQ(FolderRenameResultText(sim, true),
            "Folders to be renamed:\n\n\"" + dir + "\" will be changed to \"" + tmp.path() + "/Hits\"\n");
  EXPECT_TRUE(QFile::exists(a));

  // The blank middle line is kept at its position in the result lines, so the list keeps its
  // shape.
  const FolderRenameResult real = RenameFoldersByRules({a, "", b}, rules, false);
  EXPECT_EQ(real.results, QStringList({"\"" + dir + "\" changed to \"" + tmp.path() + "/Hits\""}));
  EXPECT_EQ(real.lines, QStringList({tmp.path() + "/Hits/a.mp3", "", tmp.path() + "/Hits/b.mp3"}));
  EXPECT_FALSE(QFileInfo::exists(dir));
  EXPECT_TRUE(FolderRenameErrorText(real).isEmpty());
  // Running the rules again on the renamed lines finds nothing left to change.
  EXPECT_EQ(FolderRenameResultText(RenameFoldersByRules(real.lines, rules, false), false),
            "No folders required renaming");
}

TEST(FileActions, FolderRenamingReportsFailedMovesAndKeepsNonEmptyFolder) {
  QTemporaryDir tmp;
  const QString dir = tmp.path() + "/Hits (Single)";
  const QString a = Make(dir + "/a.mp3", "mine");
  Make(dir + "/unlisted.txt");
  Make(tmp.path() + "/Hits/a.mp3", "theirs");
  // The rule is written in lower case but still applies to Hits (Single), so matching ignores
  // case.
  const FolderRenameResult r = RenameFoldersByRules({a}, {" (single)|"}, false);
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].startsWith("Unable to move File: \"" + a + "\" - "));
  EXPECT_TRUE(FolderRenameErrorText(r).startsWith("File move errors:\n\n"));
  EXPECT_EQ(Read(tmp.path() + "/Hits/a.mp3"), "theirs");
  EXPECT_EQ(r.lines, QStringList({a}));
  // The folder is kept because the move failed and because unlisted.txt still lives in it.
  EXPECT_TRUE(QFileInfo::exists(dir));
}

TEST(FileActions, FolderRulesMatchWholeWords) {
  QTemporaryDir tmp;
  const QString a = Make(tmp.path() + "/Hits Vol. 2/a.mp3"), b = Make(tmp.path() + "/Hits Extravol. 2/b.mp3");
  // Vol. matches in Hits Vol. 2 but not inside Extravol. 2, because a rule only applies at a word
  // boundary.
  const FolderRenameResult r = RenameFoldersByRules({a, b}, {"Vol. |"}, true);
  EXPECT_EQ(r.results,
            QStringList({"\"" + tmp.path() + "/Hits Vol. 2\" will be changed to \"" + tmp.path() + "/Hits 2\""}));
}

TEST(FileActions, FolderRuleThatWouldEmptyThePathIsRefused) {
  QTemporaryDir tmp;
  const QString a = Make(tmp.path() + "/x/a.mp3");
  // The rule removes the whole parent path, which would leave no folder name. This is reported as
  // an error and the file stays where it was.
  const FolderRenameResult r = RenameFoldersByRules({a}, {tmp.path() + "/x|"}, false);
  EXPECT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(QFile::exists(a));
}
