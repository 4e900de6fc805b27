/*
 * Shows the movie list of the file list as a six-column grid and runs the batch jobs over it.
 * FillMovieGrid builds `rows` from the list lines with the tab's status context, and ShowRow
 * copies one row's six fields into its cells. Each run handler follows the same order: a second
 * click cancels the running job, then the empty-list check, the confirmation, and a RunFrame. The
 * RunFrame wraps a BusyJob, unlocks the pages and gives the run hooks that select, scroll, count
 * and redraw rows; its End shows the report. The right-click actions work on the row remembered at
 * click time, and renames keep `rows` and the file list's lines in step.
 */
#include "movies/ui/moviebatchpage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/fileops.h"
#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "core/ui/named.h"
#include "movies/detailfiles.h"
#include "movies/moviename.h"
#include "movies/ui/moviedetailpage.h"

using namespace movies;

namespace {

// Shown by each run handler when the file list has no non-blank line, before any confirmation is
// asked.
const QString kEmptyList = QStringLiteral(
    "Empty list - please browse or open a list of files by using the functionality in the \"Browse - Step 1\" tab "
    "above.");

// Builds the button captions for a run from its RunMovieTexts: the idle caption and hint, then the
// running and the cancelling text, each filling two slots. For the dummy run the idle hint is left
// empty.
JobCaptions Captions(MovieRun run) {
  const MovieRunTexts t = RunTexts(run);
  // The dummy run keeps its hint and shows no cancelling caption of its own.
  const QString idleHint = run == MovieRun::Dummies ? QString() : t.idleHint;
  return {t.idle, idleHint, t.running, t.running, t.cancelling, t.cancelling};
}

// One title per grid column, in column order; BuildMovieMenu sets them as the header cells'
// tooltips.
const char* const kColumnTitles[] = {"About Image",
                                     "Folder Image",
                                     "Locally saved Poster Image",
                                     "Locally saved Summary File",
                                     "Locally existing movie file",
                                     "Movie file - location & filename"};
// One pair per status column 0 to 4: index 0 when the cell reads yes by IsYes, index 1 otherwise.
// Column 5 has no pair because UpdateGridHint shows the path itself there.
const char* const kCellHints[][2] = {{"About Image exists", "About Image does not exist"},
                                     {"Folder Image exists", "Folder Image does not exist"},
                                     {"Locally saved Poster Image exists", "Locally saved Poster Image does not exist"},
                                     {"Locally saved Summary File exists", "Locally saved Summary File does not exist"},
                                     {"Movie exists locally", "Movie does not exist locally"}};

}  // namespace

