#pragma once
// A drop-down list whose items carry check boxes. Its text is the
// comma-separated list of the checked items; the context menu offers
// "&Select all", "&Deselect all" and "&Invert all".

#include <QComboBox>
#include <QStandardItemModel>

class TCheckedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TCheckedComboBox(QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  void AddItem(const QString& item);
  QStringList Items() const;
  bool Checked(int index) const;
  void SetChecked(int index, bool on);
  QStringList CheckedItems() const;

  // The shown text; set explicitly or rebuilt from the checked items on every toggle.
  QString Text() const { return text_; }
  void SetText(const QString& text);

  void SelectAll();
  void DeselectAll();
  void InvertAll();

  void showPopup() override;

 Q_SIGNALS:
  void CheckedChanged();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void RebuildText();
  QStandardItemModel* model_;
  QString text_;
  bool pressedInList_ = false;
};
