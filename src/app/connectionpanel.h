#pragma once
// The connection lamp, its label and the status line (pnlIE), and the last
// step of start-up: enabling the tabs, possibly after the connection and
// update checks.

#include <QLabel>
#include <QWidget>
#include <functional>

#include "core/appstate.h"

class TConnectionPanel : public QWidget {
  Q_OBJECT
 public:
  TConnectionPanel(AppState& state, QWidget* parent = nullptr);

  enum class Lamp { Yellow, Green, Red };
  void SetLamp(Lamp colour, const QString& hint);
  Lamp lamp() const { return lamp_; }
  bool Connected() const { return lamp_ == Lamp::Green; }

  // Finishes start-up: with both start-up options off the tabs are enabled at
  // once; otherwise the start-up checks run first.
  void FinishStartUp(bool autoIECheck, bool autoUpd, std::function<void()> enableTabs);

  QLabel* ledIntConn = nullptr;
  QLabel* lblUpdate = nullptr;

 private:
  AppState& app_;
  Lamp lamp_ = Lamp::Yellow;
};
