/*
 * Implements the Prompts interface with standard Qt dialogs, each modal over Parent(). Every box
 * gets a caption, falling back to the application name, and each chooser reports a cancel as
 * nullopt or an empty result rather than an error.
 */
#include "core/ui/qtprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "core/ui/editvaluedialog.h"

QWidget* QtPrompts::Parent() const {
  // parent_ is a QPointer, so a destroyed parent reads as null and the active window is used
  // instead.
  if (parent_) return parent_;
  return QApplication::activeWindow();
}

static QString Caption(const QString& caption) { return caption.isEmpty() ? QApplication::applicationName() : caption; }

void QtPrompts::Message(const QString& text, const QString& caption, MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      QMessageBox::warning(Parent(), Caption(caption), text);
      break;
    case MsgKind::Error:
      QMessageBox::critical(Parent(), Caption(caption), text);
      break;
    // Any other kind shows as information.
    default:
      QMessageBox::information(Parent(), Caption(caption), text);
      break;
  }
}

bool QtPrompts::Question(const QString& text, const QString& caption, bool defaultYes) {
  return QMessageBox::question(Parent(), Caption(caption), text, QMessageBox::Yes | QMessageBox::No,
                               defaultYes ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

Answer QtPrompts::YesNoCancel(const QString& text, const QString& caption, Answer defaultAnswer) {
  const auto def = defaultAnswer == Answer::Yes  ? QMessageBox::Yes
                   : defaultAnswer == Answer::No ? QMessageBox::No
                                                 : QMessageBox::Cancel;
  const auto r = QMessageBox::question(Parent(), Caption(caption), text,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, def);
  // Any answer other than Yes or No, such as closing the box, counts as Cancel.
  return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

bool QtPrompts::OkCancel(const QString& text, const QString& caption) {
  return QMessageBox::information(Parent(), Caption(caption), text, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<QString> QtPrompts::Input(const QString& caption, const QString& prompt, const QString& initial) {
  bool ok = false;
  const QString t = QInputDialog::getText(Parent(), Caption(caption), prompt, QLineEdit::Normal, initial, &ok);
  // ok is false on Cancel; an empty text accepted with OK is still returned.
  if (!ok) return std::nullopt;
  return t;
}

std::optional<QString> QtPrompts::EditValue(const QString& caption, const QString& value, int maxLength, int width) {
  QString v = value;
  // The value is copied so the caller's text stays unchanged on Cancel.
  if (!EditValueDialog(caption, v, maxLength, width, Parent())) return std::nullopt;
  return v;
}

static QString StartPath(const FileDialogOptions& o) {
  if (o.fileName.isEmpty()) return o.initialDir;
  // Joins folder and name: "C:/a" and "b.txt" give "C:/a/b.txt"; with either one empty the other
  // is used alone.
  return o.initialDir.isEmpty() ? o.fileName : o.initialDir + "/" + o.fileName;
}

QString QtPrompts::OpenFile(const FileDialogOptions& o) {
  return QFileDialog::getOpenFileName(Parent(), o.title, StartPath(o), FilterToQt(o.filter));
}

QStringList QtPrompts::OpenFiles(const FileDialogOptions& o) {
  return QFileDialog::getOpenFileNames(Parent(), o.title, StartPath(o), FilterToQt(o.filter));
}

QString QtPrompts::SaveFile(const FileDialogOptions& o) {
  QFileDialog d(Parent(), o.title, o.initialDir, FilterToQt(o.filter));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setOption(QFileDialog::DontConfirmOverwrite);  // callers ask their own overwrite question
  // ".jpg" and "jpg" both become the suffix "jpg", which the dialog appends when the typed name
  // has none.
  if (!o.defaultExt.isEmpty()) d.setDefaultSuffix(o.defaultExt.startsWith('.') ? o.defaultExt.mid(1) : o.defaultExt);
  if (!o.fileName.isEmpty()) d.selectFile(o.fileName);
  // Cancel gives an empty path.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

QString QtPrompts::ChooseFolder(const QString& title, const QString& initialDir) {
  // An empty string means the user cancelled.
  return QFileDialog::getExistingDirectory(Parent(), title, initialDir);
}

std::optional<QColor> QtPrompts::ChooseColour(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, Parent());
  // QColorDialog returns an invalid colour on cancel.
  if (!c.isValid()) return std::nullopt;
  return c;
}

std::optional<QFont> QtPrompts::ChooseFont(const QFont& initial) {
  bool ok = false;
  // ok tells Cancel apart, since getFont returns a font either way.
  const QFont f = QFontDialog::getFont(&ok, initial, Parent());
  if (!ok) return std::nullopt;
  return f;
}

void QtPrompts::SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

QString QtPrompts::Clipboard() { return QApplication::clipboard()->text(); }
