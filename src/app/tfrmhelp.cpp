#include "app/tfrmhelp.h"

TfrmHelp::TfrmHelp(AppState& state, QWidget* parent) : QDialog(parent), app_(state) {
  setObjectName("frmHelp");
  setWindowTitle("Help & About");
  setFixedSize(385, 292);
}
