// The connection lamp, the update check and the start-up checks.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/web.h"

using testsupport::HttpTestServer;

namespace {

// The page the connection check accepts; the case below that changes only the title turns
// "Connected" into "No Connection".
const char* kSearchHome = "<html><head><title>Google</title></head><body>search</body></html>";

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppState& app = home.app();
    app.services.ImageSearch = search.BaseUrl() + "/";
    app.services.UpdateServer = updates.BaseUrl() + "/files/";
    app.web.timeoutMs = 1000;
    app.AppVer = "1.2.0.0";
    search.ServeText("/", kSearchHome);
  }
  // Serves text as plain text at UpdateServer plus Versions.txt, the path the update check reads.
  void ServeVersions(const QByteArray& text) { updates.ServeText("/files/Versions.txt", text, "text/plain"); }

  TempHome home;
  HttpTestServer search;
  HttpTestServer updates;
};

// Records what the start-up checks do to the window.
struct RecordingUi : StartupUi {
  // Each call is appended in order, status text prefixed with "status:", so a test can compare the
  // whole sequence at once.
  QStringList events;
  void SetStatus(const QString& text) override { events << "status:" + text; }
  void EnableMainControls() override { events << "enable"; }
  void Terminate() override { events << "terminate"; }
};

}  // namespace

TEST_F(WebTest, CheckConnectionSetsTheLamp) {
  AppState& app = home.app();
  // A fresh home starts yellow with the unknown hint before any check has run.
  EXPECT_EQ(app.web.lamp, Lamp::Yellow);
  EXPECT_EQ(app.web.lampHint, "Connection status unknown");

  QStringList seen;
  // The callback runs on each lamp change; the two hints seen show the lamp passes through
  // "Checking..." before "Connected".
  app.web.onLampChanged = [&] { seen << app.web.lampHint; };
  EXPECT_TRUE(CheckConnection(app.Web()));
  EXPECT_EQ(seen, (QStringList{"Checking...", "Connected"}));
  EXPECT_EQ(app.web.lamp, Lamp::Green);
  // BusyIECheck is false again once the check is over.
  EXPECT_FALSE(app.web.BusyIECheck);
  // The connection check sends this browser-like agent string, header name included in the value.
  EXPECT_EQ(search.Requests().last().userAgent, "User-agent: Mozilla/5.0");

  // Each arrange changes shared state and the cases run in order, so a case must undo what the
  // previous one broke.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* hint;
  } cases[] = {
      {"a page that is not the search company's",
       [&] { search.ServeText("/", "<html><head><title>Hotel WiFi login</title></head></html>"); }, "No Connection"},
      {"an error page", [&] { search.ServeText("/", "<title>Google</title>", "text/html", 503); }, "No Connection"},
      {"nobody listening", [&] { app.services.ImageSearch = "http://127.0.0.1:1/"; }, "No Connection"},
      {"no answer in time",
       [&] {
         // Puts back the address that "nobody listening" replaced, so this case fails only by
         // waiting.
         app.services.ImageSearch = search.BaseUrl() + "/";
         search.Hang("/");
         // A hang past 200 ms gives the hint "Error", while a refused connection gives "No
         // Connection".
         app.web.timeoutMs = 200;
       },
       "Error"},
      {"an unusable address", [&] { app.services.ImageSearch = "http://"; }, "Error"},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_FALSE(CheckConnection(app.Web())) << c.what;
    EXPECT_EQ(app.web.lamp, Lamp::Red) << c.what;
    EXPECT_EQ(app.web.lampHint, c.hint) << c.what;
    // ConnectionText must give the same text as lampHint for each failure.
    EXPECT_EQ(ConnectionText(app.web), c.hint) << c.what;
  }
}

