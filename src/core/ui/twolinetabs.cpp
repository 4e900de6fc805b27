/*
 * Breaks tab captions at their first " - " for drawing and sizing only; the tab text itself is
 * unchanged.
 */
#include "core/ui/twolinetabs.h"

#include <QStyleOptionTab>

QString TTwoLineTabBar::TwoLines(const QString& caption) {
  const qsizetype at = caption.indexOf(QLatin1String(" - "));
  if (at < 0) return caption;
  // Keeps the hyphen and drops the space after it: "Step 1 - Clean-up Titles" becomes "Step 1 -"
  // over "Clean-up Titles".
  return caption.left(at + 2) + u'\n' + caption.mid(at + 3);
}

QSize TTwoLineTabBar::tabSizeHint(int index) const {
  // The style's size for the one-line caption, with the text part swapped
  // for the two-line one.
  const QSize base = QTabBar::tabSizeHint(index);
  const QFontMetrics fm = fontMetrics();
  const QSize one = fm.size(Qt::TextShowMnemonic, tabText(index));
  const QSize two = fm.size(Qt::TextShowMnemonic, TwoLines(tabText(index)));
  // Only the text's size difference is added, keeping the style's padding and icon room.
  return base + (two - one);
}

void TTwoLineTabBar::initStyleOption(QStyleOptionTab* option, int index) const {
  QTabBar::initStyleOption(option, index);
  option->text = TwoLines(tabText(index));
}

TTwoLineTabs::TTwoLineTabs(QWidget* parent) : QTabWidget(parent) {
  auto* bar = new TTwoLineTabBar(this);
  bar->setElideMode(Qt::ElideNone);
  bar->setExpanding(false);
  setTabBar(bar);
}
