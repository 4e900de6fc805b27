#pragma once
// "Help & About".

#include <QDialog>

#include "core/appstate.h"

class TfrmHelp : public QDialog {
  Q_OBJECT
 public:
  TfrmHelp(AppState& state, QWidget* parent = nullptr);

 private:
  AppState& app_;
};
