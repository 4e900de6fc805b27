#pragma once
// The program's online calls as the tools use them, on the shared state:
// page retrieval, the connection check, the update check and the start-up
// checks that finish opening the main window.

#include <QString>
#include <QStringList>

#include <functional>

#include "web/retrieve.h"
#include "web/services.h"
#include "web/webstate.h"

inline constexpr const char* kAppTitle = "Quillon";

// What the online calls need of the program: the configured sites, the lamp
// with its limits and start-up flags, the running version and whether the
// program is closing (a running call then stops and reports nothing).
struct WebContext {
  const Services& services;
  WebState& state;
  QString appVersion;
  std::function<bool()> closing;

  bool Closing() const { return closing && closing(); }
};

// Loads the image search company's home page and sets the lamp: green when its title
// names the company, red otherwise ("No Connection", or "Error" when the address is
// unusable or the load timed out). Leaves the lamp alone when the program is closing.
bool CheckConnection(const WebContext& web);
// "Connected", "No Connection" or "Error": the lamp's hint after a check.
QString ConnectionText(const WebState& state);

// The update check's message; empty in silent mode when there is nothing to say.
QString CheckForUpdates(const WebContext& web, bool silent);

inline constexpr const char* kUpdateUnknown = "Unable to get version information from the internet.";

struct VersionsInfo {
  QString app;   // newest program version, dotted; empty when unknown
  QString help;  // help document version, dotted; empty when unknown
};
// Reads "APP=" and "HELP=" from a Versions.txt text: at most 15 characters after each
// marker, the program version ending at the next "H" or line break. A value without a
// dot (or with a part that is not a number) is unknown.
VersionsInfo ParseVersions(const QString& text);
// Compares dotted versions part by part as numbers (missing parts are 0).
int CompareVersions(const QString& a, const QString& b);

// What the start-up checks need of the window.
class StartupUi {
 public:
  virtual ~StartupUi() = default;
  virtual void SetStatus(const QString& text) = 0;  // lblUpdate
  virtual void EnableMainControls() = 0;            // the tabs and the "?" button
  virtual void Terminate() = 0;                     // the window was closed meanwhile
};

inline constexpr const char* kStatusCheckingConnectionHint =
    "Checking Internet Connection... (Disable in Help & About ->)";
inline constexpr const char* kStatusCheckingConnection = "Checking Internet Connection...";
inline constexpr const char* kStatusCheckingUpdates = "Checking for updates...";
inline constexpr const char* kStatusUpdatesAvailable =
    "Updates available - refer to the \"Help & About\" screen (? button)";

// The one-shot start-up timer's work: the optional connection check, enabling the
// window, and the optional update check once connected.
void RunStartupChecks(const WebContext& web, StartupUi& ui);
// The automatic update check at start (does nothing unless AutoUpd).
void StartupUpdateCheck(const WebContext& web, StartupUi& ui);

// Opens a web address (or a local file path) with the system's default program.
bool OpenExternal(const WebState& state, const QString& addressOrPath);

// Processes events for about ms milliseconds (stops early when the program is closing).
void PumpFor(const WebContext& web, int ms);
