#include "photos/photojob.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/fileops.h"
#include "core/prompts.h"
#include "core/regularfile.h"
#include "core/textrules.h"

QString PhotoEmptyListMessage() {
  return QStringLiteral(
      "Empty list - please browse or open a list of files by using the functionality in the \"Browse - Step 1\" "
      "tab above.");
}

QString PhotoLogLine(const QString& path, const QString& reason) {
  return QStringLiteral("• ") + path + QStringLiteral(": ") + reason;
}

void ShowPhotoJobReport(BatchLog& log, Prompts& prompts, BatchJob job, bool stopped) {
  ReportOptions options;
  options.showSuccess = !stopped;
  ShowBatchReport(log, prompts, job, options);
}

QString MakePhotoSubFolder(const QString& dir) {
  if (::mkdir(QFile::encodeName(dir).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(dir).isDir())) return {};
  return QString::fromLocal8Bit(std::strerror(errno == EEXIST ? ENOTDIR : errno));
}

PhotoBackup BackUpPhoto(const QString& path) {
  PhotoBackup b;
  const QString folder = txt::ExtractFilePath(path);
  const QString dir = (folder.isEmpty() ? QStringLiteral("./") : folder) + QStringLiteral("Backup");
  // A source that cannot be copied (a pipe, a device, gone) leaves no empty folder behind.
  QString cause;
  const int fd = OpenRegularFile(path, &cause);
  if (fd >= 0) ::close(fd);
  if (cause.isEmpty()) cause = MakePhotoSubFolder(dir);
  if (cause.isEmpty()) {
    const QString name = txt::ExtractFileName(path);
    const QString ext = txt::ExtractFileExt(name);
    const QString base = name.left(name.size() - ext.size());
    constexpr int kMaxVersions = 9999;
    for (int n = 1; n <= kMaxVersions; ++n) {
      const QString candidate = dir + u'/' + (n == 1 ? name : base + u'_' + QString::number(n) + ext);
      // A dangling link counts as taken too: it is never replaced.
      if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink()) continue;
      const Result r = CopyFileTo(path, candidate, false);
      if (r.ok()) {
        b.path = candidate;
        return b;
      }
      cause = r.message();
      // Someone else took the name meanwhile: try the next one.
      if (!QFileInfo(candidate).exists()) break;
    }
    if (cause.isEmpty()) cause = QString::fromLocal8Bit(std::strerror(EEXIST));
  }
  b.error = QStringLiteral("Unable to create backup of file - ") + cause + ".";
  return b;
}
