/*
 * Builds and runs the track titler page: a plain-text Source memo for the user's titles, a
 * rich-text Modified memo for results, and five step pages of controls. Most actions read
 * SourceLines, pass them to a list function from the titler, reformat or disc-track code, and show
 * the result through SetModifiedLines, which can paint ranges red and bold. RunAction wraps an
 * action in DisableTitlerControls and EnableTitlerControls; disableDepth_ counts the nesting so
 * the wait cursor is set once and restored once. ComparingLines silences the count labels while
 * Modified is rebuilt. The event filter adds Ctrl+A and tooltips that show the line under the
 * mouse.
 */
#include "titles/ui/titlertab.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include "core/textrules.h"
#include "core/ui/radiogroup.h"
#include "core/ui/twolinetabs.h"
#include "rules/ui/tfrmexceptions.h"
#include "titles/disctracks.h"
#include "titles/reformat.h"
#include "titles/titlefiles.h"
#include "web/web.h"

namespace {

// These two texts also serve as the tooltips eventFilter shows over a memo that has no non-blank
// line.
const char* const kSourceHint =
    "Copy tracklisting found on the web and paste it here or type (enter) the tracklisting here";
const char* const kModifiedHint = "Modified titles after performed action";
const char* const kTitleFilter = "Title File/Text File|*.txt|All Files|*.*";

// Each of the three helpers names the widget, leaves ownership with its parent, and sets a tooltip
// only when a hint is given.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& hint = {}) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (!hint.isEmpty()) e->setToolTip(hint);
  return e;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  if (!hint.isEmpty()) c->setToolTip(hint);
  return c;
}

// A radio group with nothing selected.
void ClearRadioGroup(TRadioGroup* g) {
  // Buttons are taken by index until Button returns null.
  for (int i = 0;; ++i) {
    QRadioButton* b = g->Button(i);
    if (!b) break;
    if (!b->isChecked()) continue;
    // A checked button in an exclusive set cannot be unchecked, so exclusivity is turned off
    // around setChecked(false) and turned back on afterwards.
    b->setAutoExclusive(false);
    if (auto* grp = b->group()) grp->setExclusive(false);
    b->setChecked(false);
    if (auto* grp = b->group()) grp->setExclusive(true);
    b->setAutoExclusive(true);
  }
}

}  // namespace

// Matches the exact, case-sensitive title of a visible top-level window from QGuiApplication's
// list.
bool TopLevelWindowExists(const QString& title) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible() && w->title() == title) return true;
  return false;
}

TTitlerTab::TTitlerTab(AppState& state, QWidget* parent) : TTabPage(state, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  GroupBox4 = new QGroupBox(" Track titles ", this);
  GroupBox4->setObjectName("GroupBox4");
  auto* g = new QGridLayout(GroupBox4);
  auto* lblSource = new QLabel("Source (Copy tracklisting from the web and paste it here)", GroupBox4);
  auto* lblModified = new QLabel("Modified", GroupBox4);
  Memo1 = new QPlainTextEdit(GroupBox4);
  Memo1->setObjectName("Memo1");
  Memo1->setToolTip(kSourceHint);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Mouse tracking on both the editor and its viewport makes MouseMove reach eventFilter without a
  // button held, so the line hint follows the pointer.
  Memo1->setMouseTracking(true);
  Memo1->viewport()->setMouseTracking(true);
  Memo2 = new QTextEdit(GroupBox4);
  Memo2->setObjectName("Memo2");
  Memo2->setToolTip(kModifiedHint);
  Memo2->setLineWrapMode(QTextEdit::NoWrap);
  // Pasted rich text is taken as plain text, so the only formatting in Modified is what
  // SetModifiedLines applies.
  Memo2->setAcceptRichText(false);
  Memo2->setMouseTracking(true);
  Memo2->viewport()->setMouseTracking(true);
  // The viewports feed the mouse hints; Memo1 itself receives the key presses used for Ctrl+A.
  Memo1->viewport()->installEventFilter(this);
  Memo2->viewport()->installEventFilter(this);
  Memo1->installEventFilter(this);

  Button2 = MakeButton(GroupBox4, "Button2", "<<<", "Move the titles from Modified to Source");
  Button2->setFixedWidth(40);
  lblCountLeft = new QLabel("Count:", GroupBox4);
  lblCountLeft->setObjectName("lblCountLeft");
  lblCountLeft->setToolTip("Number of titles in Source");
  lblCountRight = new QLabel("Count:", GroupBox4);
  lblCountRight->setObjectName("lblCountRight");
  lblCountRight->setToolTip("Number of titles in Modified");
  Button24 = MakeButton(GroupBox4, "Button24", "Open", "Open Tracklisting from file");
  btnSaveTracks = MakeButton(GroupBox4, "btnSaveTracks", "Save", "Save Tracklisting to file");
  // Save stays off until Memo1Change sees a non-blank Source line.
  btnSaveTracks->setEnabled(false);

  g->addWidget(lblSource, 0, 0);
  g->addWidget(lblModified, 0, 2);
  g->addWidget(Memo1, 1, 0);
  g->addWidget(Button2, 1, 1, Qt::AlignVCenter);
  g->addWidget(Memo2, 1, 2);
  auto* leftBar = new QHBoxLayout();
  leftBar->addWidget(lblCountLeft, 1);
  leftBar->addWidget(Button24);
  leftBar->addWidget(btnSaveTracks);
  g->addLayout(leftBar, 2, 0);
  g->addWidget(lblCountRight, 2, 2);
  // Source and Modified share the spare width equally, and the arrow button's column does not
  // grow.
  g->setColumnStretch(0, 1);
  g->setColumnStretch(2, 1);
  layout->addWidget(GroupBox4, 1);

  // Two-line captions keep all five steps in one row at the window's font.
  PageControl1 = new TTwoLineTabs(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->addTab(BuildStep1(), "Step 1 - Clean-up Titles");
  PageControl1->addTab(BuildStep2(), "Step 2 - Add / Remove / Replace");
  PageControl1->addTab(BuildStep3(), "Step 3 - Re-format Titles");
  PageControl1->addTab(BuildStep4(), "Step 4 - Prepare / Set-up");
  PageControl1->addTab(BuildStep5(), "Step 5 - Rename && Move");
  layout->addWidget(PageControl1);

  connect(Memo1, &QPlainTextEdit::textChanged, this, &TTitlerTab::Memo1Change);
  connect(Memo2, &QTextEdit::textChanged, this, &TTitlerTab::Memo2Change);
  connect(Button2, &QPushButton::clicked, this, &TTitlerTab::Button2Click);
  connect(Button24, &QPushButton::clicked, this, &TTitlerTab::Button24Click);
  connect(btnSaveTracks, &QPushButton::clicked, this, &TTitlerTab::btnSaveTracksClick);
  // Step 3 has index 2. Its examples are recomputed each time it is shown, because Source may have
  // changed while it was hidden.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 2) RefreshReformatExample();
  });
}

