#include "core/homefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/textrules.h"

HomeFolder::HomeFolder(const QString& root) : root_(txt::IncludeTrailingSeparator(QDir::cleanPath(root))) {}

HomeFolder HomeFolder::Resolve() {
  const QString env = qEnvironmentVariable("QUILLON_HOME");
  if (!env.isEmpty()) {
    QDir().mkpath(env);
    return HomeFolder(QFileInfo(env).absoluteFilePath());
  }
  if (QCoreApplication::instance()) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Portable use: a settings file beside the program wins; a writable
    // program folder that already holds our working folders counts too.
    if (QFileInfo::exists(exeDir + "/quillon.ini") && QFileInfo(exeDir).isWritable()) return HomeFolder(exeDir);
  }
  QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (xdg.isEmpty()) xdg = QDir::homePath() + "/.local/share";
  const QString dir = xdg + "/quillon";
  QDir().mkpath(dir);
  return HomeFolder(dir);
}
