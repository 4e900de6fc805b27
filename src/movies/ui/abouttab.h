#pragma once
// "About" images: the movie grid (Settings / Batch) and the Detail page.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "core/ui/tabpage.h"

class TAboutImagesTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TAboutImagesTab(AppState& state, QWidget* parent = nullptr);
  void TabShown() override;

  QTabWidget* PageControl4 = nullptr;
  QTableWidget* sgImages = nullptr;
  QLabel* lblCnt = nullptr;
  QPushButton* btnCreateM8RDB = nullptr;

 private:
  void PageControl4Changing(int index);
  void btnCreateM8RDBClick();
  int currentPage_ = 0;
};
