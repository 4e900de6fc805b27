#pragma once
// The connection lamp, its label and the status line (pnlIE), and the last
// step of start-up: enabling the tabs, possibly after the connection and
// update checks run by the one-shot timer tmrIE.

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "app/appstate.h"

class TConnectionPanel : public QWidget {
  Q_OBJECT
 public:
  TConnectionPanel(AppState& state, QWidget* parent = nullptr);
  ~TConnectionPanel() override;

  // The lamp lives in the shared state (other tools read and set it); these mirror it.
  void SetLamp(Lamp colour, const QString& hint) { app_.web.SetLamp(colour, hint); }
  Lamp lamp() const { return app_.web.lamp; }
  bool Connected() const { return app_.web.Connected(); }
  // Runs the connection check and returns whether the lamp is green.
  bool CheckConnection();

  // Finishes start-up: with both start-up options off the tabs are enabled at
  // once; otherwise tmrIE runs the start-up checks a second later.
  void FinishStartUp(bool autoIECheck, bool autoUpd, std::function<void()> enableTabs);

 private:
  QLabel* ledIntConn = nullptr;
  QLabel* lblUpdate = nullptr;
  QTimer* tmrIE = nullptr;
  QToolButton* jvCapButDonate = nullptr;

  void tmrIETimer();
  void ShowLamp();

  AppState& app_;
  std::function<void()> enableTabs_;
};
