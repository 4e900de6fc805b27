#pragma once
// "Rename photo - Competition entry": renames one photo by the photo club's
// naming rule and checks its dimensions against the club's limit.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/appstate.h"

class TfrmEntryRename : public QDialog {
  Q_OBJECT
 public:
  TfrmEntryRename(AppState& app, QWidget* parent = nullptr);

  // The folder the last photo was opened from, for the next time.
  const QString& LastPhotoDir() const { return KelvoClubLastPhotoDir; }

 private:
  // Opens the given photo as the file dialog would.
  void OpenPhoto(const QString& path);
  void FormCreate();
  void BuildProposedFileName();
  void cmbCategoryChange();
  void cmdOpenPhotoClick();
  void cmdRenamePhotoClick();
  void btnCancelClick();

  QString KelvoClubLastPhotoDir;
  QString openedPhoto;

  QComboBox* cmbCategory = nullptr;
  QLineEdit* valImageNum = nullptr;
  QLineEdit* edtName = nullptr;
  QLineEdit* edtSurname = nullptr;
  QLineEdit* valPhotoName = nullptr;
  QLabel* lblOpenedPhoto = nullptr;
  QLabel* lblWidth = nullptr;
  QLabel* lblX = nullptr;
  QLabel* lblHeight = nullptr;
  QLineEdit* edtProposedTitle = nullptr;
  QPushButton* cmdOpenPhoto = nullptr;
  QPushButton* cmdRenamePhoto = nullptr;
  QPushButton* btnCancel = nullptr;

  void SetLabelColour(QLabel* label, bool red);
  AppState& app_;
};
