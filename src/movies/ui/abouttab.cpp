#include "movies/ui/abouttab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "aboutimages/aboutrender.h"
#include "aboutimages/ui/abouttemplatelist.h"
#include "movies/mede8erdb.h"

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
  templates = new TAboutTemplateList(app, TabSheet4);
  templates->setObjectName("AboutTemplates");
  l4->addWidget(templates);
  sgImages = new QTableWidget(1, 6, TabSheet4);
  sgImages->setObjectName("sgImages");
  sgImages->setHorizontalHeaderLabels({"About", "Folder", "Poster", "Detail", "Local", "Movie Location and Name"});
  sgImages->verticalHeader()->hide();
  sgImages->horizontalHeader()->setStretchLastSection(true);
  l4->addWidget(sgImages, 1);
  auto* foot = new QHBoxLayout;
  lblCnt = new QLabel("0", TabSheet4);
  lblCnt->setObjectName("lblCnt");
  foot->addWidget(lblCnt);
  foot->addStretch(1);
  btnCreateM8RDB = new QPushButton("Create MEDE8ER database", TabSheet4);
  btnCreateM8RDB->setObjectName("btnCreateM8RDB");
  btnCreateM8RDB->setToolTip("Builds Mede8er.db from the .xml movie info files below a folder");
  foot->addWidget(btnCreateM8RDB);
  l4->addLayout(foot);
  connect(btnCreateM8RDB, &QPushButton::clicked, this, &TAboutImagesTab::btnCreateM8RDBClick);

  // The About preview on the Detail page: 168 high, as wide as the template's aspect needs.
  auto* l12 = new QVBoxLayout(TabSheet12);
  pnlAboutImage = new QFrame(TabSheet12);
  pnlAboutImage->setObjectName("pnlAboutImage");
  pnlAboutImage->setFrameShape(QFrame::Panel);
  pnlAboutImage->setFrameShadow(QFrame::Sunken);
  imgAbout = new QLabel(pnlAboutImage);
  imgAbout->setObjectName("imgAbout");
  imgAbout->setAlignment(Qt::AlignCenter);
  imgAbout->move(3, 3);
  l12->addWidget(pnlAboutImage, 0, Qt::AlignRight | Qt::AlignTop);
  l12->addStretch();
  connect(templates, &TAboutTemplateList::TemplateLoaded, this, &TAboutImagesTab::SizeAboutPreview);
  SizeAboutPreview();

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

void TAboutImagesTab::LoadSettings() { templates->LoadSettings(); }

void TAboutImagesTab::SizeAboutPreview() {
  const int width = AboutPreviewWidth(templates->Current().BackGroundAspect);
  imgAbout->setFixedSize(width, 168);
  pnlAboutImage->setFixedSize(width + 6, 168 + 6);
}

void TAboutImagesTab::TabShown() {
  PageControl4->setCurrentIndex(0);
  // The template may have been changed by hand or by another window since.
  if (templates->cmbAboutTemplates->currentIndex() >= 0)
    templates->LoadMovieSettings(templates->cmbAboutTemplates->currentText() + ".ait");
  else
    templates->LoadMovieSettings(templates->AboutTemplate + ".ait");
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

void TAboutImagesTab::btnCreateM8RDBClick() {
  movies::Mede8erAction action{app.prompts, app.settings.LoadGeneral().LastBrowseDir, app.home.root(),
                               app.flags.FileBrowseRunning, [this](const QString& dir) {
                                 GeneralSettings g = app.settings.LoadGeneral();
                                 g.LastBrowseDir = dir;
                                 if (const Result r = app.settings.SaveGeneral(g, GeneralWriter::Browse); !r)
                                   app.prompts.Message(r.message(), QString(), MsgKind::Error);
                               }};
  PageControl4->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  (void)movies::RunCreateMede8erDatabase(action);
  QApplication::restoreOverrideCursor();
  PageControl4->setEnabled(true);
}
