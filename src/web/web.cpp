/*
 * Runs the program's online checks against the shared WebState. CheckConnection loads the image
 * search home page and sets the lamp from the result. CheckForUpdates downloads the versions file
 * from the update server and compares its program version with the running one. RunStartupChecks
 * strings these together at start: an optional connection check, then enabling the window, then an
 * update check only once the lamp is green. Each check stops reporting once the context says the
 * program is closing.
 */
#include "web/web.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "core/textrules.h"
#include "web/downloader.h"
#include "web/pageloader.h"

QColor LampColour(Lamp lamp) {
  switch (lamp) {
    case Lamp::Green:
      return QColor(0x20, 0xC0, 0x20);
    case Lamp::Red:
      return QColor(0xE0, 0x20, 0x20);
    default:
      return QColor(0xF0, 0xD0, 0x00);
  }
}

bool CheckConnection(const WebContext& web) {
  WebState& w = web.state;
  w.BusyIECheck = true;
  w.SetLamp(Lamp::Yellow, QString::fromLatin1(kHintChecking));
  // Lets the window repaint the yellow lamp before the load blocks.
  QCoreApplication::processEvents();

  std::unique_ptr<web::PageLoader> own;
  web::PageLoader* loader = w.loader;
  if (!loader) {
    own = std::make_unique<web::NetworkPageLoader>();
    loader = own.get();
  }
  const QUrl address = QUrl::fromUserInput(web.services.ImageSearch);
  web::LoadedPage page;
  bool unusable = !address.isValid() || address.host().isEmpty();
  if (!unusable)
    page = loader->Load(
        address, QByteArray(kBrowserIdentification), w.timeoutMs, [](const QUrl&) { return true; },
        [&web] { return web.Closing(); });

  bool connected = false;
  // The lamp was set yellow with the checking hint above, so a close during the load leaves it
  // yellow and returns false.
  if (web.Closing()) {
    // The window is going away: leave it alone.
  } else if (unusable) {
    w.SetLamp(Lamp::Red, QString::fromLatin1(kHintError));
  } else if (page.ok()) {
    // Connected only when the upper-cased page title contains the marker; a page that loads with
    // another title still turns the lamp red.
    connected = txt::UpperAscii(page.document.title).contains(QLatin1String("GOOGLE"));
    w.SetLamp(connected ? Lamp::Green : Lamp::Red, QString::fromLatin1(connected ? kHintConnected : kHintNoConnection));
  } else if (page.timedOut) {
    w.SetLamp(Lamp::Red, QString::fromLatin1(kHintError));
  } else {
    w.SetLamp(Lamp::Red, QString::fromLatin1(kHintNoConnection));
  }
  own.reset();
  QCoreApplication::processEvents();
  w.BusyIECheck = false;
  return connected;
}

// Green gives the connected text and red gives the stored hint. Yellow, meaning no check has
// finished, gives "Error".
QString ConnectionText(const WebState& state) {
  if (state.lamp == Lamp::Green) return QString::fromLatin1(kHintConnected);
  if (state.lamp == Lamp::Red) return state.lampHint;
  return QString::fromLatin1(kHintError);
}

namespace {

// Needs at least one dot, and every part must be non-empty and parse as an integer: "1.2" passes,
// while "12", "1..2" and "1.a" do not.
bool IsDottedNumber(const QString& v) {
  if (!v.contains(QLatin1Char('.'))) return false;
  const QStringList parts = v.split(QLatin1Char('.'));
  for (const QString& p : parts) {
    bool ok = false;
    p.toLongLong(&ok);
    if (!ok || p.isEmpty()) return false;
  }
  return true;
}

QString ValueAfter(const QString& text, const QString& marker, bool stopAtH) {
  const int p = txt::Pos(marker, text);
  if (p == 0) return {};
  QString v = txt::Copy(text, p + marker.size(), 15);
  for (qsizetype i = 0; i < v.size(); ++i) {
    const QChar c = v[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || (stopAtH && c == QLatin1Char('H'))) {
      v.truncate(i);
      break;
    }
  }
  v = txt::Trim(v);
  return IsDottedNumber(v) ? v : QString();
}

}  // namespace

VersionsInfo ParseVersions(const QString& text) {
  VersionsInfo info;
  info.app = ValueAfter(text, QStringLiteral("APP="), true);
  info.help = ValueAfter(text, QStringLiteral("HELP="), false);
  return info;
}

