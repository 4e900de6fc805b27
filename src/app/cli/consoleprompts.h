#pragma once
// The command line's prompts. A command runs unattended, so nothing waits for
// the keyboard: messages are printed on the error stream as they come, and
// questions take the answer the command stated from its options (--yes,
// --no-backup), else the dialog's default button. Choosers give "cancelled".

#include <QTextStream>
#include <optional>

#include "core/prompts.h"

class ConsolePrompts : public Prompts {
 public:
  explicit ConsolePrompts(QTextStream& err) : err_(err) {}

  // From now on every question is answered so: yes (Yes, OK) or no (No, Cancel).
  void AnswerQuestionsWith(bool yes) { stated_ = yes; }

  void Message(const QString& text, const QString& caption, MsgKind kind) override;
  bool Question(const QString& text, const QString& caption, bool defaultYes) override;
  Answer YesNoCancel(const QString& text, const QString& caption, Answer defaultAnswer) override;
  bool OkCancel(const QString& text, const QString& caption) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& initial) override;
  QString OpenFile(const FileDialogOptions& o) override;
  QStringList OpenFiles(const FileDialogOptions& o) override;
  QString SaveFile(const FileDialogOptions& o) override;
  QString ChooseFolder(const QString& title, const QString& initialDir) override;
  std::optional<QColor> ChooseColour(const QColor& initial) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  // The clipboard of a run without a desktop lives as long as the run.
  void SetClipboard(const QString& text) override { clipboard_ = text; }
  QString Clipboard() override { return clipboard_; }

  int DialogsShown() const override { return shown_; }

 private:
  QTextStream& err_;
  std::optional<bool> stated_;
  int shown_ = 0;
  QString clipboard_;
};
