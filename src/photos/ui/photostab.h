/*
 * Declares the photo tab page, which builds its controls in rename, case and resize groups and
 * handles their buttons and value changes. The handlers get their options as RenameOptions and
 * ResizeOptions values read from the controls through CurrentRenameOptions and
 * CurrentResizeOptions. Settings come in through LoadSettings. They go out through
 * SavePhotoSettings, which takes a set of PhotoWriter flags so several groups can be stored in one
 * disk write. The last width and height of the percent and pixel modes are kept in separate
 * fields, so switching mode need not lose the other mode's values.
 */
#pragma once
// "Photos": renaming in sequence, file-name case, resizing and thumbnails.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ui/tabpage.h"
#include "photos/photorename.h"
#include "photos/photoresize.h"

class TPhotosTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TPhotosTab(AppState& state, QWidget* parent = nullptr);
  // Both override hooks of TTabPage, so the base class decides when they run.
  void LoadSettings() override;
  void TabShown() override;

 protected:
  // In Qt, returning true from this hook consumes the event, so the watched object never receives
  // it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shared machinery.
  void DisablePhotoControls();
  void EnablePhotoControls();
  void UpdateRenameExample();
  void UpdateResizeOptions();
  // Stores the settings of the writers in `writers` (PhotoWriter flags) in one disk write.
  void SavePhotoSettings(unsigned writers);

  // Handlers.
  void btnRenamePhotosClick();
  void btnUpdateCaseClick();
  void btnResizePhotosClick();
  void btnCreateThumbsClick();
  void btnSavePhotoSettingsClick();
  void CompetitionEntryPhotoRename1Click();
  void valResizeWidthChange();
  void valResizeHeightChange();

  // The options as the controls show them.
  RenameOptions CurrentRenameOptions() const;
  ResizeOptions CurrentResizeOptions() const;

  // Every widget pointer here starts null and stays null until the build code assigns it.
  QLabel* lblPhotoCnt = nullptr;
  QProgressBar* pb3 = nullptr;
  QPushButton* btnSavePhotoSettings = nullptr;

  QGroupBox* GroupBox25 = nullptr;
  QSpinBox* valStart = nullptr;
  QLineEdit* edtFileName = nullptr;
  QLineEdit* edtExt = nullptr;
  QCheckBox* chkPadZeros = nullptr;
  QCheckBox* chkPhotoNameUpperCase = nullptr;
  QRadioButton* radSDate = nullptr;
  QRadioButton* radSName = nullptr;
  QCheckBox* chkRenameBackup = nullptr;
  QLabel* Label83 = nullptr;
  QPushButton* btnRenamePhotos = nullptr;

  QGroupBox* GroupBox31 = nullptr;
  QRadioButton* radPhotoUpper = nullptr;
  QRadioButton* radPhotoLower = nullptr;
  QRadioButton* radPhotoIgnoreExt = nullptr;
  QRadioButton* radPhotoOnlyExt = nullptr;
  QRadioButton* radPhotoFileAndExt = nullptr;
  QPushButton* btnUpdateCase = nullptr;

  QGroupBox* GroupBox26 = nullptr;
  QGroupBox* GroupBox28 = nullptr;
  QRadioButton* radResizePerc = nullptr;
  QRadioButton* radResizePx = nullptr;
  QCheckBox* chkResizeKeepAspect = nullptr;
  QDoubleSpinBox* valResizeWidth = nullptr;
  QDoubleSpinBox* valResizeHeight = nullptr;
  QLabel* lblResizeWidth = nullptr;
  QLabel* lblResizeHeight = nullptr;
  QLabel* lblResizeWUnit = nullptr;
  QLabel* lblResizeHUnit = nullptr;
  QSpinBox* valJPEGQuality = nullptr;
  QCheckBox* chkResizeBackup = nullptr;
  QPushButton* btnResizePhotos = nullptr;
  QCheckBox* chkThumbAddText = nullptr;
  QLineEdit* edtThumbText = nullptr;
  QRadioButton* radThumbBefore = nullptr;
  QRadioButton* radThumbAfter = nullptr;
  QCheckBox* chkThumbAddFolder = nullptr;
  QLabel* Label75 = nullptr;
  QLineEdit* edtThumbFolder = nullptr;
  QPushButton* btnCreateThumbs = nullptr;
  QLabel* Image6 = nullptr;
  QMenu* PhotoClubMenu = nullptr;
  QAction* CompetitionEntryPhotoRename1 = nullptr;

  // Remembered size values of the two modes.
  double LastResizeWPerc = 50;
  double LastResizeHPerc = 50;
  int LastResizeWPx = 1920;
  int LastResizeHPx = 1080;
  bool MayUpdLastPhotoWH = true;
  QString KelvoClubLastPhotoDir;

  void BuildRenameGroup();
  void BuildCaseGroup();
  void BuildResizeGroup();
  void SetPhotoControlsEnabled(bool on);
  void ShowCount();
  // The elaborated "class BusyJob" also declares BusyJob at namespace scope, so this header needs
  // no include for it.
  JobHooks Hooks(class BusyJob& job);
  QList<QWidget*> photoControls_;
};
