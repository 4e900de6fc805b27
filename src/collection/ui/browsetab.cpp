/*
 * Builds and runs the Browse page: the file list box with its type selector and display options,
 * the list tools, the file actions and the playlist extras. Most handlers follow one pattern:
 * DisableBrowseControls, work on Lines(), FillMemoResponsively with the new list, SetItemCount,
 * then EnableBrowseControls, which uses the first non-blank line to decide what is enabled.
 * Browsing and file actions run as a BusyJob on app.flags.FileBrowseRunning, and the button that
 * starts them becomes their cancel button, with BusyJob::Pump letting a cancel click through. That
 * flag and filling_ stop Memo3Change from recounting while the list is rewritten.
 */
#include "collection/ui/browsetab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

#include "collection/fileactions.h"
#include "collection/filegather.h"
#include "collection/namematching.h"
#include "collection/playlists.h"
#include "core/fileops.h"
#include "core/textrules.h"
#include "core/ui/busyjob.h"
#include "core/ui/named.h"
#include "rules/ui/tfrmexceptions.h"
#include "web/web.h"

using namespace collection;

namespace {

// BusyJob switches the button between these caption and hint pairs as a job runs and is cancelled.
// Only start and startHint are read here directly.
const JobCaptions kBrowseCaptions{"&Browse for Files", "Browse to location and start search",
                                  "Cancel Browse",     "Cancel Browse",
                                  "Cancelling Browse", "Cancelling Browse"};
const JobCaptions kActionCaptions{"Execute Action",    "Execute File Action on the Files in the List",
                                  "Cancel Action",     "Cancel Current Action",
                                  "Cancelling Action", "Cancelling Action"};
const char* const kMemoHint = "Browse for files OR Open a list of files to be processed in a batch";
const char* const kOverwrite = "A file with the same name already exists. Do you want to overwrite the existing file?";

// The "hide paths" box cycles unchecked, checked, grayed ("Display Paths only").
class TTriStateBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Replaces QCheckBox's tristate order, which puts the grayed state second. A click here goes
  // unchecked, checked, grayed and back to unchecked.
  void nextCheckState() override {
    switch (checkState()) {
      case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
      case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
      default:
        setCheckState(Qt::Unchecked);
        break;
    }
  }
};

// Any state other than checked or grayed counts as full paths.
int NoFoldersOf(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked:
      return nfNamesOnly;
    case Qt::PartiallyChecked:
      return nfPathsOnly;
    default:
      return nfFullPaths;
  }
}

// The inverse of NoFoldersOf. An unknown stored value shows as unchecked.
Qt::CheckState CheckStateOf(int noFolders) {
  return noFolders == nfNamesOnly ? Qt::Checked : noFolders == nfPathsOnly ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

TBrowseTab::TBrowseTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  // Everything on this page sits in one group so that a running search can
  // freeze the whole list at once.
  GroupBox9 = Named(new QGroupBox(this), "GroupBox9");
  GroupBox9->setFlat(true);
  outer->addWidget(GroupBox9);
  // The list with its tools and file actions on the left takes the room the
  // window gives; the playlist extras form a column of their own size.
  auto* main = new QHBoxLayout(GroupBox9);
  main->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  main->addLayout(left, 1);
  // BuildFileListGroup adds its grid to the first item of GroupBox9's layout, so the left column
  // must already be added, as it is just above.
  BuildFileListGroup(GroupBox9);
  BuildFileActions(GroupBox9);
  left->addWidget(grpFileActions);
  BuildPlaylistExtras(GroupBox9);
  main->addWidget(grpPlaylistExtras);

  // Each time the folder rule manager opens, its StartRenamingFolders signal is connected to
  // RenameFoldersFromRules for that window.
  OpenFolderRules = [this] {
    ShowRuleListManager(app, elFolderReplacements, this, [this](TfrmExceptions& w) {
      connect(&w, &TfrmExceptions::StartRenamingFolders, this, &TBrowseTab::RenameFoldersFromRules);
    });
  };
  // RenameFoldersFromRules reaches the list through app.fileList, so this page registers itself
  // here.
  app.fileList = this;
  // Sets the starting enabled states. With the list empty, the list tools and the action button
  // start disabled.
  UpdateDisplayOptions();
  EnableBrowseControls();
}

