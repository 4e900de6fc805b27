/*
 * A fixed-size dialog for editing one rule list, with the list picked by mode. The form only lays
 * out widgets and passes each button press to a RuleListManager built for the same mode. It then
 * applies the Outcome it gets back, which can refresh the read-only list, clear the fields or move
 * the focus. Double-clicks are caught by the event filter: on the list they fill the fields from
 * the clicked entry, and on the group box they copy the manager's movie defaults to the clipboard.
 * ShowRuleListManager runs the dialog modally and re-sorts the length-ordered lists once it
 * closes.
 */
#include "titles/ui/tfrmexceptions.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <algorithm>

namespace {

// An unknown mode gives an empty caption.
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
  return {};
}

}  // namespace

TfrmExceptions::TfrmExceptions(AppState& app, TExceptionList mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      app_(app),
      manager_(app, mode) {
  setObjectName("frmExceptions");
  setFixedSize(578, 208);
  // For a known mode exactly one of these flags is set; they choose the changes made below and in
  // Memo1DblClick.
  Replacements = mode == elReplacements;
  MovieReplacements = mode == elMovieReplacements;
  TitleCaseExceptions = mode == elTitleCaseExceptions;
  FolderReplacements = mode == elFolderReplacements;
  AlbumReplacements = mode == elAlbumReplacements;
  ArtistExceptions = mode == elArtistExceptions;

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(8, 4, 562, 164);
  Memo1 = new QPlainTextEdit(GroupBox1);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(8, 20, 290, 136);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setToolTip("Double-click to copy exception to fields on right");
  // The filter goes on the viewport because QPlainTextEdit receives its mouse events there; the
  // group box gets one as well for its own double-click.
  Memo1->viewport()->installEventFilter(this);
  GroupBox1->installEventFilter(this);

  lblSearch = new QLabel("Search for:", GroupBox1);
  lblSearch->setGeometry(306, 18, 120, 16);
  edtSearch = new QLineEdit(GroupBox1);
  edtSearch->setObjectName("edtSearch");
  edtSearch->setGeometry(306, 36, 122, 24);
  edtSearch->setMaxLength(25);
  edtSearch->setToolTip("Enter text to search for");
  lblReplace = new QLabel("Replace with:", GroupBox1);
  lblReplace->setGeometry(434, 18, 120, 16);
  edtReplace = new QLineEdit(GroupBox1);
  edtReplace->setObjectName("edtReplace");
  edtReplace->setGeometry(434, 36, 122, 24);
  edtReplace->setMaxLength(25);
  edtReplace->setToolTip("Enter text to replace \"found text\" with");

  BitBtn3 = new QPushButton("Add search / replace string", GroupBox1);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setToolTip("Add Search/Replace string to list");
  BitBtn4 = new QPushButton("Remove search / replace string", GroupBox1);
  BitBtn4->setObjectName("BitBtn4");
  BitBtn4->setToolTip("Remove Search/Replace exception from list");
  Button1 = new QPushButton("Restore defaults", GroupBox1);
  Button1->setObjectName("Button1");
  // The three list buttons are stacked 30 pixels apart from y=68, all starting at x=306 with width
  // 250.
  int y = 68;
  for (QPushButton* b : {BitBtn3, BitBtn4, Button1}) {
    b->setGeometry(306, y, 250, 27);
    y += 30;
  }

  BitBtn1 = new QPushButton("Close", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(470, 174, 100, 28);
  BitBtn2 = new QPushButton("Start Renaming Folders", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(300, 174, 160, 28);
  // The folder-renaming button and the Simulate box are shown only in folder mode, further down,
  // and Simulate starts checked.
  BitBtn2->hide();
  chkSimulate = new QCheckBox("Simulate", this);
  chkSimulate->setObjectName("chkSimulate");
  chkSimulate->setGeometry(200, 178, 90, 20);
  chkSimulate->setChecked(true);
  chkSimulate->hide();

  const QString caption = CaptionOf(mode);
  setWindowTitle(caption);
  GroupBox1->setTitle(caption);
  if (ArtistExceptions) {
    BitBtn3->setText("Add Artist Name starting with a Number");
    BitBtn3->setToolTip("Add Artist Name starting with a Number to list");
    BitBtn4->setText("Remove Artist Name starting with a Number");
    BitBtn4->setToolTip("Remove Artist Name starting with a Number from list");
    // The longer captions need wider buttons than the other modes; the list
    // (short artist names) gives up the room so no caption is cut off.
    const int width = std::max({233, BitBtn3->sizeHint().width(), BitBtn4->sizeHint().width()});
    const int left = 556 - width;
    for (QPushButton* b : {BitBtn3, BitBtn4, Button1}) b->setGeometry(left, b->y(), width, b->height());
    Memo1->setGeometry(8, 20, left - 16, 136);
    lblReplace->setText("Artist Name:");
    // Artist mode uses only the relabelled replace field; the search field is hidden, and Apply
    // and Memo1DblClick allow for that.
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
  // Close only accepts the dialog; each change has already gone to the manager when its button was
  // pressed.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &TfrmExceptions::StartRenamingFolders);
  ShowList();
}

void TfrmExceptions::ShowList() { Memo1->setPlainText(manager_.ListText()); }

// Refreshes the list only when the manager reports a change, and moves focus to the search field
// only while that field is visible.
void TfrmExceptions::Apply(const RuleListManager::Outcome& o) {
  if (o.changed) ShowList();
  if (o.clearFields) {
    edtSearch->clear();
    edtReplace->clear();
  }
  if (o.focus == RuleListManager::Focus::Search && edtSearch->isVisible()) edtSearch->setFocus();
  if (o.focus == RuleListManager::Focus::Replace) edtReplace->setFocus();
}

void TfrmExceptions::BitBtn3Click() { Apply(manager_.Add(edtSearch->text(), edtReplace->text())); }

void TfrmExceptions::BitBtn4Click() { Apply(manager_.Remove(edtSearch->text(), edtReplace->text())); }

void TfrmExceptions::Button1Click() { Apply(manager_.RestoreDefaults()); }

void TfrmExceptions::Memo1DblClick() {
  // The caret position comes from the click point, which eventFilter sets just before this call.
  const auto f = manager_.PickAt(Memo1->toPlainText(), Memo1->textCursor().position());
  if (!f.found) return;
  // In artist mode the hidden search field is left untouched.
  if (!ArtistExceptions) edtSearch->setText(f.search);
  edtReplace->setText(f.replace);
}

void TfrmExceptions::GroupBox1DblClick() { app_.prompts.SetClipboard(manager_.MovieDefaultsAsSource()); }

bool TfrmExceptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == Memo1->viewport()) {
      // Let the memo place the caret first.
      auto* me = static_cast<QMouseEvent*>(event);
      Memo1->setTextCursor(Memo1->cursorForPosition(me->position().toPoint()));
      Memo1DblClick();
      // Returning true consumes the double-click, so the memo's own double-click handling does not
      // run.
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
  // The dialog lives on the stack and runs modally. It is centred over the parent's window when a
  // parent is given, and onCreated lets the caller adjust it before exec starts.
  TfrmExceptions w(app, mode, parent);
  if (parent) w.move(parent->window()->geometry().center() - w.rect().center());
  if (onCreated) onCreated(w);
  w.exec();
  // After the dialog closes, these three lists go back to longest-find-first order, the same three
  // that ApplyStartupDefaults sorts.
  if (mode == elMovieReplacements || mode == elAlbumReplacements || mode == elFolderReplacements)
    app.rules.List(mode).SortByLength();
}
