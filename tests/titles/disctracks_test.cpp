/*
 * Calls the disc-track functions directly on throwaway folder trees: TrySetSelection guesses a
 * layout, FindDuplicateTitles and its message check the titles, RenameTracks validates, pads CD
 * names, renames by title and tidies DVD folders into the trash, and CreateDvdFolders makes
 * numbered folders. The last test writes a ripping program's settings through DvdDecrypterStore
 * into an ini file. Every file in a Tree holds its own relative name as content, so after renames
 * Content shows which original file each new name came from. RenameOutcome carries the checks'
 * message and focus, the dry-run actions, the lists of files not renamed or not trashed, and the
 * reports.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/fileops.h"
#include "settings/inifile.h"
#include "support/testsupport.h"
#include "titles/disctracks.h"

namespace {

// Each Tree owns a QTemporaryDir that is removed with the object; root() ends with '/', so
// relative names are joined straight onto it.
class Tree {
 public:
  QString root() const { return dir_.path() + '/'; }
  // Creates a file (and its folders) holding its own relative name.
  void Add(const QString& rel) const {
    // Parent folders are made first since QFile::open does not create them; ASSERT_TRUE in a void
    // helper only leaves the helper, but the failure still fails the test.
    QDir().mkpath(QFileInfo(root() + rel).path());
    QFile f(root() + rel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rel.toUtf8());
  }
  // The content of a file (the relative name it was created under), or "" when absent.
  QString Content(const QString& rel) const {
    QFile f(root() + rel);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  bool Exists(const QString& rel) const { return QFileInfo::exists(root() + rel); }
  // Every file below the root, relative, sorted.
  QStringList Files() const {
    QStringList out;
    Walk(root(), QString(), out);
    out.sort();
    return out;
  }

 private:
  // Hidden entries are listed too, and each folder is written with a trailing '/' before its
  // contents, so a folder left empty still appears in the sorted result.
  static void Walk(const QString& abs, const QString& rel, QStringList& out) {
    QDir d(abs);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (fi.isDir()) {
        out << rel + fi.fileName() + '/';
        Walk(fi.filePath(), rel + fi.fileName() + '/', out);
      } else {
        out << rel + fi.fileName();
      }
    }
  }
  QTemporaryDir dir_;
};

}  // namespace

// A loose VTS VOB in the root counts as a VIDEO_TS layout, and with a hidden .VOB beside a wav
// track the layout is still tlCd. A blank path gives std::nullopt, unlike tlNone for a real but
// empty folder.
TEST(DiscTracks, PreSelectsTheLayoutFromTheFolder) {
  Tree empty, videoTs, folders, chapters, vobs, cd;
  videoTs.Add("VIDEO_TS/VTS_01_1.VOB");
  folders.Add("1/VIDEO_TS/VTS_01_1.VOB");
  folders.Add("2/VTS_01_1.VOB");
  chapters.Add("VTS_01_CHAPTER_01_1.VOB");
  vobs.Add("VTS_01_1.VOB");
  cd.Add("Track 1.wav");
  cd.Add(".hidden.VOB");
  EXPECT_EQ(TrySetSelection(empty.root()), tlNone);
  EXPECT_EQ(TrySetSelection(videoTs.root()), tlDvdVideoTs);
  EXPECT_EQ(TrySetSelection(folders.root()), tlDvdFolders);
  EXPECT_EQ(TrySetSelection(chapters.root()), tlDvdChapters);
  EXPECT_EQ(TrySetSelection(vobs.root()), tlDvdVideoTs);
  EXPECT_EQ(TrySetSelection(cd.root()), tlCd);
  EXPECT_EQ(TrySetSelection("  "), std::nullopt);
}

// Titles are compared trimmed and with case, and blanks are ignored. The count is the number of
// equal pairs: three "Rain" give 3, two "a" give 1, and the message lists the title once per pair,
// singular or plural by count, with \r as line break.
TEST(DiscTracks, DuplicateTitlesCountPairs) {
  const DuplicateTitles d = FindDuplicateTitles({"Rain", " Rain", "", "x", "Rain "});
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(DuplicateTitlesMessage(d),
            "There are 3 duplicate titles in the Source list:\r\rRain\rRain\rRain\r\rPlease correct/remove the "
            "duplicate entries and retry.");
  EXPECT_EQ(
      DuplicateTitlesMessage(FindDuplicateTitles({"a", "a"})),
      "There is 1 duplicate title in the Source list:\r\ra\r\rPlease correct/remove the duplicate entry and retry.");
  // "a" and "A" differ, and empty lines are never duplicates.
  EXPECT_FALSE(FindDuplicateTitles({"a", "A", "", ""}).found);
}

// Each call fails a different check before anything is renamed: no layout (-1), only blank titles,
// a blank location (focus goes to Location), a missing folder (its path gets a trailing '/'), one
// title too many, no chapter files, and no VIDEO_TS folder.
TEST(DiscTracks, ChecksBeforeRenaming) {
  Tree t;
  t.Add("Track 1.wav");
  const QStringList titles = {"One"};
  EXPECT_EQ(RenameTracks(-1, t.root(), titles).message, "Please select the current format option of the files.");
  EXPECT_TRUE(RenameTracks(tlCd, t.root(), {"", " "}).noTitles);
  EXPECT_EQ(RenameTracks(tlCd, " ", titles).focus, RenameFocus::Location);
  EXPECT_EQ(RenameTracks(tlCd, t.root() + "nope", titles).message,
            "Directory: " + t.root() + "nope/ does not exist - please choose a different location");
  EXPECT_EQ(RenameTracks(tlCd, t.root(), {"One", "Two"}).message,
            "The number of tracks in the Source list does not match the number of tracks in " + t.root());
  EXPECT_EQ(RenameTracks(tlDvdChapters, t.root(), titles).message,
            "Cannot find any files in the selected format in the selected directory.");
  EXPECT_EQ(RenameTracks(tlDvdVideoTs, t.root(), titles).message,
            "The directory: " + t.root() + "VIDEO_TS/ does not exist.");
  EXPECT_EQ(t.Files(), QStringList{"Track 1.wav"});  // nothing touched
}

// Names are padded first so "Track 2" sorts before "Track 10" and titles go to tracks in number
// order; the blank line after each title is skipped, leaving 12 titles for 12 files, and no padded
// name remains afterwards.
TEST(DiscTracks, CdTracksArePaddedThenNamedInOrder) {
  Tree t;
  for (int n = 1; n <= 12; ++n) t.Add(QString("Track %1.wav").arg(n));
  QStringList titles;
  for (int n = 1; n <= 12; ++n) titles << QString("Title %1").arg(n) << "";  // blank lines between titles
  const RenameOutcome r = RenameTracks(tlCd, t.root(), titles);
  ASSERT_TRUE(r.ran);
  EXPECT_TRUE(r.report.isEmpty()) << r.report.toStdString();
  EXPECT_EQ(t.Content("Title 2.wav"), "Track 2.wav");
  EXPECT_EQ(t.Content("Title 10.wav"), "Track 10.wav");
  EXPECT_EQ(t.Content("Title 12.wav"), "Track 12.wav");
  EXPECT_EQ(t.Files().size(), 12);
}

TEST(DiscTracks, CdPaddingLooksOnlyAtTheTrailingNumber) {
  // A digit elsewhere in the name must not stop the padding ("2Pac 2" must
  // sort before "2Pac 10"), and "Track 21" is not touched.
  Tree t;
  QStringList titles;
  for (int n = 1; n <= 10; ++n) {
    t.Add(QString("2Pac %1.mp3").arg(n));
    titles << QString("T%1").arg(n);
  }
  ASSERT_TRUE(RenameTracks(tlCd, t.root(), titles).report.isEmpty());
  EXPECT_EQ(t.Content("T2.mp3"), "2Pac 2.mp3");
  EXPECT_EQ(t.Content("T10.mp3"), "2Pac 10.mp3");

  Tree u;
  u.Add("Track 19.wav");
  u.Add("Track 21.wav");
  // The fourth argument true makes a dry run: actions lists each planned rename and nothing is
  // touched. Both numbers already have two digits, so the actions show the names as they are.
  const RenameOutcome dry = RenameTracks(tlCd, u.root(), {"a", "b"}, true);
  EXPECT_EQ(dry.actions, (QStringList{u.root() + "Track 19.wav -> " + u.root() + "a.wav",
                                      u.root() + "Track 21.wav -> " + u.root() + "b.wav"}));
}

// Song03 is read-only yet is renamed and keeps the flag. Song01's title is Song02's current name,
// so Song01 keeps its name and is listed in notRenamed and the report, while Song02 and Song03
// still get their titles and the tree still holds three files.
TEST(DiscTracks, ClashAndReadOnlyLoseNoTrack) {
  Tree t;
  t.Add("Song01.mp3");
  t.Add("Song02.mp3");
  t.Add("Song03.mp3");
  ASSERT_TRUE(SetReadOnly(t.root() + "Song03.mp3", true).ok());
  // Title 1 is the current name of track 2: the rename must not replace it.
  const RenameOutcome r = RenameTracks(tlCd, t.root(), {"Song02", "B", "C"});
  EXPECT_EQ(r.notRenamed, QStringList{t.root() + "Song01.mp3"});
  EXPECT_EQ(r.report, "The following file could not be renamed:\n\r\n\r" + t.root() +
                          "Song01.mp3\n\r\n\rPlease verify that the source filenames does not contain any illegal "
                          "characters\n\rand that the files to be renamed are not marked as read-only.");
  EXPECT_EQ(t.Content("Song01.mp3"), "Song01.mp3");
  EXPECT_EQ(t.Content("B.mp3"), "Song02.mp3");
  EXPECT_EQ(t.Content("C.mp3"), "Song03.mp3");
  EXPECT_TRUE(IsReadOnly(t.root() + "C.mp3"));
  EXPECT_EQ(t.Files().size(), 3);
}

TEST(DiscTracks, AFailedPaddingIsReportedOnlyWhenTheTrackKeepsItsName) {
  // "Track1" cannot be padded (Track01 exists) but is still renamed after its
  // title: it is not reported as left unrenamed.
  Tree t;
  t.Add("Track01.wav");
  t.Add("Track1.wav");
  const RenameOutcome r = RenameTracks(tlCd, t.root(), {"A", "B"});
  EXPECT_EQ(r.notRenamed, QStringList{});
  EXPECT_EQ(r.report, "");
  EXPECT_EQ(r.actions, (QStringList{t.root() + "Track01.wav -> " + t.root() + "A.wav",
                                    t.root() + "Track1.wav -> " + t.root() + "B.wav"}));
  EXPECT_EQ(t.Content("B.wav"), "Track1.wav");

  // When its title cannot be used either, it is reported once.
  Tree u;
  u.Add("Track01.wav");
  u.Add("Track1.wav");
  // "x/y" holds a path separator and is refused, so Track1 keeps its name and is listed once, not
  // once for the padding and again for the title.
  EXPECT_EQ(RenameTracks(tlCd, u.root(), {"A", "x/y"}).notRenamed, QStringList{u.root() + "Track1.wav"});
  EXPECT_EQ(u.Content("Track1.wav"), "Track1.wav");
}

// Chapter files are taken by chapter number, not creation order, so "First" goes to chapter 01.
// The other files then go to the trash whole; the read-only keep.txt stays and is not named in
// tidyReport, and the chapter whose title was refused stays as well.
TEST(DiscTracks, DvdChapterFilesRenamedAndFolderTidiedIntoTheTrash) {
  TempTrash trash;
  Tree t;
  t.Add("VTS_01_CHAPTER_02_1.VOB");
  t.Add("VTS_01_CHAPTER_01_1.VOB");
  t.Add("VTS_01_0.IFO");
  t.Add("my notes.txt");
  t.Add("keep.txt");
  ASSERT_TRUE(SetReadOnly(t.root() + "keep.txt", true).ok());
  const RenameOutcome r = RenameTracks(tlDvdChapters, t.root(), {"First", "A/B"});
  EXPECT_EQ(t.Content("First.VOB"), "VTS_01_CHAPTER_01_1.VOB");
  // A title that would name a file in another folder is refused and reported.
  EXPECT_EQ(r.notRenamed, QStringList{t.root() + "VTS_01_CHAPTER_02_1.VOB"});
  EXPECT_EQ(t.Files(), (QStringList{"First.VOB", "VTS_01_CHAPTER_02_1.VOB", "keep.txt"}));
  // The other files went to the trash, whole, and the report says so.
  for (const char* name : {"my notes.txt", "VTS_01_0.IFO"}) {
    QFile f(trash.TrashedFile(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(f.readAll(), name);
  }
  EXPECT_EQ(r.tidyReport, "The following 2 files were moved to the trash:\n\r\n\r" + t.root() + "my notes.txt\n\r" +
                              t.root() + "VTS_01_0.IFO\n\r\n\rThey can be restored from the desktop's trash.");
}

// Break makes moving to the trash fail; the rename still succeeds with an empty report, and the
// file left behind is named in notTrashed and tidyReport.
TEST(DiscTracks, TidyLeavesInPlaceWhatCannotGoToTheTrash) {
  TempTrash trash;
  trash.Break();
  Tree t;
  t.Add("VTS_01_CHAPTER_01_1.VOB");
  t.Add("my notes.txt");
  const RenameOutcome r = RenameTracks(tlDvdChapters, t.root(), {"First"});
  EXPECT_TRUE(r.report.isEmpty());
  EXPECT_EQ(r.notTrashed, QStringList{t.root() + "my notes.txt"});
  EXPECT_EQ(r.tidyReport, "The following file could not be moved to the trash and was left in place:\n\r\n\r" +
                              t.root() + "my notes.txt");
  EXPECT_EQ(t.Files(), (QStringList{"First.VOB", "my notes.txt"}));
}

// The dry-run actions go track by track, each rename followed by the trash moves from that track's
// folder; tidyReport stays empty and the tree is unchanged. In the real run "Taken" clashes with
// the existing Taken.VOB, so folder 3 stays whole, while folders 1 and 2, the nested VIDEO_TS
// included, are emptied and removed.
TEST(DiscTracks, DvdNumberedFolders) {
  TempTrash trash;
  Tree t;
  t.Add("1/VIDEO_TS/VTS_01_1.VOB");
  t.Add("1/VIDEO_TS/VIDEO_TS.IFO");
  t.Add("2/VTS_01_1.VOB");
  t.Add("2/VTS_01_0.BUP");
  t.Add("3/VTS_01_1.VOB");
  t.Add("Taken.VOB");
  const QStringList before = t.Files();
  // A dry run moves the track and tidies the rest, never the track itself.
  const RenameOutcome dry = RenameTracks(tlDvdFolders, t.root(), {"One", "Two", "Other"}, true);
  EXPECT_EQ(dry.actions,
            (QStringList{t.root() + "1/VIDEO_TS/VTS_01_1.VOB -> " + t.root() + "One.VOB",
                         "trash " + t.root() + "1/VIDEO_TS/VIDEO_TS.IFO",
                         t.root() + "2/VTS_01_1.VOB -> " + t.root() + "Two.VOB", "trash " + t.root() + "2/VTS_01_0.BUP",
                         t.root() + "3/VTS_01_1.VOB -> " + t.root() + "Other.VOB"}));
  EXPECT_EQ(dry.tidyReport, "");
  EXPECT_EQ(t.Files(), before);

  const RenameOutcome r = RenameTracks(tlDvdFolders, t.root(), {"One", "Two", "Taken"});
  EXPECT_EQ(t.Content("One.VOB"), "1/VIDEO_TS/VTS_01_1.VOB");
  EXPECT_EQ(t.Content("Two.VOB"), "2/VTS_01_1.VOB");
  // The clash leaves track 3 and its folder alone and says so.
  EXPECT_EQ(r.notRenamed, QStringList{t.root() + "3/VTS_01_1.VOB"});
  EXPECT_EQ(t.Files(), (QStringList{"3/", "3/VTS_01_1.VOB", "One.VOB", "Taken.VOB", "Two.VOB"}));
  EXPECT_TRUE(QFileInfo::exists(trash.TrashedFile("VTS_01_0.BUP")));
}

// The VOB numbers must run from 1 to the title count: with 01, 02 and 04 and three titles, the
// last number 04 does not match 3 and the message names the gap.
TEST(DiscTracks, DvdVideoTsFolder) {
  TempTrash trash;
  Tree gap;
  for (const char* f : {"VTS_01_1.VOB", "VTS_02_1.VOB", "VTS_04_1.VOB"}) gap.Add(QString("VIDEO_TS/") + f);
  EXPECT_EQ(RenameTracks(tlDvdVideoTs, gap.root(), {"a", "b", "c"}).message,
            "The last track in \"" + gap.root() +
                "\" is VTS_04_1.VOB, although the total number of tracks is 3. Some files are missing.");

  Tree t;
  t.Add("VIDEO_TS/VTS_01_1.VOB");
  t.Add("VIDEO_TS/VTS_02_1.VOB");
  t.Add("VIDEO_TS/VTS_01_0.IFO");
  QDir().mkpath(t.root() + "1");
  // The dry run still reports ran; the five entries are the three files and the folders VIDEO_TS
  // and 1.
  const RenameOutcome dry = RenameTracks(tlDvdVideoTs, t.root(), {"a", "b"}, true);
  EXPECT_TRUE(dry.ran);
  EXPECT_EQ(t.Files().size(), 5);  // a dry run touches nothing
  const RenameOutcome r = RenameTracks(tlDvdVideoTs, t.root(), {"a", "b"});
  EXPECT_TRUE(r.report.isEmpty());
  // After the real run only the two titled VOBs remain: the IFO, VIDEO_TS and the empty folder 1
  // are all gone from the tree.
  EXPECT_EQ(t.Files(), (QStringList{"a.VOB", "b.VOB"}));
  EXPECT_EQ(t.Content("b.VOB"), "VIDEO_TS/VTS_02_1.VOB");
}

// Folders are numbered by line position: the blank second line makes no folder but still uses
// number 2. A missing root gives the message instead.
TEST(DiscTracks, CreateFoldersNumbersTheTitleLines) {
  Tree t;
  EXPECT_EQ(CreateDvdFolders(t.root(), {"a", "", "c"}), "");
  EXPECT_EQ(t.Files(), (QStringList{"1/", "3/"}));
  EXPECT_EQ(CreateDvdFolders(t.root() + "missing", {"a"}), "Please select a valid directory");
}

// Without the install keys in the ini file both calls report the program as not installed. Once
// the destination and install folder are written, the last argument true, which the message ties
// to the program being open, refuses the update and false writes it. MRUDestinationFolder is
// copied from the default destination folder; IFO_FileSplitting holds 3 with chapter splitting on
// and 10 with it off; with setDestination the location is trimmed and gets a trailing '/'.
// FindDvdDecrypter then also needs the executable inside the install folder.
TEST(DiscTracks, DvdDecrypterConfiguration) {
  Tree t;
  const QString ini = t.root() + "registry.ini";
  DvdDecrypterStore store(ini);
  DvdDecrypterStore::Options o;
  o.splitIntoChapters = true;
  o.convertPcmToWav = true;
  EXPECT_EQ(UpdateDvdDecrypterConfiguration(store, o, false),
            "It seems that DVD Decrypter is not installed on this machine.");
  EXPECT_EQ(FindDvdDecrypter(store).message, "It seems that DVD Decrypter is not installed on this machine.");

  IniFile f(ini);
  ASSERT_TRUE(f.WriteString(DvdDecrypterStore::KeyName(), "GENERAL_DefaultDestinationFolder", "/rips/").ok());
  ASSERT_TRUE(f.WriteString(DvdDecrypterStore::KeyName(), "InstallDirectory", t.root() + "dd").ok());
  EXPECT_EQ(UpdateDvdDecrypterConfiguration(store, o, true),
            "It seems that DVD Decrypter is currently open - please close and retry.");
  EXPECT_EQ(UpdateDvdDecrypterConfiguration(store, o, false), "DVD Decrypter configuration updated.");
  IniFile back(ini);
  const QString key = DvdDecrypterStore::KeyName();
  EXPECT_EQ(back.ReadInteger(key, "ProgramMode", -1), 1);
  EXPECT_EQ(back.ReadInteger(key, "IFO_FileSplitting", -1), 3);
  EXPECT_EQ(back.ReadInteger(key, "STREAMPROCESSING_ConvertPCMToWav", -1), 1);
  EXPECT_EQ(back.ReadString(key, "MRUDestinationFolder", "x"), "/rips/");
  EXPECT_EQ(back.ReadString(key, "STREAMPROCESSING_DirectStreamCopy", "x"), "*");

  o.splitIntoChapters = false;
  o.setDestination = true;
  o.location = " /media/dvd ";
  UpdateDvdDecrypterConfiguration(store, o, false);
  back.Reload();
  EXPECT_EQ(back.ReadInteger(key, "IFO_FileSplitting", -1), 10);
  EXPECT_EQ(back.ReadString(key, "MRUDestinationFileFolder", "x"), "/media/dvd/");

  EXPECT_EQ(
      FindDvdDecrypter(store).message,
      "It seems that DVD Decrypter is not properly installed on this machine - Unable to locate DVDDecrypter.exe");
  t.Add("dd/DVDDecrypter.exe");
  EXPECT_EQ(FindDvdDecrypter(store).executable, t.root() + "dd/DVDDecrypter.exe");
}
