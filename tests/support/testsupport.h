#pragma once
// Shared test helpers: a temporary home folder with its own AppState and
// scripted prompts, and fixture paths.

#include <sys/resource.h>

#include <QFileInfo>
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

// The desktop trash of a temporary home ($HOME and $XDG_DATA_HOME point into
// a temporary folder for the object's life), so that code that moves files to
// the trash can be checked and never fills the real one.
class TempTrash {
 public:
  TempTrash();
  ~TempTrash();
  // Where a trashed file of this name lies.
  QString TrashedFile(const QString& name) const;
  // Points $XDG_DATA_HOME somewhere no trash can be made.
  void Break();

 private:
  QTemporaryDir dir_;
  QByteArray oldHome_, oldData_;
  bool hadHome_ = false, hadData_ = false;
};

// While it lives, this process may write no file past maxBytes: writes
// beyond fail with "File too large", which stands in for a full disk.
class LimitFileSize {
 public:
  explicit LimitFileSize(rlim_t maxBytes);
  ~LimitFileSize();
  LimitFileSize(const LimitFileSize&) = delete;
  LimitFileSize& operator=(const LimitFileSize&) = delete;

 private:
  rlimit old_{};
};

// The JPEG with the size in its frame header changed to width x height (its
// scan stays as it was, so the data no longer fits the header).
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height);

// tests/fixtures/<rel>
QString FixturePath(const QString& rel);
// ../shared/fixtures/<rel>
QString SharedFixturePath(const QString& rel);
// Whether a missing shared fixture fails the test instead of skipping it
// (QUILLON_REQUIRE_SHARED_FIXTURES set, as CI does where ../shared is there).
bool SharedFixturesRequired();
// Skips the running test when a shared fixture is missing: the shared
// fixtures live beside the project, and a clone of the project alone must
// still pass its tests.
#define SKIP_WITHOUT_SHARED_FIXTURE(rel)                                                             \
  do {                                                                                               \
    if (!QFileInfo::exists(SharedFixturePath(rel))) {                                                \
      if (SharedFixturesRequired())                                                                  \
        GTEST_FAIL() << "shared fixture " << SharedFixturePath(rel).toStdString() << " is required"; \
      GTEST_SKIP() << "shared fixture " << SharedFixturePath(rel).toStdString() << " is not there";  \
    }                                                                                                \
  } while (false)

// Readable gtest output for Qt strings.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QString& s, std::ostream* os) { *os << s; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{";
  for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", " : "") << l[i];
  *os << "}";
}
