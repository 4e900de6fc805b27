#include "app/connectionpanel.h"

#include <QCoreApplication>
#include <QHBoxLayout>

TConnectionPanel::TConnectionPanel(AppState& state, QWidget* parent) : QWidget(parent), app_(state) {
  setObjectName("pnlIE");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  ledIntConn = new QLabel(this);
  ledIntConn->setObjectName("ledIntConn");
  ledIntConn->setFixedSize(14, 14);
  layout->addWidget(ledIntConn);
  auto* label = new QLabel("Internet Connection", this);
  layout->addWidget(label);
  lblUpdate = new QLabel("Starting up...", this);
  lblUpdate->setObjectName("lblUpdate");
  layout->addWidget(lblUpdate, 1);
  SetLamp(Lamp::Yellow, "Connection status unknown");
}

void TConnectionPanel::SetLamp(Lamp colour, const QString& hint) {
  lamp_ = colour;
  const char* css = colour == Lamp::Green ? "#20c020" : colour == Lamp::Red ? "#e02020" : "#f0d000";
  ledIntConn->setStyleSheet(QString("background:%1; border:1px solid #606060; border-radius:7px;").arg(css));
  ledIntConn->setToolTip(hint);
}

void TConnectionPanel::FinishStartUp(bool autoIECheck, bool autoUpd, std::function<void()> enableTabs) {
  Q_UNUSED(autoIECheck);
  Q_UNUSED(autoUpd);
  lblUpdate->clear();
  QCoreApplication::processEvents();
  enableTabs();
}
