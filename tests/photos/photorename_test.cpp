/*
 * Exercises the photo renaming code: reading a photo's date as a day count, building new names,
 * checking a run before it starts, renaming a list of paths in numbered sequence, and changing the
 * case of names. Each test builds files in a temporary Folder, runs the function, and checks the
 * list, the files on disk and the BatchLog lines. RunRenameInSequence and RunCaseChange write the
 * new paths back into the caller's list, so the list is checked as output. JobHooks lets a test
 * watch progress and stop a run midway.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/batchlog.h"
#include "core/scriptedprompts.h"
#include "photofixtures.h"
#include "photos/photorename.h"

using namespace photofix;

// The result is a day count from 1899-12-30 with the time of day as a fraction. The EXIF date is
// used first, then the file's modification time, and -1 marks no date.
TEST(GetPhotoDate, ExifDateThenFileTimeElseMinusOne) {
  Folder f;
  const QString withDate = f.Add("a.jpg", PhotoWithMetadata(16, 12, QDateTime(QDate(2021, 6, 15), QTime(18, 0))));
  // 2021-06-15 is day 44362 after 1899-12-30; 18:00 is 0.75 of a day.
  EXPECT_DOUBLE_EQ(GetPhotoDate(withDate), 44362.75);

  const QString noExif = f.Add("b.jpg");
  QFile file(noExif);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // This file has no EXIF date, so its modification time is used: 2020-01-01 is day 43831, and
  // noon adds 0.5.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_DOUBLE_EQ(GetPhotoDate(noExif), 43831.5);

  // Text under a .jpg name gives -1 even though it has a modification time, so the file-time
  // fallback is reached only for a readable photo.
  EXPECT_EQ(GetPhotoDate(f.Add("c.jpg", "plain text, not a photo")), -1);
  EXPECT_EQ(GetPhotoDate(f.Path("missing.jpg")), -1);
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    Pattern(4, 4).save(&b, "PNG");
  }
  // A valid PNG also gives -1 rather than its file time.
  EXPECT_EQ(GetPhotoDate(f.Add("d.png", png)), -1);
}

TEST(RenameNames, ExampleSanitisingPaddingAndCase) {
  RenameOptions o;
  // The defaults give the IMG_ prefix, four zero-padded digits and an upper-case JPG extension.
  EXPECT_EQ(RenameExample(o), "IMG_0001.JPG");
  EXPECT_EQ(RenameNewName(o, 12), "IMG_0012.JPG");
  o.name = "a:b";
  o.ext = "jpg";
  o.upperCase = false;
  o.padZeros = false;
  EXPECT_EQ(RenameExample(o), "a:b1.jpg");  // the example shows the text as typed
  // The real name turns ':' into '_', unlike the example.
  EXPECT_EQ(RenameNewName(o, 7), "a_b7.jpg");
  EXPECT_EQ(SanitizeNamePart("  "), "");
  EXPECT_EQ(SanitizeNamePart(" x\\/:*?\"<>|y "), " x_________y ");
}

TEST(RenameStart, EmptyListLimitAndBackupQuestion) {
  ScriptedPrompts p;
  RenameOptions o;
  EXPECT_FALSE(ConfirmRenameStart(0, o, p));
  EXPECT_TRUE(p.lastText().startsWith("Empty list - please browse"));
  // Start plus count must not pass 9999. Here 9990 + 10 = 10000 is refused, while 9989 + 10 = 9999
  // below is accepted.
  o.start = 9990;
  EXPECT_FALSE(ConfirmRenameStart(10, o, p));
  EXPECT_TRUE(
      p.lastText().startsWith("The Number of photos to be renamed added to the Start value is greater than 9999.\r"));
  o.start = 9989;
  EXPECT_TRUE(ConfirmRenameStart(10, o, p));
  // Without back-ups a Yes/No question is asked. With no answer queued, the prompt returns the
  // default No.
  o.backup = false;
  EXPECT_FALSE(ConfirmRenameStart(10, o, p));  // No is the default answer
  EXPECT_EQ(p.shown().last().caption, "Rename Photos?");
  p.Queue(true);
  EXPECT_TRUE(ConfirmRenameStart(10, o, p));
}

TEST(RenameInSequence, DefaultsRenameByNameAndKeepBackups) {
  Folder f;
  const QByteArray original = Jpeg(Pattern(10, 10));
  // The blank line and the spaces around the second path check that blank entries are skipped and
  // that entries are trimmed.
  QStringList lines{f.Add("dscf0009.jpg"), "", "  " + f.Add("dscf0007.jpg", original) + "  "};
  BatchLog log;
  int lastPos = 0;
  JobHooks hooks;
  // The total is 2, so blank lines are not counted.
  hooks.progress = [&](int pos, int total) {
    lastPos = pos;
    EXPECT_EQ(total, 2);
  };
  const ListJobResult r = RunRenameInSequence(lines, RenameOptions{}, log, hooks);
  EXPECT_TRUE(log.isEmpty()) << log.lines().join("\n").toStdString();
  EXPECT_EQ(r.done, 2);
  EXPECT_EQ(lastPos, 2);
  // Name order puts dscf0007 before dscf0009, so dscf0007 gets IMG_0001. Each new path goes back
  // to its own index, the blank line stays blank, and the padding is gone.
  EXPECT_EQ(lines, (QStringList{f.Path("IMG_0002.JPG"), "", f.Path("IMG_0001.JPG")}));
  EXPECT_EQ(ReadBytes(f.Path("IMG_0001.JPG")), original);
  // Back-ups keep the old names, sit in a Backup folder beside the photos and hold the original
  // bytes.
  EXPECT_EQ(ReadBytes(f.Path("Backup/dscf0007.jpg")), original);
  EXPECT_TRUE(QFile::exists(f.Path("Backup/dscf0009.jpg")));
}

TEST(RenameInSequence, OrdersByDateTakenWithTiesByListIndexAsText) {
  Folder f;
  auto shot = [](int day) { return PhotoWithMetadata(8, 8, QDateTime(QDate(2022, 3, day), QTime(9, 30))); };
  QStringList lines;
  lines << f.Add("c.jpg", shot(3)) << f.Add("a.jpg", shot(1)) << f.Add("b.jpg", shot(2));
  RenameOptions o;
  o.byDate = true;
  o.backup = false;
  o.start = 5;
  BatchLog log;
  RunRenameInSequence(lines, o, log, {});
  EXPECT_TRUE(log.isEmpty());
  // The dates order a (day 1), b (day 2), c (day 3), numbered from 5. So a gets 0005, b gets 0006
  // and c gets 0007, each written back at its own list position.
  EXPECT_EQ(lines, (QStringList{f.Path("IMG_0007.JPG"), f.Path("IMG_0005.JPG"), f.Path("IMG_0006.JPG")}));

  // Equal names: index 10 sorts before index 2.
  Folder g;
  QStringList same;
  // Each copy of p.jpg sits in a folder named after its index, so all the file names tie and only
  // the index text orders them: "0", "1", "10", "2", and so on.
  for (int i = 0; i < 11; ++i) {
    QDir().mkpath(g.Path(QString::number(i)));
    same << g.Add(QString::number(i) + "/p.jpg");
  }
  o.byDate = false;
  o.start = 1;
  RunRenameInSequence(same, o, log, {});
  EXPECT_EQ(same[0], g.Path("0/IMG_0001.JPG"));
  EXPECT_EQ(same[1], g.Path("1/IMG_0002.JPG"));
  EXPECT_EQ(same[10], g.Path("10/IMG_0003.JPG"));
  EXPECT_EQ(same[2], g.Path("2/IMG_0004.JPG"));
}

TEST(RenameInSequence, UndeterminedDateRenamesNothing) {
  Folder f;
  QStringList lines{f.Add("a.jpg"), f.Add("notes.jpg", "just text")};
  const QStringList before = lines;
  RenameOptions o;
  o.byDate = true;
  BatchLog log;
  // One undated file stops the whole run before any rename. Even a.jpg keeps its name, and only
  // notes.jpg is logged.
  RunRenameInSequence(lines, o, log, {});
  EXPECT_EQ(lines, before);
  EXPECT_EQ(log.lines(),
            QStringList{"• " + f.Path("notes.jpg") + ": Unable to sort photos - Cannot determine the file date."});
  EXPECT_EQ(f.Names(), (QStringList{"a.jpg", "notes.jpg"}));
}

TEST(RenameInSequence, FailuresSkipTheirNumberAndNeverOverwrite) {
  Folder f;
  const QByteArray occupant = "someone else's photo";
  f.Add("IMG_0003.JPG", occupant);
  // IMG_0003.JPG already holds another file, so p3 fails and is logged. Its number is not reused,
  // so p4 and p5 still get 0004 and 0005.
  QStringList lines{f.Add("p1.jpg"), f.Add("p2.jpg"), f.Add("p3.jpg"), f.Add("p4.jpg"), f.Add("p5.jpg")};
  const QByteArray p2 = ReadBytes(f.Path("p2.jpg"));
  // p2's earlier back-up stays; the new one takes the next free name.
  QDir().mkpath(f.Path("Backup"));
  // The existing back-up of p2 is left as it is, and the new back-up of p2 goes to p2_2.jpg.
  WriteBytes(f.Path("Backup/p2.jpg"), "older back-up");
  BatchLog log;
  RunRenameInSequence(lines, RenameOptions{}, log, {});
  EXPECT_EQ(lines, (QStringList{f.Path("IMG_0001.JPG"), f.Path("IMG_0002.JPG"), f.Path("p3.jpg"),
                                f.Path("IMG_0004.JPG"), f.Path("IMG_0005.JPG")}));
  EXPECT_EQ(ReadBytes(f.Path("IMG_0003.JPG")), occupant);
  EXPECT_EQ(ReadBytes(f.Path("Backup/p2.jpg")), QByteArray("older back-up"));
  EXPECT_EQ(ReadBytes(f.Path("Backup/p2_2.jpg")), p2);
  EXPECT_EQ(log.lines(), QStringList("• " + f.Path("p3.jpg") + ": Unable to rename file - File exists."));

  // p3 was not renamed, so it kept no back-up either: a retry goes through.
  EXPECT_FALSE(QFile::exists(f.Path("Backup/p3.jpg")));
  // With the occupant gone and the start set to 3, the same file gets the number it missed and now
  // also gets its back-up.
  QFile::remove(f.Path("IMG_0003.JPG"));
  QStringList retry{f.Path("p3.jpg")};
  RenameOptions o;
  o.start = 3;
  log.Clear();
  EXPECT_EQ(RunRenameInSequence(retry, o, log, {}).done, 1);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(QFile::exists(f.Path("Backup/p3.jpg")));
  EXPECT_TRUE(QFile::exists(f.Path("IMG_0003.JPG")));
}

TEST(RenameInSequence, StopLeavesTheRestUntouched) {
  Folder f;
  QStringList lines{f.Add("a.jpg"), f.Add("b.jpg"), f.Add("c.jpg")};
  bool running = true;
  JobHooks hooks;
  // Progress clears the flag after the first photo, so the run stops before b.jpg and reports that
  // it was stopped.
  hooks.running = [&] { return running; };
  hooks.progress = [&](int pos, int) {
    if (pos == 1) running = false;
  };
  BatchLog log;
  RenameOptions o;
  o.backup = false;
  const ListJobResult r = RunRenameInSequence(lines, o, log, hooks);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(f.Names(), (QStringList{"IMG_0001.JPG", "b.jpg", "c.jpg"}));
}

TEST(CaseChange, NamesForEachOption) {
  struct Case {
    const char* name;
    bool upper;
    CaseWhat what;
    const char* expected;
  } cases[] = {
      {"IMG_0001.JPG", false, CaseWhat::ExtOnly, "IMG_0001.jpg"},
      {"IMG_0001.JPG", false, CaseWhat::NameOnly, "img_0001.JPG"},
      {"IMG_0001.JPG", false, CaseWhat::NameAndExt, "img_0001.jpg"},
      {"beach.tar.gz", true, CaseWhat::NameOnly, "BEACH.TAR.gz"},
      {"noext", true, CaseWhat::ExtOnly, "noext"},
      {"café.jpg", true, CaseWhat::NameAndExt, "CAFé.JPG"},
  };
  // The extension is the text after the last dot, so beach.tar.gz keeps its gz. A name without a
  // dot has no extension to change. Only ASCII letters change case, so é stays as it is.
  for (const Case& c : cases)
    EXPECT_EQ(ChangeNameCase(QString::fromUtf8(c.name), c.upper, c.what), QString::fromUtf8(c.expected)) << c.name;
}

TEST(CaseChange, RenamesInPlaceLogsClashesAndKeepsUnchangedNames) {
  Folder f;
  const QByteArray mine = Jpeg(Pattern(4, 4));
  f.Add("b.jpg", "the other b");
  QStringList lines{f.Add("A.JPG", mine), f.Add("B.JPG"), f.Add("c.jpg"), "", f.Path("gone.JPG")};
  BatchLog log;
  // A.JPG becomes a.jpg. B.JPG would become b.jpg, which already holds another file, so it is
  // logged and left alone. c.jpg needs no change and is not logged, the blank line is skipped, and
  // the missing gone.JPG is logged with a reason after the dash.
  RunCaseChange(lines, false, CaseWhat::NameAndExt, log, {});
  EXPECT_EQ(lines[0], f.Path("a.jpg"));
  EXPECT_EQ(ReadBytes(f.Path("a.jpg")), mine);
  EXPECT_EQ(lines[1], f.Path("B.JPG"));
  EXPECT_EQ(ReadBytes(f.Path("b.jpg")), QByteArray("the other b"));
  EXPECT_EQ(lines[2], f.Path("c.jpg"));
  ASSERT_EQ(log.count(), 2) << log.lines().join("\n").toStdString();
  EXPECT_EQ(log.lines()[0], "• " + f.Path("B.JPG") + ": Unable to change case of file - File exists.");
  EXPECT_TRUE(log.lines()[1].startsWith("• " + f.Path("gone.JPG") + ": Unable to change case of file - "));
}