QWidget* TTitlerTab::BuildStep1() {
  auto* page = new QWidget(PageControl1);
  auto* g = new QGridLayout(page);
  Button13 = MakeButton(page, "Button13", "Perform all cleanup actions in one step",
                        "Perform all the cleanup actions on the titles in Source in one step and keep the results in "
                        "Modified with Titlecase changes highlighted");
  Button4 = MakeButton(page, "Button4", "Trim spaces before and after title");
  Button6 = MakeButton(page, "Button6", "Remove illegal characters");
  Button3 = MakeButton(page, "Button3", "Remove track numbers");
  Button7 = MakeButton(page, "Button7", "Apply Titlecase");
  Button5 = MakeButton(page, "Button5", "Remove additional spaces between words");
  Button34 = MakeButton(page, "Button34", "Apply Default Replace Rules");
  Button8 = MakeButton(page, "Button8", "Manage Titlecase Exception Rules");
  Button33 = MakeButton(page, "Button33", "Manage Default Replace Rules");
  Button38 = MakeButton(page, "Button38", "Manage Artists starting with numbers");
  QFont bold = Button13->font();
  bold.setBold(true);
  Button13->setFont(bold);
  g->addWidget(Button13, 0, 0, 1, 3);
  g->addWidget(Button4, 1, 0);
  g->addWidget(Button6, 1, 1);
  g->addWidget(Button3, 1, 2);
  g->addWidget(Button5, 2, 0);
  g->addWidget(Button7, 2, 1);
  g->addWidget(Button34, 2, 2);
  g->addWidget(Button38, 3, 0);
  g->addWidget(Button8, 3, 1);
  g->addWidget(Button33, 3, 2);
  g->setRowStretch(4, 1);

  connect(Button13, &QPushButton::clicked, this, &TTitlerTab::Button13Click);
  // Each button runs RunTitlerOp with its own operation; the init-capture copies the bound value
  // into each lambda.
  const std::pair<QPushButton*, TitlerOp> ops[] = {
      {Button4, TitlerOp::Trim},      {Button6, TitlerOp::RemoveIllegal}, {Button3, TitlerOp::RemoveTrackNumbers},
      {Button7, TitlerOp::TitleCase}, {Button5, TitlerOp::RemoveSpaces},  {Button34, TitlerOp::ReplaceRules},
  };
  for (const auto& [button, op] : ops)
    connect(button, &QPushButton::clicked, this, [this, op = op] { RunTitlerOp(op); });
  const std::pair<QPushButton*, TExceptionList> lists[] = {
      {Button8, elTitleCaseExceptions}, {Button33, elReplacements}, {Button38, elArtistExceptions}};
  for (const auto& [button, list] : lists)
    connect(button, &QPushButton::clicked, this, [this, list = list] {
      // When a ManageRules handler is set, it replaces the rule dialog for all three buttons.
      if (ManageRules) {
        ManageRules(list);
        return;
      }
      ShowRuleListManager(app, list, this);
    });
  return page;
}

