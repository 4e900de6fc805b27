#pragma once
// "Help & About": version, links to the program's files on the update
// server, the help document and read-me, the update check, the two start-up
// options and the donation button.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/appstate.h"

// A label that acts as a web link (blue, underlined, hand cursor).
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  TLinkLabel(const QString& text, QWidget* parent);
 Q_SIGNALS:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class TfrmHelp : public QDialog {
  Q_OBJECT
 public:
  TfrmHelp(AppState& state, QWidget* parent = nullptr);

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // Must be true for the window to close (false while an update check runs).
  bool CloseOK = true;

  QLabel* lblTitle = nullptr;
  QLabel* lblVer = nullptr;
  QLabel* Image1 = nullptr;
  TLinkLabel* Label1 = nullptr;    // Download latest
  TLinkLabel* Label3 = nullptr;    // Download Help File
  TLinkLabel* Label4 = nullptr;    // Check for updates
  TLinkLabel* Label5 = nullptr;    // Download latest Readme File
  QPushButton* Button1 = nullptr;  // Open Help
  QPushButton* Button2 = nullptr;  // Open Readme
  QCheckBox* chkAutoUpdate = nullptr;
  QCheckBox* chkAutoIEStatus = nullptr;
  QToolButton* imgButDonate = nullptr;
  QPushButton* BitBtn1 = nullptr;  // Close

  void Button1Click();
  void Button2Click();
  void Label4Click();

  enum class Doc { Help, Readme };
  void OpenDocument(Doc doc);
  void SetControlsEnabled(bool on);

  AppState& app_;
};
