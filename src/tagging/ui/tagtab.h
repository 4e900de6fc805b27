#pragma once
// "Tag MP3s": ID3 tags from file names.

#include "core/ui/tabpage.h"

class TTagTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TTagTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;
};