QWidget* TTitlerTab::BuildStep2() {
  auto* page = new QWidget(PageControl1);
  auto* h = new QHBoxLayout(page);

  grpReplace = new QGroupBox(" Replace / Remove text ", page);
  grpReplace->setObjectName("grpReplace");
  auto* r = new QGridLayout(grpReplace);
  edtOld = MakeEdit(grpReplace, "edtOld");
  edtNew = MakeEdit(grpReplace, "edtNew");
  chkRepIgnCase = MakeCheck(grpReplace, "chkRepIgnCase", "Ignore Case");
  cmdReplace = MakeButton(grpReplace, "cmdReplace", "Replace");
  r->addWidget(new QLabel("Replace:", grpReplace), 0, 0);
  r->addWidget(edtOld, 0, 1);
  r->addWidget(new QLabel("With:", grpReplace), 1, 0);
  r->addWidget(edtNew, 1, 1);
  r->addWidget(chkRepIgnCase, 2, 0, 1, 2);
  r->addWidget(cmdReplace, 3, 0, 1, 2);

  grpAdd = new QGroupBox(" Add text ", page);
  grpAdd->setObjectName("grpAdd");
  auto* a = new QGridLayout(grpAdd);
  edtAddText = MakeEdit(grpAdd, "edtAddText");
  radBefore = new QRadioButton("Before", grpAdd);
  radBefore->setObjectName("radBefore");
  // Add text starts with Before selected, so AddTextLines gets before = true until the user picks
  // After.
  radBefore->setChecked(true);
  radAfter = new QRadioButton("After ", grpAdd);
  radAfter->setObjectName("radAfter");
  Button1 = MakeButton(grpAdd, "Button1", "Add");
  a->addWidget(edtAddText, 0, 0, 1, 2);
  a->addWidget(radBefore, 1, 0);
  a->addWidget(radAfter, 1, 1);
  a->addWidget(Button1, 3, 0, 1, 2);
  a->setRowStretch(2, 1);

  grpEncapsulated = new QGroupBox(" Remove encapsulated text ", page);
  grpEncapsulated->setObjectName("grpEncapsulated");
  auto* e = new QGridLayout(grpEncapsulated);
  edtEncStart = MakeEdit(grpEncapsulated, "edtEncStart");
  edtEncEnd = MakeEdit(grpEncapsulated, "edtEncEnd");
  // Remove encapsulated text starts with parentheses as its delimiters.
  edtEncStart->setText("(");
  edtEncEnd->setText(")");
  Button39 = MakeButton(grpEncapsulated, "Button39", "Remove");
  e->addWidget(new QLabel("Start:", grpEncapsulated), 0, 0);
  e->addWidget(edtEncStart, 0, 1);
  e->addWidget(new QLabel("End:", grpEncapsulated), 1, 0);
  e->addWidget(edtEncEnd, 1, 1);
  e->addWidget(Button39, 3, 0, 1, 2);
  e->setRowStretch(2, 1);

  h->addWidget(grpReplace, 3);
  h->addWidget(grpAdd, 2);
  h->addWidget(grpEncapsulated, 2);

  connect(cmdReplace, &QPushButton::clicked, this, &TTitlerTab::cmdReplaceClick);
  connect(Button1, &QPushButton::clicked, this, &TTitlerTab::Button1Click);
  connect(Button39, &QPushButton::clicked, this, &TTitlerTab::Button39Click);
  return page;
}

QWidget* TTitlerTab::BuildStep3() {
  auto* page = new QWidget(PageControl1);
  auto* g = new QGridLayout(page);
  auto* tags = new QHBoxLayout();
  // The labels list the four tags that the format fields understand.
  for (const char* t : {"Artist: %A%", "Title: %T%", "Album: %M%", "Track Nr.: %N%"})
    tags->addWidget(new QLabel(t, page));
  tags->addStretch(1);
  edtCurrFormat = MakeEdit(page, "edtCurrFormat", "Current format of the titles in Source");
  edtNewFormat = MakeEdit(page, "edtNewFormat", "New (proposed) format of the titles in Source");
  chkUpperArtist = MakeCheck(page, "chkUpperArtist", "Artist", "Force Artist to be Upper Case");
  chkUpperTitle = MakeCheck(page, "chkUpperTitle", "Title", "Force Title to be Upper Case");
  chkUpperAlbum = MakeCheck(page, "chkUpperAlbum", "Album", "Force Album to be Upper Case");
  chkLowerArtist = MakeCheck(page, "chkLowerArtist", "Artist", "Force Artist to be Lower Case");
  chkLowerTitle = MakeCheck(page, "chkLowerTitle", "Title", "Force Title to be Lower Case");
  chkLowerAlbum = MakeCheck(page, "chkLowerAlbum", "Album", "Force Album to be Lower Case");
  Label40 = new QLabel("Example:", page);
  // The examples show a title of the user's: a long one is cut at the
  // window's edge rather than widening the window.
  Label40->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label40->setObjectName("Label40");
  Label41 = new QLabel("Example:", page);
  Label41->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label41->setObjectName("Label41");
  Button9 = MakeButton(page, "Button9", "Re-format",
                       "Re-format all the titles in Source according to the format specified next to New format");

  g->addLayout(tags, 0, 0, 1, 5);
  g->addWidget(new QLabel("Current format:", page), 1, 0);
  g->addWidget(edtCurrFormat, 1, 1);
  g->addWidget(Label40, 1, 2, 1, 3);
  g->addWidget(new QLabel("New format:", page), 2, 0);
  g->addWidget(edtNewFormat, 2, 1);
  g->addWidget(Label41, 2, 2, 1, 3);
  g->addWidget(new QLabel("Upper Case:", page), 3, 0);
  auto* upper = new QHBoxLayout();
  upper->addWidget(chkUpperArtist);
  upper->addWidget(chkUpperTitle);
  upper->addWidget(chkUpperAlbum);
  upper->addStretch(1);
  g->addLayout(upper, 3, 1);
  g->addWidget(new QLabel("Lower Case:", page), 4, 0);
  auto* lower = new QHBoxLayout();
  lower->addWidget(chkLowerArtist);
  lower->addWidget(chkLowerTitle);
  lower->addWidget(chkLowerAlbum);
  lower->addStretch(1);
  g->addLayout(lower, 4, 1);
  g->addWidget(Button9, 4, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(5, 1);

  // Typing in either format field updates the examples at once.
  connect(edtCurrFormat, &QLineEdit::textChanged, this, &TTitlerTab::RefreshReformatExample);
  connect(edtNewFormat, &QLineEdit::textChanged, this, &TTitlerTab::RefreshReformatExample);
  // Clicking one box of a pair unchecks the other, so the UI sets at most one case per field. If
  // settings load both boxes checked, ComposePattern lets lower case win.
  const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
      {chkUpperArtist, chkLowerArtist}, {chkUpperTitle, chkLowerTitle}, {chkUpperAlbum, chkLowerAlbum}};
  for (const auto& [up, low] : pairs) {
    // CaseBoxClicked takes the clicked box first and its partner second.
    connect(up, &QCheckBox::clicked, this, [this, up = up, low = low] { CaseBoxClicked(up, low); });
    connect(low, &QCheckBox::clicked, this, [this, up = up, low = low] { CaseBoxClicked(low, up); });
  }
  connect(Button9, &QPushButton::clicked, this, &TTitlerTab::Button9Click);
  return page;
}

