#include "core/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace {

// Reads up to want bytes; a file that shrank meanwhile gives what is there.
ResultOr<QByteArray> ReadUpTo(int fd, qint64 want) {
  QByteArray data(qsizetype(want), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    if (n == 0) break;
    got += n;
  }
  data.truncate(got);
  return data;
}

ResultOr<QByteArray> Read(const QString& path, qint64 maxBytes, bool wholeFile) {
  const ResultOr<OpenedFile> file = OpenRegularFile(path);
  if (!file) return file.error();
  ResultOr<QByteArray> data = Result::Fail(ErrorKind::Invalid, FileTooLargeText(maxBytes));
  // Never more than the size seen at opening: a file that grows while it is
  // read cannot push us past the limit either.
  if (!wholeFile || file->size <= maxBytes) data = ReadUpTo(file->fd, std::min(file->size, maxBytes));
  ::close(file->fd);
  return data;
}

}  // namespace

QString NotRegularFileText() { return QStringLiteral("Not a regular file"); }

QString FileTooLargeText(qint64 maxBytes) {
  if (maxBytes >= (qint64(1) << 20)) return QStringLiteral("The file is larger than %1 MB").arg(maxBytes >> 20);
  return QStringLiteral("The file is larger than %1 bytes").arg(maxBytes);
}

ResultOr<OpenedFile> OpenRegularFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps the open itself from waiting for a writer on a pipe.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Result::FromErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Result::FromErrno(error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Result::Fail(ErrorKind::Invalid, NotRegularFileText());
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return OpenedFile{fd, qint64(st.st_size)};
}

ResultOr<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes) { return Read(path, maxBytes, true); }

ResultOr<QByteArray> ReadRegularFileHead(const QString& path, qint64 maxBytes) { return Read(path, maxBytes, false); }
