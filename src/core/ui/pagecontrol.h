#pragma once
// A tab widget whose tab changes can be refused (while a job runs, the user
// cannot leave its tab). Changing() is asked before every change the user
// makes by mouse, wheel or keyboard.

#include <QTabBar>
#include <QTabWidget>
#include <functional>

class TPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TPageControl(QWidget* parent = nullptr);

  // Returns false to refuse the change.
  std::function<bool()> Changing;
  bool AllowChange() const { return !Changing || Changing(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TGuardedTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit TGuardedTabBar(TPageControl* owner) : QTabBar(owner), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TPageControl* owner_;
};
