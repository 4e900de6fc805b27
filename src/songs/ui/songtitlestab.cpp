/*
 * Shows a grid of song rows, one per file, with the option boxes and buttons that start a
 * clean-up, save the settings, edit rules and move tracks. rows_ mirrors the grid: a row's data is
 * changed first and ShowRow then rewrites its cells. The file list's lines, with the years and
 * addresses cached in YearData.txt, become rows through SetRows. A run gets a SongCleanupOnline
 * and a context whose hooks redraw rows and collect renames in renames_, and
 * ApplyRenamesToFileList writes those paths back into the file list. UpdateSongTitleGrid tells the
 * delegate to paint plainly while the grid fills, and disabled_ pairs each
 * DisableSongTitleControls with an EnableSongTitleControls. SongTitleSimulationRunComplete makes
 * the next real start apply the shown proposals instead of computing them again.
 */
#include "songs/ui/songtitlestab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "core/ui/named.h"
#include "rules/ui/tfrmexceptions.h"
#include "songs/songcovers.h"
#include "songs/songonline.h"

namespace {

const JobCaptions kCleanUpCaptions{
    "Start Song Title Clean-up",      "Start Song Title Clean-up and/or Cover Image retrieval process",
    "Cancel Song Title Clean-up",     "Cancel Song Title Clean-up",
    "Cancelling Song Title Clean-up", "Cancelling Song Title Clean-up"};
constexpr const char* kStartHintAtOpen = "Start Song Title Clean-up and/or Cover Image retrieval batch process";
constexpr const char* kGridHint =
    "Song Titles - Double-Click on column to update column detail, Right-Click for more options";
constexpr const char* kGridEmptyHint = "Song Titles - Please browse or open a list of files by using the first tab.";

// Column 5 shows the characters that differ from column 4 in red (lime on a
// highlighted row); column 6 a red bold dot where the names differ.
class SongTitleDelegate : public QStyledItemDelegate {
 public:
  // filling holds a reference to the tab's UpdateSongTitleGrid, so the delegate always reads the
  // flag's current value. The delegate's parent is the grid, which the tab owns, so the reference
  // outlives every paint.
  SongTitleDelegate(const bool& filling, QObject* parent) : QStyledItemDelegate(parent), filling_(filling) {}

  // A long folder keeps its beginning and its end (the whole path is the cell's hint).
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    if (index.column() == scFolder) o->textElideMode = Qt::ElideMiddle;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int column = index.column();
    const QString after = index.sibling(index.row(), scAfter).data().toString();
    // Custom drawing applies only to the two name-related columns of a row that has a proposed
    // name, and never while the grid is being filled.
    if (filling_ || after.isEmpty() || (column != scAfter && column != scChanged)) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = o.text;
    // With the text cleared, drawControl paints only the background, selection and focus frame.
    // The text is then drawn by hand inside the text rectangle, inset by 2 pixels on each side.
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w).adjusted(2, 0, -2, 0);
    const bool selected = o.state & QStyle::State_Selected;
    p->save();
    p->setClipRect(r);
    if (column == scChanged) {
      // Any non-empty text in this column yields the dot; the cell's own text is never drawn.
      if (!text.isEmpty()) {
        QFont bold = o.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(Qt::red);
        p->drawText(r, Qt::AlignCenter, QString(QChar(0x2022)));
      }
      p->restore();
      return;
    }
    const QString before = index.sibling(index.row(), scBefore).data().toString();
    // Marks one flag per character of the new name. Each range is clipped to the text's length, so
    // a range with start 2 and length 3 marks characters 2, 3 and 4.
    QList<bool> marked(text.size(), false);
    for (const HighlightRange& h : SongNameChanges(before, text))
      for (int i = h.start; i < h.start + h.length && i < text.size(); ++i) marked[i] = true;
    const QColor normal = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor changed = selected ? QColor(Qt::green) : QColor(Qt::red);  // lime on the highlight
    p->setFont(o.font);
    const QFontMetrics fm(o.font);
    int x = r.left();
    // Centres the line vertically. For example, with a height of 20, an ascent of 12 and a descent
    // of 4, the baseline is top + (20 + 12 - 4) / 2 = top + 14.
    const int baseline = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
    // Draws runs of characters that share one mark, each run in one pen. Marks F F T T F on
    // "abcde" give the runs "ab", "cd" and "e". The loop stops once x passes the right edge, and
    // the clip hides any partly drawn run.
    for (int i = 0; i < text.size() && x < r.right();) {
      int j = i;
      while (j < text.size() && marked[j] == marked[i]) ++j;
      const QString run = text.mid(i, j - i);
      p->setPen(marked[i] ? changed : normal);
      p->drawText(x, baseline, run);
      x += fm.horizontalAdvance(run);
      i = j;
    }
    p->restore();
  }

 private:
  const bool& filling_;
};

}  // namespace

TSongTitlesTab::TSongTitlesTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  // The grid starts with one row, so an empty list still has cells for a message.
  sgSongTitles = Named(new QTableWidget(1, scColumnCount, this), "sgSongTitles");
  sgSongTitles->setHorizontalHeaderLabels(SongTitleHeaders());
  sgSongTitles->verticalHeader()->hide();
  sgSongTitles->verticalHeader()->setDefaultSectionSize(sgSongTitles->fontMetrics().height() + 6);
  sgSongTitles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgSongTitles->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgSongTitles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sgSongTitles->setWordWrap(false);
  sgSongTitles->setMouseTracking(true);
  sgSongTitles->setContextMenuPolicy(Qt::CustomContextMenu);
  // The delegate gets UpdateSongTitleGrid by reference and reads it on every paint.
  sgSongTitles->setItemDelegate(new SongTitleDelegate(UpdateSongTitleGrid, sgSongTitles));
  sgSongTitles->setToolTip(kGridHint);
  QHeaderView* header = sgSongTitles->horizontalHeader();
  header->setMouseTracking(true);
  header->setStretchLastSection(false);  // the columns are fitted to the grid's width (FitColumns)
  header->setMinimumSectionSize(16);
  // The viewport filter drives cell hints, the cover preview, refitting and the right-click
  // selection. The header filter drives header hints. Events on the grid itself pass straight to
  // TTabPage::eventFilter.
  sgSongTitles->viewport()->installEventFilter(this);
  header->viewport()->installEventFilter(this);
  sgSongTitles->installEventFilter(this);
  layout->addWidget(sgSongTitles, 1);

  BuildOptions();
  BuildActions();
  // An empty list still leaves one blank row and fits the columns.
  SetRows({});
}

