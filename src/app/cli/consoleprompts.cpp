/*
 * Carries out every prompt of an unattended command run. Each call adds one to shown_, so a
 * command can compare DialogsShown before and after to learn whether anything reported or asked.
 * Messages are written to the error stream. Yes/no questions return the answer set by
 * AnswerQuestionsWith, else the caller's default. Every chooser returns empty or nullopt, as a
 * cancel would.
 */
#include "app/cli/consoleprompts.h"

void ConsolePrompts::Message(const QString& text, const QString&, MsgKind) {
  ++shown_;
  // Message texts break lines with CR or LF CR; a bare CR on a terminal
  // would write the next line over the first.
  QString console = text;
  console.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  console.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  // Pairs are folded before lone CRs; otherwise "a\n\rb" would become "a\n\nb", with a blank line,
  // instead of "a\nb".
  console.replace(u'\r', u'\n');
  err_ << console << "\n";
  err_.flush();
}

bool ConsolePrompts::Question(const QString&, const QString&, bool defaultYes) {
  ++shown_;
  return stated_.value_or(defaultYes);
}

Answer ConsolePrompts::YesNoCancel(const QString&, const QString&, Answer defaultAnswer) {
  ++shown_;
  if (!stated_) return defaultAnswer;
  return *stated_ ? Answer::Yes : Answer::No;
}

bool ConsolePrompts::OkCancel(const QString&, const QString&) {
  ++shown_;
  // OkCancel has no default parameter, so with no stated answer it takes OK.
  return stated_.value_or(true);
}

std::optional<QString> ConsolePrompts::Input(const QString&, const QString&, const QString& initial) {
  ++shown_;
  // The initial text is returned as if it had been accepted unchanged.
  return initial;
}

QString ConsolePrompts::OpenFile(const FileDialogOptions&) {
  ++shown_;
  return {};
}

QStringList ConsolePrompts::OpenFiles(const FileDialogOptions&) {
  ++shown_;
  return {};
}

QString ConsolePrompts::SaveFile(const FileDialogOptions&) {
  ++shown_;
  return {};
}

QString ConsolePrompts::ChooseFolder(const QString&, const QString&) {
  ++shown_;
  return {};
}

std::optional<QColor> ConsolePrompts::ChooseColour(const QColor&) {
  ++shown_;
  return std::nullopt;
}

std::optional<QFont> ConsolePrompts::ChooseFont(const QFont&) {
  ++shown_;
  return std::nullopt;
}
