/*
 * Tests for the photos tab and the photo entry rename dialog, driven through their named child
 * widgets. Child<> looks each widget up by object name, and TempHome supplies the app state, the
 * files on disk and a prompt recorder. That recorder hands out queued answers to dialogs and keeps
 * every text shown. Each test writes its photos, fills app.fileList and builds the window, calling
 * LoadSettings before any clicks. It then checks widget texts, the files on disk, the prompts and
 * what the settings return when reloaded.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <QValidator>
#include <QtTest/QTest>

#include "app/tfrmmain.h"
#include "photofixtures.h"
#include "photos/ui/photostab.h"
#include "photos/ui/tfrmentryrename.h"
#include "support/child.h"
#include "support/testsupport.h"

using namespace photofix;

// The numbers do not follow list position: b (dscf0007) gets 7 and a (dscf0009) gets 8. Each list
// line keeps its place, and the blank line stays blank.
TEST(PhotosTab, RenameJobUpdatesListReportsAndSavesSettings) {
  TempHome home;
  AppState& app = home.app();
  const QString a = home.WriteFile("P/dscf0009.jpg", Jpeg(Pattern(8, 8)));
  const QString b = home.WriteFile("P/dscf0007.jpg", Jpeg(Pattern(8, 8)));
  app.fileList->SetLines({a, "", b});
  TPhotosTab tab(app);
  tab.LoadSettings();
  tab.TabShown();
  // Three lines but only two files: the blank line is not counted.
  EXPECT_EQ(Child<QLabel>(tab, "lblPhotoCnt")->text(), "No. of files: 2");
  Child<QLineEdit>(tab, "edtFileName")->setText("Trip ");
  Child<QSpinBox>(tab, "valStart")->setValue(7);
  // The preview upper-cases the name and zero-pads the start value to four digits: "Trip " with 7
  // gives "TRIP 0007.JPG".
  EXPECT_EQ(Child<QLabel>(tab, "Label83")->text(), "TRIP 0007.JPG");

  // The click returns only after the whole job has run, so the checks below see its end state.
  QTest::mouseClick(Child<QPushButton>(tab, "btnRenamePhotos"), Qt::LeftButton);
  EXPECT_EQ(app.fileList->Lines(), (QStringList{home.path("P/TRIP 0008.JPG"), "", home.path("P/TRIP 0007.JPG")}));
  EXPECT_EQ(home.prompts.lastText(), "Photo renaming completed successfully");
  EXPECT_EQ(Child<QPushButton>(tab, "btnRenamePhotos")->text(), "&Start Renaming");
  // Once the job ends the running flag is cleared and the other photo actions are enabled again.
  EXPECT_FALSE(app.flags.PhotoActionRunning);
  EXPECT_TRUE(Child<QPushButton>(tab, "btnUpdateCase")->isEnabled());
  EXPECT_EQ(Child<QLabel>(tab, "lblPhotoCnt")->text(), "No. of files: 2");
  // The start value and name typed above are what the job stored.
  EXPECT_EQ(app.settings.LoadPhotos().StartValue, 7);
  EXPECT_EQ(app.settings.LoadPhotos().DefaultName, "Trip ");
}

TEST(PhotosTab, StopClickEndsTheJobWithoutTheSuccessMessage) {
  TempHome home;
  AppState& app = home.app();
  const QByteArray photo = PhotoWithMetadata(64, 48);
  const QString a = home.WriteFile("a.jpg", photo);
  app.fileList->SetLines({a, home.WriteFile("b.jpg", photo)});
  TPhotosTab tab(app);
  auto* btnResizePhotos = Child<QPushButton>(tab, "btnResizePhotos");
  tab.LoadSettings();
  // Click again as soon as the job shows its stop caption.
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (btnResizePhotos->text() != "&Stop Resizing") return;
    poll.stop();
    // While running, only the job's own button stays enabled, now acting as Stop; the other
    // actions are disabled.
    EXPECT_TRUE(btnResizePhotos->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(tab, "btnCreateThumbs")->isEnabled());
    btnResizePhotos->click();
    // The caption changes at once, before the job has actually wound down.
    EXPECT_EQ(btnResizePhotos->text(), "Stopping Resize");
  });
  poll.start();
  btnResizePhotos->click();
  // The stop lands before a.jpg is rewritten, so its bytes are unchanged.
  EXPECT_EQ(home.ReadFile("a.jpg"), photo);
  // A stopped job shows no prompt at all; on failure, any texts shown are joined into the message.
  EXPECT_TRUE(home.prompts.texts().isEmpty()) << home.prompts.texts().join("|").toStdString();
  EXPECT_EQ(btnResizePhotos->text(), "&Resize Photos");
  EXPECT_FALSE(app.flags.PhotoActionRunning);
}

// The width spin box keeps a separate value per unit: 50 in percent mode and 1920 in pixel mode by
// default.
TEST(PhotosTab, ResizeOptionsKeepEachModesValues) {
  TempHome home;
  TPhotosTab tab(home.app());
  auto* valResizeWidth = Child<QDoubleSpinBox>(tab, "valResizeWidth");
  auto* lblResizeWidth = Child<QLabel>(tab, "lblResizeWidth");
  tab.LoadSettings();
  tab.show();
  // Percent mode with Keep Aspect on shows a single combined field and hides the height.
  EXPECT_EQ(lblResizeWidth->text(), "Width & Height:");
  EXPECT_FALSE(Child<QDoubleSpinBox>(tab, "valResizeHeight")->isVisible());
  EXPECT_EQ(valResizeWidth->value(), 50);

  Child<QRadioButton>(tab, "radResizePx")->setChecked(true);
  EXPECT_EQ(lblResizeWidth->text(), "Max Width:");
  // Pixel mode always shows the height field.
  EXPECT_TRUE(Child<QDoubleSpinBox>(tab, "valResizeHeight")->isVisible());
  EXPECT_EQ(valResizeWidth->value(), 1920);
  // 800 is typed in pixel mode, percent mode still shows its own 50, and switching back to pixels
  // restores 800.
  valResizeWidth->setValue(800);
  Child<QRadioButton>(tab, "radResizePerc")->setChecked(true);
  EXPECT_EQ(valResizeWidth->value(), 50);
  Child<QCheckBox>(tab, "chkResizeKeepAspect")->setChecked(false);
  // With Keep Aspect off, the label names only the width.
  EXPECT_EQ(lblResizeWidth->text(), "Width:");
  Child<QRadioButton>(tab, "radResizePx")->setChecked(true);
  EXPECT_EQ(valResizeWidth->value(), 800);
  EXPECT_EQ(Child<QLabel>(tab, "lblResizeWUnit")->text(), "px");

  // The thumbnail text check enables or disables both the text field and its before/after radios.
  Child<QCheckBox>(tab, "chkThumbAddText")->setChecked(false);
  EXPECT_FALSE(Child<QLineEdit>(tab, "edtThumbText")->isEnabled());
  Child<QCheckBox>(tab, "chkThumbAddText")->setChecked(true);
  EXPECT_TRUE(Child<QRadioButton>(tab, "radThumbBefore")->isEnabled());

  Child<QPushButton>(tab, "btnSavePhotoSettings")->click();
  const PhotoSettings s = home.app().settings.LoadPhotos();
  EXPECT_EQ(s.ResizePercPx, ResizeUnit::Pixels);
  EXPECT_EQ(s.LastResizeWPx, 800);
  EXPECT_FALSE(s.KeepAspect);
  EXPECT_TRUE(s.ThumbAddText);
}

// Focus is only tracked in the active window, so the tab is activated before the check.
TEST(PhotosTab, ThumbnailChecksFocusTheField) {
  TempHome home;
  home.app().fileList->SetLines({home.WriteFile("a.jpg", PhotoWithMetadata(40, 30))});
  TPhotosTab tab(home.app());
  tab.LoadSettings();
  tab.show();
  QApplication::setActiveWindow(&tab);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
  // A name of only blanks counts as no name.
  Child<QLineEdit>(tab, "edtThumbFolder")->setText(" ");
  Child<QPushButton>(tab, "btnCreateThumbs")->click();
  EXPECT_EQ(home.prompts.lastText(), "Please specify a name for the Sub-folder or de-select the option.");
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(tab, "edtThumbFolder"));
  // The job never starts, so no Backup folder is created.
  EXPECT_FALSE(QFile::exists(home.path("Backup")));
}

// The settings load while the main window's tabs are still disabled; the
// thumbnail fields must follow their boxes all the same.
TEST(PhotosTab, ThumbnailFieldsFollowStoredBoxesAfterStartUp) {
  TempHome home;
  // Automatic update checks are turned off so start-up does not prompt. The file stores the text
  // box checked and the folder box unchecked.
  home.WriteFile("quillon.ini", "[General]\nAutoUpdate=0\nAutoIECheck=0\n[Photos]\nThumbAddText=1\nThumbAddFolder=0\n");
  TfrmMain w(home.app());
  auto* tab = w.findChild<TPhotosTab*>();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(Child<QCheckBox>(*tab, "chkThumbAddText")->isChecked());
  // isEnabledTo ignores the main window's start-up disabling, so this checks only the state set by
  // the tab's own boxes.
  EXPECT_TRUE(Child<QLineEdit>(*tab, "edtThumbText")->isEnabledTo(&w));
  EXPECT_TRUE(Child<QRadioButton>(*tab, "radThumbAfter")->isEnabledTo(&w));
  ASSERT_FALSE(Child<QCheckBox>(*tab, "chkThumbAddFolder")->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(*tab, "edtThumbFolder")->isEnabledTo(&w));
}

// The proposed name is built from the category "Set" (as "s"), the image number, the trimmed
// surname, the given name and the title, all lower-cased: "s2-doe jane-red door.jpg".
TEST(EntryRename, ProposedNameDimensionsAndRename) {
  TempHome home;
  const QString big = home.WriteFile("in/big.jpg", Jpeg(Pattern(2000, 1000)));
  const QString small = home.WriteFile("in/small.jpg", Jpeg(Pattern(1600, 900)));
  const QString exact = home.WriteFile("in/exact.jpg", Jpeg(Pattern(1920, 1080)));
  TfrmEntryRename dlg(home.app());
  auto* valPhotoName = Child<QLineEdit>(dlg, "valPhotoName");
  auto* valImageNum = Child<QLineEdit>(dlg, "valImageNum");
  auto* lblWidth = Child<QLabel>(dlg, "lblWidth");
  auto* lblHeight = Child<QLabel>(dlg, "lblHeight");
  auto* cmdRenamePhoto = Child<QPushButton>(dlg, "cmdRenamePhoto");
  auto openPhoto = [&](const QString& photo) {
    // The queued answer stands in for the path picked in the file dialog.
    home.prompts.Queue(photo);  // the file dialog's answer
    Child<QPushButton>(dlg, "cmdOpenPhoto")->click();
  };
  Child<QComboBox>(dlg, "cmbCategory")->setCurrentText("Set");
  EXPECT_TRUE(Child<QComboBox>(dlg, "cmbCategory")->toolTip().startsWith("Images entered must clearly portray"));
  valImageNum->setText("2");
  Child<QLineEdit>(dlg, "edtSurname")->setText(" Doe ");
  Child<QLineEdit>(dlg, "edtName")->setText("Jane");
  valPhotoName->setText("Red Door");
  EXPECT_EQ(Child<QLineEdit>(dlg, "edtProposedTitle")->text(), "s2-doe jane-red door.jpg");

  // Typing is limited to the club's title characters and image numbers 1 and 2.
  auto accepts = [](QLineEdit* e, QString text) {
    // The cursor position is required by validate but is not used here.
    int pos = 0;
    return e->validator()->validate(text, pos) == QValidator::Acceptable;
  };
  EXPECT_TRUE(accepts(valPhotoName, QString::fromUtf8("Red Door [ü] (2)~|_")));
  EXPECT_FALSE(accepts(valPhotoName, "a/b"));
  EXPECT_FALSE(accepts(valPhotoName, "why?"));
  EXPECT_TRUE(accepts(valImageNum, "2"));
  EXPECT_FALSE(accepts(valImageNum, "3"));

  // A 2000-pixel width disables renaming and sets a width tooltip. The height, at 1000, gets none.
  openPhoto(big);
  EXPECT_FALSE(cmdRenamePhoto->isEnabled());
  EXPECT_EQ(lblWidth->text(), "2000");
  EXPECT_TRUE(lblWidth->toolTip().startsWith("The Width of the photo is larger"));
  EXPECT_TRUE(lblHeight->toolTip().isEmpty());

  // Exactly 1920x1080 is accepted with no styling.
  openPhoto(exact);
  EXPECT_TRUE(cmdRenamePhoto->isEnabled());
  EXPECT_TRUE(lblWidth->styleSheet().isEmpty());
  EXPECT_TRUE(lblHeight->styleSheet().isEmpty());

  // A smaller photo can still be renamed, but both size labels turn red.
  openPhoto(small);
  EXPECT_TRUE(cmdRenamePhoto->isEnabled());
  EXPECT_TRUE(lblWidth->styleSheet().contains("red"));
  EXPECT_TRUE(lblHeight->styleSheet().contains("red"));

  valPhotoName->setText("");
  cmdRenamePhoto->click();
  EXPECT_EQ(home.prompts.lastText(), "Please enter a title for the photo.");
  valPhotoName->setText("Red Door");
  cmdRenamePhoto->click();
  // The rename stays in the photo's folder and the old name is gone. The surname is stored
  // trimmed, and the folder with its trailing separator.
  EXPECT_TRUE(QFile::exists(home.path("in/s2-doe jane-red door.jpg")));
  EXPECT_FALSE(QFile::exists(small));
  EXPECT_EQ(Child<QLabel>(dlg, "lblOpenedPhoto")->text(), "Renamed photo: s2-doe jane-red door.jpg");
  EXPECT_FALSE(cmdRenamePhoto->isEnabled());
  const PhotoSettings s = home.app().settings.LoadPhotos();
  EXPECT_EQ(s.KelvoClubLastSurname, "Doe");
  EXPECT_EQ(s.KelvoClubLastPhotoDir, home.path("in/"));

  // A name clash is reported, never overwritten.
  openPhoto(exact);
  // Pointing the rename at the existing big.jpg must fail and leave exact.jpg in place.
  Child<QLineEdit>(dlg, "edtProposedTitle")->setText("big.jpg");
  cmdRenamePhoto->click();
  EXPECT_EQ(home.prompts.lastText(), "Rename failed with error: File exists");
  EXPECT_TRUE(QFile::exists(exact));
}

// Lower-casing IMG_1.JPG collides with the existing img_1.jpg, while IMG_2.JPG has no clash.
TEST(PhotosTab, CaseChangeReportListsFailuresAndCopiesThem) {
  TempHome home;
  AppState& app = home.app();
  home.WriteFile("p/img_1.jpg", "already there");
  const QString clash = home.WriteFile("p/IMG_1.JPG", Jpeg(Pattern(4, 4)));
  const QString fine = home.WriteFile("p/IMG_2.JPG", Jpeg(Pattern(4, 4)));
  app.fileList->SetLines({clash, fine});
  TPhotosTab tab(app);
  tab.LoadSettings();
  Child<QRadioButton>(tab, "radPhotoLower")->setChecked(true);
  // This answers the report's question, so the report gets copied.
  home.prompts.Queue(true);  // OK: copy the report
  Child<QPushButton>(tab, "btnUpdateCase")->click();
  ASSERT_FALSE(home.prompts.shown().isEmpty());
  const auto& report = home.prompts.shown().last();
  EXPECT_EQ(report.caption, "Photo file name case change results");
  const QString line = "• " + clash + ": Unable to change case of file - File exists.";
  // The report shown uses bare \r breaks, while the copy on the clipboard uses \r\n.
  EXPECT_EQ(report.text, "1 Error(s) occured while changing filename case - please refer to detail below:\r\r" + line +
                             "\r\n\rClick OK to copy to clipboard...\n\r");
  EXPECT_EQ(home.prompts.Clipboard(),
            "1 Error(s) occured while changing filename case - please refer to detail below:\r\n\r\n" + line + "\r\n");
  // The failed file keeps its list line; the other is lower-cased, extension included.
  EXPECT_EQ(app.fileList->Lines(), (QStringList{clash, home.path("p/img_2.jpg")}));
  EXPECT_EQ(app.settings.LoadPhotos().CaseChangeUpper, NameCase::Lower);
}