void TSongTitlesTab::BuildOptions() {
  auto* bottom = new QHBoxLayout;
  grpSongTitleOptions = Named(new QGroupBox(" Clean-up / Cover options ", this), "grpSongTitleOptions");
  auto* g = new QGridLayout(grpSongTitleOptions);
  g->setVerticalSpacing(2);
  auto box = [this](const char* name, const QString& caption) {
    return Named(new QCheckBox(caption, grpSongTitleOptions), name);
  };
  chkSongTitlesRemoveTrackNums = box("chkSongTitlesRemoveTrackNums", "Remove Track Numbers");
  chkSongTitlesTitleCase = box("chkSongTitlesTitleCase", "Apply TitleCase");
  chkSongTitlesTitleCaseExceptions = box("chkSongTitlesTitleCaseExceptions", "Apply TitleCase Exception Rules");
  chkSongTitlesReplaceText = box("chkSongTitlesReplaceText", "Apply Default Replace Rules");
  chkSongTitlesRemoveSpaces = box("chkSongTitlesRemoveSpaces", "Remove Additional Spaces");
  chkSongTitlesMoveFeat = box("chkSongTitlesMoveFeat", "Move \"featured Artists\" to Artist");
  chkSongTitlesVerifyName = box("chkSongTitlesVerifyName", "Verify Artist and Title spelling");
  chkSongTitlesGetReleaseYear = box("chkSongTitlesGetReleaseYear", "Search for the Release Year");
  chkSongTitlesGetCoverImageURL = box("chkSongTitlesGetCoverImageURL", "Search for the Cover Image URL");
  chkSongTitlesDownloadCoverImages = box("chkSongTitlesDownloadCoverImages", "Download Cover Images");
  chkRunSimulation = box("chkRunSimulation", "Perform Simulation Run");
  chkRunSimulation->setToolTip(
      "Only show the new names; internet-related actions (look-ups and cover downloads) are performed even in a "
      "simulation run");
  grpSongTitleExt = Named(new QGroupBox(" Force File Extension ", grpSongTitleOptions), "grpSongTitleExt");
  auto* ext = new QHBoxLayout(grpSongTitleExt);
  ext->setContentsMargins(6, 2, 6, 2);
  chkSongTitleExtUpper = Named(new QCheckBox("Uppercase", grpSongTitleExt), "chkSongTitleExtUpper");
  chkSongTitleExtLower = Named(new QCheckBox("Lowercase", grpSongTitleExt), "chkSongTitleExtLower");
  ext->addWidget(chkSongTitleExtUpper);
  ext->addWidget(chkSongTitleExtLower);
  ext->addStretch();
  const QCheckBox* left[] = {chkSongTitlesRemoveTrackNums, chkSongTitlesTitleCase,    chkSongTitlesTitleCaseExceptions,
                             chkSongTitlesReplaceText,     chkSongTitlesRemoveSpaces, chkSongTitlesMoveFeat};
  // The array holds const pointers, so each is cast back to add it. The six left boxes fill rows 0
  // to 5 of column 0.
  for (int i = 0; i < 6; ++i) g->addWidget(const_cast<QCheckBox*>(left[i]), i, 0);
  g->addWidget(chkSongTitlesVerifyName, 0, 1);
  g->addWidget(chkSongTitlesGetReleaseYear, 1, 1);
  g->addWidget(chkSongTitlesGetCoverImageURL, 2, 1);
  g->addWidget(chkSongTitlesDownloadCoverImages, 3, 1);
  // The extension group spans rows 4 and 5 of the second column, under the four online boxes.
  g->addWidget(grpSongTitleExt, 4, 1, 2, 1);
  g->addWidget(chkRunSimulation, 6, 0);
  bottom->addWidget(grpSongTitleOptions, 1);

  auto button = [this](const char* name, const QString& caption) {
    return Named(new QPushButton(caption, this), name);
  };
  grpMoveTracks = Named(new QGroupBox(" Move Tracks into sub-folders ", this), "grpMoveTracks");
  auto* m = new QVBoxLayout(grpMoveTracks);
  m->setSpacing(2);
  radSongTitleRelYear = Named(new QRadioButton("Year", grpMoveTracks), "radSongTitleRelYear");
  radSongTitleRelDecade = Named(new QRadioButton("Decade", grpMoveTracks), "radSongTitleRelDecade");
  radSongTitleRelYearInDecade = Named(new QRadioButton("Year in Decade", grpMoveTracks), "radSongTitleRelYearInDecade");
  radSongTitleRelYear->setChecked(true);
  // The button group keeps the three move options exclusive; LoadSettings lifts that for a moment
  // to allow none.
  auto* moveGroup = new QButtonGroup(grpMoveTracks);
  btnSplitToFolders = Named(new QPushButton("Move Tracks into sub-folders", grpMoveTracks), "btnSplitToFolders");
  for (QRadioButton* r : {radSongTitleRelYear, radSongTitleRelDecade, radSongTitleRelYearInDecade}) {
    moveGroup->addButton(r);
    m->addWidget(r);
  }
  m->addStretch();
  m->addWidget(btnSplitToFolders);
  bottom->addWidget(grpMoveTracks);
  // this->layout() is the QVBoxLayout made in the constructor, so BuildOptions must run after that
  // layout exists.
  static_cast<QVBoxLayout*>(this->layout())->addLayout(bottom);

  auto* rules = new QHBoxLayout;
  btnSongTitleCaseExc = button("btnSongTitleCaseExc", "Manage Titlecase Exception Rules");
  btnSongTitleReplace = button("btnSongTitleReplace", "Manage Default Replace Rules");
  btnSongTitleArtistExc = button("btnSongTitleArtistExc", "Manage Artists starting with numbers");
  for (QPushButton* b : {btnSongTitleCaseExc, btnSongTitleReplace, btnSongTitleArtistExc}) rules->addWidget(b);
  rules->addStretch();
  static_cast<QVBoxLayout*>(this->layout())->addLayout(rules);

  auto* last = new QHBoxLayout;
  lblSongTitleCnt = Named(new QLabel("0", this), "lblSongTitleCnt");
  btnSaveSongTitleSettings = button("btnSaveSongTitleSettings", "S&ave Settings");
  btnCleanUp = button("btnCleanUp", kCleanUpCaptions.start);
  btnCleanUp->setToolTip(kStartHintAtOpen);
  last->addWidget(new QLabel("Tracks:", this));
  last->addWidget(lblSongTitleCnt, 1);
  last->addWidget(btnSaveSongTitleSettings);
  last->addWidget(btnCleanUp);
  static_cast<QVBoxLayout*>(this->layout())->addLayout(last);

  // These widgets are switched on and off together by SetControlsEnabled. The check boxes follow
  // grpSongTitleOptions, so they are not listed one by one.
  songControls_ = {sgSongTitles,          grpSongTitleOptions,         btnSongTitleCaseExc, btnSongTitleReplace,
                   btnSongTitleArtistExc, btnSaveSongTitleSettings,    btnCleanUp,          radSongTitleRelYear,
                   radSongTitleRelDecade, radSongTitleRelYearInDecade, btnSplitToFolders};

  connect(chkSongTitlesTitleCase, &QCheckBox::toggled, this, [this](bool on) {
    // While the group is disabled the dependent box is left alone; SetControlsEnabled(true)
    // restores it from the title-case box.
    if (grpSongTitleOptions->isEnabled()) chkSongTitlesTitleCaseExceptions->setEnabled(on);
  });
  // The two extension boxes exclude each other, but both may be off.
  connect(chkSongTitleExtUpper, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkSongTitleExtLower->setChecked(false);
  });
  connect(chkSongTitleExtLower, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkSongTitleExtUpper->setChecked(false);
  });
  // Ticking an online option may start a connection check (OnlineOptionToggled).
  for (QCheckBox* b : {chkSongTitlesVerifyName, chkSongTitlesGetReleaseYear, chkSongTitlesGetCoverImageURL,
                       chkSongTitlesDownloadCoverImages})
    connect(b, &QCheckBox::toggled, this, &TSongTitlesTab::OnlineOptionToggled);
  const std::pair<QPushButton*, TExceptionList> lists[] = {{btnSongTitleCaseExc, elTitleCaseExceptions},
                                                           {btnSongTitleReplace, elReplacements},
                                                           {btnSongTitleArtistExc, elArtistExceptions}};
  for (const auto& [b, list] : lists)
    connect(b, &QPushButton::clicked, this, [this, list = list] { ShowRuleListManager(app, list, this); });
  connect(btnSaveSongTitleSettings, &QPushButton::clicked, this, &TSongTitlesTab::btnSaveSongTitleSettingsClick);
  connect(btnCleanUp, &QPushButton::clicked, this, &TSongTitlesTab::btnCleanUpClick);
  connect(btnSplitToFolders, &QPushButton::clicked, this, &TSongTitlesTab::btnSplitToFoldersClick);
}