QWidget* TTitlerTab::BuildStep4() {
  auto* page = new QWidget(PageControl1);
  auto* v = new QVBoxLayout(page);
  grpStep4 = new QGroupBox(page);
  grpStep4->setObjectName("grpStep4");
  auto* g = new QGridLayout(grpStep4);
  edtLocation =
      MakeEdit(grpStep4, "edtLocation", "Location (root directory) where the tracks to be renamed can be found");
  Button10 = MakeButton(grpStep4, "Button10", "Browse to location");
  Button12 = MakeButton(grpStep4, "Button12", "Create DVD Folders");
  rgDVDDecrypt = new TRadioGroup(" DVD Decrypter configuration ",
                                 {"Keep original DVD structure", "Split into chapters"}, grpStep4);
  rgDVDDecrypt->setObjectName("rgDVDDecrypt");
  chkDest = MakeCheck(grpStep4, "chkDest", "Set Destination to Selected Location");
  chkPCMWAV = MakeCheck(grpStep4, "chkPCMWAV", "Convert PCM to WAV");
  // PCM conversion is offered only with Split into chapters, which is index 1;
  // EnableTitlerControls and rgDVDDecryptClick both keep to that.
  chkPCMWAV->setEnabled(false);
  Button22 = MakeButton(grpStep4, "Button22", "Update Configuration");
  Button23 = MakeButton(grpStep4, "Button23", "Run DVD Decrypter");
  g->addWidget(new QLabel("Location:", grpStep4), 0, 0);
  g->addWidget(edtLocation, 0, 1, 1, 2);
  g->addWidget(Button10, 0, 3);
  g->addWidget(Button12, 1, 3);
  g->addWidget(rgDVDDecrypt, 1, 0, 3, 2);
  g->addWidget(chkDest, 1, 2);
  g->addWidget(chkPCMWAV, 2, 2);
  auto* dd = new QHBoxLayout();
  dd->addWidget(Button22);
  dd->addWidget(Button23);
  g->addLayout(dd, 3, 2, 1, 2);
  g->setColumnStretch(1, 1);
  v->addWidget(grpStep4);
  v->addStretch(1);

  connect(Button10, &QPushButton::clicked, this, &TTitlerTab::Button10Click);
  connect(Button12, &QPushButton::clicked, this, &TTitlerTab::Button12Click);
  connect(Button22, &QPushButton::clicked, this, &TTitlerTab::Button22Click);
  connect(Button23, &QPushButton::clicked, this, &TTitlerTab::Button23Click);
  connect(rgDVDDecrypt, &TRadioGroup::Clicked, this, &TTitlerTab::rgDVDDecryptClick);
  return page;
}

