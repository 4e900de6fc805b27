#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempHome::TempHome() {
  hadHome_ = qEnvironmentVariableIsSet("QUILLON_HOME");
  oldHome_ = qgetenv("QUILLON_HOME");
  qputenv("QUILLON_HOME", QFile::encodeName(dir_.path()));
}

TempHome::~TempHome() {
  app_.reset();
  if (hadHome_)
    qputenv("QUILLON_HOME", oldHome_);
  else
    qunsetenv("QUILLON_HOME");
}

QString TempHome::root() const { return dir_.path() + "/"; }

QString TempHome::WriteFile(const QString& rel, const QByteArray& data) const {
  const QString p = path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
  return p;
}

QByteArray TempHome::ReadFile(const QString& rel) const {
  QFile f(path(rel));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

AppState& TempHome::app() {
  if (!app_) app_ = std::make_unique<AppState>(HomeFolder(dir_.path()), prompts);
  return *app_;
}

QString FixturePath(const QString& rel) { return QStringLiteral(QUILLON_TEST_FIXTURES) + "/" + rel; }

QString SharedFixturePath(const QString& rel) { return QStringLiteral(QUILLON_SHARED_FIXTURES) + "/" + rel; }
