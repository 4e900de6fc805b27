/*
 * Declares a tab page built on the shared AppState that reloads its settings and reacts when it is
 * shown. It holds three plain-text memos with count labels, a radio group and three line edits, a
 * search button and a progress bar. Private handlers respond to the button, the memos and the
 * radio group, and SetBusy switches the page's busy state.
 */
#pragma once
// "Search in collection": wanted titles looked up in the file list.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/ui/radiogroup.h"
#include "core/ui/tabpage.h"

class TSearchTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TSearchTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

 private:
  void btnSearchClick();
  void Memo5Change();
  void Memo6Change();
  void Memo7Change();
  void rgOptionsClick();

  QPlainTextEdit* Memo5 = nullptr;
  QPlainTextEdit* Memo6 = nullptr;
  QPlainTextEdit* Memo7 = nullptr;
  QLabel* lblSearchFileCount = nullptr;
  QLabel* lblFilesFoundCnt = nullptr;
  QLabel* lblFilesNotFoundCnt = nullptr;
  TRadioGroup* rgOptions = nullptr;
  QLabel* Label36 = nullptr;
  QLabel* Label37 = nullptr;
  QLabel* Label47 = nullptr;
  QLineEdit* edtSearchFormat = nullptr;
  QLineEdit* edtSourceFormat = nullptr;
  QLineEdit* edtRel = nullptr;
  QPushButton* btnSearch = nullptr;
  QProgressBar* pb2 = nullptr;

  void SetBusy(bool busy);
};
