#pragma once
// A tab widget whose captions are drawn on two lines, broken after their
// first " - " ("Step 1 -" over "Clean-up Titles"). Many long captions then
// share one row at the window's own font; tabText() keeps the whole caption.

#include <QTabBar>
#include <QTabWidget>

class TTwoLineTabBar : public QTabBar {
  Q_OBJECT
 public:
  using QTabBar::QTabBar;
  static QString TwoLines(const QString& caption);

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  void initStyleOption(QStyleOptionTab* option, int index) const override;
};

class TTwoLineTabs : public QTabWidget {
  Q_OBJECT
 public:
  explicit TTwoLineTabs(QWidget* parent = nullptr);
};