QWidget* TTitlerTab::BuildStep5() {
  auto* page = new QWidget(PageControl1);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  grpStep5 = new QGroupBox(page);
  grpStep5->setObjectName("grpStep5");
  auto* g = new QVBoxLayout(grpStep5);
  g->setContentsMargins(6, 4, 6, 4);
  g->setSpacing(4);
  radCD_DVD = new TRadioGroup(
      QString(),
      {"DVD - DVD Decrypter Rip, all tracks in one folder (selected location) - formatted: VTS_##_CHAPTER_##_1.VOB",
       "DVD - each track in an individually numbered folder under the root folder (selected location) - all named: "
       "VTS_01_1.VOB",
       "DVD - all tracks in one VIDEO_TS folder (under selected location) - formatted: VTS_##_1.VOB  e.g. VTS_06_1.VOB",
       "CD - all tracks in one folder (selected location) - formatted: *##.* or *#.* e.g. Song04.wav or Track 7.mp3"},
      grpStep5, 1, true);
  radCD_DVD->setObjectName("radCD_DVD");
  // The long captions wrap at the window's own font rather than widen it.
  for (int i = 0; QRadioButton* r = radCD_DVD->Button(i); ++i) r->setToolTip(r->text());
  // No layout is selected until LoadSettings or Button10Click picks one from the location.
  ClearRadioGroup(radCD_DVD);
  Button11 = MakeButton(grpStep5, "Button11", "Rename Files");
  g->addWidget(radCD_DVD);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(Button11);
  g->addLayout(row);
  v->addWidget(grpStep5);
  v->addStretch(1);
  connect(Button11, &QPushButton::clicked, this, &TTitlerTab::Button11Click);
  return page;
}

// ---------------------------------------------------------------------------
// Settings and lists

void TTitlerTab::LoadSettings() {
  // Setting the format texts fires textChanged, so the examples refresh. setChecked does not emit
  // clicked, so the case boxes load as saved without unchecking their partners.
  const GeneralSettings s = app.settings.LoadGeneral();
  edtCurrFormat->setText(s.CurrentFormat);
  edtNewFormat->setText(s.NewFormat);
  chkUpperArtist->setChecked(s.UpperArtist);
  chkUpperTitle->setChecked(s.UpperTitle);
  chkUpperAlbum->setChecked(s.UpperAlbum);
  chkLowerArtist->setChecked(s.LowerArtist);
  chkLowerTitle->setChecked(s.LowerTitle);
  chkLowerAlbum->setChecked(s.LowerAlbum);
  edtLocation->setText(s.LastDir);
  // An empty result from TrySetSelection leaves the layout as it is; a negative value clears it
  // through SelectLayout.
  if (const std::optional<int> layout = TrySetSelection(edtLocation->text())) SelectLayout(*layout);
  LastCDDVDDir = s.LastCDDVDDir;
}

// Both memos are read afresh on every call, and nothing caches the lines.
QStringList TTitlerTab::SourceLines() const { return txt::SplitLines(Memo1->toPlainText()); }
QStringList TTitlerTab::ModifiedLines() const { return txt::SplitLines(Memo2->toPlainText()); }

// setPlainText fires textChanged, so Memo1Change recounts Source after every call.
void TTitlerTab::SetSourceLines(const QStringList& lines) { Memo1->setPlainText(lines.join(u'\n')); }

void TTitlerTab::ClearTitles() {
  // Switches back to Step 1 before both memos are emptied.
  PageControl1->setCurrentIndex(0);
  Memo1->clear();
  Memo2->clear();
}

void TTitlerTab::SetModifiedLines(const QStringList& lines, const QList<HighlightRange>& marks) {
  // While ComparingLines is set, Memo2Change ignores each textChanged signal of the rebuild; it is
  // called once at the end instead.
  ComparingLines = true;
  Memo2->clear();
  QTextCursor c(Memo2->document());
  // One edit block makes the insertion a single undo step.
  c.beginEditBlock();
  const QTextCharFormat normal;
  QTextCharFormat changed;
  changed.setForeground(Qt::red);
  changed.setFontWeight(QFont::Bold);
  qsizetype m = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // A new block is started before every line except the first, so n lines give n blocks and no
    // trailing empty line.
    if (i > 0) c.insertBlock(QTextBlockFormat(), normal);
    const QString& line = lines[i];
    int pos = 0;
    while (m < marks.size() && marks[m].line < i) ++m;
    // Marks come in line order; a mark never reaches outside its line.
    for (; m < marks.size() && marks[m].line == i; ++m) {
      // Clamping keeps each painted piece inside the line and after the previous piece. On "abc",
      // a mark at 2 with length 5 paints only "c", and overlapping marks never print text twice.
      const int start = std::clamp(marks[m].start, pos, static_cast<int>(line.size()));
      const int end = std::clamp(marks[m].start + marks[m].length, start, static_cast<int>(line.size()));
      if (start > pos) c.insertText(line.mid(pos, start - pos), normal);
      if (end > start) c.insertText(line.mid(start, end - start), changed);
      pos = end;
    }
    if (pos < line.size()) c.insertText(line.mid(pos), normal);
  }
  c.endEditBlock();
  // The view is left at the top of the list.
  Memo2->moveCursor(QTextCursor::Start);
  ComparingLines = false;
  Memo2Change();
}

// With warn set and no titles, GroupBox4 is re-enabled so Memo1 can take focus even while an
// action has the controls disabled.
int TTitlerTab::CountNonBlankLines(bool warn) {
  const int n = txt::CountNonBlank(SourceLines());
  if (n == 0 && warn) {
    GroupBox4->setEnabled(true);
    Memo1->setFocus();
    app.prompts.Message("There are no titles in the Source list");
  }
  return n;
}

