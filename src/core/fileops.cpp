#include "core/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/regularfile.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

int Renameat2NoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// A new empty file with a short name of its own in the folder of target, so
// that a target whose name is close to the 255-byte limit still gets one. It
// is created with the permissions a new file gets (umask applied).
int CreateTempBeside(const QString& target, QString* tmp, Result* error) {
  QString dir = QFileInfo(target).path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = dir + QStringLiteral("/.quillon-%1.tmp")
                                   .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *tmp = name;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  *error = Result::FromErrno(errno);
  return -1;
}

// Writes all of data, or returns the cause of the failure.
bool WriteAll(int fd, const char* data, qint64 size, Result* error) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Result::FromErrno(errno);
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Closes a finished temporary file: its data reaches the disk before it may
// replace anything, and a failure (a full disk) shows here at the latest.
bool SyncAndClose(int fd, Result* error) {
  bool ok = true;
  if (::fsync(fd) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) {
    *error = Result::FromErrno(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok && errno != EINTR) {
    *error = Result::FromErrno(errno);
    ok = false;
  }
  return ok;
}

// Copies from into a new temporary file beside to; *tmp names it on success.
Result CopyToTemp(const QString& from, const QString& to, QString* tmp) {
  // Only a regular file is copied: a pipe would block the copy, a device feed it without end.
  QString openError;
  const int in = OpenRegularFile(from, &openError);
  if (in < 0) return Result::Fail(openError);
  Result error;
  struct stat st {};
  ::fstat(in, &st);
  const int out = CreateTempBeside(to, tmp, &error);
  if (out < 0) {
    ::close(in);
    return error;
  }
  std::vector<char> buf(1 << 20);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Result::FromErrno(errno);
      ok = false;
    }
    if (n <= 0) break;
    if (!WriteAll(out, buf.data(), n, &error)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  if (ok) ::fchmod(out, st.st_mode & 07777);
  if (ok) {
    ok = SyncAndClose(out, &error);
  } else {
    ::close(out);
  }
  if (!ok) {
    ::unlink(QFile::encodeName(*tmp).constData());
    return error;
  }
  return Result::Ok();
}

}  // namespace

// Returns 0 or the errno of the failed no-replace rename.
static int RenameNoReplaceErrno(const QString& from, const QString& to) {
  const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
  if (Renameat2NoReplace(f, t) == 0) return 0;
  int e = errno;
  if (e == ENOSYS || e == EINVAL) {
    // File systems without renameat2: link + unlink refuses an existing target too.
    if (::link(f.constData(), t.constData()) == 0) {
      ::unlink(f.constData());
      return 0;
    }
    e = errno;
  }
  return e;
}

Result RenameNoReplace(const QString& from, const QString& to) {
  const int e = RenameNoReplaceErrno(from, to);
  return e == 0 ? Result::Ok() : Result::FromErrno(e);
}

Result MoveNoReplace(const QString& from, const QString& to) {
  const int e = RenameNoReplaceErrno(from, to);
  if (e == 0) return Result::Ok();
  if (e != EXDEV) return Result::FromErrno(e);
  // Across file systems: copy to a temporary name beside the target, publish
  // it without replacing anything, then delete the source.
  QString tmp;
  Result c = CopyToTemp(from, to, &tmp);
  if (!c.ok()) return c;
  Result p = RenameNoReplace(tmp, to);
  if (!p.ok()) {
    QFile::remove(tmp);
    return p;
  }
  if (::unlink(QFile::encodeName(from).constData()) != 0) return Result::FromErrno(errno);
  return Result::Ok();
}

Result CopyFileTo(const QString& from, const QString& to, bool overwrite) {
  if (!QFileInfo::exists(from)) return Result::FromErrno(ENOENT);
  if (!overwrite && QFileInfo::exists(to)) return Result::FromErrno(EEXIST);
  QString tmp;
  Result c = CopyToTemp(from, to, &tmp);
  if (!c.ok()) return c;
  Result p = overwrite ? ReplaceFile(tmp, to) : RenameNoReplace(tmp, to);
  if (!p.ok()) QFile::remove(tmp);
  return p;
}

Result ReplaceFile(const QString& source, const QString& target) {
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
    return Result::FromErrno(errno);
  return Result::Ok();
}

Result DeleteFileAt(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) != 0) return Result::FromErrno(errno);
  return Result::Ok();
}

Result MoveToTrash(const QString& path) {
  // When Qt cannot set up the home trash (no ~/.local/share yet, say), it
  // moves the file into "files" under the current folder instead. The trash
  // is made here first so that cannot happen, and a file that still lands
  // anywhere but an absolute trash path is put back.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString trash = data + QStringLiteral("/Trash");
  const bool existed = QFileInfo(trash).isDir();
  if (data.isEmpty() || !QDir().mkpath(trash + QStringLiteral("/files")) ||
      !QDir().mkpath(trash + QStringLiteral("/info")))
    return Result::Fail(QStringLiteral("The desktop trash cannot be set up in ") + trash);
  if (!existed) QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return Result::Fail(QStringLiteral("Cannot move the file to the trash"));
  if (QFileInfo(inTrash).isRelative()) {
    (void)RenameNoReplace(inTrash, path);
    return Result::Fail(QStringLiteral("Cannot move the file to the trash"));
  }
  return Result::Ok();
}

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }
bool DirExists(const QString& path) { return QFileInfo(path).isDir(); }
bool ForceDirectories(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

bool IsReadOnly(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

Result SetReadOnly(const QString& path, bool readOnly) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (::stat(p.constData(), &st) != 0) return Result::FromErrno(errno);
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(p.constData(), mode) != 0) return Result::FromErrno(errno);
  return Result::Ok();
}

Result ClearReadOnly(const QString& path) { return SetReadOnly(path, false); }

Result WriteFileAtomically(const QString& path, const QByteArray& data) {
  // A link is written through: the file it points to gets the new content.
  const QFileInfo info(path);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
  QString tmp;
  Result error;
  const int fd = CreateTempBeside(target, &tmp, &error);
  if (fd < 0) return error;
  struct stat st {};
  if (::stat(QFile::encodeName(target).constData(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  const bool written = WriteAll(fd, data.constData(), data.size(), &error);
  if (!written) ::close(fd);
  if (!written || !SyncAndClose(fd, &error) ||
      std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0) {
    if (error.ok()) error = Result::FromErrno(errno);
    ::unlink(QFile::encodeName(tmp).constData());
    return error;
  }
  return Result::Ok();
}