// Lays the page out from top to bottom: the four run buttons in one column, the grid, then the
// footer with the count, the progress bar and the hidden dummy buttons. The menu is built last,
// after the grid's header items exist.
TMovieBatchPage::TMovieBatchPage(AppState& state, TMovieTabContext& context, TMovieDetailPage& detailPage,
                                 QWidget* parent)
    : QWidget(parent), app(state), tab(context), detail(detailPage) {
  setObjectName("MovieBatchPage");
  auto* l = new QVBoxLayout(this);
  l->setSpacing(2);
  l->setContentsMargins(0, 0, 0, 0);
  QWidget* page = this;

  const MovieRunTexts create = RunTexts(MovieRun::Create), recreate = RunTexts(MovieRun::Recreate),
                      clean = RunTexts(MovieRun::CleanNames), folders = RunTexts(MovieRun::Folders),
                      dummies = RunTexts(MovieRun::Dummies);
  btnCreateAllAboutImages = Named(new QPushButton(create.idle, page), "btnCreateAllAboutImages", create.idleHint);
  btnRecreateBulkImages = Named(new QPushButton(recreate.idle, page), "btnRecreateBulkImages", recreate.idleHint);
  btnCleanupFileNames = Named(new QPushButton(clean.idle, page), "btnCleanupFileNames", clean.idleHint);
  btnCreateFoldersForMovies = Named(new QPushButton(folders.idle, page), "btnCreateFoldersForMovies", folders.idleHint);
  auto* runs = new QGridLayout;
  runs->setVerticalSpacing(0);
  runs->addWidget(btnCreateAllAboutImages, 0, 0);
  runs->addWidget(btnRecreateBulkImages, 1, 0);
  runs->addWidget(btnCleanupFileNames, 2, 0);
  runs->addWidget(btnCreateFoldersForMovies, 3, 0);
  l->addLayout(runs);

  // Starts with one row so the empty-list hint has a cell to go in before the first fill.
  sgImages = new QTableWidget(1, 6, page);
  sgImages->setObjectName("sgImages");
  sgImages->setHorizontalHeaderLabels({"About", "Folder", "Poster", "Detail", "Local", "Movie Location and Name"});
  sgImages->verticalHeader()->hide();
  sgImages->horizontalHeader()->setStretchLastSection(true);
  // Only the five status columns get fixed widths; the movie column stretches to fill the rest.
  const int widths[] = {44, 46, 46, 44, 40};
  for (int c = 0; c < 5; ++c) sgImages->setColumnWidth(c, widths[c]);
  sgImages->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgImages->setSelectionMode(QAbstractItemView::SingleSelection);
  sgImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are sized from the font height plus 4 pixels, so they stay one line tall whatever font is
  // used.
  sgImages->verticalHeader()->setDefaultSectionSize(sgImages->fontMetrics().height() + 4);
  // Mouse tracking makes the viewport send MouseMove events without a pressed button; eventFilter
  // turns them into per-cell hints.
  sgImages->setMouseTracking(true);
  sgImages->viewport()->installEventFilter(this);
  // With a custom menu policy, a right-click emits customContextMenuRequested with a viewport
  // position, which onListMenu maps to a row.
  sgImages->setContextMenuPolicy(Qt::CustomContextMenu);
  sgImages->setMinimumHeight(60);
  l->addWidget(sgImages, 1);

  footer = new QHBoxLayout;
  lblCnt = new QLabel("0", page);
  lblCnt->setObjectName("lblCnt");
  lblCnt->setMinimumWidth(70);
  // A double-click on the count label is the only way to reveal the dummy buttons (see
  // eventFilter).
  lblCnt->installEventFilter(this);
  footer->addWidget(lblCnt);
  pb = new QProgressBar(page);
  pb->setObjectName("pb");
  pb->setTextVisible(false);
  pb->setValue(0);
  footer->addWidget(pb, 1);
  btnCreateDummies = Named(new QPushButton(dummies.idle, page), "btnCreateDummies", dummies.idle);
  btnCreateDummies->hide();
  btnDeleteDummies = Named(new QPushButton("Delete dummy movies", page), "btnDeleteDummies", "Delete dummy movies");
  btnDeleteDummies->hide();
  // Stays disabled; ApplyEnabledRules also sets it to disabled on each call.
  btnDeleteDummies->setEnabled(false);  // nothing to do yet: dummies are plain files the user deletes
  footer->addWidget(btnCreateDummies);
  footer->addWidget(btnDeleteDummies);
  l->addLayout(footer);
  BuildMovieMenu();

  connect(btnCreateAllAboutImages, &QPushButton::clicked, this, &TMovieBatchPage::onCreateAll);
  connect(btnRecreateBulkImages, &QPushButton::clicked, this, &TMovieBatchPage::onRecreateFromLocal);
  connect(btnCleanupFileNames, &QPushButton::clicked, this, &TMovieBatchPage::onCleanUpNames);
  connect(btnCreateFoldersForMovies, &QPushButton::clicked, this, &TMovieBatchPage::onFoldersForMovies);
  connect(btnCreateDummies, &QPushButton::clicked, this, &TMovieBatchPage::onCreateDummies);
  connect(sgImages, &QTableWidget::cellDoubleClicked, this, &TMovieBatchPage::onListDoubleClicked);
  connect(sgImages, &QWidget::customContextMenuRequested, this, &TMovieBatchPage::onListMenu);
}

// Buttons added here go after the two dummy buttons, at the right end of the footer.
void TMovieBatchPage::AddFooterButton(QPushButton* button) { footer->addWidget(button); }

// Refills the grid when the Browse tab was visited, or when the list has lines but the grid holds
// at most one row, or when the list is empty (to show the hint). For example, with 5 list lines, 5
// rows and no visit, the grid and its selection are kept. The visit flag is cleared on every call.
void TMovieBatchPage::TabShown() {
  const int n = app.fileList->CountNonBlankLines();
  if (app.BrowseVisitedAbout || (n > 0 && static_cast<int>(rows.size()) <= 1)) {
    FillMovieGrid();
  } else if (n == 0) {
    FillMovieGrid();
  }
  app.BrowseVisitedAbout = false;
}