TEST_F(WebTest, ClosingDuringTheCheckLeavesTheLampAlone) {
  AppState& app = home.app();
  search.Hang("/");
  app.web.timeoutMs = 20000;
  // The timer fires inside CheckConnection's wait, which keeps the event loop running, and sets
  // the shutdown flag mid-check.
  QTimer::singleShot(50, [&] { app.ShuttingDown = true; });
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(CheckConnection(app.Web()));
  EXPECT_LT(t.elapsed(), 5000);  // the closing program does not wait for the page
  // The lamp stays in its checking state instead of turning red, and BusyIECheck is still cleared.
  EXPECT_EQ(app.web.lamp, Lamp::Yellow);
  EXPECT_EQ(app.web.lampHint, "Checking...");
  EXPECT_FALSE(app.web.BusyIECheck);
}

TEST(Versions, ParseTheVersionFile) {
  struct Case {
    const char* text;
    const char* app;
    const char* help;
  } cases[] = {
      {"APP=1.3.0.0\r\nHELP=1.1\r\n", "1.3.0.0", "1.1"},
      {"APP=2.0.1.5HELP=1.0", "2.0.1.5", "1.0"},  // the program version ends at the next "H"
      {"APP=13\r\nHELP=1.0\r\n", "", "1.0"},      // no dot: unknown
      {"APP=1.x.0\nHELP=abc", "", ""},
      {"<html>404</html>", "", ""},
      {"APP=1.2.3.4.5.6.7.89\nHELP=2.2", "1.2.3.4.5.6.7.8", "2.2"},  // only 15 characters are read
  };
  for (const Case& c : cases) {
    const VersionsInfo v = ParseVersions(c.text);
    EXPECT_EQ(v.app, QString(c.app)) << c.text;
    EXPECT_EQ(v.help, QString(c.help)) << c.text;
  }
  EXPECT_LT(CompareVersions("1.9.0.0", "1.10.0.0"), 0);
  EXPECT_EQ(CompareVersions("1.2", "1.2.0.0"), 0);
  EXPECT_GT(CompareVersions("2.0.0.0", "1.99.9.9"), 0);
}

TEST_F(WebTest, CheckForUpdatesMessages) {
  AppState& app = home.app();
  // "APP=12" has no dot and so is unknown; with a readable HELP version the check still reports
  // the latest version, while with both unknown it reports the failure even when silent.
  struct Case {
    QByteArray versions;  // empty: the server has no such file
    bool silent;
    const char* expect;
  } cases[] = {
      {"APP=1.3.0.0\r\nHELP=1.0.0\r\n", true, "An updated version of Quillon is available for download."},
      {"APP=1.2.0.0\r\nHELP=1.0.0\r\n", true, ""},
      {"APP=1.2.0.0\r\nHELP=1.0.0\r\n", false, "You are currently using the latest version of Quillon."},
      {"APP=1.1.9.9\r\nHELP=1.0.0\r\n", false, "You are currently using the latest version of Quillon."},
      {"APP=12\r\nHELP=1.0.0\r\n", false, "You are currently using the latest version of Quillon."},
      {"APP=12\r\nHELP=10\r\n", true, "Unable to get version information from the internet."},
      {"", true, "Unable to get version information from the internet."},
  };
  for (const Case& c : cases) {
    // An empty versions text stands for a missing file, served as a 404.
    if (c.versions.isEmpty())
      updates.ServeText("/files/Versions.txt", "no", "text/plain", 404);
    else
      ServeVersions(c.versions);
    EXPECT_EQ(CheckForUpdates(app.Web(), c.silent), QString(c.expect)) << c.versions.toStdString();
  }
  // The update request does not carry the browser-like agent string the connection check sends.
  EXPECT_TRUE(updates.Requests().last().userAgent.isEmpty() ||
              !updates.Requests().last().userAgent.contains("User-agent"));
}

