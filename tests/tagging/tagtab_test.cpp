/*
 * Drives the tag tab widget over a temporary home, checking how the sample fields, the start
 * button and the job log follow the shared file list, the format and the option boxes. Each test
 * fills home.app().fileList, then calls LoadSettings before TabShown, which re-reads the list; a
 * later list change needs another TabShown. Widgets are reached by object name through Child, and
 * clicks run synchronously, so a job started by a click has ended when the call returns. Code that
 * must act while a job runs or a modal dialog is open is queued with QTimer::singleShot(0), which
 * fires only once that job or dialog pumps events.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <QtTest/QTest>

#include "rules/ui/tfrmexceptions.h"
#include "support/child.h"
#include "support/testdata.h"
#include "support/testsupport.h"
#include "tagging/tagfile.h"
#include "tagging/ui/tagtab.h"

#include <QApplication>

namespace {

QByteArray Fixture() { return FixtureBytes("tagging/silence.mp3"); }

// With no MP3 in the list the start button stays off and Memo4 says why; the expected album is the
// folder above CD1 with its leading artist part removed.
TEST(TagTab, SampleAndStartButtonFollowTheList) {
  TempHome home;
  TTagTab tab(home.app());
  auto* btnStart = Child<QPushButton>(tab, "btnStart");
  tab.LoadSettings();
  tab.TabShown();
  EXPECT_FALSE(btnStart->isEnabled());
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo4")->toPlainText(),
            "No MP3s in list - please browse or open a list containing MP3 files using the first tab.");

  // The blank line and notes.txt are passed over: the sample shows the MP3 line's file name, and
  // start turns on because one MP3 is listed.
  home.app().fileList->SetLines({"", "/m/notes.txt", "/music/Lanterns - Blue Harbor/CD1/Lanterns - Let It Rain.mp3"});
  tab.TabShown();
  EXPECT_TRUE(btnStart->isEnabled());
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo4")->toPlainText(), "");
  EXPECT_EQ(Child<QLabel>(tab, "lblEx")->text(), "Lanterns - Let It Rain.mp3");
  EXPECT_EQ(Child<QLineEdit>(tab, "txtArtist")->text(), "Lanterns");
  EXPECT_EQ(Child<QLineEdit>(tab, "txtTitle")->text(), "Let It Rain");
  EXPECT_EQ(Child<QLineEdit>(tab, "txtAlbum")->text(), "Blue Harbor");

  // Typing a format and ticking a default re-compute the sample.
  Child<QLineEdit>(tab, "txtFormat")->clear();
  // keyClicks sends one key per character, so the sample is recomputed on each edit; with "%T% -
  // %A%" the name "Lanterns - Let It Rain" gives the title "Lanterns".
  QTest::keyClicks(Child<QLineEdit>(tab, "txtFormat"), "%T% - %A%");
  EXPECT_EQ(Child<QLineEdit>(tab, "txtTitle")->text(), "Lanterns");
  Child<QLineEdit>(tab, "txtDefComment")->setText("Mine");
  // The default text is set before the box is ticked, so the click alone must refresh the sample
  // to show "Mine".
  QTest::mouseClick(Child<QCheckBox>(tab, "chkDefComment"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(tab, "txtComment")->text(), "Mine");
  // Without the folder album its two options and the rules button are off.
  QTest::mouseClick(Child<QCheckBox>(tab, "chkFolderForAlbum"), Qt::LeftButton);
  // Unticking the folder box empties the album and disables the options that depend on it.
  EXPECT_EQ(Child<QLineEdit>(tab, "txtAlbum")->text(), "");
  EXPECT_FALSE(Child<QCheckBox>(tab, "chkStripArtist")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(tab, "btnAlbumReplacements")->isEnabled());

  // Flipping these four boxes leaves nothing to write and nothing to clear, so start goes off;
  // ticking a single clear box is enough to turn it back on.
  for (QCheckBox* c : {Child<QCheckBox>(tab, "chkV1"), Child<QCheckBox>(tab, "chkV2"),
                       Child<QCheckBox>(tab, "chkClearID3v1Info"), Child<QCheckBox>(tab, "chkClearID3v2Info")})
    QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_FALSE(btnStart->isEnabled());
  QTest::mouseClick(Child<QCheckBox>(tab, "chkClearID3v2Info"), Qt::LeftButton);
  EXPECT_TRUE(btnStart->isEnabled());
}

// The format and its option boxes are stored by btnSave and the default values by btnSaveDefaults;
// the first tab is destroyed at the end of the block, and a fresh tab over the same home must read
// both back. A default with text loads ticked, an empty one unticked, and chkFolderForAlbum stays
// ticked.
TEST(TagTab, SavesFormatAndDefaults) {
  TempHome home;
  {
    TTagTab tab(home.app());
    tab.LoadSettings();
    Child<QLineEdit>(tab, "txtFormat")->setText("%N% - %T%");
    Child<QCheckBox>(tab, "chkStripArtist")->setChecked(false);
    QTest::mouseClick(Child<QPushButton>(tab, "btnSave"), Qt::LeftButton);
    Child<QLineEdit>(tab, "txtDefAlbum")->setText("Best Of");
    QTest::mouseClick(Child<QPushButton>(tab, "btnSaveDefaults"), Qt::LeftButton);
  }
  TTagTab again(home.app());
  again.LoadSettings();
  EXPECT_EQ(Child<QLineEdit>(again, "txtFormat")->text(), "%N% - %T%");
  EXPECT_FALSE(Child<QCheckBox>(again, "chkStripArtist")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(again, "chkFolderForAlbum")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(again, "txtDefAlbum")->text(), "Best Of");
  EXPECT_TRUE(Child<QCheckBox>(again, "chkDefAlbum")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(again, "chkDefArtist")->isChecked());
}

TEST(TagTab, JobLogsEveryFileAndCounts) {
  TempHome home;
  const QString mp3 = home.WriteFile("music/Lanterns - Blue Harbor/Lanterns - Let It Rain.mp3", Fixture());
  const QString txt = home.WriteFile("music/notes.txt", "x");
  const QString gone = home.path("music/gone.mp3");
  home.app().fileList->SetLines({mp3, "  ", txt, gone});

  TTagTab tab(home.app());
  auto* btnStart = Child<QPushButton>(tab, "btnStart");
  tab.LoadSettings();
  tab.TabShown();
  // The click runs the whole job before returning.
  QTest::mouseClick(btnStart, Qt::LeftButton);

  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo4")->toPlainText(),
            "OK - " + mp3 + "\nOK - " + txt + "\nFail - \"" + gone + "\" - File does not exist");
  EXPECT_EQ(Child<QLabel>(tab, "lblResultFileCnt")->text(), "No. of files: 3 of 4");
  EXPECT_EQ(Child<QLabel>(tab, "lblFailedTags")->text(), "No. of tags failed: 1");
  EXPECT_EQ(Child<QLabel>(tab, "lblDuration")->text(), "Duration: 0 Seconds");
  EXPECT_EQ(btnStart->text(), "&Start Tagging");
  EXPECT_EQ(btnStart->toolTip(), "Start tagging process");
  EXPECT_TRUE(home.app().flags.StopTagging);
  EXPECT_TRUE(Child<QLineEdit>(tab, "txtFormat")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>(tab, "chkStripArtist")->isEnabled());
  EXPECT_EQ(Child<QProgressBar>(tab, "pb1")->value(), 0);

  EXPECT_EQ(ReadId3v2(mp3).album, "Blue Harbor");
  EXPECT_EQ(ReadId3v1(mp3).title, "Let It Rain");
}

// The queued callback fires while the job pumps events before its first file: it sees the controls
// locked with StopTagging cleared, then a second click asks to stop, turning the caption into
// "Stopping Tag". The job then tags neither line yet reports "0 of 2", and start comes back
// enabled.
TEST(TagTab, StopClickEndsTheJob) {
  TempHome home;
  const QString mp3 = home.WriteFile("a/Lanterns - Rain.mp3", Fixture());
  home.app().fileList->SetLines({mp3, mp3});
  TTagTab tab(home.app());
  auto* btnStart = Child<QPushButton>(tab, "btnStart");
  tab.LoadSettings();
  tab.TabShown();

  QString captionWhileStopping;
  bool busyWhileRunning = false;
  // The job pumps events before its first file: the click lands there.
  QTimer::singleShot(0, &tab, [&] {
    busyWhileRunning = !Child<QLineEdit>(tab, "txtFormat")->isEnabled() && !home.app().flags.StopTagging;
    QTest::mouseClick(btnStart, Qt::LeftButton);
    captionWhileStopping = btnStart->text();
  });
  QTest::mouseClick(btnStart, Qt::LeftButton);

  EXPECT_TRUE(busyWhileRunning);
  EXPECT_EQ(captionWhileStopping, "Stopping Tag");
  EXPECT_EQ(Child<QPlainTextEdit>(tab, "Memo4")->toPlainText(), "");
  EXPECT_EQ(Child<QLabel>(tab, "lblResultFileCnt")->text(), "No. of files: 0 of 2");
  EXPECT_EQ(btnStart->text(), "&Start Tagging");
  EXPECT_TRUE(btnStart->isEnabled());
  // No ID3v2 tag proves the stop came before any write.
  EXPECT_FALSE(ReadId3v2(mp3).present);
}

}  // namespace

namespace {

// LoadRuleLists supplies the default album rule that strips "Various - " from the folder name. The
// button opens TfrmExceptions modally; the queued callback finds it through activeModalWidget,
// adds a Search|Replace pair with BitBtn3 and closes it, after which the tab recomputes the sample
// with the new rule. The stored list keeps the longest find text first, so the new pair comes
// before the default rule.
TEST(TagTab, AlbumRulesManagerChangesTheSample) {
  TempHome home;
  home.app().LoadRuleLists();
  home.app().fileList->SetLines({"/music/Various - Hits Of The Year/Lanterns - Rain.mp3"});
  TTagTab tab(home.app());
  tab.LoadSettings();
  tab.TabShown();
  EXPECT_EQ(Child<QLineEdit>(tab, "txtAlbum")->text(), "Hits Of The Year");  // the default rule "Various - |"

  QString caption;
  QTimer::singleShot(0, &tab, [&] {
    auto* w = qobject_cast<TfrmExceptions*>(QApplication::activeModalWidget());
    // ASSERT_NE inside the lambda only returns from the lambda; the failure still fails the test,
    // and the caption check below fails too if no dialog opened.
    ASSERT_NE(w, nullptr);
    caption = w->windowTitle();
    Child<QLineEdit>(w, "edtSearch")->setText("Hits Of The Year");
    Child<QLineEdit>(w, "edtReplace")->setText("Best Hits");
    Child<QPushButton>(w, "BitBtn3")->click();  // add
    w->close();
  });
  QTest::mouseClick(Child<QPushButton>(tab, "btnAlbumReplacements"), Qt::LeftButton);
  EXPECT_EQ(caption, "Album Replacement Rules");
  EXPECT_EQ(Child<QLineEdit>(tab, "txtAlbum")->text(), "Best Hits");
  // Longest find text first.
  EXPECT_EQ(home.app().rules.AlbumRep.items().front(), "Hits Of The Year|Best Hits");
}

}  // namespace

#include "app/tfrmmain.h"

namespace {

// The settings load while the window's tabs are still disabled; the album
// options must follow the folder box all the same.
TEST(TagTab, AlbumOptionsEnabledAfterStartUp) {
  // The ini file is written before TfrmMain is built so the window loads it at start-up.
  // isEnabledTo(&w) looks at the box and its parents below the window, not at whether the window
  // itself is enabled.
  TempHome home;
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  TfrmMain w(home.app());
  auto* tab = w.findChild<TTagTab*>("tsTagMP3s");
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(Child<QCheckBox>(*tab, "chkFolderForAlbum")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*tab, "chkStripArtist")->isEnabledTo(&w));
  EXPECT_TRUE(Child<QCheckBox>(*tab, "chkAlbumReplacements")->isEnabledTo(&w));
  EXPECT_TRUE(Child<QPushButton>(*tab, "btnAlbumReplacements")->isEnabledTo(&w));
}

// In the main window the job also locks the Browse tab's list controls.
TEST(TagTab, JobInMainWindowLocksTheFileList) {
  TempHome home;
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  const QString mp3 = home.WriteFile("music/Lanterns - Rain.mp3", Fixture());
  TfrmMain w(home.app());
  home.app().fileList->SetLines({mp3});
  // Selecting the outer page and then the Tag MP3s page shows the tab, which is what fills the
  // sample checked below; no TabShown call is made here.
  Child<TPageControl>(w, "PageControl2")->setCurrentIndex(1);
  Child<TPageControl>(w, "PageControl3")->setCurrentIndex(1);  // "Tag MP3s"
  auto* tab = w.findChild<TTagTab*>("tsTagMP3s");
  ASSERT_NE(tab, nullptr);
  auto* group = w.findChild<QWidget*>("GroupBox9");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Child<QLabel>(*tab, "lblEx")->text(), "Lanterns - Rain.mp3");

  bool lockedWhileRunning = false;
  // The callback runs while the job pumps events, so it samples GroupBox9 mid-job; after the click
  // returns the group must be enabled again.
  QTimer::singleShot(0, tab, [&] { lockedWhileRunning = !group->isEnabled(); });
  QTest::mouseClick(Child<QPushButton>(*tab, "btnStart"), Qt::LeftButton);
  EXPECT_TRUE(lockedWhileRunning);
  EXPECT_TRUE(group->isEnabled());
  EXPECT_EQ(Child<QPlainTextEdit>(*tab, "Memo4")->toPlainText(), "OK - " + mp3);
  // Only when the environment variable is set is a picture of the window saved to the path it
  // names; the checks above do not depend on it.
  if (qEnvironmentVariableIsSet("QUILLON_GRAB")) w.grab().save(qEnvironmentVariable("QUILLON_GRAB"));
}

}  // namespace
