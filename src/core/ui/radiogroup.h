#pragma once
// A titled group of radio buttons with one selected index.

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

// A radio button whose caption wraps onto further lines when the button is
// narrower than the caption (text() keeps the whole caption).
class TWrapRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  explicit TWrapRadioButton(const QString& text, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  int TextLeft() const;
  QRect TextRect(int width) const;
};

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  // With wrap, long captions wrap instead of widening the group.
  TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr, int columns = 1,
              bool wrap = false);

  int ItemIndex() const { return buttons_->checkedId(); }
  void SetItemIndex(int i);
  QRadioButton* Button(int i) const { return qobject_cast<QRadioButton*>(buttons_->button(i)); }

 Q_SIGNALS:
  // A click by the user (not emitted by SetItemIndex).
  void Clicked(int index);

 private:
  QButtonGroup* buttons_;
};
