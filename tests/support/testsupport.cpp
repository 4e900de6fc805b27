/*
 * Sets up test helpers that point environment variables at temporary folders and put them back on
 * destruction, build fixture paths, cap the size of files the process may write, and rewrite the
 * size a JPEG claims. TempHome points QUILLON_HOME at its own temporary folder and builds its
 * AppState only when app() is first called, destroying it before the variable is restored.
 * TempTrash does the same for HOME and XDG_DATA_HOME, and Break() redirects XDG_DATA_HOME under a
 * plain file.
 */
#include "support/testsupport.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

TempHome::TempHome() {
  // Whether the variable was set is kept apart from its value, so that an unset variable is unset
  // again instead of being restored as empty.
  hadHome_ = qEnvironmentVariableIsSet("QUILLON_HOME");
  oldHome_ = qgetenv("QUILLON_HOME");
  qputenv("QUILLON_HOME", QFile::encodeName(dir_.path()));
}

TempHome::~TempHome() {
  // The AppState is destroyed while QUILLON_HOME still names the temporary folder it was built on.
  app_.reset();
  if (hadHome_)
    qputenv("QUILLON_HOME", oldHome_);
  else
    qunsetenv("QUILLON_HOME");
}

bool SharedFixturesRequired() { return qEnvironmentVariableIsSet("QUILLON_REQUIRE_SHARED_FIXTURES"); }

TempTrash::TempTrash() {
  hadHome_ = qEnvironmentVariableIsSet("HOME");
  oldHome_ = qgetenv("HOME");
  hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  oldData_ = qgetenv("XDG_DATA_HOME");
  qputenv("HOME", QFile::encodeName(dir_.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/data"));
}

TempTrash::~TempTrash() {
  auto restore = [](const char* name, bool had, const QByteArray& old) {
    if (had)
      qputenv(name, old);
    else
      qunsetenv(name);
  };
  restore("HOME", hadHome_, oldHome_);
  restore("XDG_DATA_HOME", hadData_, oldData_);
}

QString TempTrash::TrashedFile(const QString& name) const { return dir_.path() + "/data/Trash/files/" + name; }

void TempTrash::Break() {
  // A regular file named "plain" means "plain/data" can never be created as a folder, so no trash
  // can be made under the new XDG_DATA_HOME.
  QFile f(dir_.path() + "/plain");
  if (f.open(QIODevice::WriteOnly)) f.write("not a folder");
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/plain/data"));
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

LimitFileSize::LimitFileSize(rlim_t maxBytes) {
  // The signal would end the process; ignored, the write fails instead.
  std::signal(SIGXFSZ, SIG_IGN);
  // The old limits are kept for the destructor; only the soft limit is lowered, and the hard limit
  // stays as it was.
  getrlimit(RLIMIT_FSIZE, &old_);
  rlimit small = old_;
  small.rlim_cur = maxBytes;
  setrlimit(RLIMIT_FSIZE, &small);
}

LimitFileSize::~LimitFileSize() { setrlimit(RLIMIT_FSIZE, &old_); }

QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
  // Walk the segments to the frame header (SOF0 to SOF2).
  qsizetype i = 2;
  // Starts at 2 to pass the start-of-image marker. The i + 9 bound keeps the writes at i + 5 to i
  // + 8 inside the data; a byte other than 0xFF where a marker should be, or running out of data,
  // returns an empty array.
  while (i + 9 < jpeg.size() && uchar(jpeg[i]) == 0xFF) {
    const uchar marker = uchar(jpeg[i + 1]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      // A frame header is marker (2 bytes), length (2), precision (1), height (2), width (2), so
      // height sits at i + 5 and width at i + 7, both big-endian.
      qToBigEndian<quint16>(quint16(height), jpeg.data() + i + 5);
      qToBigEndian<quint16>(quint16(width), jpeg.data() + i + 7);
      return jpeg;
    }
    // The segment length counts its own two bytes but not the marker: an APP0 segment of length 16
    // at i = 2 moves i to 2 + 2 + 16 = 20.
    i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
  }
  return {};
}
