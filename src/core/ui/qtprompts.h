/*
 * Declares the Qt-dialog implementation of Prompts; it holds only an optional parent widget, which
 * every dialog is shown over.
 */
#pragma once
// Prompts shown as real dialogs.

#include <QPointer>
#include <QWidget>

#include "core/prompts.h"

class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  // May be called at any time; later dialogs use the new parent.
  void SetParent(QWidget* parent) { parent_ = parent; }

  void Message(const QString& text, const QString& caption, MsgKind kind) override;
  bool Question(const QString& text, const QString& caption, bool defaultYes) override;
  Answer YesNoCancel(const QString& text, const QString& caption, Answer defaultAnswer) override;
  bool OkCancel(const QString& text, const QString& caption) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& initial) override;
  std::optional<QString> EditValue(const QString& caption, const QString& value, int maxLength, int width) override;
  QString OpenFile(const FileDialogOptions& o) override;
  QStringList OpenFiles(const FileDialogOptions& o) override;
  QString SaveFile(const FileDialogOptions& o) override;
  QString ChooseFolder(const QString& title, const QString& initialDir) override;
  std::optional<QColor> ChooseColour(const QColor& initial) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  void SetClipboard(const QString& text) override;
  QString Clipboard() override;

 private:
  // The widget each dialog is modal to.
  QWidget* Parent() const;
  // Guarded pointer: it becomes null when the widget is destroyed, and Parent then falls back to
  // the active window.
  QPointer<QWidget> parent_;
};
