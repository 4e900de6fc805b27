// The lamp panel through start-up and the Help & About window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/connectionpanel.h"
#include "app/tfrmhelp.h"
#include "app/tfrmmain.h"
#include "settings/inifile.h"
#include "support/child.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/web.h"

using testsupport::HttpTestServer;

namespace {

// Pumps events in 20 ms steps until the condition holds or ms milliseconds (5000 by default) pass;
// it does not say which happened, so callers assert afterwards and a timeout shows up as a failed
// expectation.
void WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QTest::qWait(20);
}

}  // namespace

// With both start-up options off, FinishStartUp is expected to run the enable callback before
// returning, clear the status text, leave tmrIE stopped and keep the lamp Yellow with the unknown
// tooltip, so no check has run.
TEST(ConnectionPanel, BothStartupOptionsOffEnablesAtOnce) {
  TempHome home;
  AppState& app = home.app();
  TConnectionPanel panel(app);
  EXPECT_EQ(Child<QLabel>(panel, "lblUpdate")->text(), "Starting up...");
  EXPECT_EQ(Child<QLabel>(panel, "ledIntConn")->toolTip(), "Connection status unknown");
  bool enabled = false;
  // The lambda only records whether the caller's enabling step ran, which lets the next line tell
  // synchronous enabling from deferred enabling.
  panel.FinishStartUp(false, false, [&] { enabled = true; });
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(Child<QLabel>(panel, "lblUpdate")->text().isEmpty());
  EXPECT_FALSE(Child<QTimer>(panel, "tmrIE")->isActive());
  EXPECT_EQ(app.web.lamp, Lamp::Yellow);
  EXPECT_EQ(Child<QLabel>(panel, "ledIntConn")->toolTip(), "Connection status unknown");
}

// With both options on, enabling is deferred to tmrIE, which checks the connection against one
// local server and then reads versions from another.
TEST(ConnectionPanel, TimerRunsTheChecksAndShowsTheirTexts) {
  TempHome home;
  HttpTestServer search, updates;
  search.ServeText("/", "<html><head><title>Google</title></head></html>");
  // The 300 ms delay keeps the connection check busy for about thirty 10 ms sampler ticks, so its
  // intermediate text is reliably recorded.
  search.Delay("/", 300);  // long enough to see the status text while checking
  updates.ServeText("/Versions.txt", "APP=99.0.0.0\r\nHELP=1.0\r\n", "text/plain");
  AppState& app = home.app();
  app.services.ImageSearch = search.BaseUrl();
  app.services.UpdateServer = updates.BaseUrl();
  // A 2000 ms timeout is well above the 300 ms delay, so the check is expected to succeed and the
  // tooltip to end as Connected.
  app.web.timeoutMs = 2000;

  TConnectionPanel panel(app);
  auto* lblUpdate = Child<QLabel>(panel, "lblUpdate");
  bool enabled = false;
  panel.FinishStartUp(true, true, [&] { enabled = true; });
  EXPECT_FALSE(enabled);  // the tabs wait for the timer
  EXPECT_TRUE(Child<QTimer>(panel, "tmrIE")->isActive());
  EXPECT_EQ(Child<QTimer>(panel, "tmrIE")->interval(), 1000);

  // The checks wait while pumping events, so a sampling timer sees what the window shows meanwhile.
  QStringList seen;
  // Each tick records the label text and tooltip as one string, but only when it differs from the
  // last entry, so seen holds the sequence of distinct states rather than every sample.
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const QString now = lblUpdate->text() + " | " + Child<QLabel>(panel, "ledIntConn")->toolTip();
    if (seen.isEmpty() || seen.last() != now) seen << now;
  });
  sampler.start(10);
  // Only the final update-check text starts with "Updates" here, so this waits for both checks to
  // finish.
  WaitUntil([&] { return lblUpdate->text().startsWith("Updates"); });
  EXPECT_TRUE(seen.contains("Checking Internet Connection... (Disable in Help & About ->) | Checking..."))
      << seen.join("\n").toStdString();
  EXPECT_TRUE(enabled);
  EXPECT_EQ(Child<QLabel>(panel, "ledIntConn")->toolTip(), "Connected");
  EXPECT_EQ(lblUpdate->text(), "Updates available - refer to the \"Help & About\" screen (? button)");
  // The test expects ChkUpd to be false once the update check has completed.
  EXPECT_FALSE(app.web.ChkUpd);
}

