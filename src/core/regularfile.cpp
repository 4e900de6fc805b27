#include "core/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace {

// Reads until the end of the file, but never more than limit bytes. The size
// the system reports is only where the buffer starts: files under /proc
// report 0 and still have content, and a file may grow or shrink while it is
// read. A read error is a failure, not the end of the file.
ResultOr<QByteArray> ReadUpTo(int fd, qint64 sizeHint, qint64 limit) {
  constexpr qint64 kFirstChunk = 64 * 1024;
  QByteArray data(qsizetype(std::min(limit, std::max(sizeHint + 1, kFirstChunk))), Qt::Uninitialized);
  qsizetype got = 0;
  while (true) {
    if (got == data.size()) {
      if (got >= limit) break;
      data.resize(qsizetype(std::min(limit, qint64(got) * 2)));
    }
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
  maxBytes = std::max<qint64>(maxBytes, 0);
  // A whole file is read one byte past the limit, which tells a file of
  // exactly the limit from a larger one without trusting its reported size.
  ResultOr<QByteArray> data = Result::Fail(ErrorKind::Invalid, FileTooLargeText(maxBytes));
  if (!wholeFile || file->size <= maxBytes) data = ReadUpTo(file->fd, file->size, wholeFile ? maxBytes + 1 : maxBytes);
  ::close(file->fd);
  if (wholeFile && data && data->size() > maxBytes) return Result::Fail(ErrorKind::Invalid, FileTooLargeText(maxBytes));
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
