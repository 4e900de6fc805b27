/*
 * Lays radio buttons out in a grid, column by column, and registers each in a QButtonGroup under
 * its position, so the checked id is the item index.
 */
#include "collection/ui/radiogroup.h"

#include <QGridLayout>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(6, 4, 6, 4);
  lay->setSpacing(2);
  // Items fill the first column top to bottom, then the next.
  const int count = static_cast<int>(items.size());
  // rows is the item count divided by the column count, rounded up, and at least 1; a column count
  // below 1 counts as 1. Example: 5 items in 2 columns give 3 rows, so items 0 to 2 fill column 0
  // and items 3 and 4 fill column 1.
  const int rows = std::max(1, (count + std::max(1, columns) - 1) / std::max(1, columns));
  for (int i = 0; i < count; ++i) {
    auto* b = new QRadioButton(items[i], this);
    buttons_->addButton(b, i);
    lay->addWidget(b, i % rows, i / rows);
  }
  // The first item starts selected. With no items there is no button 0 and nothing is checked.
  SetItemIndex(0);
  connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItemIndex(int i) {
  if (auto* b = buttons_->button(i)) b->setChecked(true);
}
