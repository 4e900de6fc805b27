/*
 * Builds the main window and runs start-up. The constructor builds an outer tab control holding
 * the titler page and a "Collection operations" page, which in turn holds an inner tab control of
 * six tool pages, each wrapped in a scroll area. A bottom row holds the connection panel and the
 * "?" help button. FormCreate then prepares the working folders and default templates, loads
 * settings, clears old covers and tidies the detail folder, all with the tabs disabled. The tabs
 * are re-enabled only when the connection panel calls back into EnableTabs. Every page shares the
 * one AppState held in app.
 */
#include "app/tfrmmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "aboutimages/defaulttemplates.h"
#include "app/tfrmhelp.h"
#include "collection/ui/browsetab.h"
#include "collection/ui/searchtab.h"
#include "core/fileops.h"
#include "core/ui/busyjob.h"
#include "movies/detailfiles.h"
#include "movies/ui/abouttab.h"
#include "photos/ui/photostab.h"
#include "songs/ui/songtitlestab.h"
#include "tagging/ui/tagtab.h"
#include "titles/ui/titlertab.h"

// A page larger than the window scrolls rather than growing the window.
static QWidget* Scrolled(QWidget* page) {
  auto* area = new QScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  // The page stretches with the area, so scroll bars appear only when the page cannot shrink to
  // fit.
  area->setWidgetResizable(true);
  area->setWidget(page);
  return area;
}

// FormCreate runs last, because it calls into the pages and needs every widget to exist.
TfrmMain::TfrmMain(AppState& state, QWidget* parent) : QMainWindow(parent), app(state) {
  setObjectName("frmMain");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);

  PageControl2 = new TPageControl(central);
  PageControl2->setObjectName("PageControl2");
  TabSheet5 = new TTitlerTab(app, PageControl2);
  TabSheet5->setObjectName("TabSheet5");
  PageControl2->addTab(Scrolled(TabSheet5), "CD / DVD Track Titler");

  auto* TabSheet7 = new QWidget(PageControl2);
  TabSheet7->setObjectName("TabSheet7");
  auto* l7 = new QVBoxLayout(TabSheet7);
  l7->setContentsMargins(2, 2, 2, 2);
  PageControl3 = new TPageControl(TabSheet7);
  PageControl3->setObjectName("PageControl3");
  tsBrowse = new TBrowseTab(app, PageControl3);
  tsBrowse->setObjectName("tsBrowse");
  tsTagMP3s = new TTagTab(app, PageControl3);
  tsTagMP3s->setObjectName("tsTagMP3s");
  tsSearchCollection = new TSearchTab(app, PageControl3);
  tsSearchCollection->setObjectName("tsSearchCollection");
  tsSongTitles = new TSongTitlesTab(app, PageControl3);
  tsSongTitles->setObjectName("tsSongTitles");
  tsAboutImages = new TAboutImagesTab(app, PageControl3);
  tsAboutImages->setObjectName("tsAboutImages");
  tsPhotos = new TPhotosTab(app, PageControl3);
  tsPhotos->setObjectName("tsPhotos");
  // This order is also the order of collectionPages_, so an inner tab index maps straight to its
  // page. PageControl3Change and OpenFiles rely on this, since the tab itself holds the scroll
  // area rather than the page.
  const std::pair<TTabPage*, const char*> pages[] = {{tsBrowse, "Browse - Step 1"},
                                                     {tsTagMP3s, "Tag MP3s"},
                                                     {tsSearchCollection, "Search in collection"},
                                                     {tsSongTitles, "Song Titles / Covers"},
                                                     {tsAboutImages, "\"About\" images "},
                                                     {tsPhotos, "Photos"}};
  for (const auto& [page, caption] : pages) {
    PageControl3->addTab(Scrolled(page), caption);
    collectionPages_.append(page);
  }
  l7->addWidget(PageControl3);
  // Not wrapped in Scrolled, because each inner page already scrolls on its own.
  PageControl2->addTab(TabSheet7, "Collection operations");
  layout->addWidget(PageControl2, 1);

  // Outside the tabs: the "?" button and the connection lamp with the status line.
  auto* bottom = new QHBoxLayout();
  auto* Panel13 = new QWidget(central);
  Panel13->setObjectName("Panel13");
  auto* p13 = new QHBoxLayout(Panel13);
  p13->setContentsMargins(0, 0, 0, 0);
  SpeedButton1 = new QToolButton(Panel13);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText("?");
  SpeedButton1->setToolTip("Help & About");
  p13->addWidget(SpeedButton1);
  pnlIE = new TConnectionPanel(app, central);
  bottom->addWidget(pnlIE, 1);
  bottom->addWidget(Panel13);
  layout->addLayout(bottom);
  setCentralWidget(central);

  // Both levels of tabs answer false to Changing while app.flags.LocksTabs() holds.
  PageControl2->Changing = [this] { return !app.flags.LocksTabs(); };
  PageControl3->Changing = [this] { return !app.flags.LocksTabs(); };
  // Only the inner control notifies its pages. The outer one has no handler.
  connect(PageControl3, &QTabWidget::currentChanged, this, &TfrmMain::PageControl3Change);
  connect(SpeedButton1, &QToolButton::clicked, this, &TfrmMain::SpeedButton1Click);

  FormCreate();
}

