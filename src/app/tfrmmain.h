#pragma once
// The main window: the tab shell that composes one page widget per tool and
// holds the shared state.

#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

#include "app/appstate.h"
#include "app/connectionpanel.h"
#include "core/ui/pagecontrol.h"

class TTitlerTab;
class TBrowseTab;
class TTagTab;
class TSearchTab;
class TSongTitlesTab;
class TAboutImagesTab;
class TPhotosTab;
class TTabPage;

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMain(AppState& state, QWidget* parent = nullptr);

  // Files given on the command line (a file manager's "Open with"): shown on
  // the Browse tab as its list. False when a file could not be read.
  bool OpenFiles(const QStringList& paths);
  // The borderless cover preview window of the song-title grid and its picture.
  void SetCoverPreview(QWidget* window, QLabel* image);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  AppState& app;

  // Start-up, in its fixed order; the constructor calls it.
  void FormCreate();
  // Reads the whole settings file and applies it to the tabs.
  void LoadSettings();
  // Empties CoversTemp of *.jpg.
  void ClearCoversTemp();
  void PageControl3Change(int index);
  void SpeedButton1Click();
  void EnableTabs();

  bool AutoUpd = true;
  bool AutoIECheck = true;
  bool ChkUpd = false;

  TPageControl* PageControl2 = nullptr;
  TPageControl* PageControl3 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  TConnectionPanel* pnlIE = nullptr;

  TTitlerTab* TabSheet5 = nullptr;
  TBrowseTab* tsBrowse = nullptr;
  TTagTab* tsTagMP3s = nullptr;
  TSearchTab* tsSearchCollection = nullptr;
  TSongTitlesTab* tsSongTitles = nullptr;
  TAboutImagesTab* tsAboutImages = nullptr;
  TPhotosTab* tsPhotos = nullptr;
  QList<TTabPage*> collectionPages_;  // in tab order
};