void TSongTitlesTab::BuildActions() {
  PopupMenu4 = Named(new QMenu(this), "PopupMenu4");
  auto add = [this](const char* name, const QString& caption, void (TSongTitlesTab::*handler)()) {
    QAction* a = PopupMenu4->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  UpdateReleaseYear1 =
      add("UpdateReleaseYear1", "Update Release Year for selected tracks", &TSongTitlesTab::UpdateReleaseYear1Click);
  PerformCleanupSimulation1 = add("PerformCleanupSimulation1", "Perform Clean-up simulation for selected track only",
                                  &TSongTitlesTab::PerformCleanupSimulation1Click);
  OpenImageURLindefaultBrowser1 = add("OpenImageURLindefaultBrowser1", "Open Cover Image from URL in default Browser",
                                      &TSongTitlesTab::OpenImageURLindefaultBrowser1Click);
  DownloadCoverImageandsavelocally1 =
      add("DownloadCoverImageandsavelocally1", "Download Cover Images for selected tracks and save locally",
          &TSongTitlesTab::DownloadCoverImageandsavelocally1Click);
  DeletelocalCoverImage1 = add("DeletelocalCoverImage1", "Delete local Cover Images for selected tracks",
                               &TSongTitlesTab::DeletelocalCoverImage1Click);
  connect(sgSongTitles, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // PopupMenu4Popup first decides which actions are visible for the current selection.
    PopupMenu4Popup();
    if (!PopupMenu4->actions().isEmpty()) PopupMenu4->popup(sgSongTitles->viewport()->mapToGlobal(pos));
  });
  connect(sgSongTitles, &QTableWidget::cellDoubleClicked, this, [this] { sgSongTitlesDblClick(); });
  // A widget shortcut fires only while the grid has the focus.
  auto* selectAll = new QShortcut(QKeySequence::SelectAll, sgSongTitles);
  selectAll->setContext(Qt::WidgetShortcut);
  connect(selectAll, &QShortcut::activated, this, [this] {
    if (!HasRows()) return;
    sgSongTitles->clearSelection();
    // Only columns 0 to scBefore are selected, not whole rows. SelectedRows still counts each of
    // those rows.
    sgSongTitles->setRangeSelected(QTableWidgetSelectionRange(0, 0, sgSongTitles->rowCount() - 1, scBefore), true);
  });
}

void TSongTitlesTab::SetCoverPreview(QWidget* window, QLabel* image) {
  // Neither widget is owned here. Until both are set, GridMouseMove shows no cover preview.
  coverWindow_ = window;
  coverImage_ = image;
}

// --- settings ---

void TSongTitlesTab::LoadSettings() {
  // loading_ keeps OnlineOptionToggled from checking the connection while the boxes are set from
  // the stored settings.
  loading_ = true;
  const SongTitleSettings s = app.settings.LoadSongTitles();
  chkSongTitlesRemoveTrackNums->setChecked(s.RemoveTrackNums);
  chkSongTitlesTitleCase->setChecked(s.ApplyTitleCase);
  chkSongTitlesTitleCaseExceptions->setChecked(s.ApplyTitleCaseExceptions);
  // The exceptions box is usable only together with title case, just as the toggled handler keeps
  // it.
  chkSongTitlesTitleCaseExceptions->setEnabled(s.ApplyTitleCase);
  chkSongTitlesReplaceText->setChecked(s.ApplyDefaultReplaceRules);
  chkSongTitlesRemoveSpaces->setChecked(s.RemoveSpaces);
  chkSongTitlesMoveFeat->setChecked(s.MoveFeaturedArtists);
  chkSongTitlesVerifyName->setChecked(s.VerifySpelling);
  chkSongTitlesGetReleaseYear->setChecked(s.GetReleaseYear);
  chkSongTitlesGetCoverImageURL->setChecked(s.GetCoverImageURL);
  chkSongTitlesDownloadCoverImages->setChecked(s.DownloadCoverImages);
  chkSongTitleExtUpper->setChecked(s.ForceExtToUpperCase);
  chkSongTitleExtLower->setChecked(s.ForceExtToLowerCase);
  chkRunSimulation->setChecked(s.RunSimulation);
  // A stored number of no option selects none.
  for (QRadioButton* r : {radSongTitleRelYear, radSongTitleRelDecade, radSongTitleRelYearInDecade}) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
  }
  auto* group = radSongTitleRelYear->group();
  // An exclusive group refuses to uncheck its checked button, so exclusivity is off while the
  // three buttons are set. With MoveTracks::None, all three end unchecked.
  if (group) group->setExclusive(false);
  radSongTitleRelYear->setChecked(s.MoveTracksOption == MoveTracks::ReleaseYear);
  radSongTitleRelDecade->setChecked(s.MoveTracksOption == MoveTracks::Decade);
  radSongTitleRelYearInDecade->setChecked(s.MoveTracksOption == MoveTracks::YearInDecade);
  if (group) group->setExclusive(true);
  loading_ = false;
}

