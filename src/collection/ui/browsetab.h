#pragma once
// "Browse - Step 1": gathering the file list Memo3 that every batch tool uses.

#include <QPlainTextEdit>

#include "core/ui/tabpage.h"

class TBrowseTab : public TTabPage, public FileListAccess {
  Q_OBJECT
 public:
  explicit TBrowseTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

  // FileListAccess over Memo3.
  QStringList Lines() const override;
  void SetLines(const QStringList& lines) override;

  QPlainTextEdit* Memo3 = nullptr;
};