void TBrowseTab::BuildFileListGroup(QWidget* parent) {
  auto* grid = new QGridLayout;
  // Casts the first layout item of parent to QVBoxLayout, so the constructor must add the left
  // column before calling this.
  static_cast<QVBoxLayout*>(parent->layout()->itemAt(0)->layout())->addLayout(grid, 1);

  cmbTypes = Named(new TCheckedComboBox(parent), "cmbTypes", "Select the file types to search for");
  Button14 = Named(new QPushButton("Add Type", parent), "Button14", "Add a new file type to the list");
  chkInclSubDirs = Named(new QCheckBox("Search in Sub-directories", parent), "chkInclSubDirs");
  chkInclSubDirs->setChecked(true);
  chkNoFolders = Named(new TTriStateBox("Display Filenames only - Hide Paths", parent), "chkNoFolders");
  // Needed so that setCheckState(Qt::PartiallyChecked) is kept. TTriStateBox sets the click order.
  chkNoFolders->setTristate(true);
  chkHideExt = Named(new QCheckBox("Hide File Extensions", parent), "chkHideExt");
  chkSwap = Named(new QCheckBox("Swap Filenames && Paths", parent), "chkSwap");
  btnBrowse = Named(new QPushButton(kBrowseCaptions.start, parent), "btnBrowse", kBrowseCaptions.startHint);
  btnOpenList =
      Named(new QPushButton("&Open List / Playlist", parent), "btnOpenList", "Open a list of files or a playlist");
  lblFileCount = Named(new QLabel("Items: 0", parent), "lblFileCount");
  Memo3 = Named(new QPlainTextEdit(parent), "Memo3", "List of Files");
  Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The list is what the page is for: it keeps a usable height and the page
  // scrolls only when the window is made smaller than its opening size.
  Memo3->setMinimumHeight(160);
  Memo3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo3->setFocusPolicy(Qt::ClickFocus);
  Memo3->setUndoRedoEnabled(false);
  // Mouse tracking sends MouseMove even with no button pressed, and eventFilter turns each move
  // into the hint for that line.
  Memo3->viewport()->setMouseTracking(true);
  Memo3->viewport()->installEventFilter(this);
  Button15 = Named(new QPushButton("Order Files In List", parent), "Button15");
  Button16 = Named(new QPushButton("Remove Duplicate Files", parent), "Button16");
  Button17 = Named(new QPushButton("Copy List to Clipboard", parent), "Button17");
  Button18 = Named(new QPushButton("Export Results To File", parent), "Button18");
  Button35 = Named(new QPushButton("Bulk Folder Renaming", parent), "Button35",
                   "Rename Folders for all Files in search results");

  cmbTypes->SetItems(BuiltInSearchTypes());
  cmbTypes->setMinimumWidth(120);
  auto* types = new QHBoxLayout;
  types->addWidget(new QLabel("File Types:", parent));
  types->addWidget(cmbTypes, 1);
  types->addWidget(Button14);
  grid->addLayout(types, 0, 0, 1, 2);
  grid->addWidget(chkInclSubDirs, 1, 0);
  grid->addWidget(chkHideExt, 1, 1);
  grid->addWidget(chkNoFolders, 2, 0);
  grid->addWidget(chkSwap, 2, 1);
  auto* go = new QHBoxLayout;
  go->addWidget(btnBrowse);
  go->addWidget(btnOpenList);
  go->addStretch();
  go->addWidget(lblFileCount);
  grid->addLayout(go, 3, 0, 1, 2);
  grid->addWidget(Memo3, 4, 0, 1, 2);
  // Two rows of list tools keep the list's column narrow enough for the
  // playlist extras beside it.
  auto* tools = new QGridLayout;
  int n = 0;
  // Five buttons in three columns: indexes 0 to 2 fill row 0, and 3 and 4 fill row 1.
  for (QPushButton* b : {Button15, Button16, Button17, Button18, Button35}) {
    tools->addWidget(b, n / 3, n % 3);
    ++n;
  }
  grid->addLayout(tools, 5, 0, 1, 2);
  // Row 4 holds Memo3, so any extra height goes to the list.
  grid->setRowStretch(4, 1);

  connect(btnBrowse, &QPushButton::clicked, this, &TBrowseTab::btnBrowseClick);
  connect(btnOpenList, &QPushButton::clicked, this, &TBrowseTab::btnOpenListClick);
  connect(Button14, &QPushButton::clicked, this, &TBrowseTab::Button14Click);
  connect(Button15, &QPushButton::clicked, this, &TBrowseTab::Button15Click);
  connect(Button16, &QPushButton::clicked, this, &TBrowseTab::Button16Click);
  connect(Button17, &QPushButton::clicked, this, &TBrowseTab::Button17Click);
  connect(Button18, &QPushButton::clicked, this, &TBrowseTab::Button18Click);
  connect(Button35, &QPushButton::clicked, this, &TBrowseTab::Button35Click);
  // clicked fires only on user action, not on setCheckState, so LoadSettings calls
  // UpdateDisplayOptions itself.
  connect(chkNoFolders, &QCheckBox::clicked, this, &TBrowseTab::chkNoFoldersClick);
  // Also fires on every setPlainText the page makes, including each showing of the browse log.
  // Memo3Change ignores these while a job runs or filling_ is set.
  connect(Memo3, &QPlainTextEdit::textChanged, this, &TBrowseTab::Memo3Change);
}

