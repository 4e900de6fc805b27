/*
 * Each scripted dialog first appends a Shown record and then takes the next queued answer through
 * Next. It turns that answer into the dialog's return type and falls back to the dialog's default
 * when the queue is empty.
 */
#include "core/scriptedprompts.h"

QString FilterToQt(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // Parts are read as name/pattern pairs, and an odd last part without its pattern is dropped:
  // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(u';', u' ');
    out << parts[i] + " (" + pattern + ")";
  }
  return out.join(";;");
}

QStringList ScriptedPrompts::texts() const {
  QStringList t;
  for (const Shown& s : shown_) t << s.text;
  return t;
}

std::optional<QVariant> ScriptedPrompts::Next() {
  // Answers are taken front first, so their order must match the order the dialogs appear; nullopt
  // for an empty queue is read by each caller as its default.
  if (answers_.isEmpty()) return std::nullopt;
  return answers_.takeFirst();
}

void ScriptedPrompts::Message(const QString& text, const QString& caption, MsgKind) {
  // A message takes no answer from the queue, so queued answers stay for the next question.
  shown_.append({"message", caption, text});
}

bool ScriptedPrompts::Question(const QString& text, const QString& caption, bool defaultYes) {
  shown_.append({"question", caption, text});
  auto a = Next();
  if (!a) return defaultYes;
  // A queued Answer arrives as an int, and only Answer::Yes counts as yes; any other type, an
  // invalid QVariant included, goes through toBool.
  if (a->typeId() == QMetaType::Int) return a->toInt() == static_cast<int>(Answer::Yes);
  return a->toBool();
}

Answer ScriptedPrompts::YesNoCancel(const QString& text, const QString& caption, Answer defaultAnswer) {
  shown_.append({"yesnocancel", caption, text});
  auto a = Next();
  // An invalid QVariant means Cancel, while an empty queue gives the default.
  if (!a || !a->isValid()) return a ? Answer::Cancel : defaultAnswer;
  if (a->typeId() == QMetaType::Bool) return a->toBool() ? Answer::Yes : Answer::No;
  return static_cast<Answer>(a->toInt());
}

bool ScriptedPrompts::OkCancel(const QString& text, const QString& caption) {
  shown_.append({"okcancel", caption, text});
  auto a = Next();
  if (!a) return true;
  if (a->typeId() == QMetaType::Int) return a->toInt() == static_cast<int>(Answer::Ok);
  return a->toBool();
}

std::optional<QString> ScriptedPrompts::Input(const QString& caption, const QString& prompt, const QString& initial) {
  shown_.append({"input", caption, prompt});
  auto a = Next();
  if (!a) return initial;
  // An empty queue keeps the initial text, as if OK were pressed without editing.
  if (!a->isValid()) return std::nullopt;
  return a->toString();
}

QString ScriptedPrompts::OpenFile(const FileDialogOptions& o) {
  // File dialogs record the title as caption and the start folder as text; an invalid answer
  // converts to an empty string, which means cancelled.
  shown_.append({"open", o.title, o.initialDir});
  auto a = Next();
  return a ? a->toString() : QString();
}

QStringList ScriptedPrompts::OpenFiles(const FileDialogOptions& o) {
  shown_.append({"openfiles", o.title, o.initialDir});
  auto a = Next();
  return a ? a->toStringList() : QStringList();
}

QString ScriptedPrompts::SaveFile(const FileDialogOptions& o) {
  shown_.append({"save", o.title, o.initialDir});
  auto a = Next();
  return a ? a->toString() : QString();
}

QString ScriptedPrompts::ChooseFolder(const QString& title, const QString& initialDir) {
  shown_.append({"folder", title, initialDir});
  auto a = Next();
  return a ? a->toString() : QString();
}

std::optional<QColor> ScriptedPrompts::ChooseColour(const QColor& initial) {
  shown_.append({"colour", {}, initial.name()});
  auto a = Next();
  if (!a || !a->isValid()) return std::nullopt;
  return a->value<QColor>();
}

std::optional<QFont> ScriptedPrompts::ChooseFont(const QFont& initial) {
  shown_.append({"font", {}, initial.toString()});
  auto a = Next();
  if (!a || !a->isValid()) return std::nullopt;
  return a->value<QFont>();
}