// Unlike TabShown, only a Browse visit makes the page refill when shown.
void TMovieBatchPage::PageShown() {
  if (app.BrowseVisitedAbout) {
    FillMovieGrid();
    app.BrowseVisitedAbout = false;
  }
}

// Counts rows with a non-blank local field, but the loop stops at the first row whose path is a
// file on disk. So `local` counts only rows up to and including that one. The buttons only test
// `local` against zero. Recreate needs a local row, Create also needs a connection, and clean-up
// and folders need a movie on disk.
MovieListState TMovieBatchPage::ApplyEnabledRules(bool connected) {
  sgImages->setEnabled(true);
  btnDeleteDummies->setEnabled(false);
  MovieListState state;
  for (const MovieRow& row : rows) {
    if (!row.local.trimmed().isEmpty()) ++state.local;
    if (QFileInfo(row.path).isFile()) {
      state.onDisk = true;
      break;
    }
  }
  btnRecreateBulkImages->setEnabled(state.local > 0);
  btnCreateAllAboutImages->setEnabled(state.local > 0 && connected);
  btnCleanupFileNames->setEnabled(state.onDisk);
  btnCreateFoldersForMovies->setEnabled(state.onDisk);
  return state;
}

void TMovieBatchPage::FocusList() { sgImages->setFocus(); }

void TMovieBatchPage::DisableExtras() { sgImages->setEnabled(false); }

// Only the first row with the old path is updated.
void TMovieBatchPage::MovieRenamed(const QString& oldPath, const QString& newPath) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    if (rows[r].path != oldPath) continue;
    SetRowPath(r, newPath);
    break;
  }
}

// Only the cancelling caption and hint are set in the captions handed to Cancel.
void TMovieBatchPage::CancelCreateRun() {
  JobCaptions captions;
  captions.cancelling = captions.cancellingHint = RunTexts(MovieRun::Create).cancelling;
  BusyJob::Cancel(btnCreateAllAboutImages, app.flags.CreateAboutImageRunning, captions);
}

bool TMovieBatchPage::eventFilter(QObject* watched, QEvent* event) {
  // The double-click is consumed (true) so the label does no other handling; mouse moves on the
  // viewport are passed on after the hint is updated.
  if (watched == lblCnt && event->type() == QEvent::MouseButtonDblClick) {
    onShowDummyButtons();
    return true;
  }
  if (watched == sgImages->viewport() && event->type() == QEvent::MouseMove)
    UpdateGridHint(static_cast<QMouseEvent*>(event)->pos());
  return QWidget::eventFilter(watched, event);
}

void TMovieBatchPage::onShowDummyButtons() {
  btnCreateDummies->show();
  btnDeleteDummies->show();
}

// Indexes outside `rows` are ignored. Cells are created when missing, because clearContents
// deletes the grid's items.
void TMovieBatchPage::ShowRow(int r) {
  if (r < 0 || r >= static_cast<int>(rows.size())) return;
  const MovieRow& row = rows[r];
  const QString cells[] = {row.about, row.folder, row.poster, row.detail, row.local, row.path};
  for (int c = 0; c < 6; ++c) {
    QTableWidgetItem* item = sgImages->item(r, c);
    if (!item) {
      item = new QTableWidgetItem;
      sgImages->setItem(r, c, item);
    }
    item->setText(cells[c]);
  }
}

// Does not check the index; callers pass an index from a loop over `rows` or from MenuRow.
void TMovieBatchPage::SetRowPath(int r, const QString& path) {
  rows[r].path = path;
  ShowRow(r);
}

// Rebuilds `rows` from the current list lines and the tab's status context. The override cursor is
// restored on both the empty and the filled path.
void TMovieBatchPage::FillMovieGrid() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Taken before clearContents so the same row can be selected again after the refill.
  const int remembered = sgImages->currentRow();
  sgImages->clearContents();
  const QStringList lines = app.fileList->Lines();
  rows = FillMovieRows(lines, tab.StatusContext());
  // With no rows, the grid keeps a single row whose movie column holds the hint, and the count
  // shows 0.
  if (rows.empty()) {
    sgImages->setRowCount(1);
    auto* hint = new QTableWidgetItem(
        "Browse or open a list of files by using the functionality in the \"Browse - Step 1\" tab above.");
    hint->setToolTip(hint->text());  // the cell may be narrower than the message
    sgImages->setItem(0, 5, hint);
    sgImages->setToolTip(QString());
    lblCnt->setText("0");
    QApplication::restoreOverrideCursor();
    return;
  }
  sgImages->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) ShowRow(r);
  lblCnt->setText(QString::number(rows.size()));
  // The remembered row is kept only if it still exists. For example, row 7 with 5 rows after the
  // refill falls back to row 0, and the grid scrolls to the top.
  const int select = remembered < 0 || remembered >= static_cast<int>(rows.size()) ? 0 : remembered;
  sgImages->selectRow(select);
  if (select == 0) sgImages->scrollToTop();
  sgImages->setToolTip(rows[select].path);
  QApplication::restoreOverrideCursor();
}

