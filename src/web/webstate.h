#pragma once
// The program's web state shared by every online tool: the connection lamp,
// the start-up check flags and the limits of page loads and downloads.

#include <QColor>
#include <QString>
#include <QUrl>
#include <functional>

namespace web {
class PageLoader;
}

enum class Lamp { Yellow, Green, Red };

inline constexpr const char* kHintUnknown = "Connection status unknown";
inline constexpr const char* kHintChecking = "Checking...";
inline constexpr const char* kHintConnected = "Connected";
inline constexpr const char* kHintNoConnection = "No Connection";
inline constexpr const char* kHintError = "Error";

struct WebState {
  Lamp lamp = Lamp::Yellow;
  QString lampHint = QString::fromLatin1(kHintUnknown);

  bool BusyIECheck = false;  // a connection check runs
  bool ChkUpd = false;       // the start-up update check is still due
  bool AutoUpd = true;       // settings: check for updates / the connection at start
  bool AutoIECheck = true;

  int timeoutMs = 30000;              // page loads and downloads
  web::PageLoader* loader = nullptr;  // null: pages come from the network

  // Opens a web address or local file with the system's default program; null: the desktop's.
  std::function<bool(const QUrl&)> openUrl;

  // Called whenever the lamp changes (the window repaints it).
  std::function<void()> onLampChanged;

  bool Connected() const { return lamp == Lamp::Green; }
  void SetLamp(Lamp colour, const QString& hint) {
    lamp = colour;
    lampHint = hint;
    if (onLampChanged) onLampChanged();
  }
};

QColor LampColour(Lamp lamp);