void TTitlerTab::Memo1Change() {
  if (ComparingLines) return;
  const int n = txt::CountNonBlank(SourceLines());
  lblCountLeft->setText("Count: " + QString::number(n));
  // Save is enabled only outside an action; EnableTitlerControls sets it again when the action
  // ends.
  btnSaveTracks->setEnabled(n > 0 && disableDepth_ == 0);
}

void TTitlerTab::Memo2Change() {
  if (ComparingLines) return;
  // Modified counts every line, blank ones included, while the Source count skips blank lines.
  lblCountRight->setText("Count: " + QString::number(ModifiedLines().size()));
}

// ---------------------------------------------------------------------------
// Enabling

QList<QWidget*> TTitlerTab::TitlerControls() const {
  // Disabling GroupBox4 also disables the two memos inside it.
  return {Button1,       Button2,     Button4,         Button6,    Button3,       Button7,    Button5,     Button8,
          Button9,       Button10,    Button11,        Button12,   Button13,      Button22,   Button23,    Button24,
          Button33,      Button34,    Button38,        Button39,   btnSaveTracks, grpReplace, grpAdd,      GroupBox4,
          grpStep4,      grpStep5,    grpEncapsulated, edtAddText, radBefore,     radAfter,   edtOld,      edtNew,
          chkRepIgnCase, edtEncStart, edtEncEnd,       cmdReplace, chkDest,       chkPCMWAV,  rgDVDDecrypt};
}

