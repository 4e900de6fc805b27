/*
 * Builds and runs a modal one-line editor: the constructor lays out the field and OK/Cancel, sizes
 * the box and centres it on the primary screen; EditValueDialog writes the text back only on OK.
 */
#include "core/ui/editvaluedialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Short values still get a box that reads as an input box.
constexpr int kMinimumWidth = 250;

}  // namespace

TEditValueDialog::TEditValueDialog(const QString& caption, const QString& value, int maxLength, int width,
                                   QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmEditValue");
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  edtValue = new QLineEdit(this);
  edtValue->setObjectName("edtValue");
  // A maxLength of zero or below still allows one character.
  edtValue->setMaxLength(qMax(1, maxLength));
  edtValue->setText(value);
  edtValue->selectAll();
  layout->addWidget(edtValue);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  int w = width;
  if (w <= 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // With no width given, the box fits the text plus 60 pixels, at least 250 and at most nine
    // tenths of the screen: 400 pixels of text on a 1920-wide screen gives 460; an empty value
    // gives 250.
    w = qBound(kMinimumWidth, edtValue->fontMetrics().horizontalAdvance(value) + 60, qMax(kMinimumWidth, most));
  }
  resize(w, sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

bool EditValueDialog(const QString& caption, QString& value, int maxLength, int width, QWidget* parent) {
  TEditValueDialog dlg(caption, value, maxLength, width, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  value = dlg.Value();
  return true;
}