TEST_F(WebTest, StartupChecksForEveryOptionCombination) {
  ServeVersions("APP=9.0.0.0\r\nHELP=1.0.0\r\n");
  const QString hint = "status:Checking Internet Connection... (Disable in Help & About ->)";
  const QString updatesAvailable = "status:Updates available - refer to the \"Help & About\" screen (? button)";
  struct Case {
    bool autoIE, autoUpd, online;
    QStringList expect;
    Lamp lamp;
  } cases[] = {
      {true,
       true,
       true,
       {"status:", hint, "status:", "enable", "status:Checking for updates...", updatesAvailable},
       Lamp::Green},
      {true, false, true, {"status:", hint, "status:", "enable"}, Lamp::Green},
      // Only updates: the connection is checked after enabling, then the updates.
      {false,
       true,
       true,
       {"status:", "enable", "status:Checking Internet Connection...", "status:", "status:Checking for updates...",
        updatesAvailable},
       Lamp::Green},
      // Not connected: no update check.
      {true, true, false, {"status:", hint, "status:", "enable"}, Lamp::Red},
      {false, true, false, {"status:", "enable", "status:Checking Internet Connection...", "status:"}, Lamp::Red},
  };
  for (const Case& c : cases) {
    // Each combination gets its own home with the fixture's services copied in, so the lamp and
    // ChkUpd start fresh.
    TempHome h;
    AppState& app = h.app();
    app.services = home.app().services;
    app.web.timeoutMs = 1000;
    app.AppVer = "1.0.0.0";
    // Nothing listens on port 1, so the connection check fails for the offline cases.
    if (!c.online) app.services.ImageSearch = "http://127.0.0.1:1/";
    app.web.AutoIECheck = c.autoIE;
    app.web.AutoUpd = c.autoUpd;
    app.web.ChkUpd = true;
    RecordingUi ui;
    // Comparing request counts before and after shows whether this run's update check reached the
    // server.
    const int before = updates.CountRequests("/files/Versions.txt");
    RunStartupChecks(app.Web(), ui);
    EXPECT_EQ(ui.events, c.expect) << c.autoIE << c.autoUpd << c.online;
    EXPECT_EQ(app.web.lamp, c.lamp);
    const bool checked = updates.CountRequests("/files/Versions.txt") > before;
    EXPECT_EQ(checked, c.autoUpd && c.online);
    EXPECT_EQ(app.web.ChkUpd, !(c.online));  // due until it has run
  }
}

TEST_F(WebTest, StartupUpdateCheckShowsAFailureForThreeSeconds) {
  AppState& app = home.app();
  updates.ServeText("/files/Versions.txt", "", "text/plain", 404);
  app.web.AutoUpd = true;
  RecordingUi ui;
  QElapsedTimer t;
  t.start();
  StartupUpdateCheck(app.Web(), ui);
  // The failure message stays about three seconds before the status is cleared; 2900 ms leaves
  // room for timer slack.
  EXPECT_GE(t.elapsed(), 2900);
  EXPECT_EQ(ui.events, (QStringList{"status:Checking for updates...",
                                    "status:Unable to get version information from the internet.", "status:"}));
}

TEST_F(WebTest, ClosingDuringStartupTerminatesAfterEnabling) {
  AppState& app = home.app();
  // Delaying the home page by 200 ms keeps the connection check waiting when the shutdown flag is
  // set at 50 ms.
  search.Delay("/", 200);
  app.web.AutoIECheck = true;
  app.web.AutoUpd = true;
  app.web.ChkUpd = true;
  QTimer::singleShot(50, [&] { app.ShuttingDown = true; });
  RecordingUi ui;
  RunStartupChecks(app.Web(), ui);
  // Only the last two events are fixed: controls are enabled before terminating, whatever status
  // changes came first.
  EXPECT_EQ(ui.events.mid(ui.events.size() - 2), (QStringList{"enable", "terminate"}));
  // No update request is sent once closing has begun.
  EXPECT_EQ(updates.CountRequests("/files/Versions.txt"), 0);
}