void TBrowseTab::BuildFileActions(QWidget* parent) {
  grpFileActions = Named(new QGroupBox(" File Actions ", parent), "grpFileActions");
  auto* lay = new QGridLayout(grpFileActions);
  lay->setVerticalSpacing(2);
  radCopyFiles =
      Named(new QRadioButton("Copy Files to Folder", grpFileActions), "radCopyFiles",
            "COPY Files in list above to the selected folder - the original folder-structure will be preserved");
  radMoveFiles =
      Named(new QRadioButton("Move Files to Folder", grpFileActions), "radMoveFiles",
            "MOVE Files in list above to the selected folder - the original folder-structure will be preserved");
  radDeleteFiles =
      Named(new QRadioButton("Delete Files", grpFileActions), "radDeleteFiles", "DELETE Files in list above");
  radCopyFiles->setChecked(true);
  chkFileActionAttribs = Named(new QCheckBox("Ignore File Attributes", grpFileActions), "chkFileActionAttribs",
                               "Ignore Read Only & Archive file attributes");
  chkFileActionAttribs->setChecked(true);
  btnExecAction =
      Named(new QPushButton(kActionCaptions.start, grpFileActions), "btnExecAction", kActionCaptions.startHint);
  pb4 = Named(new QProgressBar(grpFileActions), "pb4");
  pb4->setTextVisible(true);  // "0%" when idle: it reads as a progress bar, not an empty field
  // Shown only while an action runs; its room is kept so nothing moves then.
  QSizePolicy keep = pb4->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  pb4->setSizePolicy(keep);
  pb4->hide();
  lay->addWidget(radCopyFiles, 0, 0);
  lay->addWidget(radMoveFiles, 1, 0);
  lay->addWidget(radDeleteFiles, 2, 0);
  lay->addWidget(chkFileActionAttribs, 0, 1);
  lay->addWidget(btnExecAction, 1, 1);
  lay->addWidget(pb4, 2, 1, 1, 2);
  // Column 2, which pb4 spans, takes the spare width.
  lay->setColumnStretch(2, 1);
  connect(btnExecAction, &QPushButton::clicked, this, &TBrowseTab::btnExecActionClick);
}

void TBrowseTab::BuildPlaylistExtras(QWidget* parent) {
  grpPlaylistExtras = Named(new QGroupBox(" Playlist extras ", parent), "grpPlaylistExtras");
  auto* lay = new QGridLayout(grpPlaylistExtras);
  Button19 = Named(new QPushButton("Save list as Virtual DJ Playlist", grpPlaylistExtras), "Button19");
  Button20 = Named(new QPushButton("Remove deleted files from Playlist", grpPlaylistExtras), "Button20");
  Button21 = Named(new QPushButton("Remove duplicates from Playlist", grpPlaylistExtras), "Button21");
  rgMatch = Named(new TRadioGroup(" Match Options (Filenames) ", MatchOptionCaptions(), grpPlaylistExtras), "rgMatch");
  Label48 = Named(new QLabel("Relevance (%):", grpPlaylistExtras), "Label48");
  edtMatchRel = Named(new QLineEdit("100", grpPlaylistExtras), "edtMatchRel", "Select match relevance");
  edtMatchRel->setMaximumWidth(50);
  chkIgnoreTypes = Named(new QCheckBox("Ignore File Types", grpPlaylistExtras), "chkIgnoreTypes");

  auto* vdj = new QGroupBox(" Virtual DJ Playlist Options ", grpPlaylistExtras);
  auto* vlay = new QGridLayout(vdj);
  vlay->setContentsMargins(6, 6, 6, 6);
  rgMix = Named(new TRadioGroup(" Automix Type ", MixTypeCaptions(), vdj), "rgMix");
  rgAMLength = Named(new TRadioGroup(" Automix Length ", MixLengthCaptions(), vdj, 2), "rgAMLength");
  // Index 3 is "4 seconds", the same default as VdjOptions::mixLength.
  rgAMLength->SetItemIndex(3);
  chkRepeat = Named(new QCheckBox("Repeat", vdj), "chkRepeat");
  Image3 = Named(new QLabel("<b><i>Virtual DJ</i></b>", vdj), "Image3", "Open the Virtual DJ web site");
  Image3->setCursor(Qt::PointingHandCursor);
  Image3->setFrameShape(QFrame::Box);
  Image3->setAlignment(Qt::AlignCenter);
  // eventFilter turns a mouse release on this label into Image3Click.
  Image3->installEventFilter(this);
  vlay->addWidget(rgMix, 0, 0, 1, 2);
  vlay->addWidget(rgAMLength, 1, 0, 1, 2);
  vlay->addWidget(chkRepeat, 2, 0);
  vlay->addWidget(Image3, 2, 1);

  auto* rel = new QHBoxLayout;
  rel->setSpacing(8);
  rel->addWidget(Label48);
  rel->addWidget(edtMatchRel);
  rel->addStretch();
  lay->setContentsMargins(6, 6, 6, 6);
  lay->setVerticalSpacing(4);
  lay->addWidget(Button19, 0, 0);
  lay->addWidget(Button20, 1, 0);
  lay->addWidget(Button21, 2, 0);
  lay->addWidget(rgMatch, 3, 0);
  lay->addLayout(rel, 4, 0);
  lay->addWidget(chkIgnoreTypes, 5, 0);
  lay->addWidget(vdj, 6, 0);
  lay->setRowStretch(7, 1);

  connect(Button19, &QPushButton::clicked, this, &TBrowseTab::Button19Click);
  connect(Button20, &QPushButton::clicked, this, &TBrowseTab::Button20Click);
  connect(Button21, &QPushButton::clicked, this, &TBrowseTab::Button21Click);
  connect(rgMix, &TRadioGroup::Clicked, this, &TBrowseTab::rgMixClick);
  connect(rgMatch, &TRadioGroup::Clicked, this, &TBrowseTab::rgMatchClick);
}

