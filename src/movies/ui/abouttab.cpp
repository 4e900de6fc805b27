#include "movies/ui/abouttab.h"

#include <QHeaderView>
#include <QVBoxLayout>

TAboutImagesTab::TAboutImagesTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  PageControl4 = new QTabWidget(this);
  PageControl4->setObjectName("PageControl4");
  auto* TabSheet4 = new QWidget(PageControl4);
  TabSheet4->setObjectName("TabSheet4");
  auto* TabSheet12 = new QWidget(PageControl4);
  TabSheet12->setObjectName("TabSheet12");
  PageControl4->addTab(TabSheet4, "Settings / Batch");
  PageControl4->addTab(TabSheet12, "Detail");
  layout->addWidget(PageControl4);

  auto* l4 = new QVBoxLayout(TabSheet4);
  sgImages = new QTableWidget(1, 6, TabSheet4);
  sgImages->setObjectName("sgImages");
  sgImages->setHorizontalHeaderLabels({"About", "Folder", "Poster", "Detail", "Local", "Movie Location and Name"});
  sgImages->verticalHeader()->hide();
  sgImages->horizontalHeader()->setStretchLastSection(true);
  l4->addWidget(sgImages, 1);
  lblCnt = new QLabel("0", TabSheet4);
  lblCnt->setObjectName("lblCnt");
  l4->addWidget(lblCnt);

  // Page changes are refused while a movie job runs.
  connect(PageControl4, &QTabWidget::currentChanged, this, &TAboutImagesTab::PageControl4Changing);
}

void TAboutImagesTab::PageControl4Changing(int index) {
  if (app.flags.LocksAboutPages() && index != currentPage_) {
    const QSignalBlocker block(PageControl4);
    PageControl4->setCurrentIndex(currentPage_);
    return;
  }
  currentPage_ = index;
}

void TAboutImagesTab::TabShown() {
  PageControl4->setCurrentIndex(0);
  if (app.fileList->CountNonBlankLines() == 0) {
    sgImages->clearContents();
    sgImages->setRowCount(1);
    auto* hint = new QTableWidgetItem(
        "Browse or open a list of files by using the functionality in the \"Browse - Step 1\" tab above.");
    hint->setToolTip(hint->text());  // the cell may be narrower than the message
    sgImages->setItem(0, 5, hint);
    lblCnt->setText("0");
  }
  app.BrowseVisitedAbout = false;
}
