#pragma once
// "About" images: the movie grid (Settings / Batch) and the Detail page.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "core/ui/tabpage.h"

class TAboutTemplateList;

class TAboutImagesTab : public TTabPage {
  Q_OBJECT
 public:
  explicit TAboutImagesTab(AppState& state, QWidget* parent = nullptr);
  void TabShown() override;
  void LoadSettings() override;

  QTabWidget* PageControl4 = nullptr;
  QTableWidget* sgImages = nullptr;
  QLabel* lblCnt = nullptr;
  QPushButton* btnCreateM8RDB = nullptr;
  TAboutTemplateList* templates = nullptr;  // cmbAboutTemplates and its buttons
  QFrame* pnlAboutImage = nullptr;          // the About preview's frame
  QLabel* imgAbout = nullptr;

  // The preview follows the current template's aspect ratio.
  void SizeAboutPreview();

 private:
  void PageControl4Changing(int index);
  void btnCreateM8RDBClick();
  int currentPage_ = 0;
};
