#include "collection/ui/radiogroup.h"

#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(6, 4, 6, 4);
  lay->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    buttons_->addButton(b, i);
    lay->addWidget(b);
  }
  SetItemIndex(0);
  connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItemIndex(int i) {
  if (auto* b = buttons_->button(i)) b->setChecked(true);
}
