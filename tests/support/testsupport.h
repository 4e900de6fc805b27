#pragma once
// Shared test helpers: a temporary home folder with its own AppState and
// scripted prompts, and fixture paths.

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "app/appstate.h"
#include "core/scriptedprompts.h"

class TempHome {
 public:
  TempHome();
  ~TempHome();

  QString root() const;  // with trailing separator
  QString path(const QString& rel) const { return root() + rel; }
  // Writes a file (creating folders) and returns its full path.
  QString WriteFile(const QString& rel, const QByteArray& data) const;
  QByteArray ReadFile(const QString& rel) const;

  ScriptedPrompts prompts;
  // Created on first use, after the test has written any settings it needs.
  AppState& app();

 private:
  QTemporaryDir dir_;
  QByteArray oldHome_;
  bool hadHome_ = false;
  std::unique_ptr<AppState> app_;
};

// tests/fixtures/<rel>
QString FixturePath(const QString& rel);
// ../shared/fixtures/<rel>
QString SharedFixturePath(const QString& rel);

// Readable gtest output for Qt strings.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << s; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{";
  for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", " : "") << l[i];
  *os << "}";
}
