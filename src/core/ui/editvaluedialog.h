#pragma once
// A small modal box that edits one value: the text pre-selected, at most
// maxLength characters, "OK" (default) and "Cancel", centred on the screen.

#include <QDialog>
#include <QLineEdit>

class TEditValueDialog : public QDialog {
  Q_OBJECT
 public:
  // width in pixels; 0 sizes the box to the text (with a minimum for short texts).
  TEditValueDialog(const QString& caption, const QString& value, int maxLength, int width, QWidget* parent = nullptr);
  QString Value() const { return edtValue->text(); }

 private:
  QLineEdit* edtValue = nullptr;
};

// Shows the box; true on OK, with value holding the text.
bool EditValueDialog(const QString& caption, QString& value, int maxLength, int width, QWidget* parent = nullptr);
