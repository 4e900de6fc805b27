/*
 * Resolve tries the environment override, then a portable folder beside the executable, then the
 * XDG data folder. Every HomeFolder stores its cleaned root with a trailing separator, so path()
 * can append names directly.
 */
#include "core/homefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/textrules.h"

HomeFolder::HomeFolder(const QString& root) : root_(txt::IncludeTrailingSeparator(QDir::cleanPath(root))) {}

bool HomeFolder::IsInstalledLocation(const QString& dir) {
  // Links are resolved, so a link into /usr still counts; a folder that does not exist gives an
  // empty path and matches nothing.
  const QString real = QFileInfo(dir).canonicalFilePath();
  for (const char* system : {"/usr", "/opt", "/bin", "/sbin"})
    if (real == QLatin1String(system) || real.startsWith(QLatin1String(system) + u'/')) return true;
  return false;
}

bool HomeFolder::IsPortable(const QString& exeDir) {
  // Portable use: a settings file beside the program wins. An installed
  // program shares its folder with every user (and root may write there), so
  // it never counts.
  const QString real = QFileInfo(exeDir).canonicalFilePath();
  if (real.isEmpty() || IsInstalledLocation(real)) return false;
  return QFileInfo::exists(real + "/quillon.ini") && QFileInfo(real).isWritable();
}

HomeFolder HomeFolder::Resolve() {
  const QString env = qEnvironmentVariable("QUILLON_HOME");
  if (!env.isEmpty()) {
    QDir().mkpath(env);
    return HomeFolder(QFileInfo(env).absoluteFilePath());
  }
  // Without an application object there is no executable folder, so the portable check is skipped.
  if (QCoreApplication::instance()) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (IsPortable(exeDir)) return HomeFolder(exeDir);
  }
  QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + "/.local/share";
  const QString dir = xdg + "/quillon";
  QDir().mkpath(dir);
  return HomeFolder(dir);
}
