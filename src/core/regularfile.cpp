#include "core/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "core/result.h"

namespace {

// Reads up to want bytes; a file that shrank meanwhile gives what is there.
bool ReadUpTo(int fd, QByteArray& data, qint64 want, QString* error, int* systemError) {
  data.resize(qsizetype(want));
  qsizetype got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *systemError = errno;
      *error = ErrnoText(errno);
      data.clear();
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  data.truncate(got);
  return true;
}

RegularFileRead Read(const QString& path, qint64 maxBytes, bool wholeFile) {
  RegularFileRead r;
  qint64 size = 0;
  const int fd = OpenRegularFile(path, &r.error, &size, &r.systemError);
  if (fd < 0) return r;
  if (wholeFile && size > maxBytes) {
    r.error = FileTooLargeText(maxBytes);
  } else {
    // Never more than the size seen at opening: a file that grows while it is
    // read cannot push us past the limit either.
    r.ok = ReadUpTo(fd, r.data, std::min(size, maxBytes), &r.error, &r.systemError);
  }
  ::close(fd);
  return r;
}

}  // namespace

QString NotRegularFileText() { return QStringLiteral("Not a regular file"); }

QString FileTooLargeText(qint64 maxBytes) {
  if (maxBytes >= (qint64(1) << 20)) return QStringLiteral("The file is larger than %1 MB").arg(maxBytes >> 20);
  return QStringLiteral("The file is larger than %1 bytes").arg(maxBytes);
}

int OpenRegularFile(const QString& path, QString* error, qint64* size, int* systemError) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK keeps the open itself from waiting for a writer on a pipe.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (systemError) *systemError = errno;
    *error = ErrnoText(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    if (systemError) *systemError = errno;
    *error = ErrnoText(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = NotRegularFileText();
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size) *size = st.st_size;
  return fd;
}

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes) { return Read(path, maxBytes, true); }

RegularFileRead ReadRegularFileHead(const QString& path, qint64 maxBytes) { return Read(path, maxBytes, false); }