// Each test gets a fresh temporary home and a local update server; openUrl is replaced so
// requested addresses are collected in opened instead of launched, and returns true to report
// success.
class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppState& app = home.app();
    app.AppVer = "1.2.3.4";
    app.web.openUrl = [this](const QUrl& u) {
      opened << u;
      return true;
    };
    // The trailing "/dl/" means the download links are expected to resolve to BaseUrl() + "/dl/" +
    // file name.
    app.services.UpdateServer = updates.BaseUrl() + "/dl/";
    app.web.timeoutMs = 2000;
  }
  // These members are constructed before SetUp runs, so home and updates already exist when SetUp
  // uses them.
  TempHome home;
  HttpTestServer updates;
  QList<QUrl> opened;
};

// Beyond captions and tooltips, the check boxes must mirror AutoUpd false and AutoIECheck true,
// the reverse of each other, so a swapped binding would fail.
TEST_F(HelpWindowTest, ShowsItsControlsAndTexts) {
  AppState& app = home.app();
  app.web.AutoUpd = false;
  app.web.AutoIECheck = true;
  TfrmHelp w(app);
  EXPECT_EQ(w.windowTitle(), "Help & About");
  EXPECT_EQ(w.size(), QSize(385, 292));
  EXPECT_EQ(Child<QLabel>(w, "lblTitle")->text(), "Quillon");
  EXPECT_TRUE(Child<QLabel>(w, "lblTitle")->font().bold());
  EXPECT_EQ(Child<QLabel>(w, "lblVer")->text(), "1.2.3.4");
  EXPECT_EQ(Child<TLinkLabel>(w, "Label1")->text(), "Download latest");
  EXPECT_EQ(Child<TLinkLabel>(w, "Label1")->toolTip(), "Download the latest version of Quillon");
  EXPECT_EQ(Child<TLinkLabel>(w, "Label3")->text(), "Download Help File");
  EXPECT_EQ(Child<TLinkLabel>(w, "Label4")->text(), "Check for updates");
  EXPECT_EQ(Child<TLinkLabel>(w, "Label5")->text(), "Download latest Readme File");
  EXPECT_EQ(Child<QPushButton>(w, "Button1")->text(), "Open Help");
  EXPECT_EQ(Child<QPushButton>(w, "Button1")->toolTip(), "Open Help (Only if already downloaded)");
  EXPECT_EQ(Child<QPushButton>(w, "Button2")->text(), "Open Readme");
  EXPECT_EQ(Child<QCheckBox>(w, "chkAutoUpdate")->text(), "Automatically check for updates");
  EXPECT_EQ(Child<QCheckBox>(w, "chkAutoIEStatus")->text(), "Check Internet Connection status at startup");
  EXPECT_FALSE(Child<QCheckBox>(w, "chkAutoUpdate")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(w, "chkAutoIEStatus")->isChecked());
  EXPECT_EQ(Child<QToolButton>(w, "imgButDonate")->toolTip(), "PayPal Donate");
  EXPECT_EQ(Child<QPushButton>(w, "BitBtn1")->text(), "Close");
  // The donation lines are not looked up by object name; each must match the text of some QLabel
  // child exactly.
  for (const char* line : {"If you enjoy using this software and can spare a few bucks, please make",
                           "a donation.  It is absolutely voluntary.", "Thank you very much!"}) {
    bool found = false;
    for (QLabel* l : w.findChildren<QLabel*>()) found = found || l->text() == line;
    EXPECT_TRUE(found) << line;
  }
  w.show();
  // The screenshot is saved into the temporary home for inspection only; nothing asserts on it.
  w.grab().save(home.path("help.png"));
}

