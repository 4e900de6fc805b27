/*
 * Builds the modal window that edits one rule list. A read-only memo shows the list, and two
 * fields and three buttons feed the RuleListManager. Each Outcome is applied by redrawing the
 * memo, clearing fields or moving the focus. Double-clicks reach the window through its event
 * filter: on the memo they copy a rule into the fields, and on the group box they put the movie
 * rules' source lines on the clipboard.
 */
#include "rules/ui/tfrmexceptions.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString CaptionOf(TExceptionList mode) {
  switch (mode) {
    case elTitleCaseExceptions:
      return "Titlecase Exception Rules";
    case elReplacements:
      return "Default Replace Rules";
    case elArtistExceptions:
      return "Artist names starting with numbers";
    case elMovieReplacements:
      return "Remove / Replace Exception Rules";
    case elAlbumReplacements:
      return "Album Replacement Rules";
    case elFolderReplacements:
      return "Folder Replacement Rules";
  }
  // Reached only for a value outside the enum; the window then has no title.
  return {};
}

}  // namespace

TfrmExceptions::TfrmExceptions(AppState& app, TExceptionList mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      app_(app),
      manager_(app.EditableRules(), mode) {
  setObjectName("frmExceptions");
  // Of these flags, only ArtistExceptions and FolderReplacements change what this window shows or
  // does.
  Replacements = mode == elReplacements;
  MovieReplacements = mode == elMovieReplacements;
  TitleCaseExceptions = mode == elTitleCaseExceptions;
  FolderReplacements = mode == elFolderReplacements;
  AlbumReplacements = mode == elAlbumReplacements;
  ArtistExceptions = mode == elArtistExceptions;

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  Memo1 = new QPlainTextEdit(GroupBox1);
  Memo1->setObjectName("Memo1");
  // The list changes only through the buttons, and a double-click picks a line instead of editing
  // it.
  Memo1->setReadOnly(true);
  // A rule longer than the list is wide wraps instead of losing its end.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setToolTip("Double-click to copy exception to fields on right");
  // A plain text edit receives its mouse events on its viewport, so the filter watches the
  // viewport rather than Memo1.
  Memo1->viewport()->installEventFilter(this);
  // Only double-clicks on the group box itself, not on the widgets inside it, reach the filter.
  GroupBox1->installEventFilter(this);

  lblSearch = new QLabel("Search for:", GroupBox1);
  edtSearch = new QLineEdit(GroupBox1);
  edtSearch->setObjectName("edtSearch");
  // Entries longer than 25 characters cannot be typed into either field.
  edtSearch->setMaxLength(25);
  edtSearch->setToolTip("Enter text to search for");
  lblReplace = new QLabel("Replace with:", GroupBox1);
  edtReplace = new QLineEdit(GroupBox1);
  edtReplace->setObjectName("edtReplace");
  edtReplace->setMaxLength(25);
  edtReplace->setToolTip("Enter text to replace \"found text\" with");
  for (QLineEdit* e : {edtSearch, edtReplace}) e->setMinimumWidth(122);

  BitBtn3 = new QPushButton("Add search / replace string", GroupBox1);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setToolTip("Add Search/Replace string to list");
  BitBtn4 = new QPushButton("Remove search / replace string", GroupBox1);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn4->setToolTip("Remove Search/Replace exception from list");
  Button1 = new QPushButton("Restore defaults", GroupBox1);
  Button1->setObjectName("Button1");

  BitBtn1 = new QPushButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton("Start Renaming Folders", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->hide();
  chkSimulate = new QCheckBox("Simulate", this);
  chkSimulate->setObjectName("chkSimulate");
  chkSimulate->setChecked(true);
  chkSimulate->hide();

  // The list takes the room; the fields and buttons keep their own size.
  auto* g = new QHBoxLayout(GroupBox1);
  g->addWidget(Memo1, 1);
  auto* side = new QVBoxLayout;
  auto* fields = new QGridLayout;
  fields->addWidget(lblSearch, 0, 0);
  fields->addWidget(edtSearch, 1, 0);
  fields->addWidget(lblReplace, 0, 1);
  fields->addWidget(edtReplace, 1, 1);
  side->addLayout(fields);
  for (QPushButton* b : {BitBtn3, BitBtn4, Button1}) side->addWidget(b);
  side->addStretch();
  g->addLayout(side);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 4, 8, 6);
  root->addWidget(GroupBox1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(chkSimulate);
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  root->addLayout(buttons);

  const QString caption = CaptionOf(mode);
  setWindowTitle(caption);
  GroupBox1->setTitle(caption);
  if (ArtistExceptions) {
    BitBtn3->setText("Add Artist Name starting with a Number");
    BitBtn3->setToolTip("Add Artist Name starting with a Number to list");
    BitBtn4->setText("Remove Artist Name starting with a Number");
    BitBtn4->setToolTip("Remove Artist Name starting with a Number from list");
    lblReplace->setText("Artist Name:");
    lblSearch->hide();
    edtSearch->hide();
  }
  if (FolderReplacements) {
    BitBtn2->show();
    chkSimulate->show();
  }

  connect(BitBtn3, &QPushButton::clicked, this, &TfrmExceptions::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TfrmExceptions::BitBtn4Click);
  connect(Button1, &QPushButton::clicked, this, &TfrmExceptions::Button1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &TfrmExceptions::BitBtn2Click);
  // ShowList must come first, because FitToRules measures the lines already in the memo.
  ShowList();
  FitToRules();
}

void TfrmExceptions::SetRenamingControlsEnabled(bool enabled) {
  for (QWidget* c : std::initializer_list<QWidget*>{GroupBox1, BitBtn1, BitBtn2, chkSimulate}) c->setEnabled(enabled);
}

void TfrmExceptions::BitBtn2Click() {
  const bool simulate = chkSimulate->isChecked();
  SetRenamingControlsEnabled(false);
  Q_EMIT StartRenamingFolders(simulate);
  SetRenamingControlsEnabled(true);
  // SetRenamingControlsEnabled has just switched the button back on; this line then decides its
  // state from the run's kind.
  BitBtn2->setEnabled(simulate);
}

void TfrmExceptions::FitToRules() {
  // Opens with room for a screenful of rules and as wide as the longest one
  // (up to a sensible width); the window can be made larger or smaller.
  const QFontMetrics fm = Memo1->fontMetrics();
  // For example, a longest line of 500 pixels plus 40 pixels of margins, frame and scroll bar
  // gives a minimum width of 540; wider lines are capped at 640.
  int longest = 0;
  for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
    longest = std::max(longest, fm.horizontalAdvance(b.text()));
  const int chrome = 2 * int(Memo1->document()->documentMargin()) + 2 * Memo1->frameWidth() +
                     Memo1->verticalScrollBar()->sizeHint().width() + 8;
  Memo1->setMinimumSize(std::min(longest + chrome, 640), 22 * fm.lineSpacing() + 2 * Memo1->frameWidth());
  // The window opens at least 600 pixels wide and as large as the layout needs for the memo's
  // temporary minimum.
  resize(QSize(600, 0).expandedTo(minimumSizeHint()));
  // Lowering the minimum afterwards lets the user shrink the window below its opening size.
  Memo1->setMinimumSize(120, 4 * fm.lineSpacing());
}

void TfrmExceptions::ShowList() { Memo1->setPlainText(manager_.ListText()); }

void TfrmExceptions::Apply(const RuleListManager::Outcome& o) {
  if (o.changed) ShowList();
  if (o.clearFields) {
    edtSearch->clear();
    edtReplace->clear();
  }
  // The search field is hidden in artist mode, so a Search focus is then dropped.
  if (o.focus == RuleListManager::Focus::Search && edtSearch->isVisible()) edtSearch->setFocus();
  if (o.focus == RuleListManager::Focus::Replace) edtReplace->setFocus();
}

void TfrmExceptions::BitBtn3Click() { Apply(manager_.Add(edtSearch->text(), edtReplace->text())); }

void TfrmExceptions::BitBtn4Click() { Apply(manager_.Remove(edtSearch->text(), edtReplace->text())); }

void TfrmExceptions::Button1Click() { Apply(manager_.RestoreDefaults()); }

void TfrmExceptions::Memo1DblClick() {
  // The event filter has just moved the caret to the clicked spot.
  const auto f = manager_.PickAt(Memo1->toPlainText(), Memo1->textCursor().position());
  if (!f.found) return;
  // Artist mode fills only the name field and leaves the hidden search field as it is.
  if (!ArtistExceptions) edtSearch->setText(f.search);
  edtReplace->setText(f.replace);
}

// This runs in every mode and resets the in-memory movie list to its built-in rows; the memo is
// not redrawn.
void TfrmExceptions::GroupBox1DblClick() { app_.prompts.SetClipboard(manager_.MovieDefaultsAsSource()); }

bool TfrmExceptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Memo1->viewport()) {
      // Let the memo place the caret first.
      auto* me = static_cast<QMouseEvent*>(event);
      // The caret moves to the clicked point before PickAt reads its position. Returning true
      // keeps the memo's own double-click handling, such as word selection, from running.
      Memo1->setTextCursor(Memo1->cursorForPosition(me->position().toPoint()));
      Memo1DblClick();
      return true;
    }
    if (watched == GroupBox1) {
      GroupBox1DblClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowRuleListManager(AppState& app, TExceptionList mode, QWidget* parent,
                         const std::function<void(TfrmExceptions&)>& onCreated) {
  TfrmExceptions w(app, mode, parent);
  if (parent) w.move(parent->window()->geometry().center() - w.rect().center());
  // Runs before exec, so connections such as the folder mode's signal are in place while the
  // window is open.
  if (onCreated) onCreated(w);
  w.exec();
  // Only the three length-ordered lists in app.rules are re-ordered, once the window has closed.
  if (mode == elMovieReplacements || mode == elAlbumReplacements || mode == elFolderReplacements)
    app.rules.List(mode).SortByLength();
}