SongCleanupOptions TSongTitlesTab::CurrentOptions() const {
  SongCleanupOptions o;
  o.RemoveTrackNums = chkSongTitlesRemoveTrackNums->isChecked();
  o.ApplyTitleCase = chkSongTitlesTitleCase->isChecked();
  o.ApplyTitleCaseExceptions = chkSongTitlesTitleCaseExceptions->isChecked();
  o.ApplyDefaultReplaceRules = chkSongTitlesReplaceText->isChecked();
  o.RemoveSpaces = chkSongTitlesRemoveSpaces->isChecked();
  o.MoveFeaturedArtists = chkSongTitlesMoveFeat->isChecked();
  o.VerifySpelling = chkSongTitlesVerifyName->isChecked();
  o.GetReleaseYear = chkSongTitlesGetReleaseYear->isChecked();
  o.GetCoverImageURL = chkSongTitlesGetCoverImageURL->isChecked();
  o.DownloadCoverImages = chkSongTitlesDownloadCoverImages->isChecked();
  o.ForceExtToUpperCase = chkSongTitleExtUpper->isChecked();
  o.ForceExtToLowerCase = chkSongTitleExtLower->isChecked();
  o.RunSimulation = chkRunSimulation->isChecked();
  // With no button checked, as after loading a None setting, the option is None.
  o.MoveTracksOption = radSongTitleRelYear->isChecked()           ? MoveTracks::ReleaseYear
                       : radSongTitleRelDecade->isChecked()       ? MoveTracks::Decade
                       : radSongTitleRelYearInDecade->isChecked() ? MoveTracks::YearInDecade
                                                                  : MoveTracks::None;
  return o;
}

void TSongTitlesTab::btnSaveSongTitleSettingsClick() {
  // Disabling shows the wait cursor and greys the controls while the settings are written.
  DisableSongTitleControls();
  const Result r = app.settings.SaveSongTitles(CurrentOptions());
  EnableSongTitleControls();
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
}

// --- busy and idle ---

void TSongTitlesTab::SetControlsEnabled(bool on) {
  for (QWidget* w : songControls_) w->setEnabled(on);
  // Re-enabling would otherwise enable the exceptions box even when title case is off.
  if (on) chkSongTitlesTitleCaseExceptions->setEnabled(chkSongTitlesTitleCase->isChecked());
}

void TSongTitlesTab::DisableSongTitleControls() {
  // disabled_ counts the pending disables, so each Enable restores at most one wait cursor. An
  // Enable with no Disable before it leaves the cursor stack alone.
  ++disabled_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SetControlsEnabled(false);
  // Lets the disabled state and the cursor paint before the caller's work blocks.
  QCoreApplication::processEvents();
}

void TSongTitlesTab::EnableSongTitleControls() {
  SetControlsEnabled(true);
  // Moving tracks needs a list; this overrides the blanket enable above.
  btnSplitToFolders->setEnabled(app.fileList->ListHasItems());
  // With an online option the run needs the service: the button waits for a
  // connection. A green lamp needs no new check; with an empty list the click
  // only explains that there is nothing to do.
  bool startable = true;
  // The check runs only when a run would need the service, has work to do and no connection is
  // known. If a check is already busy (BusyIECheck), the button stays off.
  if (UsesOnlineOptions(CurrentOptions()) && app.fileList->ListHasItems() && !app.web.Connected())
    startable = !app.web.BusyIECheck && CheckConnection(app.Web());
  btnCleanUp->setEnabled(startable);
  if (disabled_ > 0) {
    --disabled_;
    QApplication::restoreOverrideCursor();
  }
  QCoreApplication::processEvents();
}

void TSongTitlesTab::OnlineOptionToggled(bool checked) {
  // Only a box turning on counts, and not while the settings load or the program starts up.
  if (!checked || loading_ || app.StartingUp) return;
  int ticked = 0;
  for (QCheckBox* b : {chkSongTitlesVerifyName, chkSongTitlesGetReleaseYear, chkSongTitlesGetCoverImageURL,
                       chkSongTitlesDownloadCoverImages})
    ticked += b->isChecked() ? 1 : 0;
  // Exactly one ticked box means this one was the first online option turned on. Ticking Verify
  // and then Year gives 2, so the second tick checks nothing.
  if (ticked != 1) return;
  // The pair runs EnableSongTitleControls, which does the connection check and sets the start
  // button.
  DisableSongTitleControls();
  EnableSongTitleControls();
}

// --- the grid ---

void TSongTitlesTab::ShowRow(int r) {
  // r must be below rows_.size(); the placeholder row is never shown through here.
  const SongTitleRow& row = rows_.at(r);
  for (int c = 0; c < scColumnCount; ++c) {
    QTableWidgetItem* item = sgSongTitles->item(r, c);
    // clearContents deletes the items, so cells are created as they are first written.
    if (!item) {
      item = new QTableWidgetItem;
      sgSongTitles->setItem(r, c, item);
    }
    item->setText(row.Cell(c));
  }
}

void TSongTitlesTab::SetRows(const QList<SongTitleRow>& rows) {
  rows_ = rows;
  // The previous flag value is restored, not false, because TabShown holds the flag on around the
  // whole rebuild.
  const bool filling = UpdateSongTitleGrid;
  UpdateSongTitleGrid = true;
  sgSongTitles->setUpdatesEnabled(false);
  sgSongTitles->clearContents();
  // At least one row remains, so an empty list keeps a blank row.
  sgSongTitles->setRowCount(qMax<qsizetype>(1, rows_.size()));
  for (int r = 0; r < rows_.size(); ++r) ShowRow(r);
  sgSongTitles->setUpdatesEnabled(true);
  UpdateSongTitleGrid = filling;
  FitColumns();
  if (!rows_.isEmpty()) sgSongTitles->selectRow(0);
}

