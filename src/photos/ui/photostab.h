#pragma once
// "Photos": renaming in sequence, file-name case, resizing and thumbnails.

#include <QLabel>

#include "core/ui/tabpage.h"

class TPhotosTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TPhotosTab(AppState& state, QWidget* parent = nullptr);
  void LoadSettings() override;
  void TabShown() override;

  QLabel* lblPhotoCnt = nullptr;
};
