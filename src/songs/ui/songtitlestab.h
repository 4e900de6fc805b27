#pragma once
// "Song Titles / Covers": the song-title grid.

#include <QLabel>
#include <QTableWidget>

#include "core/ui/tabpage.h"

class TSongTitlesTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TSongTitlesTab(AppState& state, QWidget* parent = nullptr);
  void TabShown() override;

  QTableWidget* sgSongTitles = nullptr;
  QLabel* lblSongTitleCnt = nullptr;
  bool UpdateSongTitleGrid = true;
};