void TTitlerTab::DisableTitlerControls() {
  // Only the outermost call sets the wait cursor; disableDepth_ counts how deep the calls are
  // nested.
  if (disableDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  for (QWidget* w : TitlerControls()) w->setEnabled(false);
}

void TTitlerTab::EnableTitlerControls() {
  // Scrolls Source back to its first line.
  Memo1->verticalScrollBar()->setValue(0);
  for (QWidget* w : TitlerControls()) w->setEnabled(true);
  // The blanket enable above is narrowed again here for the PCM box, and below for the Save
  // button.
  chkPCMWAV->setEnabled(rgDVDDecrypt->ItemIndex() == 1);
  // The cursor is restored only when the count returns to zero, and an unmatched call cannot push
  // the count below zero.
  if (disableDepth_ > 0 && --disableDepth_ == 0) QApplication::restoreOverrideCursor();
  btnSaveTracks->setEnabled(txt::CountNonBlank(SourceLines()) > 0);
}

void TTitlerTab::RunAction(const std::function<void()>& body) {
  // An early return inside body still reaches EnableTitlerControls.
  DisableTitlerControls();
  body();
  EnableTitlerControls();
}

// ---------------------------------------------------------------------------
// Step 1 and the track titles group

void TTitlerTab::Button13Click() {
  RunAction([this] {
    if (CountNonBlankLines(true) == 0) return;
    const CleanupResult r = AllInOneCleanup(SourceLines(), app.rules);
    // Marks are taken against the first-stage result, so only title-case and replace-rule changes
    // show, not removed numbers or characters.
    SetModifiedLines(r.modified, HighlightTitleChanges(r.intermediate, r.modified));
  });
}

void TTitlerTab::RunTitlerOp(TitlerOp op) {
  RunAction([this, op] {
    if (CountNonBlankLines(true) == 0) return;
    // The same Source list goes to the operation and to the highlighting, so the marks line up
    // line for line.
    const QStringList source = SourceLines();
    const QStringList modified = ApplyTitlerOp(op, source, app.rules);
    // Only title case and the replace rules are highlighted; the other operations show plain
    // results.
    const bool highlight = op == TitlerOp::TitleCase || op == TitlerOp::ReplaceRules;
    SetModifiedLines(modified, highlight ? HighlightTitleChanges(source, modified) : QList<HighlightRange>{});
  });
}

void TTitlerTab::Button2Click() {
  const QStringList modified = ModifiedLines();
  // An empty Modified list leaves Source alone.
  if (modified.isEmpty()) return;
  SetSourceLines(modified);
  // The move empties Modified, and Source's count updates through its textChanged signal.
  Memo2->clear();
}

void TTitlerTab::Button24Click() {
  RunAction([this] {
    FileDialogOptions o;
    o.title = "Open Title File";
    o.initialDir = app.home.trackInfo();
    // The open dialog proposes the name last saved to, and the save dialog proposes the name last
    // opened.
    o.fileName = saveDialogFileName_;
    o.filter = kTitleFilter;
    o.defaultExt = ".txt";
    const QString path = app.prompts.OpenFile(o);
    if (path.isEmpty()) return;
    // The path is remembered before it is checked, so a folder or a missing path still becomes the
    // next save proposal.
    openDialogFileName_ = path;
    // A path that is not a file is skipped without a message.
    if (!QFileInfo(path).isFile()) return;
    const ResultOr<QStringList> lines = LoadTitleFile(path);
    if (!lines) {
      // The loader's own error is not shown; every failure gives the same message.
      app.prompts.Message("Could not open File", QString(), MsgKind::Error);
      return;
    }
    SetSourceLines(*lines);
  });
}

void TTitlerTab::btnSaveTracksClick() {
  RunAction([this] {
    FileDialogOptions o;
    o.title = "Save Title File";
    o.initialDir = app.home.trackInfo();
    o.fileName = openDialogFileName_;
    o.filter = kTitleFilter;
    o.defaultExt = ".txt";
    const QString path = app.prompts.SaveFile(o);
    if (path.isEmpty()) return;
    saveDialogFileName_ = path;
    // An existing file is overwritten only after the user agrees.
    if (QFileInfo::exists(path) &&
        !app.prompts.Question("A file with the same name already exists. Do you want to overwrite the existing file?",
                              "Overwrite existing file"))
      return;
    // Saves Source, not Modified.
    const Result r = SaveTitleFile(path, SourceLines());
    if (!r.ok()) app.prompts.Message(r.message(), QString(), MsgKind::Error);
  });
}

// ---------------------------------------------------------------------------
// Step 2

void TTitlerTab::cmdReplaceClick() {
  RunAction([this] {
    if (CountNonBlankLines(true) == 0) return;
    // Replacement keeps blank lines, so Modified lines up with Source.
    SetModifiedLines(ReplaceTextLines(SourceLines(), edtOld->text(), edtNew->text(), chkRepIgnCase->isChecked()));
  });
}

void TTitlerTab::Button1Click() {
  RunAction([this] {
    if (CountNonBlankLines(true) == 0) return;
    // Adding text and removing enclosed text drop blank lines from Modified.
    SetModifiedLines(AddTextLines(SourceLines(), edtAddText->text(), radBefore->isChecked()));
  });
}

void TTitlerTab::Button39Click() {
  RunAction([this] {
    if (CountNonBlankLines(true) == 0) return;
    SetModifiedLines(RemoveEnclosedTextLines(SourceLines(), edtEncStart->text(), edtEncEnd->text()));
  });
}

// ---------------------------------------------------------------------------
// Step 3

ReformatCase TTitlerTab::CaseOptions() const {
  ReformatCase c;
  c.UpperArtist = chkUpperArtist->isChecked();
  c.UpperTitle = chkUpperTitle->isChecked();
  c.UpperAlbum = chkUpperAlbum->isChecked();
  c.LowerArtist = chkLowerArtist->isChecked();
  c.LowerTitle = chkLowerTitle->isChecked();
  c.LowerAlbum = chkLowerAlbum->isChecked();
  return c;
}

void TTitlerTab::Button9Click() {
  RunAction([this] {
    if (CountNonBlankLines(true) == 0) return;
    // The formats and case options are saved after every re-format, even when lines lacked the
    // format's separators and came out with empty fields.
    SetModifiedLines(ReformatLines(SourceLines(), edtCurrFormat->text(), edtNewFormat->text(), CaseOptions()));
    GeneralSettings g;
    g.CurrentFormat = edtCurrFormat->text();
    g.NewFormat = edtNewFormat->text();
    g.UpperArtist = chkUpperArtist->isChecked();
    g.UpperTitle = chkUpperTitle->isChecked();
    g.UpperAlbum = chkUpperAlbum->isChecked();
    g.LowerArtist = chkLowerArtist->isChecked();
    g.LowerTitle = chkLowerTitle->isChecked();
    g.LowerAlbum = chkLowerAlbum->isChecked();
    // A failed save is reported, but the re-formatted titles stay in Modified.
    const Result r = app.settings.SaveGeneral(g, GeneralWriter::ReFormat);
    if (!r.ok()) app.prompts.Message(r.message(), QString(), MsgKind::Error);
  });
}

// Reads Source afresh on each call, including on every keystroke in the format fields.
void TTitlerTab::RefreshReformatExample() {
  const QStringList lines = SourceLines();
  // The examples need a non-blank first line; otherwise both labels keep their previous text.
  if (txt::CountNonBlank(lines) == 0 || txt::IsBlank(lines.first())) return;
  Label40->setText("Example: " + lines.first());
  // The example runs the same ReformatLine that Button9Click applies to every line, with the same
  // case options.
  Label41->setText("Example: " +
                   ReformatLine(lines.first(), edtCurrFormat->text(), edtNewFormat->text(), CaseOptions()));
}

void TTitlerTab::CaseBoxClicked(QCheckBox* box, QCheckBox* other) {
  // Unchecking a box leaves its partner as it is.
  if (box->isChecked()) other->setChecked(false);
  RefreshReformatExample();
}

// ---------------------------------------------------------------------------
// Steps 4 and 5

void TTitlerTab::SelectLayout(int layout) {
  // A negative layout clears the selection, and any other value selects that item.
  if (layout < 0)
    ClearRadioGroup(radCD_DVD);
  else
    radCD_DVD->SetItemIndex(layout);
}

void TTitlerTab::Button10Click() {
  RunAction([this] {
    const QString current = txt::Trim(edtLocation->text());
    // Browsing starts in the typed location when it is an existing folder, and otherwise in the
    // application's home root.
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : app.home.root();
    const QString chosen = app.prompts.ChooseFolder("Browse to location", start);
    // A chosen folder becomes the location and is saved at once; a cancelled dialog keeps the old
    // location.
    if (!chosen.isEmpty()) {
      edtLocation->setText(txt::Trim(chosen));
      LastCDDVDDir = edtLocation->text();
      GeneralSettings g;
      g.LastDir = edtLocation->text();
      const Result r = app.settings.SaveGeneral(g, GeneralWriter::DiscLocation);
      if (!r.ok()) app.prompts.Message(r.message(), QString(), MsgKind::Error);
    }
    // The layout is guessed from the location even when the dialog was cancelled.
    if (const std::optional<int> layout = TrySetSelection(edtLocation->text())) SelectLayout(*layout);
  });
}

void TTitlerTab::Button12Click() {
  // Runs without RunAction, so the controls stay enabled while the folders are created.
  if (CountNonBlankLines(true) == 0) return;
  const QString message = CreateDvdFolders(edtLocation->text(), SourceLines());
  if (!message.isEmpty()) app.prompts.Message(message);
}

void TTitlerTab::Button22Click() {
  // The store is built on the file that app.home.registryFile() names.
  DvdDecrypterStore store(app.home.registryFile());
  DvdDecrypterStore::Options o;
  o.splitIntoChapters = rgDVDDecrypt->ItemIndex() == 1;
  o.convertPcmToWav = chkPCMWAV->isChecked();
  o.setDestination = chkDest->isChecked();
  o.location = edtLocation->text();
  const bool open = TopLevelWindowExists("DVD Decrypter");
  QString message;
  // With an existing key and no open window of that title, the update runs with the controls
  // disabled and is passed false. Otherwise it runs directly and is told whether the window is
  // open. The message is shown in both cases.
  if (store.KeyExists() && !open)
    RunAction([&] { message = UpdateDvdDecrypterConfiguration(store, o, false); });
  else
    message = UpdateDvdDecrypterConfiguration(store, o, open);
  app.prompts.Message(message);
}

void TTitlerTab::Button23Click() {
  const RunTarget target = FindDvdDecrypter(DvdDecrypterStore(app.home.registryFile()));
  // An empty executable means nothing to run, and the target's message is shown instead.
  if (target.executable.isEmpty()) {
    app.prompts.Message(target.message);
    return;
  }
  RunAction([&] { OpenExternal(app.web, target.executable); });
}

void TTitlerTab::rgDVDDecryptClick() { chkPCMWAV->setEnabled(rgDVDDecrypt->ItemIndex() == 1); }

void TTitlerTab::Button11Click() {
  // Disable and enable are called directly rather than through RunAction, so the controls come
  // back before any message is shown.
  DisableTitlerControls();
  const RenameOutcome r = RenameTracks(radCD_DVD->ItemIndex(), edtLocation->text(), SourceLines());
  EnableTitlerControls();
  // With no titles, CountNonBlankLines(true) shows the usual warning and focuses Source.
  if (r.noTitles) {
    CountNonBlankLines(true);
    return;
  }
  if (!r.message.isEmpty()) {
    app.prompts.Message(r.message);
    // The outcome names which field takes focus after its message; GroupBox4 is re-enabled first
    // so Memo1 can take it.
    if (r.focus == RenameFocus::Source) {
      GroupBox4->setEnabled(true);
      Memo1->setFocus();
    } else if (r.focus == RenameFocus::Location) {
      edtLocation->setFocus();
    }
    return;
  }
  QStringList reports;
  // Only the non-empty reports are kept and then shown together in one message, separated by
  // "\n\r\n\r".
  for (const QString& text : {r.report, r.tidyReport})
    if (!text.isEmpty()) reports << text;
  if (!reports.isEmpty()) app.prompts.Message(reports.join(QStringLiteral("\n\r\n\r")));
}

// ---------------------------------------------------------------------------
// Keyboard and the hints that follow the mouse

bool TTitlerTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Ctrl+A in Source selects all the text and is consumed.
    if (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier)) {
      Memo1->selectAll();
      return true;
    }
  }
  const bool overSource = watched == Memo1->viewport();
  const bool overModified = watched == Memo2->viewport();
  if ((overSource || overModified) && (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip)) {
    // Both event kinds carry a position in viewport coordinates, each read through its own event
    // type.
    const QPoint pos = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                          : static_cast<QHelpEvent*>(event)->pos();
    QString hint;
    QWidget* editor = overSource ? static_cast<QWidget*>(Memo1) : static_cast<QWidget*>(Memo2);
    const QStringList lines = overSource ? SourceLines() : ModifiedLines();
    // With no non-blank line, the fixed hint of that memo is shown.
    if (txt::CountNonBlank(lines) == 0) {
      hint = overSource ? kSourceHint : kModifiedHint;
    } else {
      const QTextCursor c = overSource ? Memo1->cursorForPosition(pos) : Memo2->cursorForPosition(pos);
      // Otherwise the hint is the whole line under the pointer, which shows text that the
      // non-wrapping memos may cut off.
      hint = c.block().text();
    }
    // The editor's own tooltip is set too, so it holds the same text as the hint shown here.
    editor->setToolTip(hint);
    const QPoint global = static_cast<QWidget*>(watched)->mapToGlobal(pos);
    // A blank line under the pointer gives an empty hint and hides any tooltip.
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(global, hint, static_cast<QWidget*>(watched));
    // ToolTip events are consumed because the hint has already been shown here, while MouseMove
    // events are passed on to the editor.
    return event->type() == QEvent::ToolTip;
  }
  return TTabPage::eventFilter(watched, event);
}