// ---- Settings and list access -------------------------------------------

void TBrowseTab::LoadSettings() {
  const GeneralSettings g = app.settings.LoadGeneral();
  LastBrowseDir = g.LastBrowseDir;
  LastOpenListDir = g.LastOpenListDir;
  LastTypes = g.LastTypes;
  chkInclSubDirs->setChecked(g.InclSubDirs);
  chkNoFolders->setCheckState(CheckStateOf(g.NoFolders));
  chkHideExt->setChecked(g.HideExt);
  chkSwap->setChecked(g.Swap);
  UpdateDisplayOptions();
  edtMatchRel->setText(QString::number(g.Relevance));
  // The match option is not stored, so each load starts on exact match.
  rgMatch->SetItemIndex(0);

  QStringList types = app.settings.LoadSearchTypes();
  // An empty stored list falls back to the built-in masks.
  if (types.isEmpty()) types = BuiltInSearchTypes();
  cmbTypes->SetItems(types);
  // An item is checked when its mask appears in the saved text, e.g. "*.mp3" in "*.mp3,*.wav".
  for (int i = 0; i < types.size(); ++i)
    if (LastTypes.contains(types[i])) cmbTypes->SetChecked(i, true);
  // Set after the checks, so the text shown is the saved one.
  cmbTypes->SetText(LastTypes);
  EnableBrowseControls();
}

void TBrowseTab::TabShown() {
  app.BrowseVisitedCovers = true;
  app.BrowseVisitedSongTitles = true;
  app.BrowseVisitedAbout = true;
}

// Every line of the box, blank ones included.
QStringList TBrowseTab::Lines() const { return txt::SplitLines(Memo3->toPlainText()); }

void TBrowseTab::SetLines(const QStringList& lines) { Memo3->setPlainText(lines.join(u'\n')); }

// filling_ stops the textChanged signal of each slice from recounting, and Memo3Change runs once
// at the end. Example: 12,000 lines go in as slices of 5,000, 5,000 and 2,000, with an event pass
// after each. An empty list only clears the box.
void TBrowseTab::FillMemoResponsively(const QStringList& lines) {
  // A list of a few hundred thousand lines takes the text box a second or
  // more to take in; fed in slices, the window keeps handling its events.
  constexpr qsizetype kSlice = 5000;
  filling_ = true;
  Memo3->clear();
  for (qsizetype i = 0; i < lines.size(); i += kSlice) {
    const QString slice = QStringList(lines.mid(i, kSlice)).join(u'\n');
    // appendPlainText starts a new paragraph, so the slices join as separate lines.
    if (i == 0)
      Memo3->setPlainText(slice);
    else
      Memo3->appendPlainText(slice);
    BusyJob::Pump();
  }
  filling_ = false;
  Memo3Change();
}

// Counts the non-blank lines. Memo3Change compares the resulting caption with "Items: 0".
void TBrowseTab::SetItemCount() {
  int n = 0;
  for (QTextBlock b = Memo3->document()->begin(); b.isValid(); b = b.next())
    if (!txt::IsBlank(b.text())) ++n;
  lblFileCount->setText(QStringLiteral("Items: ") + QString::number(n));
}

void TBrowseTab::WriteBrowseSettings() {
  // Only the browse fields are filled in. Which fields SaveGeneral stores rests on
  // GeneralWriter::Browse.
  GeneralSettings g;
  g.LastBrowseDir = LastBrowseDir;
  g.LastTypes = LastTypes;
  g.InclSubDirs = chkInclSubDirs->isChecked();
  g.NoFolders = NoFoldersOf(chkNoFolders);
  g.HideExt = chkHideExt->isChecked();
  g.Swap = chkSwap->isChecked();
  const Result r = app.settings.SaveGeneral(g, GeneralWriter::Browse);
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
}

// ---- Busy and idle states -----------------------------------------------

void TBrowseTab::DisableBrowseControls() {
  // Override cursors stack. busyCursor_ lets only one be set per busy period, so the single
  // restore in EnableBrowseControls balances it even when this method is called twice.
  if (!busyCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  busyCursor_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{cmbTypes,
                                                    Button14,
                                                    chkNoFolders,
                                                    chkHideExt,
                                                    chkSwap,
                                                    chkInclSubDirs,
                                                    btnBrowse,
                                                    btnOpenList,
                                                    Memo3,
                                                    radCopyFiles,
                                                    radMoveFiles,
                                                    radDeleteFiles,
                                                    chkFileActionAttribs,
                                                    btnExecAction,
                                                    Button15,
                                                    Button16,
                                                    Button17,
                                                    Button35,
                                                    Button18,
                                                    Button19,
                                                    Button20,
                                                    Button21,
                                                    rgMatch,
                                                    rgMix,
                                                    rgAMLength,
                                                    chkRepeat,
                                                    Label48,
                                                    edtMatchRel,
                                                    chkIgnoreTypes})
    w->setEnabled(false);
  // Lets the disabled look and the wait cursor show before the work starts.
  BusyJob::Pump();
}

