#pragma once
// Base of every tab page widget: holds the shared state and the hooks the
// main window calls.

#include <QWidget>

#include "app/appstate.h"

class TTabPage : public QWidget {
  Q_OBJECT
 public:
  TTabPage(AppState& state, QWidget* parent = nullptr) : QWidget(parent), app(state) {}

  // Called by the main window's settings load, in the file's order of sections.
  virtual void LoadSettings() {}
  // Called when the page becomes the active tab.
  virtual void TabShown() {}

 protected:
  AppState& app;
};