// Outside the cells, or when the list is empty, the general hint is used. Over a filled cell, the
// movie column shows its path, and a status column shows its yes or no text.
void TMovieBatchPage::UpdateGridHint(const QPoint& pos) {
  QString hint;
  if (app.fileList->CountNonBlankLines() == 0) {
    hint = "Movie list - Please browse or open a list of files by using the first tab.";
  } else {
    hint = "Movie list - Double-Click to view detail, Right-Click for more options";
    const int r = sgImages->rowAt(pos.y()), c = sgImages->columnAt(pos.x());
    if (r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 && c < 6) {
      const QTableWidgetItem* item = sgImages->item(r, c);
      if (item && !item->text().isEmpty())
        hint = c == 5 ? item->text() : QString(kCellHints[c][IsYes(item->text()) ? 0 : 1]);
    }
  }
  // The tooltip is shown again only when the text changes, so moving within one cell does not
  // re-show it on every mouse move.
  if (sgImages->toolTip() != hint) {
    sgImages->setToolTip(hint);
    QToolTip::showText(sgImages->viewport()->mapToGlobal(pos), hint, sgImages->viewport());
  }
}

// The row's local field decides, through IsYes, whether the detail page opens it as a locally
// existing movie.
void TMovieBatchPage::onListDoubleClicked() {
  if (app.fileList->CountNonBlankLines() == 0) return;
  const int r = sgImages->currentRow();
  if (r < 0 || r >= static_cast<int>(rows.size())) return;
  detail.OpenListedMovie(IsYes(rows[r].local), rows[r].path);
}

// "&&" in an action text shows a single ampersand, since Qt treats one "&" as a shortcut marker.
void TMovieBatchPage::BuildMovieMenu() {
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  mnuDisplayDetail = Named(PopupMenu2->addAction("Display selected movie's locally available detail", this,
                                                 &TMovieBatchPage::onDisplayLocalDetail),
                           "mnuDisplayDetail");
  mnuRescrape =
      Named(PopupMenu2->addAction("Re-scrape selected movie", this, &TMovieBatchPage::onRescrape), "mnuRescrape");
  mnuRenameParent = Named(
      PopupMenu2->addAction("Rename selected movie's parent directory", this, &TMovieBatchPage::onRenameParentFolder),
      "mnuRenameParent");
  mnuRenameFile =
      Named(PopupMenu2->addAction("Rename selected movie's filename", this, &TMovieBatchPage::onRenameMovieFile),
            "mnuRenameFile");
  mnuDeleteAssociated = Named(PopupMenu2->addAction("Delete selected movie's associated detail && images", this,
                                                    &TMovieBatchPage::onDeleteAssociated),
                              "mnuDeleteAssociated");
  // The header's column titles are the header cells' hints.
  for (int c = 0; c < 6; ++c)
    if (QTableWidgetItem* h = sgImages->horizontalHeaderItem(c)) h->setToolTip(kColumnTitles[c]);
}

// No menu opens while the create, recreate, folders or clean-up run is going.
void TMovieBatchPage::onListMenu(const QPoint& pos) {
  const JobFlags& f = app.flags;
  if (f.CreateAboutImageRunning || f.RecreateImagesLocalDataRunning || f.CreateFolderForEachMovieRunning ||
      f.FileNameCleanupRunning)
    return;
  const int r = sgImages->rowAt(pos.y());
  if (r < 0 || r >= static_cast<int>(rows.size())) return;
  sgImages->selectRow(r);
  // The clicked row is kept in menuRow_, so the chosen action works on it whatever happens to the
  // selection.
  menuRow_ = r;
  // The items that act on the movie file follow the row that was clicked.
  const bool exists = QFileInfo(rows[r].path).isFile();
  // The display action stays enabled even when the movie file is missing.
  for (QAction* a : {mnuRescrape, mnuRenameParent, mnuRenameFile, mnuDeleteAssociated}) a->setEnabled(exists);
  PopupMenu2->popup(sgImages->viewport()->mapToGlobal(pos));
}