TEST_F(HelpWindowTest, LinksOpenTheirAddressesAndBoxesWriteTheSettings) {
  AppState& app = home.app();
  TfrmHelp w(app);
  w.show();
  QTest::mouseClick(Child<TLinkLabel>(w, "Label1"), Qt::LeftButton);
  QTest::mouseClick(Child<TLinkLabel>(w, "Label3"), Qt::LeftButton);
  QTest::mouseClick(Child<TLinkLabel>(w, "Label5"), Qt::LeftButton);
  Child<QToolButton>(w, "imgButDonate")->click();
  // ASSERT rather than EXPECT, so the indexing below never reads past the end of opened.
  ASSERT_EQ(opened.size(), 4);
  EXPECT_EQ(opened[0].toString(), updates.BaseUrl() + "/dl/Quillon.zip");
  EXPECT_EQ(opened[1].toString(), updates.BaseUrl() + "/dl/Help.pdf");
  EXPECT_EQ(opened[2].toString(), updates.BaseUrl() + "/dl/Readme.txt");
  EXPECT_EQ(opened[3].toString(), app.services.DonationPage);

  Child<QCheckBox>(w, "chkAutoUpdate")->click();  // was ticked (default on)
  Child<QCheckBox>(w, "chkAutoIEStatus")->click();
  EXPECT_FALSE(app.web.AutoUpd);
  EXPECT_FALSE(app.web.AutoIECheck);
  // Reloading the general settings checks that the clicks reached storage, not just the in-memory
  // flags.
  const GeneralSettings g = app.settings.LoadGeneral();
  EXPECT_FALSE(g.AutoUpdate);
  EXPECT_FALSE(g.AutoIECheck);
}

TEST_F(HelpWindowTest, OpenHelpAsksForAMissingFileAndRemembersIt) {
  AppState& app = home.app();
  TfrmHelp w(app);
  const QString chosen = home.WriteFile("docs/manual.pdf", "%PDF-1.4");
  // The queued path answers the open dialog; the message box comes first, which is why two prompts
  // are recorded.
  home.prompts.Queue(chosen);
  Child<QPushButton>(w, "Button1")->click();
  ASSERT_EQ(home.prompts.shown().size(), 2);
  EXPECT_EQ(home.prompts.shown()[0].text,
            "Unable to locate the Help.pdf file - please close this message window and browse to the file by using the "
            "dialogue.");
  EXPECT_EQ(home.prompts.shown()[1].kind, "open");
  EXPECT_EQ(app.settings.LoadGeneral().HelpLoc, chosen);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toLocalFile(), chosen);

  // Next time the stored location opens straight away.
  home.prompts.ClearShown();
  Child<QPushButton>(w, "Button1")->click();
  EXPECT_TRUE(home.prompts.shown().isEmpty());
  EXPECT_EQ(opened.size(), 2);

  // Readme: cancelling the dialog opens nothing and stores nothing.
  Child<QPushButton>(w, "Button2")->click();
  EXPECT_EQ(home.prompts.shown()[0].text,
            "Unable to locate the Readme.txt file - please close this message window and browse to the file by using "
            "the dialogue.");
  EXPECT_EQ(opened.size(), 2);
  EXPECT_FALSE(app.settings.IsStored(GeneralWriter::ReadmeLoc));
}

