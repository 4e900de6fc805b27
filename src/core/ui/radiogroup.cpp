/*
 * Builds a titled group of exclusive radio buttons whose ids are the item indexes, laid out column
 * by column, and a radio button that wraps its caption. The wrapping button reports
 * height-for-width, computed from the same text rectangle it paints into, so the layout can give
 * it extra lines.
 */
#include "core/ui/radiogroup.h"

#include <QGridLayout>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns, bool wrap)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
  auto* lay = new QGridLayout(this);
  lay->setContentsMargins(6, 4, 6, 4);
  lay->setSpacing(2);
  // Items fill the first column top to bottom, then the next.
  const int count = static_cast<int>(items.size());
  // Rows per column rounded up, columns below 1 treated as 1: 5 items in 2 columns give 3 rows, so
  // item 3 sits at row 0, column 1.
  const int rows = std::max(1, (count + std::max(1, columns) - 1) / std::max(1, columns));
  for (int i = 0; i < count; ++i) {
    QRadioButton* b = wrap ? new TWrapRadioButton(items[i], this) : new QRadioButton(items[i], this);
    buttons_->addButton(b, i);
    lay->addWidget(b, i % rows, i / rows);
  }
  // The first item starts checked; with no items button(0) is null and nothing is checked.
  SetItemIndex(0);
  connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItemIndex(int i) {
  if (auto* b = buttons_->button(i)) b->setChecked(true);
}

TWrapRadioButton::TWrapRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
  p.setHeightForWidth(true);
  setSizePolicy(p);
}

int TWrapRadioButton::TextLeft() const {
  return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
         style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QRect TWrapRadioButton::TextRect(int width) const {
  const int left = TextLeft();
  // The 10000-pixel height leaves the wrapped text unconstrained vertically; only the width minus
  // indicator and spacing decides the lines.
  return fontMetrics().boundingRect(QRect(left, 0, std::max(1, width - left), 10000),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

QSize TWrapRadioButton::sizeHint() const {
  // One line as long as the caption; the layout narrows it through heightForWidth.
  const QSize one = QRadioButton::sizeHint();
  return {one.width(), heightForWidth(one.width())};
}

QSize TWrapRadioButton::minimumSizeHint() const {
  // The longest word must fit.
  int word = 0;
  for (const QString& w : text().split(u' ', Qt::SkipEmptyParts))
    word = std::max(word, fontMetrics().horizontalAdvance(w));
  // Indicator and spacing, the widest single word and two pixels, at one line's height.
  return {TextLeft() + word + 2, QRadioButton::sizeHint().height()};
}

int TWrapRadioButton::heightForWidth(int width) const {
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
  return std::max({indicator, TextRect(width).height(), QRadioButton::sizeHint().height()});
}

void TWrapRadioButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The indicator (and focus frame) beside the first line; the text below on its own.
  const QString caption = opt.text;
  opt.text.clear();
  // The style draws only the indicator and focus frame, limited to one line's height so they stay
  // beside the first line.
  opt.rect.setHeight(
      std::max(fontMetrics().height(), style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this)));
  p.drawControl(QStyle::CE_RadioButton, opt);
  const QRect r = TextRect(width());
  style()->drawItemText(&p, QRect(r.left(), 0, width() - r.left(), height()),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                        caption, QPalette::WindowText);
}
