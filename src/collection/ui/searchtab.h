#pragma once
// "Search in collection": wanted titles looked up in the file list.

#include "core/ui/tabpage.h"

class TSearchTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TSearchTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;
};
