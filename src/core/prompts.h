#pragma once
// The one way the program talks to the user through dialogs: message boxes,
// questions, input boxes, file/folder/colour/font choosers and the clipboard.
// The window shows real dialogs (QtPrompts); the command line prints messages
// on the console and answers questions as the command states (ConsolePrompts);
// tests record every text and answer from a script (ScriptedPrompts).

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

enum class MsgKind { Information, Warning, Error, Confirmation };

enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogOptions {
  QString title;
  QString initialDir;
  QString fileName;
  QString filter;  // "Text File|*.txt|All Files|*.*" (pairs separated by "|")
  QString defaultExt;
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  // A message box with an OK button.
  virtual void Message(const QString& text, const QString& caption = {}, MsgKind kind = MsgKind::Information) = 0;
  // Yes/No question; defaultYes selects the focused button.
  virtual bool Question(const QString& text, const QString& caption, bool defaultYes = false) = 0;
  // Yes/No/Cancel question.
  virtual Answer YesNoCancel(const QString& text, const QString& caption, Answer defaultAnswer = Answer::Yes) = 0;
  // OK/Cancel box; true on OK.
  virtual bool OkCancel(const QString& text, const QString& caption) = 0;
  // Input box: the entered text, or nothing when cancelled.
  virtual std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& initial) = 0;
  // A small box that edits one value of at most maxLength characters, width
  // pixels wide (0: as wide as the text needs): the new value, or nothing when
  // cancelled. Without a box of its own it is an input box.
  virtual std::optional<QString> EditValue(const QString& caption, const QString& value, int maxLength, int width = 0) {
    (void)width;
    std::optional<QString> v = Input(caption, QString(), value);
    if (v) v->truncate(maxLength);
    return v;
  }

  // File and folder dialogs: an empty result means cancelled.
  virtual QString OpenFile(const FileDialogOptions& o) = 0;
  virtual QStringList OpenFiles(const FileDialogOptions& o) = 0;
  virtual QString SaveFile(const FileDialogOptions& o) = 0;
  virtual QString ChooseFolder(const QString& title, const QString& initialDir) = 0;
  virtual std::optional<QColor> ChooseColour(const QColor& initial) = 0;
  virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;

  virtual void SetClipboard(const QString& text) = 0;
  virtual QString Clipboard() = 0;

  // How many messages and questions have been put to the user so far, for a
  // command that fails when its work had something to say. Prompts that keep
  // no count give 0.
  virtual int DialogsShown() const { return 0; }
};

// Turns "Name|*.a;*.b|Other|*.*" into Qt's "Name (*.a *.b);;Other (*.*)".
QString FilterToQt(const QString& filter);