void TfrmMain::FormCreate() {
  app.StartingUp = true;
  app.ShuttingDown = false;
  // These stay disabled until the connection panel finishes and calls EnableTabs.
  PageControl2->setEnabled(false);
  SpeedButton1->setEnabled(false);

  setWindowTitle(QApplication::applicationName() + " " + app.AppVer);

  PageControl2->setCurrentIndex(0);
  {
    // Blocking the signal keeps PageControl3Change, and with it TabShown, from running before
    // settings are loaded.
    const QSignalBlocker block(PageControl3);
    PageControl3->setCurrentIndex(0);
  }
  TabSheet5->ClearTitles();

  // Working folders.
  const HomeFolder& home = app.home;
  ForceDirectories(home.trackInfo());
  ForceDirectories(home.coversTemp());
  ForceDirectories(home.aboutTemplates());
  // The templates are written again at the next start when this fails.
  if (!FileExists(home.aboutTemplates() + "Default 4_3 Aspect Ratio.ait"))
    (void)WriteDefaultTemplates(home.aboutTemplates());

  // This must run after the folders exist. It sets app.Debug, which is tested next, and AutoUpd
  // and AutoIECheck, which are used at the end.
  LoadSettings();

  if (app.Debug) {
    app.DebugDir = home.debug();
    ForceDirectories(app.DebugDir);
  }

  ApplyStartupDefaults(app.rules);

  app.fileList->SetLines({});
  // Both stop flags start set, so no tagging or search job counts as running.
  app.flags.StopTagging = true;
  app.flags.StopSearching = true;

  ClearCoversTemp();
  // Detail files of older versions carry the year in their names; the Detail page
  // looks for them without it.
  {
    // FileBrowseRunning is held only for this block.
    const BusyFlag busy(app.flags.FileBrowseRunning);
    (void)movies::TidyDetailFolder(home.movieDetail());
  }

  resize(727, 692);
  // Lets the resized window lay out and paint before StartingUp is cleared.
  QCoreApplication::processEvents();
  app.StartingUp = false;

  ChkUpd = AutoIECheck || AutoUpd;
  // EnableTabs is handed over as the callback that ends the disabled start-up state.
  pnlIE->FinishStartUp(AutoIECheck, AutoUpd, [this] { EnableTabs(); });
}

void TfrmMain::EnableTabs() {
  PageControl2->setEnabled(true);
  SpeedButton1->setEnabled(true);
}

void TfrmMain::LoadSettings() {
  const GeneralSettings g = app.settings.LoadGeneral();
  app.Debug = g.Debug;
  TabSheet5->LoadSettings();
  LoadRuleLists(app.settings, app.rules, app.ruleCounts);
  for (TTabPage* tab :
       std::initializer_list<TTabPage*>{tsBrowse, tsTagMP3s, tsSearchCollection, tsSongTitles, tsAboutImages, tsPhotos})
    tab->LoadSettings();
  AutoUpd = g.AutoUpdate;
  AutoIECheck = g.AutoIECheck;
}

void TfrmMain::ClearCoversTemp() {
  const QString dir = app.home.coversTemp();
  if (!DirExists(dir)) return;
  const BusyFlag busy(app.flags.FileBrowseRunning);
  // Hidden and system files are included, so hidden left-over covers are removed too.
  const QStringList files = QDir(dir).entryList({"*.jpg"}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& f : files) {
    // Left-over covers are only clutter; the next start tries again.
    (void)ClearReadOnly(dir + f);
    (void)DeleteFileAt(dir + f);
  }
}

bool TfrmMain::OpenFiles(const QStringList& paths) {
  if (paths.isEmpty()) return true;
  // The collection page is a local of the constructor, not a member, so it is found by its object
  // name.
  PageControl2->setCurrentWidget(findChild<QWidget*>("TabSheet7"));
  // tsBrowse is first in collectionPages_, so this selects index 0.
  PageControl3->setCurrentIndex(int(collectionPages_.indexOf(tsBrowse)));
  return tsBrowse->OpenListFiles(paths);
}

void TfrmMain::SetCoverPreview(QWidget* window, QLabel* image) { tsSongTitles->SetCoverPreview(window, image); }

void TfrmMain::PageControl3Change(int index) {
  QCoreApplication::processEvents();
  // The range check covers -1, which is sent when no tab is current.
  if (index >= 0 && index < collectionPages_.size()) collectionPages_[index]->TabShown();
}

void TfrmMain::SpeedButton1Click() {
  // A modal dialog on the stack; it is destroyed when exec returns.
  TfrmHelp help(app, this);
  help.exec();
  // The window's start-up options may have been changed there.
  AutoUpd = app.web.AutoUpd;
  AutoIECheck = app.web.AutoIECheck;
}

void TfrmMain::closeEvent(QCloseEvent* e) {
  // The close is always accepted; ShuttingDown only tells other code that the window is going.
  app.ShuttingDown = true;
  e->accept();
}