void TBrowseTab::EnableBrowseControls() {
  // chkSwap is left out here because UpdateDisplayOptions decides its state, and it may disable
  // chkHideExt again right after it is enabled here.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbTypes, Button14, chkNoFolders, chkHideExt, chkInclSubDirs})
    w->setEnabled(true);
  UpdateDisplayOptions();
  for (QWidget* w : std::initializer_list<QWidget*>{btnBrowse, btnOpenList, Memo3, radCopyFiles, radMoveFiles,
                                                    radDeleteFiles, chkFileActionAttribs})
    w->setEnabled(true);
  // The first non-blank line, trimmed, decides which tools are enabled.
  QString first;
  for (QTextBlock b = Memo3->document()->begin(); b.isValid(); b = b.next())
    if (!txt::IsBlank(b.text())) {
      first = txt::Trim(b.text());
      break;
    }
  const bool has = !first.isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{Button15, Button16, Button17, Button35, Button18, btnExecAction})
    w->setEnabled(has);
  // The playlist extras need a first entry whose folder part and type part are both non-empty.
  const bool playlist = has && !txt::ExtractFilePath(first).isEmpty() && !txt::ExtractFileExt(first).isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{Button19, Button20, Button21}) w->setEnabled(playlist);
  rgMix->setEnabled(true);
  rgMatch->setEnabled(true);
  chkIgnoreTypes->setEnabled(true);
  chkRepeat->setEnabled(true);
  // Only the fade types, indexes 1 to 3, use a length.
  rgAMLength->setEnabled(MixTypeHasLength(rgMix->ItemIndex()));
  const bool close = rgMatch->ItemIndex() == moCloseMatch;
  Label48->setEnabled(close);
  edtMatchRel->setEnabled(close);
  // Only the cursor this tab set: a job of another tab may have its own.
  if (busyCursor_) QApplication::restoreOverrideCursor();
  busyCursor_ = false;
}

void TBrowseTab::UpdateDisplayOptions() {
  // Names only and paths only both force swap off. Paths only also forces the hide-types box off.
  const Qt::CheckState st = chkNoFolders->checkState();
  if (st != Qt::Unchecked) chkSwap->setChecked(false);
  chkSwap->setEnabled(st == Qt::Unchecked);
  if (st == Qt::PartiallyChecked) chkHideExt->setChecked(false);
  chkHideExt->setEnabled(st != Qt::PartiallyChecked);
  chkNoFolders->setText(st == Qt::PartiallyChecked ? "Display Paths only" : "Display Filenames only - Hide Paths");
}

void TBrowseTab::chkNoFoldersClick() { UpdateDisplayOptions(); }

void TBrowseTab::Memo3Change() {
  // While a browse or a flagged job runs, or FillMemoResponsively is feeding slices, the text
  // changes many times, and the caller sets the final count.
  if (app.flags.FileBrowseRunning || filling_) return;
  SetItemCount();
  // An empty list first passes through the disabled state. EnableBrowseControls then turns back on
  // only what an empty list allows.
  if (lblFileCount->text() == u"Items: 0") DisableBrowseControls();
  EnableBrowseControls();
}

bool TBrowseTab::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Memo3->viewport() && e->type() == QEvent::MouseMove) {
    // The hint follows the line under the pointer.
    const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
    QString hint = kMemoHint;
    const QTextCursor c = Memo3->cursorForPosition(pos);
    // cursorForPosition returns the nearest line even below the text. Widening that line's rect by
    // 2000 pixels sideways and 2 up and down accepts any point on the line's row, but not the
    // empty area under the last line, which keeps the general hint.
    if (Memo3->cursorRect(c).adjusted(-2000, -2, 2000, 2).contains(pos) && !c.block().text().isEmpty())
      hint = c.block().text();
    Memo3->setToolTip(hint);
    QToolTip::showText(Memo3->viewport()->mapToGlobal(pos), hint, Memo3->viewport());
  } else if (watched == Image3 && e->type() == QEvent::MouseButtonRelease) {
    Image3Click();
    // The release is consumed, so nothing else handles it.
    return true;
  }
  return TTabPage::eventFilter(watched, e);
}

// ---- Browse and list extras --------------------------------------------