// Gives -1 once a refill has left fewer rows than the remembered index.
int TMovieBatchPage::MenuRow() const {
  return menuRow_ >= 0 && menuRow_ < static_cast<int>(rows.size()) ? menuRow_ : -1;
}

void TMovieBatchPage::onDisplayLocalDetail() {
  const int r = MenuRow();
  if (r < 0) return;
  // The first argument is true when the row's detail column does not read yes.
  detail.OpenLocalMovie(!IsYes(rows[r].detail), rows[r].path);
}

// Needs a connection. Rescrape returns the processed path, or nothing. A changed path is written
// into the row before the row is refreshed from it. The movie controls are enabled again whether
// or not the rescrape gave a result.
void TMovieBatchPage::onRescrape() {
  const int r = MenuRow();
  if (r < 0) return;
  if (!app.web.Connected()) {
    app.prompts.Message(kNoConnectionMessage);
    return;
  }
  const QString path = rows[r].path;
  if (const std::optional<QString> processed = detail.Rescrape(path)) {
    if (*processed != path) SetRowPath(r, *processed);
    RefreshMovieRow(rows[r], rows[r].path, false, tab.StatusContext());
    ShowRow(r);
  }
  tab.EnableMovieControls();
}

// For example, "/m/Old/Film.mkv" gives folder "/m/Old", parent "/m/" and oldName "Old", and typing
// "New" renames the folder to "/m/New". Names are compared trimmed, so " Old " counts as
// unchanged.
void TMovieBatchPage::onRenameParentFolder() {
  const int r = MenuRow();
  if (r < 0) return;
  const QString path = rows[r].path;
  const QString folder = txt::ExcludeTrailingSeparator(txt::ExtractFilePath(path));
  const QString parent = txt::ExtractFilePath(folder);
  const QString oldName = txt::ExtractFileName(folder);
  const std::optional<QString> typed = app.prompts.Input("Rename parent directory", "New name:", oldName);
  if (!typed) return;
  const QString newName = txt::Trim(*typed);
  if (txt::Trim(oldName) == newName) {
    app.prompts.Message("The directory was not renamed because the old and new names are the same");
    return;
  }
  if (!app.prompts.Question(
          "Are you sure you want to rename the parent directory from \"" + oldName + "\" to \"" + newName + "\"?",
          "Confirm directory rename", false))
    return;
  (void)ClearReadOnly(folder);
  // RenameNoReplace fails rather than overwrite an existing folder; the error text is shown and
  // nothing in the list changes.
  if (const Result renamed = RenameNoReplace(folder, parent + newName); !renamed) {
    app.prompts.Message("Rename failed: " + renamed.message(), QString(), MsgKind::Error);
    return;
  }
  // Every movie of the folder moved with it: their rows and list lines follow.
  const QString oldPrefix = folder + u'/', newPrefix = parent + newName + u'/';
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (!rows[i].path.startsWith(oldPrefix)) continue;
    const QString moved = newPrefix + rows[i].path.mid(oldPrefix.size());
    app.fileList->ReplaceLine(rows[i].path, moved);
    SetRowPath(i, moved);
  }
  app.prompts.Message("Rename completed successfully");
}