// Parts that are missing or not numbers count as 0: "1.2" equals "1.2.0", and "1.10" is newer than
// "1.9", giving 1.
int CompareVersions(const QString& a, const QString& b) {
  const QStringList pa = a.split(QLatin1Char('.'));
  const QStringList pb = b.split(QLatin1Char('.'));
  for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
    const qlonglong x = i < pa.size() ? pa[i].toLongLong() : 0;
    const qlonglong y = i < pb.size() ? pb[i].toLongLong() : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

QString CheckForUpdates(const WebContext& web, bool silent) {
  web::Downloader downloader;
  // The version file may move within the configured sites, never elsewhere.
  const QList<AllowedHost> configured = ConfiguredHosts(web.services);
  const web::DownloadResult got = downloader.Download(
      web.services.VersionsUrl(), QByteArray(), web.state.timeoutMs, [&web] { return !web.Closing(); },
      [&configured](const QUrl& target) { return IsHostAllowed(target, configured); });
  VersionsInfo info;
  // A failed download leaves both versions empty, which reports that the version is unknown even
  // in silent mode.
  if (got.ok) info = ParseVersions(QString::fromUtf8(got.data));

  const QString title = QString::fromLatin1(kAppTitle);
  if (info.app.isEmpty() && info.help.isEmpty()) return QString::fromLatin1(kUpdateUnknown);
  // The running version; a version text that is not a number counts as 0.
  const QString& version = web.appVersion;
  // A dotted version or a positive integer is kept; anything else is compared as "0", so any
  // published program version counts as newer.
  const QString current = IsDottedNumber(version) || version.toLongLong() > 0 ? version : QStringLiteral("0");
  // Only the program version decides; the help version only keeps the result from being unknown.
  if (!info.app.isEmpty() && CompareVersions(current, info.app) < 0)
    return QStringLiteral("An updated version of ") + title + QStringLiteral(" is available for download.");
  if (silent) return {};
  return QStringLiteral("You are currently using the latest version of ") + title + QStringLiteral(".");
}

bool OpenExternal(const WebState& state, const QString& addressOrPath) {
  const QString a = txt::Trim(addressOrPath);
  if (a.isEmpty()) return false;
  // Text with "://" is taken as an address; anything else is made an absolute local path first.
  const QUrl url = a.contains(QLatin1String("://")) ? QUrl(a) : QUrl::fromLocalFile(QFileInfo(a).absoluteFilePath());
  if (state.openUrl) return state.openUrl(url);
  return QDesktopServices::openUrl(url);
}

void PumpFor(const WebContext& web, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && !web.Closing()) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

void StartupUpdateCheck(const WebContext& web, StartupUi& ui) {
  if (!web.state.AutoUpd) return;
  ui.SetStatus(QString::fromLatin1(kStatusCheckingUpdates));
  QCoreApplication::processEvents();
  const QString r = CheckForUpdates(web, true);
  if (r.isEmpty()) {
    ui.SetStatus(QString());
  } else if (r == QLatin1String(kUpdateUnknown)) {
    ui.SetStatus(r);
    // The unknown-version text stays visible for about three seconds, then is cleared.
    PumpFor(web, 3000);
    ui.SetStatus(QString());
  } else {
    ui.SetStatus(QString::fromLatin1(kStatusUpdatesAvailable));
  }
}

void RunStartupChecks(const WebContext& web, StartupUi& ui) {
  WebState& w = web.state;
  ui.SetStatus(QString());
  QCoreApplication::processEvents();
  if (w.AutoIECheck) {
    ui.SetStatus(QString::fromLatin1(kStatusCheckingConnectionHint));
    QCoreApplication::processEvents();
    CheckConnection(web);
    ui.SetStatus(QString());
  }
  ui.EnableMainControls();
  if (web.Closing()) {
    ui.Terminate();
    return;
  }
  if (!w.ChkUpd) return;
  // A red lamp skips the update check. A yellow one, when no check ran, gets a check now, and only
  // a green result goes on.
  if (w.lamp == Lamp::Red) return;
  if (w.lamp == Lamp::Yellow) {
    ui.SetStatus(QString::fromLatin1(kStatusCheckingConnection));
    CheckConnection(web);
    ui.SetStatus(QString());
    if (!w.Connected()) return;
  }
  // Cleared before the check so the start-up update check runs at most once.
  w.ChkUpd = false;
  StartupUpdateCheck(web, ui);
}