// The width the texts of a column need: the longest texts (by their number
// of characters) are measured, so a grid of many rows costs one pass.
int TSongTitlesTab::TextWidth(int column) const {
  // Only the 48 longest texts are measured. For example, out of 1000 rows, nth_element moves the
  // 48 longest (by character count) to the front, and only those are drawn-measured. A shorter
  // text of wide characters can be missed.
  constexpr int kMeasured = 48;
  QList<QPair<qsizetype, int>> lengths;
  lengths.reserve(sgSongTitles->rowCount());
  for (int r = 0; r < sgSongTitles->rowCount(); ++r)
    if (const QTableWidgetItem* item = sgSongTitles->item(r, column)) lengths.append({item->text().size(), r});
  if (lengths.size() > kMeasured) {
    std::nth_element(lengths.begin(), lengths.begin() + kMeasured, lengths.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    lengths.resize(kMeasured);
  }
  const QFontMetrics fm(sgSongTitles->font());
  int width = 0;
  for (const auto& [length, r] : lengths)
    width = qMax(width, fm.horizontalAdvance(sgSongTitles->item(r, column)->text()));
  return width;
}

void TSongTitlesTab::FitColumns() {
  QHeaderView* header = sgSongTitles->horizontalHeader();
  QFont captionFont = header->font();
  captionFont.setBold(true);  // as some styles draw the captions
  const QFontMetrics hfm(captionFont);
  constexpr int kPad = 8;  // the cell's margins and focus frame
  int need[scColumnCount], caption[scColumnCount];
  for (int c = 0; c < scColumnCount; ++c) {
    // A column's caption width is the bold caption text plus the padding and 4 more pixels.
    caption[c] = hfm.horizontalAdvance(SongTitleHeaders().at(c)) + kPad + 4;
    // Addresses are long and shown whole as the cell's hint; the folder takes what is left.
    need[c] = c == scImgURL || c == scFolder ? caption[c] : qMax(caption[c], TextWidth(c) + kPad);
  }
  // The year column is never narrower than four digits.
  need[scYear] = qMax(need[scYear], sgSongTitles->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + kPad);
  const int folderText = TextWidth(scFolder) + kPad;
  const int folderMin = caption[scFolder];
  int fixed = 0;
  // These columns keep their need. The folder and the two names share what the viewport has left
  // (room).
  for (int c : {scExists, scImage, scImgURL, scChanged, scYear}) fixed += need[c];
  const int room = sgSongTitles->viewport()->width() - fixed;
  // The folder first gets what remains after both names take all they want.
  int folder = room - need[scBefore] - need[scAfter];
  if (folder < folderMin) {
    // The names share what the folder does not need: each its caption, the
    // rest by how much more each wants.
    folder = folderMin;
    const int spare = qMax(0, room - folder - caption[scBefore] - caption[scAfter]);
    const int wantBefore = need[scBefore] - caption[scBefore], wantAfter = need[scAfter] - caption[scAfter];
    // The one that wants less gets all it wants when that is at most half.
    int before = spare / 2;
    // For example, with room 600, a folder minimum of 60 and both name captions at 50, spare is
    // 440 and half is 220. If the new name wants 100 more, the old name gets 340 and the new name
    // 100. If both want more than 220, each gets 220.
    if (wantAfter < spare / 2)
      before = spare - wantAfter;
    else if (wantBefore < spare / 2)
      before = wantBefore;
    need[scBefore] = caption[scBefore] + before;
    need[scAfter] = caption[scAfter] + spare - before;
  } else if (folder > folderText) {
    // Room to spare after the whole folder: the address shows more of itself.
    need[scImgURL] += folder - qMax(folderText, folderMin);
    folder = qMax(folderText, folderMin);
  }
  need[scFolder] = folder;
  // What is left over widens the year, the last column.
  int used = 0;
  for (int c = 0; c < scColumnCount; ++c) used += need[c];
  // When the columns already exceed the viewport, nothing is added.
  need[scYear] += qMax(0, sgSongTitles->viewport()->width() - used);
  for (int c = 0; c < scColumnCount; ++c) sgSongTitles->setColumnWidth(c, need[c]);
}

void TSongTitlesTab::ShowPleaseBrowse() {
  // With rows_ empty, the message row is no song: hints, selection, menus and double-clicks all
  // ignore it.
  rows_.clear();
  sgSongTitles->clearContents();
  sgSongTitles->setRowCount(1);
  // The cells may be narrower than the message: each shows it whole as its hint.
  const QString message[] = {"Please browse", "or open a list of files by using the first tab."};
  for (int i = 0; i < 2; ++i) {
    auto* item = new QTableWidgetItem(message[i]);
    item->setToolTip(message[0] + " " + message[1]);
    // The message spans the folder column and the column after it.
    sgSongTitles->setItem(0, scFolder + i, item);
  }
  // The grid's own hint is cleared; GridMouseMove shows kGridEmptyHint while the list is empty.
  sgSongTitles->setToolTip(QString());
  FitColumns();
}

void TSongTitlesTab::ShowCount() { lblSongTitleCnt->setText(QString::number(rows_.size())); }

void TSongTitlesTab::BuildSongTitleGrid() {
  // Keeps a row for the "Loading..." text, which processEvents paints before the slower work
  // starts.
  sgSongTitles->setRowCount(qMax(1, sgSongTitles->rowCount()));
  auto* loading = new QTableWidgetItem("Loading...");
  sgSongTitles->setItem(0, scBefore, loading);
  QCoreApplication::processEvents();
  songs::YearCache cache(app.home.yearData());
  // The cache is loaded once for the whole build. If loading fails, every row starts without a
  // cached year or address.
  const bool cached = LoadCache(cache);
  // This calls the free function of that name, not this method. It gets each name and fills in the
  // year and address from the cache.
  SetRows(::BuildSongTitleGrid(app.fileList->Lines(), [&](const QString& name, QString& year, QString& url) {
    if (!cached) return;
    year = cache.ReadCachedYear(name);
    url = cache.ReadCachedImageURL(name);
  }));
  sgSongTitles->setToolTip(kGridHint);
}

void TSongTitlesTab::TabShown() {
  DisableSongTitleControls();
  UpdateSongTitleGrid = true;
  const int n = app.fileList->CountNonBlankLines();
  // The grid is rebuilt after the browse tab changed the list, or when the list has lines but the
  // grid holds at most one row. New rows make any earlier simulation void.
  if (app.BrowseVisitedSongTitles || (n > 0 && rows_.size() <= 1)) {
    BuildSongTitleGrid();
    SongTitleSimulationRunComplete = false;
    app.BrowseVisitedSongTitles = false;
  }
  if (n == 0) ShowPleaseBrowse();
  UpdateSongTitleGrid = false;
  // The start button is off until EnableSongTitleControls decides whether a run can start.
  btnCleanUp->setEnabled(false);
  if (n < 1)
    lblSongTitleCnt->setText("0");
  else
    ShowCount();
  EnableSongTitleControls();
  sgSongTitles->viewport()->update();
  sgSongTitles->setFocus();
}

QList<int> TSongTitlesTab::SelectedRows() const {
  // A row counts when any of its cells is selected (Ctrl+A selects columns 0 to 4).
  QList<int> rows;
  for (const QModelIndex& i : sgSongTitles->selectionModel()->selectedIndexes())
    if (i.row() < rows_.size()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int TSongTitlesTab::CurrentRow() const {
  const int r = sgSongTitles->currentRow();
  // Returns -1 on the placeholder row or when there is no current row.
  return r >= 0 && r < rows_.size() ? r : -1;
}

bool TSongTitlesTab::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == sgSongTitles->viewport()) {
    if (t == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(event);
      GridMouseMove(e->position().toPoint(), e->globalPosition().toPoint());
    } else if (t == QEvent::ToolTip) {
      return true;  // the hints follow the mouse (GridMouseMove)
    } else if (t == QEvent::Resize) {
      auto* e = static_cast<QResizeEvent*>(event);
      // Only a change of width refits the columns; a change of height alone does nothing.
      if (e->size().width() != e->oldSize().width()) FitColumns();
    } else if (t == QEvent::Leave) {
      HideCoverPreview();
      // After the pointer leaves, the next cell entered counts as new, so the preview is drawn
      // again.
      SongTitleMoveRow = SongTitleMoveCol = -1;
    } else if (t == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        // The double-click handler reads the column of the last left release to choose what to
        // edit.
        SongTitleClickRow = sgSongTitles->rowAt(p.y());
        SongTitleClickCol = sgSongTitles->columnAt(p.x());
      }
    } else if (t == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // The popup menu acts on the row under the pointer unless several are selected.
      if (e->button() == Qt::RightButton && SelectedRows().size() <= 1) {
        const int r = sgSongTitles->rowAt(e->position().toPoint().y());
        if (r >= 0) sgSongTitles->selectRow(r);
        // The press is swallowed even on empty space, so the view's own right-press handling never
        // runs here.
        return true;
      }
    }
  } else if (watched == sgSongTitles->horizontalHeader()->viewport()) {
    if (t == QEvent::MouseMove) {
      auto* e = static_cast<QMouseEvent*>(event);
      HeaderMouseMove(e->position().toPoint(), e->globalPosition().toPoint());
    } else if (t == QEvent::ToolTip) {
      // Header hints also come only from HeaderMouseMove.
      return true;
    }
  }
  return TTabPage::eventFilter(watched, event);
}