// Only the base name is edited; the new path keeps the folder and extension. For example,
// "/m/Film.mkv" renamed to "Movie" becomes "/m/Movie.mkv". The list line and the row follow before
// the associated files are offered.
void TMovieBatchPage::onRenameMovieFile() {
  const int r = MenuRow();
  if (r < 0) return;
  const QString path = rows[r].path;
  const QString oldName = txt::ChangeFileExt(txt::ExtractFileName(path), QString());
  const std::optional<QString> typed = app.prompts.Input("Rename movie filename", "New name:", oldName);
  if (!typed) return;
  const QString newName = txt::Trim(*typed);
  if (txt::Trim(oldName) == newName) {
    app.prompts.Message("The movie file was not renamed because the old and new names are the same");
    return;
  }
  if (!app.prompts.Question(
          "Are you sure you want to rename the movie filename from \"" + oldName + "\" to \"" + newName + "\"?",
          "Confirm file rename", false))
    return;
  (void)ClearReadOnly(path);
  const QString newPath = txt::ExtractFilePath(path) + newName + txt::ExtractFileExt(path);
  if (const Result renamed = RenameNoReplace(path, newPath); !renamed) {
    app.prompts.Message("Rename failed: " + renamed.message(), QString(), MsgKind::Error);
    return;
  }
  app.fileList->ReplaceLine(path, newPath);
  SetRowPath(r, newPath);
  app.prompts.Message("Rename successful");
  if (!app.prompts.Question("Do you want to rename all associated detail files and images as well?",
                            "Confirm associated file rename", true))
    return;
  QStringList files;
  // Associated files are collected from the old path, since they still carry the old name.
  CollectAssociatedFiles(path, app.home.movieDetail(), files);
  files.removeDuplicates();
  if (files.isEmpty()) {
    app.prompts.Message("No Associated files were found");
    return;
  }
  QStringList failures;
  for (const QString& f : files) {
    (void)ClearReadOnly(f);
    // "Movie.en.srt" keeps its ".en.srt"; a rename never replaces a file.
    const QString name = txt::ExtractFileName(f);
    // A name starting with the old name and a dot keeps everything after the old name. Any other
    // name keeps only its last extension, so "poster.jpg" becomes "Movie.jpg". A failed rename is
    // noted and the loop goes on.
    const QString rest = name.startsWith(oldName + u'.') ? name.mid(oldName.size()) : txt::ExtractFileExt(name);
    if (const Result renamed = RenameNoReplace(f, txt::ExtractFilePath(f) + newName + rest); !renamed)
      failures << f + ": " + renamed.message();
  }
  app.prompts.Message(failures.isEmpty()
                          ? QString("Associated file rename completed successfully")
                          : "All the associated files could not be renamed successfully\n\n" + failures.join('\n'));
}

// Besides the collected associated files, the folder's about image (as .jpg, .bmp or .gif) and its
// folder image (.jpg) are added when they exist. The list is deduplicated and sorted before
// deleting. The row is refreshed even when some deletions failed.
void TMovieBatchPage::onDeleteAssociated() {
  const int r = MenuRow();
  if (r < 0) return;
  if (!app.prompts.Question(
          "Are you sure you want to delete all images and detail files associated with the selected movie?",
          "Confirm file delete", false))
    return;
  const QString path = rows[r].path;
  QStringList files;
  CollectAssociatedFiles(path, app.home.movieDetail(), files);
  const QString folder = txt::ExtractFilePath(path);
  const MovieStatusContext status = tab.StatusContext();
  for (const char* ext : {".jpg", ".bmp", ".gif"})
    if (QFileInfo(folder + txt::Trim(status.aboutName) + ext).isFile())
      files << folder + txt::Trim(status.aboutName) + ext;
  if (QFileInfo(folder + txt::Trim(status.folderName) + ".jpg").isFile())
    files << folder + txt::Trim(status.folderName) + ".jpg";
  files.removeDuplicates();
  files.sort();
  QStringList failures;
  for (const QString& f : files) {
    (void)ClearReadOnly(f);
    if (const Result deleted = DeleteFileAt(f); !deleted) failures << f + ": " + deleted.message();
  }
  RefreshMovieRow(rows[r], path, false, status);
  ShowRow(r);
  if (files.isEmpty())
    app.prompts.Message("No Associated files were found");
  else
    app.prompts.Message(failures.isEmpty() ? QString("Deletion of associated files were completed successfully")
                                           : "All the associated files could not be deleted\n\n" + failures.join('\n'));
}

// What every run does around its rows: the cancel button, the step with progress and
// scrolling, the end with the report.
struct TMovieBatchPage::RunFrame {
  // The batch page the run belongs to; its grid, progress bar and count label are driven by the
  // hooks.
  TMovieBatchPage& tab;
  AppState& app;
  MovieRun run;
  // Holds the run's button and running flag; its callback enables the movie controls when passed
  // true and disables them when passed false.
  BusyJob job;
  bool& flag;

  RunFrame(TMovieBatchPage& t, AppState& a, MovieRun r, QPushButton* button, bool& f)
      : tab(t),
        app(a),
        run(r),
        job(a, button, f, Captions(r),
            [&t](bool on) {
              if (on)
                t.tab.EnableMovieControls();
              else
                t.tab.DisableMovieControls();
            }),
        flag(f) {
    // The pages are unlocked so the detail page can still be shown while the run works.
    tab.tab.UnlockPages();
    // The maximum is at least 1 because a QProgressBar with a 0 to 0 range shows a busy animation
    // instead of a bar.
    tab.pb->setMaximum(qMax(1, app.fileList->CountNonBlankLines()));
    tab.pb->setValue(0);
  }

