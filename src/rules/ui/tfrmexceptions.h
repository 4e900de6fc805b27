#pragma once
// The rule-list manager window, opened modally in one of six modes.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/appstate.h"
#include "rules/rulemanager.h"

class TfrmExceptions : public QDialog {
  Q_OBJECT
 public:
  TfrmExceptions(AppState& app, TExceptionList mode, QWidget* parent = nullptr);

 Q_SIGNALS:
  // The folder mode's "Start Renaming Folders"; the receiver renames at once,
  // as a trial when simulate is set.
  void StartRenamingFolders(bool simulate);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Mode fields: exactly one is set.
  bool Replacements = false;
  bool MovieReplacements = false;
  bool TitleCaseExceptions = false;
  bool FolderReplacements = false;
  bool AlbumReplacements = false;
  bool ArtistExceptions = false;

  QGroupBox* GroupBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* lblSearch = nullptr;
  QLineEdit* edtSearch = nullptr;
  QLabel* lblReplace = nullptr;
  QLineEdit* edtReplace = nullptr;
  QPushButton* BitBtn3 = nullptr;  // add
  QPushButton* BitBtn4 = nullptr;  // remove
  QPushButton* Button1 = nullptr;  // restore defaults
  QPushButton* BitBtn1 = nullptr;  // close
  QPushButton* BitBtn2 = nullptr;  // start renaming folders (folder mode)
  QCheckBox* chkSimulate = nullptr;

  void ShowList();

  void BitBtn3Click();
  void BitBtn4Click();
  void Button1Click();
  void Memo1DblClick();
  void GroupBox1DblClick();
  // "Start Renaming Folders": the window is locked while the run goes on; after
  // a real run the button stays off until the window is opened again.
  void BitBtn2Click();

  void Apply(const RuleListManager::Outcome& o);
  void FitToRules();
  void SetRenamingControlsEnabled(bool enabled);
  AppState& app_;
  RuleListManager manager_;
};

// Opens the manager modally for a list and re-orders the length-ordered lists
// afterwards. onCreated may connect to the window (the folder mode's button).
void ShowRuleListManager(AppState& app, TExceptionList mode, QWidget* parent,
                         const std::function<void(TfrmExceptions&)>& onCreated = {});
