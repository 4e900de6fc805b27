#pragma once
// A titled group of radio buttons with one selected index.

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr, int columns = 1);

  int ItemIndex() const { return buttons_->checkedId(); }
  void SetItemIndex(int i);
  QRadioButton* Button(int i) const { return qobject_cast<QRadioButton*>(buttons_->button(i)); }

 Q_SIGNALS:
  // A click by the user (not emitted by SetItemIndex).
  void Clicked(int index);

 private:
  QButtonGroup* buttons_;
};
