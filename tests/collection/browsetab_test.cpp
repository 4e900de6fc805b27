/*
 * Tests for TBrowseTab and TCheckedComboBox. The fixture builds a small music tree with two .mp3
 * files and one .wav, stores LastTypes=*.mp3 and loads settings after constructing the tab.
 * Dialogs are answered from home.prompts: each Queue call answers the next dialog the click opens,
 * in order, so queued answers must follow the exact dialog sequence of the action. Results are
 * read from the tab's lines, its widgets, the fake clipboard and the settings file. The last test
 * swaps app.web.openUrl for a recorder, so no browser starts.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "collection/ui/browsetab.h"
#include "collection/ui/checkedcombobox.h"
#include "rules/ui/tfrmexceptions.h"
#include "support/child.h"
#include "support/testsupport.h"

namespace {

struct BrowseFixture : ::testing::Test {
  TempHome home;
  std::unique_ptr<TBrowseTab> tab;
  void SetUp() override {
    home.WriteFile("music/a.mp3", "x");
    home.WriteFile("music/sub/b.mp3", "x");
    home.WriteFile("music/sub/c.wav", "x");
    // Only *.mp3 is stored as the last type, so the first browse finds the two .mp3 files and
    // skips c.wav.
    home.WriteFile("quillon.ini", "[General]\nLastTypes=*.mp3\n");
    tab = std::make_unique<TBrowseTab>(home.app());
    // LoadSettings is called explicitly; the type box shows only *.mp3 checked after this call.
    tab->LoadSettings();
  }
  QString Setting(const QString& key) {
    return IniFile(home.app().settings.path()).ReadString("General", key, "<none>");
  }
};

}  // namespace

TEST_F(BrowseFixture, BrowseFillsListWritesSettingsAndOffersSummary) {
  auto* btnBrowse = Child<QPushButton>(*tab, "btnBrowse");
  EXPECT_EQ(Child<TCheckedComboBox>(*tab, "cmbTypes")->CheckedItems(), QStringList({"*.mp3"}));
  home.prompts.Queue(home.path("music"));  // folder dialog
  home.prompts.Queue(true);                // summary: copy
  QTest::mouseClick(btnBrowse, Qt::LeftButton);

  // The browse walks into music/sub, so b.mp3 is found, while c.wav is left out by the type
  // filter.
  EXPECT_EQ(tab->Lines(), QStringList({home.path("music/a.mp3"), home.path("music/sub/b.mp3")}));
  EXPECT_EQ(Child<QLabel>(*tab, "lblFileCount")->text(), "Items: 2");
  EXPECT_EQ(btnBrowse->text(), "&Browse for Files");
  EXPECT_FALSE(home.app().flags.FileBrowseRunning);
  EXPECT_TRUE(home.app().BrowseVisitedAbout);
  EXPECT_EQ(Setting("LastBrowseDir"), home.path("music"));
  const QString summary = home.prompts.Clipboard();
  // Answering yes to the summary copies it to the clipboard; the test checks only its start and
  // end.
  EXPECT_TRUE(summary.startsWith("Search Summary:\n\nCreating list of folders...\nFolders found: 2\n"));
  EXPECT_TRUE(summary.endsWith("File Type: *.mp3\nFiles found: 2"));
  EXPECT_TRUE(Child<QPushButton>(*tab, "Button19")->isEnabled());

  // A second browse with "No" to the append question replaces the list.
  auto* types = Child<TCheckedComboBox>(*tab, "cmbTypes");
  // Checks and text are set separately: unchecking index 0 and checking index 1 swaps the ticks,
  // and SetText sets the text to match.
  types->SetChecked(0, false);
  types->SetChecked(1, true);
  types->SetText("*.wav");
  home.prompts.ClearShown();
  home.prompts.Queue(home.path("music"));
  home.prompts.Queue(false);  // do not append
  // The second browse opens three dialogs in turn: folder, append question and summary.
  home.prompts.Queue(false);  // summary: cancel
  QTest::mouseClick(btnBrowse, Qt::LeftButton);
  // The folder dialog starts where the last browse went.
  EXPECT_EQ(home.prompts.shown().first().text, home.path("music/"));
  EXPECT_EQ(tab->Lines(), QStringList({home.path("music/sub/c.wav")}));
  // The summary is the last dialog shown, so the append question is the one before it.
  EXPECT_EQ(home.prompts.shown().at(home.prompts.shown().size() - 2).text,
            "Append search results to files already in list?");
}

TEST_F(BrowseFixture, BrowseRefusesWithoutTypesAndReportsEmptyResult) {
  auto* cmbTypes = Child<TCheckedComboBox>(*tab, "cmbTypes");
  // Text of only spaces counts as no type, so the click stops at the warning before any folder
  // dialog.
  cmbTypes->SetText("  ");
  QTest::mouseClick(Child<QPushButton>(*tab, "btnBrowse"), Qt::LeftButton);
  EXPECT_EQ(home.prompts.lastText(), "Please select file type(s)");

  cmbTypes->SetChecked(0, false);
  cmbTypes->SetChecked(13, true);  // *.txt
  cmbTypes->SetText("*.txt");
  home.prompts.Queue(home.path("music"));
  QTest::mouseClick(Child<QPushButton>(*tab, "btnBrowse"), Qt::LeftButton);
  // An empty result gives this message, leaves the list empty and disables Button15.
  EXPECT_EQ(home.prompts.lastText(), "No files of type(s): *.txt found.");
  EXPECT_TRUE(tab->Lines().join("").isEmpty());
  EXPECT_FALSE(Child<QPushButton>(*tab, "Button15")->isEnabled());
}

TEST_F(BrowseFixture, DisplayOptionsCycleAndDisable) {
  auto* chkSwap = Child<QCheckBox>(*tab, "chkSwap");
  auto* chkNoFolders = Child<QCheckBox>(*tab, "chkNoFolders");
  auto* chkHideExt = Child<QCheckBox>(*tab, "chkHideExt");
  chkSwap->setChecked(true);
  chkHideExt->setChecked(true);
  // chkNoFolders cycles checked, partially checked, unchecked. Checked shows names only, so
  // chkSwap is cleared and disabled while chkHideExt stays usable.
  QTest::mouseClick(chkNoFolders, Qt::LeftButton);  // checked: names only
  EXPECT_EQ(chkNoFolders->checkState(), Qt::Checked);
  EXPECT_FALSE(chkSwap->isEnabled());
  EXPECT_FALSE(chkSwap->isChecked());
  EXPECT_TRUE(chkHideExt->isEnabled());
  // The partially checked state shows paths only, so hiding extensions is cleared and disabled
  // instead.
  QTest::mouseClick(chkNoFolders, Qt::LeftButton);  // grayed: paths only
  EXPECT_EQ(chkNoFolders->text(), "Display Paths only");
  EXPECT_FALSE(chkHideExt->isEnabled());
  EXPECT_FALSE(chkHideExt->isChecked());
  QTest::mouseClick(chkNoFolders, Qt::LeftButton);
  EXPECT_EQ(chkNoFolders->checkState(), Qt::Unchecked);
  EXPECT_EQ(chkNoFolders->text(), "Display Filenames only - Hide Paths");
  EXPECT_TRUE(chkSwap->isEnabled());
}

TEST_F(BrowseFixture, OpenPlaylistAndEnablingRules) {
  // The #EXTM3U and #EXTINF lines are dropped, so only the path reaches the list.
  const QString m3u = home.WriteFile("list.m3u", "#EXTM3U\n#EXTINF:1,x\n/music/a.mp3\n");
  home.prompts.Queue(m3u);
  QTest::mouseClick(Child<QPushButton>(*tab, "btnOpenList"), Qt::LeftButton);
  EXPECT_EQ(tab->Lines(), QStringList({"/music/a.mp3"}));
  EXPECT_TRUE(Child<QPushButton>(*tab, "Button19")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(*tab, "Button35")->isEnabled());

  // The blank line is not counted. A name without a folder disables Button19, while Button15 stays
  // enabled.
  tab->SetLines({"", "bare-name.mp3"});  // no folder part
  EXPECT_FALSE(Child<QPushButton>(*tab, "Button19")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(*tab, "Button15")->isEnabled());
  EXPECT_EQ(Child<QLabel>(*tab, "lblFileCount")->text(), "Items: 1");
  // A path without an extension disables Button21.
  tab->SetLines({"/music/noext"});
  EXPECT_FALSE(Child<QPushButton>(*tab, "Button21")->isEnabled());

  // Mix choice 0 disables rgAMLength and choice 2 enables it again; match choice 2 enables the
  // relevance field.
  Child<TRadioGroup>(*tab, "rgMix")->Button(0)->click();
  EXPECT_FALSE(Child<TRadioGroup>(*tab, "rgAMLength")->isEnabled());
  Child<TRadioGroup>(*tab, "rgMix")->Button(2)->click();
  EXPECT_TRUE(Child<TRadioGroup>(*tab, "rgAMLength")->isEnabled());
  Child<TRadioGroup>(*tab, "rgMatch")->Button(2)->click();
  EXPECT_TRUE(Child<QLineEdit>(*tab, "edtMatchRel")->isEnabled());
}

TEST_F(BrowseFixture, AddTypeAndDuplicateRemovalThreshold) {
  auto* cmbTypes = Child<TCheckedComboBox>(*tab, "cmbTypes");
  // The typed type is lowercased, appended at index 14 and checked. Text and stored types (15)
  // grow with it. The second queued yes answers the follow-up dialog.
  home.prompts.Queue(QString("*.FLAC"));
  home.prompts.Queue(true);
  QTest::mouseClick(Child<QPushButton>(*tab, "Button14"), Qt::LeftButton);
  EXPECT_EQ(cmbTypes->Items().last(), "*.flac");
  EXPECT_TRUE(cmbTypes->Checked(14));
  EXPECT_EQ(cmbTypes->Text(), "*.mp3,*.flac");
  EXPECT_EQ(home.app().settings.LoadSearchTypes().size(), 15);

  // A bare "mp3" becomes "*.mp3" before the duplicate check, so it is refused as already listed.
  home.prompts.Queue(QString("mp3"));
  QTest::mouseClick(Child<QPushButton>(*tab, "Button14"), Qt::LeftButton);
  EXPECT_EQ(home.prompts.lastText(), "The file type: \"*.mp3\" is already in the list and cannot be added again.");

  tab->SetLines({"/a/Song.mp3", "/b/song.MP3"});
  // The non-numeric relevance "abc" is replaced with 85 and saved before the removal runs. Of the
  // two names differing only in case, /b/song.MP3 is kept.
  Child<QLineEdit>(*tab, "edtMatchRel")->setText("abc");
  QTest::mouseClick(Child<QPushButton>(*tab, "Button21"), Qt::LeftButton);
  EXPECT_EQ(Child<QLineEdit>(*tab, "edtMatchRel")->text(), "85");
  EXPECT_EQ(Setting("Relevance"), "85");
  EXPECT_EQ(tab->Lines(), QStringList({"/b/song.MP3"}));
}

TEST_F(BrowseFixture, DeleteActionAndExportWithOverwriteQuestion) {
  const QString a = home.path("music/a.mp3");
  tab->SetLines({a, home.path("music/missing.mp3")});
  Child<QRadioButton>(*tab, "radDeleteFiles")->setChecked(true);
  // One yes confirms the deletion and one copies the error report. The existing file is deleted
  // and leaves the list; the missing one stays and is reported.
  home.prompts.Queue(true);  // confirm
  home.prompts.Queue(true);  // copy error report
  QTest::mouseClick(Child<QPushButton>(*tab, "btnExecAction"), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(a));
  EXPECT_EQ(tab->Lines(), QStringList({home.path("music/missing.mp3")}));
  EXPECT_EQ(home.prompts.Clipboard(),
            "Execute Action errors:\n\n• File: " + home.path("music/missing.mp3") + " does not exist!\n");
  // After the action the button text is restored and the progress bar hidden again.
  EXPECT_EQ(Child<QPushButton>(*tab, "btnExecAction")->text(), "Execute Action");
  EXPECT_TRUE(Child<QProgressBar>(*tab, "pb4")->isHidden());

  const QString out = home.WriteFile("out/FileList.txt", "old");
  home.prompts.Queue(out);
  // Answering no to the overwrite question leaves the old content as it is.
  home.prompts.Queue(false);  // keep the existing file
  QTest::mouseClick(Child<QPushButton>(*tab, "Button18"), Qt::LeftButton);
  EXPECT_EQ(home.ReadFile("out/FileList.txt"), "old");
  home.prompts.Queue(out);
  home.prompts.Queue(true);
  QTest::mouseClick(Child<QPushButton>(*tab, "Button18"), Qt::LeftButton);
  // Answering yes writes the current list, one path per line with a closing newline.
  EXPECT_EQ(home.ReadFile("out/FileList.txt"), (home.path("music/missing.mp3") + "\n").toUtf8());
}

TEST_F(BrowseFixture, BulkFolderRenamingThroughTheRuleWindow) {
  const QString a = home.WriteFile("music/Hits (Single)/a.mp3", "x");
  // The folder rule " (Single)|" removes that suffix, so "Hits (Single)" becomes "Hits".
  home.app().rules.FolderRep.Assign({" (Single)|"});
  tab->SetLines({a});
  bool simulateStaysOn = false, realTurnsOff = false;
  // The window is modal: drive it from a timer once it is open.
  QTimer poll;
  // Polling every 10 ms stops after 200 empty ticks, so the timer ends if the window never
  // appears.
  int tries = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TfrmExceptions* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfrmExceptions*>(top); f && f->isVisible()) w = f;
    if (!w) {
      if (++tries > 200) poll.stop();
      return;
    }
    poll.stop();
    auto* start = Child<QPushButton>(w, "BitBtn2");
    EXPECT_TRUE(start->isVisible());
    // With simulate ticked, the start button stays enabled after a run and the rename is only
    // reported, giving the first prompt.
    QTest::mouseClick(start, Qt::LeftButton);  // simulate is ticked
    simulateStaysOn = start->isEnabled();
    Child<QCheckBox>(w, "chkSimulate")->setChecked(false);
    QTest::mouseClick(start, Qt::LeftButton);
    // A real run disables the start button afterwards and makes the second prompt.
    realTurnsOff = !start->isEnabled();
    // Closing ends the modal window, so the click on Button35 below returns and the checks run.
    w->close();
  });
  poll.start(10);
  QTest::mouseClick(Child<QPushButton>(*tab, "Button35"), Qt::LeftButton);
  EXPECT_TRUE(simulateStaysOn);
  EXPECT_TRUE(realTurnsOff);
  const QStringList texts = home.prompts.texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[0], "Folders to be renamed:\n\n\"" + home.path("music/Hits (Single)") + "\" will be changed to \"" +
                          home.path("music/Hits") + "\"\n");
  EXPECT_TRUE(texts[1].startsWith("Folders renamed:"));
  // The tab's paths follow the renamed folder, and the file exists at its new place.
  EXPECT_EQ(tab->Lines(), QStringList({home.path("music/Hits/a.mp3")}));
  EXPECT_TRUE(QFile::exists(home.path("music/Hits/a.mp3")));
  EXPECT_FALSE(home.app().flags.FileBrowseRunning);
  EXPECT_TRUE(Child<QPushButton>(*tab, "Button35")->isEnabled());
}

// The list opens over the box, so the release of the opening click lands on an
// item; it must not toggle it. A click made in the open list does.
TEST(CheckedComboBox, OnlyClicksInTheOpenListToggleItems) {
  TCheckedComboBox box;
  box.SetItems({"*.mp3", "*.wav", "*.jpg"});
  box.SetChecked(0, true);
  box.show();
  box.showPopup();
  QWidget* list = box.view()->viewport();
  const QPoint first = box.view()->visualRect(box.model()->index(0, 0)).center();
  const QPoint second = box.view()->visualRect(box.model()->index(1, 0)).center();

  // A release alone, as left by the click that opened the list, must not change the ticks.
  QTest::mouseRelease(list, Qt::LeftButton, {}, first);
  EXPECT_EQ(box.CheckedItems(), QStringList({"*.mp3"}));

  QTest::mouseClick(list, Qt::LeftButton, {}, second);
  EXPECT_EQ(box.CheckedItems(), QStringList({"*.mp3", "*.wav"}));
  // Checked items are joined with commas and no spaces, in list order.
  EXPECT_EQ(box.Text(), "*.mp3,*.wav");
  // A click on a ticked item unticks it.
  QTest::mouseClick(list, Qt::LeftButton, {}, first);
  EXPECT_EQ(box.CheckedItems(), QStringList({"*.wav"}));
  box.hidePopup();
}

// The Virtual DJ button opens the address of its setting, so a moved site
// needs only a changed settings file.
TEST_F(BrowseFixture, VirtualDjButtonOpensTheConfiguredSite) {
  AppState& app = home.app();
  QList<QUrl> opened;
  // The recorder returns true and keeps each address, so the test can check what would have
  // opened.
  app.web.openUrl = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  // The site is set after the tab was built, so the button must read the setting at click time.
  app.services.VirtualDjSite = "https://dj.example.org/start";
  auto* button = tab->findChild<QLabel*>("Image3");
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl("https://dj.example.org/start"));
}