  // The hooks capture `this`, so the frame must outlive the run call; each handler keeps it on the
  // stack around that call.
  MovieBatchContext Context() {
    MovieBatchContext c{app.batchLog, app.fileList, tab.tab.StatusContext(), {}};
    // Before each row: select it, scroll to its movie cell, set the progress, and show the 1-based
    // position out of n in the count label.
    c.hooks.starting = [this](int r, int n) {
      tab.sgImages->selectRow(r);
      tab.sgImages->scrollToItem(tab.sgImages->item(r, 5));
      tab.pb->setValue(r);
      (void)job.Step(r + 1, n, tab.lblCnt, nullptr);
    };
    c.hooks.running = [this] { return job.Running(); };
    c.hooks.changed = [this](int r) { tab.ShowRow(r); };
    return c;
  }

  // The count label goes back to the row total after the run's per-row counts. A cancelled run
  // still shows its report, but without the success message.
  void End(bool cancelled) {
    tab.pb->setValue(0);
    tab.lblCnt->setText(QString::number(tab.rows.size()));
    const MovieRunTexts texts = RunTexts(run);
    job.Finish();
    ReportOptions o;
    o.showSuccess = !cancelled;
    o.copyUnchanged = texts.copyUnchanged;
    ShowBatchReport(app.batchLog, app.prompts, texts.job, o);
  }
};

// A click while the recreate run is going cancels it. The selected template is loaded before the
// drawing settings are read for the run.
void TMovieBatchPage::onRecreateFromLocal() {
  if (BusyJob::CancelIfRunning(btnRecreateBulkImages, app.flags.RecreateImagesLocalDataRunning,
                               Captions(MovieRun::Recreate)))
    return;
  if (app.fileList->CountNonBlankLines() == 0) {
    app.prompts.Message(kEmptyList);
    return;
  }
  const MovieRunTexts t = RunTexts(MovieRun::Recreate);
  if (!app.prompts.Question(t.confirm, t.confirmTitle, t.confirmDefaultYes)) return;
  tab.LoadSelectedTemplate();
  RunFrame frame(*this, app, MovieRun::Recreate, btnRecreateBulkImages, app.flags.RecreateImagesLocalDataRunning);
  MovieBatchContext c = frame.Context();
  const bool done = RunRecreateImages(rows, c, tab.CurrentDrawing(), tab.CurrentOutputOptions());
  frame.End(!done);
}

void TMovieBatchPage::onCleanUpNames() {
  if (BusyJob::CancelIfRunning(btnCleanupFileNames, app.flags.FileNameCleanupRunning, Captions(MovieRun::CleanNames)))
    return;
  if (app.fileList->CountNonBlankLines() == 0) {
    app.prompts.Message(kEmptyList);
    return;
  }
  const MovieRunTexts t = RunTexts(MovieRun::CleanNames);
  if (!app.prompts.Question(t.confirm, t.confirmTitle, t.confirmDefaultYes)) return;
  // The clean-up choices are read once, before the run starts.
  const CleanupOptions o = tab.CleanupChoices();
  RunFrame frame(*this, app, MovieRun::CleanNames, btnCleanupFileNames, app.flags.FileNameCleanupRunning);
  MovieBatchContext c = frame.Context();
  const bool done = RunCleanupFileNames(rows, c, o);
  frame.End(!done);
}

void TMovieBatchPage::onFoldersForMovies() {
  if (BusyJob::CancelIfRunning(btnCreateFoldersForMovies, app.flags.CreateFolderForEachMovieRunning,
                               Captions(MovieRun::Folders)))
    return;
  if (app.fileList->CountNonBlankLines() == 0) {
    app.prompts.Message(kEmptyList);
    return;
  }
  const MovieRunTexts t = RunTexts(MovieRun::Folders);
  if (!app.prompts.Question(t.confirm, t.confirmTitle, t.confirmDefaultYes)) return;
  // The answer is passed to the run on its own, next to the tab's release-year choice inside the
  // name context.
  const bool year = app.prompts.Question(
      "Do you want to include the Release Year (if available in the movie / TV Series title) in the parent folder "
      "names?",
      "Include Release Year?", true);
  const bool english = app.settings.LoadAboutImage().IMDBLanguageForceEnglish;
  const MovieNameContext names{SiteHostKey(MovieSiteInUse(app.services, english)), app.rules.MovieRep.items(),
                               tab.Choices().includeReleaseYear};
  RunFrame frame(*this, app, MovieRun::Folders, btnCreateFoldersForMovies, app.flags.CreateFolderForEachMovieRunning);
  MovieBatchContext c = frame.Context();
  const bool done = RunFolderPerMovie(rows, c, year, names);
  frame.End(!done);
}

