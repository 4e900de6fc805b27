/*
 * Tests for start-up of TfrmMain in a temporary home folder and for BusyJob's start/cancel button.
 * Start-up must create folders and default templates, tidy CoversTemp and MovieDetail, seed the
 * rule lists and follow quillon.ini. While PhotoActionRunning is set, tab changes must be refused.
 * Each test writes its settings before building the window, because the checks run at
 * construction.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "aboutimages/defaulttemplates.h"
#include "app/tfrmmain.h"
#include "core/ui/busyjob.h"
#include "support/child.h"
#include "support/testsupport.h"

// Stale files are placed before the window exists, so the constructor's clean-up can be seen. The
// .jpg in CoversTemp goes, the .png stays, and the detail file is renamed.
TEST(MainWindow, FirstStartInAnEmptyHomeFolder) {
  TempHome home;
  home.WriteFile("CoversTemp/old.jpg", "x");
  home.WriteFile("CoversTemp/keep.png", "x");
  home.WriteFile("MovieDetail/Old Film (1999).txt", "detail");
  TfrmMain w(home.app());
  for (const char* dir : {"TrackInfo", "CoversTemp", "AboutImageTemplates"}) EXPECT_TRUE(DirExists(home.path(dir)));
  EXPECT_EQ(home.ReadFile("AboutImageTemplates/Default 4_3 Aspect Ratio.ait"), DefaultTemplate43Text().toLatin1());
  EXPECT_TRUE(FileExists(home.path("AboutImageTemplates/Default 16_9 Aspect Ratio with 2 Panels.ait")));
  EXPECT_FALSE(FileExists(home.path("CoversTemp/old.jpg")));
  EXPECT_TRUE(FileExists(home.path("CoversTemp/keep.png")));
  EXPECT_TRUE(FileExists(home.path("MovieDetail/Old Film.txt")));  // the year left the name
  EXPECT_FALSE(DirExists(home.path("Debug")));
  // With no quillon.ini, TCExc and MovieRep hold their built-in defaults; these counts are what
  // those defaults hold.
  EXPECT_EQ(home.app().rules.TCExc.count(), 109);
  EXPECT_EQ(home.app().rules.MovieRep.count(), 215);
  EXPECT_EQ(w.size(), QSize(727, 692));
  // The caption is built from GetAppVersion, so it tracks the version without editing the test.
  EXPECT_EQ(w.windowTitle(), "Quillon " + GetAppVersion());
  // With both start-up checks off the tabs are usable at once; here the
  // defaults have them on, so start-up finishes through the connection panel.
  const QStringList checked = {"Connection status unknown", "Checking...", "Connected", "No Connection", "Error"};
  // The check may be at any stage when this runs, so any of the listed states passes; the streamed
  // text shows the actual one on failure.
  EXPECT_TRUE(checked.contains(Child<QLabel>(w, "ledIntConn")->toolTip())) << Child<QLabel>(w, "ledIntConn")->toolTip();
}

TEST(MainWindow, TabsAndCaptions) {
  TempHome home;
  // Both automatic checks are off, so no update text appears and the connection light keeps its
  // first tooltip.
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  TfrmMain w(home.app());
  auto* PageControl2 = Child<QTabWidget>(w, "PageControl2");
  EXPECT_TRUE(PageControl2->isEnabled());
  EXPECT_TRUE(Child<QToolButton>(w, "SpeedButton1")->isEnabled());
  EXPECT_EQ(Child<QLabel>(w, "lblUpdate")->text(), "");
  EXPECT_EQ(Child<QLabel>(w, "ledIntConn")->toolTip(), "Connection status unknown");
  EXPECT_EQ(PageControl2->tabText(0), "CD / DVD Track Titler");
  EXPECT_EQ(PageControl2->tabText(1), "Collection operations");
  const QStringList tabs{"Browse - Step 1",      "Tag MP3s",          "Search in collection",
                         "Song Titles / Covers", "\"About\" images ", "Photos"};
  // Tab texts are compared exactly, including the quotes and the trailing space of the fifth tab.
  for (int i = 0; i < tabs.size(); ++i) EXPECT_EQ(Child<QTabWidget>(w, "PageControl3")->tabText(i), tabs[i]);
  EXPECT_EQ(Child<QToolButton>(w, "SpeedButton1")->toolTip(), "Help & About");
}

TEST(MainWindow, SettingsDriveStartUp) {
  TempHome home;
  // A rule list stored with zero entries gets its defaults; Debug creates Debug/.
  home.WriteFile("quillon.ini",
                 "[General]\nDebug=1\nAutoUpdate=0\nAutoIECheck=0\n[AlbumReplacements]\nReplacementCount=0\n"
                 "[Exceptions]\nExceptionCount=1\nExc1=Foo|FOO\n");
  TfrmMain w(home.app());
  EXPECT_TRUE(DirExists(home.path("Debug")));
  // ReplacementCount=0 counts as empty, so AlbumRep falls back to its two default entries.
  EXPECT_EQ(home.app().rules.AlbumRep.count(), 2);
  // A stored non-zero count replaces the defaults entirely: TCExc holds only the one stored entry,
  // not the defaults plus it.
  EXPECT_EQ(home.app().rules.TCExc.items(), QStringList({"Foo|FOO"}));
}

TEST(MainWindow, TabChangesAreRefusedWhileAJobRuns) {
  TempHome home;
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  TfrmMain w(home.app());
  auto* PageControl3 = Child<QTabWidget>(w, "PageControl3");
  // The window must be shown so the tab bars have geometry and tabRect gives a point a mouse click
  // can hit.
  w.show();
  QTabBar* bar = PageControl3->tabBar();
  home.app().flags.PhotoActionRunning = true;
  // With the flag set, a click on the last inner tab leaves the first tab current.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
  EXPECT_EQ(PageControl3->currentIndex(), 0);
  QTabBar* top = Child<QTabWidget>(w, "PageControl2")->tabBar();
  QTest::mouseClick(top, Qt::LeftButton, {}, top->tabRect(0).center());
  EXPECT_EQ(Child<QTabWidget>(w, "PageControl2")->currentIndex(), 0);
  // Clearing the flag makes the same click work, which shows the earlier refusal came from the
  // flag alone.
  home.app().flags.PhotoActionRunning = false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
  EXPECT_EQ(PageControl3->currentIndex(), 5);
}

TEST(MainWindow, SongTitleTabWithAnEmptyList) {
  TempHome home;
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n");
  TfrmMain w(home.app());
  Child<QTabWidget>(w, "PageControl3")->setCurrentIndex(3);
  auto* grid = w.findChild<QTableWidget*>("sgSongTitles");
  ASSERT_TRUE(grid);
  // An empty list puts a single hint row into the grid, split over columns 3 and 4, while the
  // counter shows 0.
  EXPECT_EQ(grid->item(0, 3)->text(), "Please browse");
  EXPECT_EQ(grid->item(0, 4)->text(), "or open a list of files by using the first tab.");
  EXPECT_EQ(w.findChild<QLabel*>("lblSongTitleCnt")->text(), "0");
}

TEST(BusyJobTest, StartButtonDoublesAsCancelButton) {
  TempHome home;
  QPushButton button("Start");
  bool running = false;
  const JobCaptions captions{"Start", "Start the job", "Cancel", "Cancel the job", "Cancelling", "Cancelling..."};
  int enabledCalls = 0;
  // An entry left in batchLog before the job starts must be gone once BusyJob is constructed.
  home.app().batchLog.WriteError("left over");
  BusyJob job(home.app(), &button, running, captions, [&](bool) { ++enabledCalls; });
  EXPECT_TRUE(running);
  EXPECT_EQ(button.text(), "Cancel");
  EXPECT_TRUE(home.app().batchLog.isEmpty());
  // Step reports true while nothing has asked to cancel.
  EXPECT_TRUE(job.Step(1, 3));
  // A second click on the same button cancels.
  EXPECT_TRUE(BusyJob::CancelIfRunning(&button, running, captions));
  EXPECT_EQ(button.text(), "Cancelling");
  EXPECT_FALSE(button.isEnabled());
  // After a cancel, Step returns false, so a loop driven by it stops at its next step.
  EXPECT_FALSE(job.Step(2, 3));
  job.Finish();
  EXPECT_FALSE(running);
  EXPECT_EQ(button.text(), "Start");
  EXPECT_TRUE(button.isEnabled());
  // By the end the enable callback has run twice.
  EXPECT_EQ(enabledCalls, 2);
  // Once Finish has cleared running, CancelIfRunning returns false and leaves the button alone.
  EXPECT_FALSE(BusyJob::CancelIfRunning(&button, running, captions));
}