void TBrowseTab::btnBrowseClick() {
  // While a browse runs, this same button is its cancel button. CancelIfRunning handles that click
  // and nothing more is done.
  if (BusyJob::CancelIfRunning(btnBrowse, app.flags.FileBrowseRunning, kBrowseCaptions)) {
    BusyJob::Pump();
    return;
  }
  if (txt::Trim(cmbTypes->Text()).isEmpty()) {
    app.prompts.Message("Please select file type(s)");
    cmbTypes->setFocus();
    return;
  }
  // Starts from the last folder searched when it still exists, else from the home root.
  const QString start = DirExists(LastBrowseDir) ? LastBrowseDir : app.home.root();
  const QString dir = app.prompts.ChooseFolder("Select the folder to search", start);
  if (dir.isEmpty()) return;
  app.BrowseVisitedCovers = app.BrowseVisitedSongTitles = app.BrowseVisitedAbout = true;
  BusyJob job(app, btnBrowse, app.flags.FileBrowseRunning, kBrowseCaptions,
              [this](bool on) { on ? EnableBrowseControls() : DisableBrowseControls(); });
  // Folder and types are saved before the walk, so they are kept even when the walk is cancelled.
  LastBrowseDir = dir;
  LastTypes = cmbTypes->Text();
  WriteBrowseSettings();
  // Answering no clears the list. Otherwise its text is kept and put back in front of the results.
  if (ListHasItems() &&
      !app.prompts.Question("Append search results to files already in list?", "Append to list", false)) {
    Memo3->clear();
    lblFileCount->setText("Items: 0");
  }
  const QString kept = Memo3->toPlainText();
  // Cleared so the progress log has the box to itself during the walk.
  Memo3->clear();
  // FormatListEntry needs the folder to end with the separator.
  LastBrowseDir = txt::IncludeTrailingSeparator(LastBrowseDir);

  BrowseRequest req;
  req.root = LastBrowseDir;
  req.types = cmbTypes->CheckedItems();
  req.recursive = chkInclSubDirs->isChecked();
  req.display = DisplayOptions{NoFoldersOf(chkNoFolders), chkHideExt->isChecked(), chkSwap->isChecked()};
  // Repainting the log costs more than the walk itself: show it a few times a
  // second, but let the window handle its events at every progress point.
  QElapsedTimer sinceShown;
  sinceShown.start();
  // Called at each progress point. The box shows the log only when at least 150 ms have passed
  // since it was last shown, but every call pumps events so that a cancel click is handled.
  BrowseResult r = RunBrowse(req, app.flags.FileBrowseRunning, [&](const BrowseLog& log) {
    if (sinceShown.elapsed() >= 150) {
      Memo3->setPlainText(log.Text());
      sinceShown.restart();
    }
    BusyJob::Pump();
  });
  // The throttle may have skipped the last change, so the final log is shown here.
  Memo3->setPlainText(r.log.Text());

  // A cancelled walk shows no message, but its partial results are still added to the list.
  if (!r.cancelled) {
    if (r.entries.isEmpty()) {
      app.prompts.Message("No files of type(s): " + LastTypes + " found.");
    } else {
      const QString summary = "Search Summary:\n\n" + r.log.Text();
      if (app.prompts.OkCancel(summary + "\n\nClick OK to copy to clipboard...", "Search Summary"))
        app.prompts.SetClipboard(summary);
    }
  }
  QStringList lines = txt::SplitLines(kept);
  lines += r.entries;
  FillMemoResponsively(lines);
  // FileBrowseRunning stays set until job.Finish, so the Memo3Change call in FillMemoResponsively
  // returns early and the count is set here instead.
  lblFileCount->setText(QStringLiteral("Items: ") + QString::number(txt::CountNonBlank(lines)));
  job.Finish();
}

void TBrowseTab::btnOpenListClick() {
  DisableBrowseControls();
  FileDialogOptions o;
  o.defaultExt = ".txt";
  o.fileName = "MP3.txt";
  o.filter = "Text Files|*.txt|Virtual DJ Playlist|*.m3u|All Files|*.*";
  o.title = "Load List / Playlist";
  // Empty when no Virtual DJ playlist folder exists.
  o.initialDir = GetVirtualDJPlaylistFolder();
  const QString path = app.prompts.OpenFile(o);
  if (!path.isEmpty() && QFileInfo::exists(path)) {
    const ResultOr<QStringList> r = ReadListFile(path);
    // A file that cannot be read leaves the list as it was.
    if (!r) {
      app.prompts.Message("Could not open File", {}, MsgKind::Error);
    } else {
      FillMemoResponsively(*r);
      app.BrowseVisitedCovers = app.BrowseVisitedSongTitles = app.BrowseVisitedAbout = true;
    }
  }
  // Counted again because the dialog may be cancelled with the list unchanged.
  SetItemCount();
  EnableBrowseControls();
}

// The lists are joined in path order. The box changes only when at least one file was read, and
// all failed paths are named in one message. Returns true only when every file was read, and also
// for an empty path list, which changes nothing.
bool TBrowseTab::OpenListFiles(const QStringList& paths) {
  QStringList lines, failed;
  for (const QString& path : paths) {
    const ResultOr<QStringList> r = ReadListFile(path);
    if (r)
      lines += *r;
    else
      failed << QDir::toNativeSeparators(path);
  }
  if (failed.size() < paths.size()) {
    FillMemoResponsively(lines);
    app.BrowseVisitedCovers = app.BrowseVisitedSongTitles = app.BrowseVisitedAbout = true;
  }
  SetItemCount();
  if (!failed.isEmpty()) app.prompts.Message("Could not open File\n\n" + failed.join(u'\n'), {}, MsgKind::Error);
  return failed.isEmpty();
}

