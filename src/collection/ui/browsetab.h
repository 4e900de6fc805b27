#pragma once
// "Browse - Step 1": gathering the file list Memo3 that every batch tool uses,
// with its extras, the playlist tools and the file actions.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "collection/ui/checkedcombobox.h"
#include "core/ui/radiogroup.h"
#include "core/ui/tabpage.h"

class QGroupBox;
class TfrmExceptions;

class TBrowseTab : public TTabPage, public FileListAccess {
  Q_OBJECT
 public:
  explicit TBrowseTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

  // FileListAccess over Memo3.
  QStringList Lines() const override;
  void SetLines(const QStringList& lines) override;

  // Opens lists or playlists given to the program (its command line) as the
  // list, one after the other; files that cannot be read are named in one
  // message. False when any of them failed.
  bool OpenListFiles(const QStringList& paths);

  // Opens the folder rule window for the bulk folder renaming; the main
  // window or a test may replace it. Returns after the window has closed.
  std::function<void()> OpenFolderRules;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void DisableBrowseControls();
  void EnableBrowseControls();
  void UpdateDisplayOptions();
  bool FileTypeInList(const QString& ext) const;

  // Handlers.
  void btnBrowseClick();
  void btnOpenListClick();
  void Button14Click();
  void Button15Click();
  void Button16Click();
  void Button17Click();
  void Button18Click();
  void Button19Click();
  void Button20Click();
  void Button21Click();
  void Button35Click();
  // "Start Renaming Folders" of the folder rule window.
  void RenameFoldersFromRules(bool simulate);
  void btnExecActionClick();
  void chkNoFoldersClick();
  void rgMixClick();
  void rgMatchClick();
  void Image3Click();
  void Memo3Change();

  QString LastBrowseDir;
  QString LastTypes;
  QString LastOpenListDir;

  QGroupBox* GroupBox9 = nullptr;
  TCheckedComboBox* cmbTypes = nullptr;
  QPushButton* Button14 = nullptr;
  QCheckBox* chkNoFolders = nullptr;
  QCheckBox* chkHideExt = nullptr;
  QCheckBox* chkSwap = nullptr;
  QCheckBox* chkInclSubDirs = nullptr;
  QPushButton* btnBrowse = nullptr;
  QPushButton* btnOpenList = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QLabel* lblFileCount = nullptr;
  QPushButton* Button15 = nullptr;
  QPushButton* Button16 = nullptr;
  QPushButton* Button17 = nullptr;
  QPushButton* Button18 = nullptr;
  QPushButton* Button35 = nullptr;

  QGroupBox* grpFileActions = nullptr;
  QRadioButton* radCopyFiles = nullptr;
  QRadioButton* radMoveFiles = nullptr;
  QRadioButton* radDeleteFiles = nullptr;
  QCheckBox* chkFileActionAttribs = nullptr;
  QPushButton* btnExecAction = nullptr;
  QProgressBar* pb4 = nullptr;

  QGroupBox* grpPlaylistExtras = nullptr;
  QPushButton* Button19 = nullptr;
  QPushButton* Button20 = nullptr;
  QPushButton* Button21 = nullptr;
  TRadioGroup* rgMatch = nullptr;
  QLabel* Label48 = nullptr;
  QLineEdit* edtMatchRel = nullptr;
  QCheckBox* chkIgnoreTypes = nullptr;
  TRadioGroup* rgMix = nullptr;
  TRadioGroup* rgAMLength = nullptr;
  QCheckBox* chkRepeat = nullptr;
  QLabel* Image3 = nullptr;

  void BuildFileListGroup(QWidget* parent);
  void BuildFileActions(QWidget* parent);
  void BuildPlaylistExtras(QWidget* parent);
  void SetItemCount();
  // Replaces the list, feeding a long one in slices between event pumps.
  void FillMemoResponsively(const QStringList& lines);
  void WriteBrowseSettings();
  // Runs one quick list change with the busy state and the running flag set.
  void ChangeList(const std::function<QStringList(const QStringList&)>& change);
  bool ConfirmOverwrite(const QString& path);
  bool filling_ = false;
  bool busyCursor_ = false;  // the list is being filled in slices: its change handler waits
};
