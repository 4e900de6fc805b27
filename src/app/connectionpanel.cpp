/*
 * Builds the status strip: the lamp, its fixed label, the status line and a donate button. It also
 * drives the end of start-up. The lamp's colour and hint live in app_.web. The constructor hooks
 * onLampChanged so ShowLamp repaints on each change, and the destructor unhooks it. FinishStartUp
 * either enables the tabs at once or starts the single-shot tmrIE. The timer's handler passes the
 * status label and the tab-enabling callback to RunStartupChecks through PanelStartupUi.
 */
#include "app/connectionpanel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>

#include "web/web.h"

namespace {

class PanelStartupUi : public StartupUi {
 public:
  // status_ is a QPointer, so if the label is destroyed before the checks report, SetStatus does
  // nothing.
  PanelStartupUi(QPointer<QLabel> status, std::function<void()> enable) : status_(status), enable_(std::move(enable)) {}
  void SetStatus(const QString& text) override {
    if (status_) status_->setText(text);
  }
  void EnableMainControls() override {
    // The tabs are enabled only while the status label still exists and a callback was given.
    if (status_ && enable_) enable_();
  }
  void Terminate() override { QCoreApplication::quit(); }

 private:
  QPointer<QLabel> status_;
  std::function<void()> enable_;
};

}  // namespace

TConnectionPanel::TConnectionPanel(AppState& state, QWidget* parent) : QWidget(parent), app_(state) {
  setObjectName("pnlIE");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  ledIntConn = new QLabel(this);
  ledIntConn->setObjectName("ledIntConn");
  ledIntConn->setFixedSize(14, 14);
  layout->addWidget(ledIntConn);
  auto* label = new QLabel("Internet Connection", this);
  label->setObjectName("lblIntConn");
  layout->addWidget(label);
  lblUpdate = new QLabel("Starting up...", this);
  lblUpdate->setObjectName("lblUpdate");
  layout->addWidget(lblUpdate, 1);
  jvCapButDonate = new QToolButton(this);
  jvCapButDonate->setObjectName("jvCapButDonate");
  jvCapButDonate->setText("Donate");
  jvCapButDonate->setToolTip("PayPal Donate");
  jvCapButDonate->setAutoRaise(true);
  layout->addWidget(jvCapButDonate);
  connect(jvCapButDonate, &QToolButton::clicked, this, [this] { OpenExternal(app_.web, app_.services.DonationPage); });

  tmrIE = new QTimer(this);
  tmrIE->setObjectName("tmrIE");
  tmrIE->setSingleShot(true);
  connect(tmrIE, &QTimer::timeout, this, &TConnectionPanel::tmrIETimer);

  app_.web.onLampChanged = [this] { ShowLamp(); };
  // Paints the lamp once now, since the hook only fires on later changes.
  ShowLamp();
}

// The hook captures this, so it is cleared before the panel goes away.
TConnectionPanel::~TConnectionPanel() { app_.web.onLampChanged = nullptr; }

void TConnectionPanel::ShowLamp() {
  const QColor c = LampColour(app_.web.lamp);
  // Scoped to the lamp itself: its hint (a tooltip) must keep the normal colours.
  ledIntConn->setStyleSheet(
      QString("#ledIntConn { background:%1; border:1px solid #606060; border-radius:7px; }").arg(c.name()));
  ledIntConn->setToolTip(app_.web.lampHint);
}

bool TConnectionPanel::CheckConnection() { return ::CheckConnection(app_.Web()); }

void TConnectionPanel::FinishStartUp(bool autoIECheck, bool autoUpd, std::function<void()> enableTabs) {
  app_.web.AutoIECheck = autoIECheck;
  app_.web.AutoUpd = autoUpd;
  enableTabs_ = std::move(enableTabs);
  if (autoIECheck || autoUpd) {
    app_.web.ChkUpd = true;
    // The checks run later from the event loop, not inside this call; the tabs stay disabled until
    // PanelStartupUi enables them.
    tmrIE->start(1000);
    return;
  }
  lblUpdate->clear();
  // Lets pending events, such as the cleared status line, be handled before the tabs are enabled.
  QCoreApplication::processEvents();
  if (enableTabs_) enableTabs_();
}

void TConnectionPanel::tmrIETimer() {
  tmrIE->stop();
  PanelStartupUi ui(lblUpdate, enableTabs_);
  // ui lives only for this call, so RunStartupChecks must finish with it before returning.
  RunStartupChecks(app_.Web(), ui);
}