bool TBrowseTab::FileTypeInList(const QString& ext) const {
  // Masks are compared in "*.ext" form, with case ignored.
  const QString want = "*." + ext.toLower();
  for (const QString& item : cmbTypes->Items())
    if (item.toLower() == want) return true;
  return false;
}

void TBrowseTab::Button14Click() {
  const auto answer = app.prompts.Input("Add new File Type to list", "Ext e.g. wav", QString());
  if (!answer || txt::IsBlank(*answer)) return;
  // Example: ".WAV" loses its dot to RemovePunctuation, becomes "wav" and is checked against the
  // list as "*.wav".
  const QString value = txt::Trim(RemovePunctuation(*answer)).toLower();
  if (value.isEmpty()) return;  // nothing but punctuation: no type to add
  const QString quoted = "\"*." + value + "\"";
  if (FileTypeInList(value)) {
    app.prompts.Message("The file type: " + quoted + " is already in the list and cannot be added again.");
    return;
  }
  if (!app.prompts.Question("Do you want to add the file type: " + quoted + " to the list?", "Confirm", true)) return;
  // The selector's text is what LastTypes stands for; start from what it shows now.
  LastTypes = cmbTypes->Text();
  // The new type is appended, and so it gets checked: "*.mp3" becomes "*.mp3,*.wav".
  LastTypes += (LastTypes.isEmpty() ? "*." : ",*.") + value;
  cmbTypes->AddItem("*." + value);
  // Saved before the checks are applied, so the stored list already holds the new item.
  const Result r = app.settings.SaveSearchTypes(LastTypes, cmbTypes->Items());
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
  const QStringList items = cmbTypes->Items();
  // Checks are applied again from LastTypes, the new item included.
  for (int i = 0; i < items.size(); ++i)
    if (LastTypes.contains(items[i])) cmbTypes->SetChecked(i, true);
  cmbTypes->SetText(LastTypes);
}

// The BusyFlag stops Memo3Change from recounting each slice, so SetItemCount runs here. The flag
// is ended before EnableBrowseControls.
void TBrowseTab::ChangeList(const std::function<QStringList(const QStringList&)>& change) {
  DisableBrowseControls();
  BusyFlag busy(app.flags.FileBrowseRunning);
  FillMemoResponsively(change(Lines()));
  SetItemCount();
  busy.End();
  EnableBrowseControls();
}

void TBrowseTab::Button15Click() { ChangeList(OrderLines); }

void TBrowseTab::Button16Click() { ChangeList(RemoveDuplicateLines); }

void TBrowseTab::Button17Click() {
  DisableBrowseControls();
  // The whole text is selected in view and copied.
  Memo3->selectAll();
  app.prompts.SetClipboard(Memo3->toPlainText());
  EnableBrowseControls();
}

bool TBrowseTab::ConfirmOverwrite(const QString& path) {
  // True without asking when nothing exists at the path.
  return !QFileInfo::exists(path) || app.prompts.Question(kOverwrite, "Overwrite existing file", false);
}

void TBrowseTab::Button18Click() {
  DisableBrowseControls();
  FileDialogOptions o;
  o.defaultExt = ".txt";
  o.fileName = "FileList.txt";
  o.filter = "Text File|*.txt|All Files|*.*";
  o.title = "Save File";
  // LastOpenListDir comes from the settings and a save here does not update it.
  o.initialDir = LastOpenListDir;
  const QString path = app.prompts.SaveFile(o);
  if (!path.isEmpty() && ConfirmOverwrite(path)) {
    const Result r = WriteListFile(path, Lines());
    if (!r.ok()) app.prompts.Message(r.message(), "Save File", MsgKind::Error);
  }
  EnableBrowseControls();
}

// ---- Playlist extras -----------------------------------------------------

void TBrowseTab::Button19Click() {
  DisableBrowseControls();
  FileDialogOptions o;
  o.defaultExt = ".m3u";
  o.fileName = "PlayList.m3u";
  o.filter = "Virtual DJ PlayList|*.m3u|All Files|*.*";
  o.title = "Save Virtual DJ PlayList";
  o.initialDir = GetVirtualDJPlaylistFolder();
  const QString path = app.prompts.SaveFile(o);
  if (!path.isEmpty() && ConfirmOverwrite(path)) {
    // The radio indexes go straight into VdjOptions, and VirtualDJPlaylistLines clamps them.
    VdjOptions opt{rgMix->ItemIndex(), rgAMLength->ItemIndex(), chkRepeat->isChecked(), app.AppVer};
    const Result r = WriteVirtualDJPlaylist(path, Lines(), opt);
    if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
  }
  EnableBrowseControls();
}