void TSongTitlesTab::GridMouseMove(const QPoint& pos, const QPoint& globalPos) {
  const int r = sgSongTitles->rowAt(pos.y());
  const int c = sgSongTitles->columnAt(pos.x());
  // The preview is reloaded only when the pointer enters another cell.
  const bool newCell = r != SongTitleMoveRow || c != SongTitleMoveCol;
  SongTitleMoveRow = r;
  SongTitleMoveCol = c;
  QString hint;
  if (!app.fileList->ListHasItems())
    hint = kGridEmptyHint;
  else if (r >= 0 && r < rows_.size() && c >= 0)
    hint = SongCellHint(rows_.at(r), c);
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(globalPos, hint, sgSongTitles->viewport());

  // The preview shows only over the image column of a song row with a cover. Leaving that column
  // hides it.
  if (c != scImage || r < 0 || r >= rows_.size() || !rows_.at(r).hasCover) {
    if (c != scImage) HideCoverPreview();
    return;
  }
  if (!newCell || !coverWindow_ || !coverImage_) return;
  const QPixmap cover(rows_.at(r).CoverPath());
  // An unreadable cover file yields a null pixmap, which clears the label.
  coverImage_->setPixmap(
      cover.isNull() ? QPixmap() : cover.scaled(coverImage_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Places the preview 35 pixels below the pointer and 35 pixels to its left.
  coverWindow_->move(globalPos.x() - 35, globalPos.y() + 35);
  coverWindow_->show();
  coverWindow_->raise();
}

void TSongTitlesTab::HeaderMouseMove(const QPoint& pos, const QPoint& globalPos) {
  HideCoverPreview();
  const QString hint = app.fileList->ListHasItems()
                           ? SongHeaderHint(sgSongTitles->horizontalHeader()->logicalIndexAt(pos))
                           : QString(kGridEmptyHint);
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(globalPos, hint, sgSongTitles->horizontalHeader()->viewport());
}

void TSongTitlesTab::HideCoverPreview() {
  if (coverWindow_ && coverWindow_->isVisible()) coverWindow_->hide();
}

void TSongTitlesTab::sgSongTitlesDblClick() {
  const int r = CurrentRow();
  if (r < 0 || !app.fileList->ListHasItems()) return;
  SongTitleRow& row = rows_[r];
  // This is the column of the last left release, not the current column.
  switch (SongTitleClickCol) {
    case scImgURL: {
      const auto v = app.prompts.EditValue("Update Cover Image URL", row.imageURL, 255, 0);
      if (!v) return;
      const QString address = txt::Trim(*v);
      if (!address.isEmpty() && !txt::LowerAscii(address).contains(QLatin1String("http://")) &&
          !txt::LowerAscii(address).contains(QLatin1String("https://"))) {
        app.prompts.Message("Invalid URL for Cover Image.");
        return;
      }
      row.imageURL = address;
      // The edited address is written to YearData.txt right away.
      StoreRowInCache(row);
      break;
    }
    case scAfter: {
      // A row with no proposed name has nothing to edit.
      if (row.after.isEmpty()) return;
      const auto v = app.prompts.EditValue("Update Song Title", row.after, 255, 0);
      if (!v) return;
      // A hand-edited proposal lives only in the row; it is not cached.
      row.after = *v;
      break;
    }
    case scYear: {
      const auto v = app.prompts.EditValue("Release Year", row.year, 4, 128);
      if (!v) return;
      // A value that AcceptReleaseYear turns down leaves the row unchanged.
      const auto year = AcceptReleaseYear(*v);
      if (!year) return;
      row.year = *year;
      StoreRowInCache(row);
      break;
    }
    default:
      return;
  }
  // Only the edited row is redrawn; the column widths stay as they are.
  ShowRow(r);
}

// --- the run ---

bool TSongTitlesTab::LoadCache(songs::YearCache& cache) {
  const Result r = cache.Load();
  // The error is shown here, so callers just return on false.
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
  // Told once per session; the next save of the cache drops those lines.
  if (r.ok() && cache.skippedLines() > 0 && !toldSkippedLines_) {
    toldSkippedLines_ = true;
    app.prompts.Message(cache.SkippedNotice(), {}, MsgKind::Warning);
  }
  return r.ok();
}

// The entry of the song (its file name without extension) with the row's year and address.
void TSongTitlesTab::StoreRowInCache(const SongTitleRow& row) {
  // Each store loads a fresh copy of the file, so the entry is merged with what is currently on
  // disk.
  songs::YearCache cache(app.home.yearData());
  if (!LoadCache(cache)) return;
  const QString name = txt::ChangeFileExt(row.before, QString());
  if (const Result r = cache.WriteCacheEntry(songs::CacheKey(name), row.year, row.imageURL); !r)
    app.prompts.Message(r.message(), {}, MsgKind::Error);
}

SongRunContext TSongTitlesTab::MakeRunContext(const SongCleanupOptions& options, const PreparedRules& rules,
                                              const SongOnline& online) {
  // Every run and single-row simulation gets the same pump, redraw and rename hooks; the caller
  // adds the rest.
  SongRunContext ctx{options, rules, online, app.batchLog, {}, {}, {}};
  ctx.hooks.pump = [] { BusyJob::Pump(); };
  ctx.hooks.changed = [this](int r) { ShowRow(r); };
  // Renames are only collected here. ApplyRenamesToFileList applies them once the run ends.
  ctx.renamed = [this](const QString& from, const QString& to) { renames_.append({from, to}); };
  return ctx;
}

void TSongTitlesTab::ApplyRenamesToFileList() {
  if (renames_.isEmpty()) return;
  QHash<QString, QString> newPath;
  // If one path was renamed twice, the later target replaces the earlier one.
  for (const auto& [from, to] : renames_) newPath.insert(from, to);
  renames_.clear();
  QStringList lines = app.fileList->Lines();
  for (QString& line : lines) {
    // Lines are matched after trimming, and a matched line is replaced whole by the new path.
    const auto it = newPath.constFind(txt::Trim(line));
    if (it != newPath.constEnd()) line = *it;
  }
  app.fileList->SetLines(lines);
}

void TSongTitlesTab::btnCleanUpClick() {
  // A click while a run is busy cancels it instead of starting another.
  if (BusyJob::CancelIfRunning(btnCleanUp, app.flags.SongTitleCleanupRunning, kCleanUpCaptions)) {
    QCoreApplication::processEvents();
    return;
  }
  const SongCleanupOptions options = CurrentOptions();
  // Only spelling and year look-ups need a connection before starting; cover options do not stop
  // the start here.
  if ((options.VerifySpelling || options.GetReleaseYear) && !app.web.Connected()) {
    app.prompts.Message(kSongNoConnection);
    return;
  }
  if (!app.fileList->ListHasItems() || rows_.isEmpty()) {
    app.prompts.Message(kSongEmptyListMessage);
    return;
  }
  // A new simulation always computes again.
  if (SongTitleSimulationRunComplete && options.RunSimulation) SongTitleSimulationRunComplete = false;
  // A real start right after a completed simulation only applies the proposals already shown. For
  // example, simulate, then untick the simulation box and click: RunSongTitleRenames runs, not the
  // full clean-up.
  const bool renamesOnly = SongTitleSimulationRunComplete;
  if (!options.RunSimulation && !app.prompts.Question(kSongStartQuestion, kSongStartCaption)) return;

  songs::YearCache cache(app.home.yearData());
  // The cache is loaded only when an online option can use it.
  if (UsesOnlineOptions(options) && !LoadCache(cache)) return;
  // The poll also turns true when CancelIfRunning clears the running flag, so a second click stops
  // a waiting request.
  SongCleanupOnline online(
      app.services, app.web.timeoutMs, [this] { return app.ShuttingDown || !app.flags.SongTitleCleanupRunning; }, cache,
      options, app.batchLog);
  const PreparedRules rules(app.rules);
  // The hooks point at online, which lives until this method returns, after the run.
  SongRunContext ctx = MakeRunContext(options, rules, online.Hooks());
  bool completed = false;
  {
    BusyJob job(app, btnCleanUp, app.flags.SongTitleCleanupRunning, kCleanUpCaptions,
                [this](bool on) { on ? EnableSongTitleControls() : DisableSongTitleControls(); });
    // Before each row, the hook scrolls to it, selects it and shows the progress r + 1 of n in the
    // count label.
    ctx.hooks.starting = [this, &job](int r, int n) {
      sgSongTitles->scrollToItem(sgSongTitles->item(r, 0));
      sgSongTitles->selectRow(r);
      (void)job.Step(r + 1, n, lblSongTitleCnt);
    };
    ctx.hooks.running = [&job] { return job.Running(); };
    if (renamesOnly) {
      completed = RunSongTitleRenames(rows_, ctx);
    } else {
      if (options.RunSimulation) {
        // A simulation clears the earlier proposals first, so stale ones never show beside new
        // ones.
        for (SongTitleRow& row : rows_) row.after.clear();
        for (int r = 0; r < rows_.size(); ++r) ShowRow(r);
      }
      completed = RunSongTitleCleanup(rows_, options.RunSimulation, ctx);
    }
    ApplyRenamesToFileList();
    ShowCount();
    FitColumns();  // the proposals are shown
    // A cancelled run never counts as completed, even if the runner returned true.
    completed = completed && !job.Cancelled();
    // Only a full simulation that was not cancelled lets the next real start reuse its proposals.
    SongTitleSimulationRunComplete = !renamesOnly && options.RunSimulation && completed;
    job.Finish();
  }
  // The report is shown after the busy job's scope closes.
  ReportOptions report;
  report.showSuccess = completed;
  report.simulation = options.RunSimulation;
  ShowBatchReport(app.batchLog, app.prompts, BatchJob::SongTitleCleanup, report);
}

void TSongTitlesTab::PerformCleanupSimulation1Click() {
  const int r = CurrentRow();
  if (!app.fileList->ListHasItems() || r < 0) return;
  const SongCleanupOptions options = CurrentOptions();
  // A failed attempt to connect ends the simulation with a message before anything changes.
  if (UsesOnlineOptions(options) && !app.web.Connected() && !CheckConnection(app.Web())) {
    app.prompts.Message(kSongNoConnectionRow);
    return;
  }
  songs::YearCache cache(app.home.yearData());
  if (UsesOnlineOptions(options) && !LoadCache(cache)) return;
  DisableSongTitleControls();
  // Clearing the log first means any report below holds only this row's errors.
  app.batchLog.Clear();
  SongCleanupOnline online(
      app.services, app.web.timeoutMs, [this] { return app.ShuttingDown; }, cache, options, app.batchLog);
  const PreparedRules rules(app.rules);
  SongRunContext ctx = MakeRunContext(options, rules, online.Hooks());
  SimulateSongTitleRow(rows_[r], ctx);
  ShowRow(r);
  FitColumns();
  EnableSongTitleControls();
  // A look-up that failed says why.
  if (!app.batchLog.isEmpty()) {
    ReportOptions report;
    report.showSuccess = false;
    report.simulation = true;
    ShowBatchReport(app.batchLog, app.prompts, BatchJob::SongTitleCleanup, report);
  }
}

// --- popup menu ---

void TSongTitlesTab::PopupMenu4Popup() {
  const QList<QAction*> items = {UpdateReleaseYear1, PerformCleanupSimulation1, OpenImageURLindefaultBrowser1,
                                 DownloadCoverImageandsavelocally1, DeletelocalCoverImage1};
  // Every action is hidden first, so each case below shows only what applies.
  for (QAction* a : items) a->setVisible(false);
  if (!HasRows()) return;
  const QList<int> selected = SelectedRows();
  // With one row or none selected, the menu acts on the current row. The simulation entry always
  // shows, the address entries only with a non-blank address, and the delete entry only when the
  // cover file exists.
  if (selected.size() <= 1) {
    const int r = CurrentRow();
    if (r < 0) return;
    const bool hasAddress = !txt::IsBlank(rows_.at(r).imageURL);
    PerformCleanupSimulation1->setVisible(true);
    OpenImageURLindefaultBrowser1->setVisible(hasAddress);
    DownloadCoverImageandsavelocally1->setVisible(hasAddress);
    DeletelocalCoverImage1->setVisible(FileExists(rows_.at(r).CoverPath()));
    return;
  }
  // With several rows selected, the year and download entries always show, and delete shows when
  // any cover exists.
  UpdateReleaseYear1->setVisible(true);
  DownloadCoverImageandsavelocally1->setVisible(true);
  bool anyCover = false;
  for (int r : selected) anyCover = anyCover || FileExists(rows_.at(r).CoverPath());
  DeletelocalCoverImage1->setVisible(anyCover);
}

void TSongTitlesTab::OpenImageURLindefaultBrowser1Click() {
  const int r = CurrentRow();
  if (!app.fileList->ListHasItems() || r < 0) return;
  DisableSongTitleControls();
  const QString address = txt::Trim(rows_.at(r).imageURL);
  if (!address.isEmpty()) OpenExternal(app.web, address);
  EnableSongTitleControls();
}

void TSongTitlesTab::UpdateReleaseYear1Click() {
  const QList<int> selected = SelectedRows();
  if (!app.fileList->ListHasItems() || selected.isEmpty()) return;
  DisableSongTitleControls();
  // The prompt starts with the year of the first selected row.
  const auto answer = app.prompts.EditValue("Release Year", rows_.at(selected.first()).year, 4, 128);
  const auto year = answer ? AcceptReleaseYear(*answer) : std::nullopt;
  songs::YearCache cache(app.home.yearData());
  // Rows change only when the year is accepted and the cache loads.
  if (year && LoadCache(cache)) {
    Result r;
    for (int row : selected) {
      rows_[row].year = *year;
      ShowRow(row);
      const QString name = txt::ChangeFileExt(rows_.at(row).before, QString());
      // After a failed entry, the remaining rows still get the year but no cache entries. The file
      // is saved once, and only if every entry succeeded.
      if (r.ok()) r = cache.SetEntry(songs::CacheKey(name), *year, rows_.at(row).imageURL);
    }
    if (r.ok()) r = cache.Save();
    if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
  }
  EnableSongTitleControls();
}

void TSongTitlesTab::DownloadCoverImageandsavelocally1Click() {
  const QList<int> selected = SelectedRows();
  if (!app.fileList->ListHasItems() || selected.isEmpty()) return;
  // A failed connection check ends the download without a message.
  if (!app.web.Connected() && !CheckConnection(app.Web())) return;
  DisableSongTitleControls();
  app.batchLog.Clear();
  web::Downloader downloader;
  const songs::CoverDownloadContext context{app.web.timeoutMs, [this] { return app.ShuttingDown; }};
  for (int r : selected) {
    SongTitleRow& row = rows_[r];
    const auto done = songs::DownloadTrackCover(downloader, row.Path(), txt::Trim(row.imageURL), app.batchLog, context);
    // Only a cancel stops the loop; other outcomes are logged and the next row is tried.
    if (done == songs::CoverOutcome::Cancelled) break;
    // The cover flag follows the file on disk, whatever the download returned.
    row.hasCover = FileExists(row.CoverPath());
    ShowRow(r);
    QCoreApplication::processEvents();
  }
  EnableSongTitleControls();
  ShowBatchReport(app.batchLog, app.prompts, BatchJob::DownloadCovers);
}

void TSongTitlesTab::DeletelocalCoverImage1Click() {
  const QList<int> selected = SelectedRows();
  if (!app.fileList->ListHasItems() || selected.isEmpty()) return;
  if (!app.prompts.Question(
          "Are you sure you want to DELETE all the locally saved Cover Images for the selected Tracks?",
          "Delete Cover Images?"))
    return;
  DisableSongTitleControls();
  app.batchLog.Clear();
  for (int r : selected) {
    SongTitleRow& row = rows_[r];
    (void)songs::DeleteTrackCover(row.Path(), app.batchLog);
    row.hasCover = FileExists(row.CoverPath());
    ShowRow(r);
  }
  EnableSongTitleControls();
  ShowBatchReport(app.batchLog, app.prompts, BatchJob::DeleteCovers);
}

void TSongTitlesTab::btnSplitToFoldersClick() {
  if (!HasRows()) return;
  if (!app.prompts.Question("Are you sure you want to move Tracks with Release Year information into sub-folders?",
                            "Start Track move?"))
    return;
  MoveTracks by = CurrentOptions().MoveTracksOption;
  // With no option chosen, tracks are moved by release year.
  if (by == MoveTracks::None) by = MoveTracks::ReleaseYear;
  // The move has no button of its own to cancel it: no captions change.
  BusyJob job(app, nullptr, app.flags.SongTitleCleanupRunning, kCleanUpCaptions,
              [this](bool on) { on ? EnableSongTitleControls() : DisableSongTitleControls(); });
  const auto n = static_cast<int>(rows_.size());
  for (int r = 0; r < n; ++r) {
    // Step returns false once the job is cancelled, which ends the loop.
    if (!job.Step(r + 1, n, lblSongTitleCnt)) break;
    SongTitleRow& row = rows_[r];
    const QString year = txt::Trim(row.year);
    if (year.isEmpty()) continue;
    const QString oldPath = row.Path();
    const QString moved = songs::MoveTrackToYearFolder(row.folder, row.before, year, by, app.batchLog);
    // An empty result means the track stayed where it was.
    if (moved.isEmpty()) continue;
    row.folder = moved;
    row.hasCover = FileExists(row.CoverPath());
    // The new path is recorded so the file list follows the move.
    renames_.append({oldPath, row.Path()});
    ShowRow(r);
  }
  ApplyRenamesToFileList();
  ShowCount();
  job.Finish();
  ShowBatchReport(app.batchLog, app.prompts, BatchJob::MoveTracks);
}
