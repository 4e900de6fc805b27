#pragma once
// A Prompts that records every text it is shown and answers from a queue.
// Tests use it to drive windows and to assert on exact messages; an empty
// queue gives the dialog's default (Message: OK; Question: its default
// button; choosers: cancelled).

#include <QList>
#include <QVariant>

#include "core/prompts.h"

class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    QString kind;  // "message", "question", "yesnocancel", "okcancel", "input", "open", "save", "folder", ...
    QString caption;
    QString text;
  };

  // Queue answers in the order the dialogs will appear. A bool answers
  // Question/OkCancel, an Answer (as int) answers YesNoCancel, a QString
  // answers Input and the file/folder choosers, a QStringList OpenFiles,
  // a QColor/QFont their choosers. An invalid QVariant means "cancel".
  void Queue(const QVariant& answer) { answers_.append(answer); }
  void QueueAnswer(Answer a) { answers_.append(QVariant::fromValue(static_cast<int>(a))); }

  const QList<Shown>& shown() const { return shown_; }
  int DialogsShown() const override { return int(shown_.size()); }
  QStringList texts() const;
  QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
  void ClearShown() { shown_.clear(); }
  int pendingAnswers() const { return static_cast<int>(answers_.size()); }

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
  void SetClipboard(const QString& text) override { clipboard_ = text; }
  QString Clipboard() override { return clipboard_; }

 private:
  std::optional<QVariant> Next();
  QList<QVariant> answers_;
  QList<Shown> shown_;
  QString clipboard_;
};
