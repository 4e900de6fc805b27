/*
 * Shared pieces of the photo jobs: the empty-list text, the end-of-job report, making a sub-folder
 * and backing a photo up. BackUpPhoto first checks that the source opens as a regular file, and
 * only then makes the "Backup" folder. It copies without replacing onto the first free numbered
 * name, and folds any failure into one message that keeps the system error when one is known.
 */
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

void ShowPhotoJobReport(BatchLog& log, Prompts& prompts, BatchJob job, bool stopped) {
  ReportOptions options;
  options.showSuccess = !stopped;
  ShowBatchReport(log, prompts, job, options);
}

Result MakePhotoSubFolder(const QString& dir) {
  // Success when mkdir makes the folder or a directory is already there; EEXIST with a
  // non-directory in the way is reported as ENOTDIR.
  if (::mkdir(QFile::encodeName(dir).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(dir).isDir())) return {};
  return Result::FromErrno(errno == EEXIST ? ENOTDIR : errno);
}

ResultOr<QString> BackUpPhoto(const QString& path) {
  const QString folder = txt::ExtractFilePath(path);
  // A bare file name with no folder part backs up into "./Backup".
  const QString dir = (folder.isEmpty() ? QStringLiteral("./") : folder) + QStringLiteral("Backup");
  // A source that cannot be copied (a pipe, a device, gone) leaves no empty folder behind.
  QString cause;
  int systemError = 0;
  if (const ResultOr<OpenedFile> source = OpenRegularFile(path))
    ::close(source->fd);
  else
    cause = source.message();
  if (cause.isEmpty()) {
    const Result made = MakePhotoSubFolder(dir);
    cause = made.message();
    systemError = made.systemError();
  }
  if (cause.isEmpty()) {
    const QString name = txt::ExtractFileName(path);
    const QString ext = txt::ExtractFileExt(name);
    const QString base = name.left(name.size() - ext.size());
    constexpr int kMaxVersions = 9999;
    for (int n = 1; n <= kMaxVersions; ++n) {
      // The first try keeps the plain name; after that "a.jpg" tries "a_2.jpg", "a_3.jpg" and so
      // on up to 9999.
      const QString candidate = dir + u'/' + (n == 1 ? name : base + u'_' + QString::number(n) + ext);
      // A dangling link counts as taken too: it is never replaced.
      if (QFileInfo(candidate).exists() || QFileInfo(candidate).isSymLink()) continue;
      const Result r = CopyFileTo(path, candidate, false);
      if (r.ok()) return candidate;
      cause = r.message();
      systemError = r.systemError();
      // Someone else took the name meanwhile: try the next one.
      if (!QFileInfo(candidate).exists()) break;
    }
    // An empty cause here means all 9999 names were taken without a copy being tried, reported as
    // EEXIST.
    if (cause.isEmpty()) {
      systemError = EEXIST;
      cause = ErrnoText(EEXIST);
    }
  }
  // A failure with no system error, such as the source not opening, is reported as
  // ErrorKind::Invalid.
  return Result::Fail(systemError ? ErrorKindFromErrno(systemError) : ErrorKind::Invalid,
                      QStringLiteral("Unable to create backup of file - ") + cause + ".", systemError);
}
