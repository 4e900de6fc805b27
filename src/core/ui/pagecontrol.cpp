/*
 * Routes each user tab change (Ctrl+Tab on the widget, or a click, wheel turn or key on the
 * installed guarded bar) through the owner's AllowChange and swallows the event when it refuses.
 */
#include "core/ui/pagecontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new TGuardedTabBar(this)); }

void TPageControl::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier) &&
      !AllowChange()) {
    e->accept();
    return;
  }
  QTabWidget::keyPressEvent(e);
}

void TGuardedTabBar::mousePressEvent(QMouseEvent* e) {
  const int index = tabAt(e->position().toPoint());
  // A click on the current tab or on no tab passes, since it changes nothing.
  if (index >= 0 && index != currentIndex() && !owner_->AllowChange()) {
    e->accept();
    return;
  }
  QTabBar::mousePressEvent(e);
}

void TGuardedTabBar::wheelEvent(QWheelEvent* e) {
  if (!owner_->AllowChange()) {
    e->accept();
    return;
  }
  QTabBar::wheelEvent(e);
}

void TGuardedTabBar::keyPressEvent(QKeyEvent* e) {
  if (!owner_->AllowChange()) {
    e->accept();
    return;
  }
  QTabBar::keyPressEvent(e);
}