void TBrowseTab::Button20Click() {
  DisableBrowseControls();
  // Each line is checked against the disk, and blank lines are removed too.
  FillMemoResponsively(RemoveDeletedFiles(Lines()));
  SetItemCount();
  EnableBrowseControls();
}

void TBrowseTab::Button21Click() {
  DisableBrowseControls();
  bool valid = true;
  // Read and saved even when close match is not selected, where RemovePlaylistDuplicates does not
  // use it. Text that is not an integer gives 85, and the field is set back to "85".
  const int threshold = ReadThreshold(edtMatchRel->text(), &valid);
  if (!valid) edtMatchRel->setText("85");
  GeneralSettings g;
  // Only Relevance is filled in for this write.
  g.Relevance = threshold;
  const Result r = app.settings.SaveGeneral(g, GeneralWriter::Relevance);
  if (!r.ok()) app.prompts.Message(r.message(), {}, MsgKind::Error);
  FillMemoResponsively(RemovePlaylistDuplicates(Lines(), rgMatch->ItemIndex(), chkIgnoreTypes->isChecked(), threshold));
  SetItemCount();
  EnableBrowseControls();
}

// The same rule as in EnableBrowseControls: only the fade types take a length.
void TBrowseTab::rgMixClick() { rgAMLength->setEnabled(MixTypeHasLength(rgMix->ItemIndex())); }

// The relevance label and field apply only to close match.
void TBrowseTab::rgMatchClick() {
  const bool close = rgMatch->ItemIndex() == moCloseMatch;
  Label48->setEnabled(close);
  edtMatchRel->setEnabled(close);
}

void TBrowseTab::Image3Click() { OpenExternal(app.web, app.services.VirtualDjSite); }

// ---- File actions ----------------------------------------------------------

void TBrowseTab::btnExecActionClick() {
  if (BusyJob::CancelIfRunning(btnExecAction, app.flags.FileBrowseRunning, kActionCaptions)) {
    BusyJob::Pump();
    return;
  }
  // An empty list does nothing.
  const int n = CountNonBlankLines();
  if (n == 0) return;
  // Copy is the default when neither move nor delete is selected.
  const FileAction action = radMoveFiles->isChecked() ? faMove : radDeleteFiles->isChecked() ? faDelete : faCopy;
  QString dest;
  if (action == faDelete) {
    if (!app.prompts.Question("Are you sure you want to permanently DELETE all the files in the list?", "Delete Files?",
                              false))
      return;
  } else {
    const QString start = DirExists(LastBrowseDir) ? LastBrowseDir : app.home.root();
    dest = app.prompts.ChooseFolder("Select the destination folder", start);
    if (dest.isEmpty()) return;
    const QString verb = action == faCopy ? "COPY" : "MOVE";
    if (!app.prompts.Question(
            "Are you sure you want to " + verb + " all the files in the list to the selected folder: \"" + dest + "\"?",
            action == faCopy ? "Copy Files?" : "Move Files?", false))
      return;
  }
  BusyJob job(app, btnExecAction, app.flags.FileBrowseRunning, kActionCaptions,
              [this](bool on) { on ? EnableBrowseControls() : DisableBrowseControls(); });
  // The bar runs from 0 to the count of non-blank lines.
  pb4->setMaximum(n);
  pb4->setValue(0);
  pb4->show();
  JobHooks hooks;
  // The action reads the job's running state through this hook, so a cancel click handled in Pump
  // can stop it.
  hooks.running = [&job] { return job.Running(); };
  hooks.progress = [this](int pos, int) {
    pb4->setValue(pos);
    BusyJob::Pump();
  };
  // The list is replaced with the lines the action returns, whether or not it was cancelled.
  const FileActionResult r = ExecuteFileAction(Lines(), action, dest, chkFileActionAttribs->isChecked(), hooks);
  FillMemoResponsively(r.lines);
  SetItemCount();
  // A cancelled action reports nothing.
  if (!r.cancelled) {
    if (r.errors.isEmpty()) {
      app.prompts.Message("All Actions Executed successfully.");
    } else {
      const QString report = FileActionErrorReport(r.errors);
      if (app.prompts.OkCancel(report + "\nClick OK to copy to clipboard...\n", "Execute Action"))
        app.prompts.SetClipboard(report);
    }
  }
  job.Finish();
  pb4->hide();
}

void TBrowseTab::Button35Click() {
  DisableBrowseControls();
  // Held while OpenFolderRules runs, so Memo3Change stays quiet and the list is counted once
  // afterwards.
  BusyFlag busy(app.flags.FileBrowseRunning);
  OpenFolderRules();  // re-orders the folder rules when it closes
  SetItemCount();
  busy.End();
  EnableBrowseControls();
}

void TBrowseTab::RenameFoldersFromRules(bool simulate) {
  // Works on the list registered in app.fileList, which is this page, and passes simulate through
  // unchanged.
  RunFolderRenaming(*app.fileList, app.rules, app.prompts, simulate);
  SetItemCount();
}