// The version fetch is delayed 300 ms, and a timer at 100 ms tries to close the window while the
// check still runs; mouseClick returns only after the check, because events are pumped during the
// wait.
TEST_F(HelpWindowTest, CheckForUpdatesRefusesClosingWhileItRuns) {
  AppState& app = home.app();
  app.AppVer = "1.0.0.0";
  HttpTestServer::Route r;
  r.body = "APP=1.0.0.0\r\nHELP=1.0\r\n";
  r.contentType = "text/plain";
  r.delayMs = 300;
  updates.Serve("/dl/Versions.txt", r);
  // The parent holds a label named lblUpdate; the test expects the help window to clear it once
  // the check finds no newer version.
  QWidget main;
  auto* status = new QLabel("Updates available", &main);
  status->setObjectName("lblUpdate");
  TfrmHelp w(app, &main);
  auto* BitBtn1 = Child<QPushButton>(w, "BitBtn1");
  w.show();

  bool triedClose = false;
  // Runs during the check: Close and the auto-update box must be disabled, and the close attempt
  // must leave the window visible.
  QTimer::singleShot(100, [&] {
    EXPECT_FALSE(BitBtn1->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(w, "chkAutoUpdate")->isEnabled());
    w.close();
    triedClose = true;
  });
  QTest::mouseClick(Child<TLinkLabel>(w, "Label4"), Qt::LeftButton);
  EXPECT_TRUE(triedClose);
  EXPECT_TRUE(w.isVisible());  // the close was refused
  EXPECT_TRUE(status->text().isEmpty());
  EXPECT_TRUE(BitBtn1->isEnabled());
  EXPECT_EQ(home.prompts.lastText(), "You are currently using the latest version of Quillon.");

  // A 404 reply makes the fetch fail, so the failure message is expected instead of the up-to-date
  // one.
  updates.ServeText("/dl/Versions.txt", "", "text/plain", 404);
  QTest::mouseClick(Child<TLinkLabel>(w, "Label4"), Qt::LeftButton);
  EXPECT_EQ(home.prompts.lastText(), "Unable to get version information from the internet.");
  BitBtn1->click();
  EXPECT_FALSE(w.isVisible());
}

// Both cases point the services at the same server; tabs and the help button must be enabled at
// once only when both options are off.
TEST(MainWindowStartup, TabsWaitForTheStartupChecksOnlyWhenAnOptionIsOn) {
  HttpTestServer search;
  search.ServeText("/", "<html><head><title>Google</title></head></html>");
  search.ServeText("/Versions.txt", "APP=0.0.1.0\r\nHELP=1.0\r\n", "text/plain");
  struct Case {
    const char* general;
    bool enabledAtOnce;
    Lamp lamp;
  } cases[] = {
      {"AutoUpdate=0\nAutoIECheck=0\n", true, Lamp::Yellow},
      {"AutoUpdate=1\nAutoIECheck=0\n", false, Lamp::Green},
  };
  for (const Case& c : cases) {
    TempHome home;
    // The ini file is written before TfrmMain is constructed, so the window starts up with these
    // options and service addresses.
    home.WriteFile("quillon.ini", QByteArray("[General]\n") + c.general + "[Services]\nImageSearch=" +
                                      search.BaseUrl().toUtf8() + "\nUpdateServer=" + search.BaseUrl().toUtf8() + "\n");
    // Requests are cleared per case, so the final check counts only this window's traffic.
    search.ClearRequests();
    TfrmMain w(home.app());
    auto* tabs = Child<QTabWidget>(w, "PageControl2");
    auto* help = Child<QToolButton>(w, "SpeedButton1");
    auto* panel = Child<TConnectionPanel>(w, "pnlIE");
    EXPECT_EQ(tabs->isEnabled(), c.enabledAtOnce) << c.general;
    EXPECT_EQ(help->isEnabled(), c.enabledAtOnce) << c.general;
    // Waits for the tabs to be enabled and tmrIE to stop; the extra 50 ms lets any trailing events
    // settle before the checks.
    WaitUntil([&] { return tabs->isEnabled() && !Child<QTimer>(panel, "tmrIE")->isActive(); });
    QTest::qWait(50);
    EXPECT_TRUE(help->isEnabled());
    EXPECT_EQ(home.app().web.lamp, c.lamp) << c.general;
    const QString update = Child<QLabel>(panel, "lblUpdate")->text();
    EXPECT_TRUE(update.isEmpty()) << update.toStdString();
    EXPECT_EQ(search.Requests().isEmpty(), c.enabledAtOnce) << c.general;
  }
}
