#pragma once
// The movie list of the Settings / Batch page: its rows, hints and menu, and
// the five runs bound to their buttons. The runs themselves are core code
// (movies/moviebatch.h); this page gives them progress, cancel and the report.

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <vector>

#include "app/appstate.h"
#include "movies/moviebatch.h"
#include "movies/ui/moviepagecontext.h"

class TMovieDetailPage;

// What the list holds that the Settings page's options depend on.
struct MovieListState {
  int local = 0;        // rows with local detail
  bool onDisk = false;  // a movie file of the list exists on this computer
};

class TMovieBatchPage : public QWidget {
  Q_OBJECT
 public:
  TMovieBatchPage(AppState& state, TMovieTabContext& context, TMovieDetailPage& detail, QWidget* parent = nullptr);

  // Fills the list from the Browse tab's list when it changed since.
  void TabShown();
  void PageShown();
  void FocusList();
  void FillMovieGrid();
  // Sets the enabled state of the run buttons by their rules and tells what the list holds.
  MovieListState ApplyEnabledRules(bool connected);
  void DisableExtras();
  // A movie of the list was renamed elsewhere: its row follows.
  void MovieRenamed(const QString& oldPath, const QString& newPath);
  // "CANCEL BULK ACTION" was chosen on the Detail page.
  void CancelCreateRun();
  // The Settings page's own buttons share the row of the count and progress bar.
  void AddFooterButton(QPushButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One run's busy state, progress and report.
  struct RunFrame;

  void ShowRow(int r);
  void SetRowPath(int r, const QString& path);
  void UpdateGridHint(const QPoint& pos);
  void BuildMovieMenu();
  // The row a menu acts on (0-based into rows), -1 for none.
  int MenuRow() const;

  void onListDoubleClicked();
  void onListMenu(const QPoint& pos);
  void onDisplayLocalDetail();
  void onRescrape();
  void onRenameParentFolder();
  void onRenameMovieFile();
  void onDeleteAssociated();
  void onCreateAll();
  void onRecreateFromLocal();
  void onCleanUpNames();
  void onFoldersForMovies();
  void onCreateDummies();
  void onShowDummyButtons();

  AppState& app;
  TMovieTabContext& tab;
  TMovieDetailPage& detail;

  QPushButton* btnCreateAllAboutImages = nullptr;
  QPushButton* btnRecreateBulkImages = nullptr;
  QPushButton* btnCleanupFileNames = nullptr;
  QPushButton* btnCreateFoldersForMovies = nullptr;
  QTableWidget* sgImages = nullptr;
  QLabel* lblCnt = nullptr;
  QProgressBar* pb = nullptr;
  QPushButton* btnCreateDummies = nullptr;
  QPushButton* btnDeleteDummies = nullptr;
  QHBoxLayout* footer = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* mnuDisplayDetail = nullptr;
  QAction* mnuRescrape = nullptr;
  QAction* mnuRenameParent = nullptr;
  QAction* mnuRenameFile = nullptr;
  QAction* mnuDeleteAssociated = nullptr;

  // The movie list's rows behind sgImages.
  std::vector<movies::MovieRow> rows;
  int menuRow_ = -1;
};