// After a cancel, pending events are processed at once so the running job can see the cleared
// flag.
void TMovieBatchPage::onCreateDummies() {
  if (BusyJob::CancelIfRunning(btnCreateDummies, app.flags.DummyFileActionRunning, Captions(MovieRun::Dummies))) {
    QApplication::processEvents();
    return;
  }
  if (app.fileList->CountNonBlankLines() == 0) {
    app.prompts.Message(kEmptyList);
    return;
  }
  const MovieRunTexts t = RunTexts(MovieRun::Dummies);
  if (!app.prompts.Question(t.confirm, t.confirmTitle, t.confirmDefaultYes)) return;
  bool ok = true;
  const QString folder = tab.ChooseOutputFolder(&ok);
  // A cancelled folder choice or an empty folder stops the run before it starts.
  if (!ok || folder.isEmpty()) return;
  RunFrame frame(*this, app, MovieRun::Dummies, btnCreateDummies, app.flags.DummyFileActionRunning);
  MovieBatchContext c = frame.Context();
  const bool done = RunCreateDummies(rows, c, folder);
  frame.End(!done);
}

void TMovieBatchPage::onCreateAll() {
  // Cancelling also clears the bulk-create flag that the run had set.
  if (BusyJob::CancelIfRunning(btnCreateAllAboutImages, app.flags.CreateAboutImageRunning,
                               Captions(MovieRun::Create))) {
    app.flags.CreateBulkAboutImageRunning = false;
    return;
  }
  if (!app.web.Connected()) {
    app.prompts.Message(kNoConnectionMessage);
    return;
  }
  if (app.fileList->CountNonBlankLines() == 0) {
    app.prompts.Message(kEmptyList);
    return;
  }
  const MovieRunTexts t = RunTexts(MovieRun::Create);
  if (!app.prompts.Question(t.confirm, t.confirmTitle, t.confirmDefaultYes)) return;
  QString folder;
  // An output folder is asked for only when about-image folders are to be created.
  if (tab.CurrentOutputOptions().createAboutImageFolders) {
    bool ok = true;
    folder = tab.ChooseOutputFolder(&ok);
    if (!ok || folder.isEmpty()) return;
  }
  // The choices are taken before the run so they can be put back into the tab once the run has
  // ended.
  const MovieRunChoices choices = tab.Choices();
  // Keeps the bulk-create flag set for the run; bulk.End() clears it before the frame's report is
  // shown.
  BusyFlag bulk(app.flags.CreateBulkAboutImageRunning);
  RunFrame frame(*this, app, MovieRun::Create, btnCreateAllAboutImages, app.flags.CreateAboutImageRunning);
  detail.ShowRunRow(true);
  const bool english = app.settings.LoadAboutImage().IMDBLanguageForceEnglish;
  const QString site = MovieSiteInUse(app.services, english);
  CreateImagesRun run{
      MovieLookup{MakeRetrieveContext(app), site,
                  MovieNameContext{SiteHostKey(site), app.rules.MovieRep.items(), choices.includeReleaseYear}, true},
      tab.CurrentWork(),
      folder,
      {},
      {}};
  run.lookup.retrieve.prompts = nullptr;  // failures go to the run's log
  // Tells the detail page which movie the run is on and whether it is searching.
  run.showing = [this](const QString& path, bool searching) { detail.ShowRunMovie(path, searching); };
  // Each lookup's result is chosen by the detail page, using the first-result choice taken before
  // the run.
  run.choose = [this, choices](const MovieResults& found, const QString&) {
    return detail.ChooseResult(found, choices.firstResult);
  };
  MovieBatchContext c = frame.Context();
  const bool done = RunCreateImages(rows, c, run);
  // The run row on the detail page is hidden again, and the tab returns to the batch page, before
  // the report.
  detail.ShowRunRow(false);
  tab.RestoreChoices(choices);
  tab.ShowBatchPage();
  bulk.End();
  frame.End(!done);
}
