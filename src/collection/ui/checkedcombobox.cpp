/*
 * Keeps check-box items in its own QStandardItemModel and paints its own text in place of the
 * current item, so the closed box shows whatever text_ holds. A click in the open list and the
 * context menu's select, deselect and invert actions all change the checks and then call
 * RebuildText. RebuildText joins the checked items with commas and emits CheckedChanged. An event
 * filter on the list view and its viewport turns a press followed by a release on an item into a
 * toggle, and consumes every release so the popup stays open.
 */
#include "collection/ui/checkedcombobox.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStylePainter>
#include <utility>

// The filter goes on both objects. The viewport receives the mouse clicks, and the view receives
// the context menu event, which DefaultContextMenu makes it send.
TCheckedComboBox::TCheckedComboBox(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this)) {
  setModel(model_);
  view()->viewport()->installEventFilter(this);
  view()->setContextMenuPolicy(Qt::DefaultContextMenu);
  view()->installEventFilter(this);
}

void TCheckedComboBox::SetItems(const QStringList& items) {
  model_->clear();
  for (const QString& s : items) AddItem(s);
}

void TCheckedComboBox::AddItem(const QString& item) {
  auto* it = new QStandardItem(item);
  it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  // Items start unchecked. Neither AddItem nor SetItems rebuilds text_, so filling the list leaves
  // the shown text as it was.
  it->setData(Qt::Unchecked, Qt::CheckStateRole);
  model_->appendRow(it);
}

QStringList TCheckedComboBox::Items() const {
  QStringList r;
  for (int i = 0; i < model_->rowCount(); ++i) r.append(model_->item(i)->text());
  return r;
}

bool TCheckedComboBox::Checked(int index) const {
  const QStandardItem* it = model_->item(index);
  // An index out of range gives a null item and reads as unchecked; SetChecked ignores such an
  // index the same way.
  return it && it->checkState() == Qt::Checked;
}

void TCheckedComboBox::SetChecked(int index, bool on) {
  if (QStandardItem* it = model_->item(index)) it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QStringList TCheckedComboBox::CheckedItems() const {
  QStringList r;
  for (int i = 0; i < model_->rowCount(); ++i)
    if (Checked(i)) r.append(model_->item(i)->text());
  return r;
}

void TCheckedComboBox::SetText(const QString& text) {
  text_ = text;
  setToolTip(text);
  update();
}

void TCheckedComboBox::RebuildText() {
  // Example: with items a, b and c, and only a and c checked, the text becomes "a,c"; with none
  // checked it is empty.
  SetText(CheckedItems().join(u','));
  Q_EMIT CheckedChanged();
}

void TCheckedComboBox::SelectAll() {
  // Each bulk action sets every item first and rebuilds once, so CheckedChanged fires once per
  // action, not once per item.
  for (int i = 0; i < model_->rowCount(); ++i) SetChecked(i, true);
  RebuildText();
}

void TCheckedComboBox::DeselectAll() {
  for (int i = 0; i < model_->rowCount(); ++i) SetChecked(i, false);
  RebuildText();
}

void TCheckedComboBox::InvertAll() {
  for (int i = 0; i < model_->rowCount(); ++i) SetChecked(i, !Checked(i));
  RebuildText();
}

void TCheckedComboBox::showPopup() {
  // The popup shows up to 20 rows at once; with 5 items it shows 5. Clearing pressedInList_ drops
  // any press left over from an earlier opening.
  setMaxVisibleItems(std::min(model_->rowCount(), 20));
  pressedInList_ = false;
  QComboBox::showPopup();
}

void TCheckedComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // The label shows text_ and no icon, whatever the current index is.
  opt.currentText = text_;
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void TCheckedComboBox::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("&Select all"), this, &TCheckedComboBox::SelectAll);
  menu.addAction(QStringLiteral("&Deselect all"), this, &TCheckedComboBox::DeselectAll);
  menu.addAction(QStringLiteral("&Invert all"), this, &TCheckedComboBox::InvertAll);
  menu.exec(e->globalPos());
}

bool TCheckedComboBox::eventFilter(QObject* watched, QEvent* e) {
  // A click in the open list toggles the item and keeps the list open. The
  // list opens over the box, so the release of the click that opened it lands
  // on an item: only a release that follows a press in the list counts.
  if (watched == view()->viewport() && e->type() == QEvent::MouseButtonPress) pressedInList_ = true;
  if (watched == view()->viewport() && e->type() == QEvent::MouseButtonRelease) {
    const QModelIndex idx = view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
    // std::exchange clears the flag as it reads it, so one press yields at most one toggle. A
    // release off any item does not reach the exchange and leaves the flag set.
    if (idx.isValid() && std::exchange(pressedInList_, false)) {
      SetChecked(idx.row(), !Checked(idx.row()));
      RebuildText();
    }
    // Every release on the viewport is consumed, including the one from the click that opened the
    // list, so QComboBox never handles it as a selection.
    return true;
  }
  // A right click on the open list shows the same select, deselect and invert menu as the closed
  // box.
  if (watched == view() && e->type() == QEvent::ContextMenu) {
    contextMenuEvent(static_cast<QContextMenuEvent*>(e));
    return true;
  }
  return QComboBox::eventFilter(watched, e);
}
