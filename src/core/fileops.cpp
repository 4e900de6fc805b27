/*
 * Renames and moves here refuse to replace an existing target. Renames try renameat2 with
 * RENAME_NOREPLACE and fall back to link plus unlink. A move across file systems copies into a
 * TempFileBeside, flushes it, publishes it without replacing anything, and only then deletes the
 * source. A TempFileBeside is used in order: Create, then the Append calls, optionally SetMode and
 * Flush, then Replace or PublishNoReplace; if neither succeeds, its destructor deletes the file.
 */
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

// The system call is made directly and both paths are taken relative to the current folder;
// without a call number it fails with ENOSYS, which sends the caller to the link fallback.
int Renameat2NoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

// Copies from into tmp, a new file beside to.
Result CopyToTemp(const QString& from, const QString& to, TempFileBeside& tmp) {
  // Only a regular file is copied: a pipe would block the copy, a device feed it without end.
  const ResultOr<OpenedFile> opened = OpenRegularFile(from);
  if (!opened) return opened.error();
  const int in = opened->fd;
  struct stat st {};
  ::fstat(in, &st);
  Result r = tmp.Create(to);
  if (r) r = tmp.AppendRest(in);
  ::close(in);
  // The copy keeps the original's permissions where the system lets it.
  if (r) (void)tmp.SetMode(st.st_mode & 07777);
  if (r) r = tmp.Flush();
  return r;
}

}  // namespace

// Returns 0 or the errno of the failed no-replace rename.
static int RenameNoReplaceErrno(const QString& from, const QString& to) {
  const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
  if (Renameat2NoReplace(f, t) == 0) return 0;
  int e = errno;
  // EINVAL can mean the file system rejects the flag, so it gets the same fallback; link fails
  // with EEXIST when the target exists, which keeps the no-replace rule.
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
  // Only EXDEV takes the copy route; EEXIST and every other error is returned as it is.
  if (e != EXDEV) return Result::FromErrno(e);
  // Across file systems: copy to a temporary name beside the target, publish
  // it without replacing anything, then delete the source.
  TempFileBeside tmp;
  if (Result c = CopyToTemp(from, to, tmp); !c) return c;
  if (Result p = tmp.PublishNoReplace(to); !p) return p;
  // The source is deleted last, so a failed copy or publish leaves it in place while tmp's
  // destructor removes the partial copy.
  if (::unlink(QFile::encodeName(from).constData()) != 0) return Result::FromErrno(errno);
  return Result::Ok();
}

Result CopyFileTo(const QString& from, const QString& to, bool overwrite) {
  if (!QFileInfo::exists(from)) return Result::FromErrno(ENOENT);
  // This check only gives an early EEXIST; PublishNoReplace still refuses a target that appears
  // during the copy.
  if (!overwrite && QFileInfo::exists(to)) return Result::FromErrno(EEXIST);
  TempFileBeside tmp;
  if (Result c = CopyToTemp(from, to, tmp); !c) return c;
  return overwrite ? tmp.Replace(to) : tmp.PublishNoReplace(to);
}

Result ReplaceFile(const QString& source, const QString& target) {
  // std::rename replaces an existing target and needs both paths on one file system.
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
  // Only a newly made trash folder gets owner-only access; an existing one is left as it is.
  if (!existed) QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return Result::Fail(QStringLiteral("Cannot move the file to the trash"));
  // A relative result means the file went to the current-folder fallback; it is renamed back and
  // the call fails.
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
  // Only the owner's write bit counts: 0444 is read-only, 0644 is not, and a path that cannot be
  // stat'ed counts as writable.
  return (st.st_mode & S_IWUSR) == 0;
}

Result SetReadOnly(const QString& path, bool readOnly) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (::stat(p.constData(), &st) != 0) return Result::FromErrno(errno);
  mode_t mode = st.st_mode & 07777;
  // Setting read-only clears all three write bits (0664 becomes 0444); clearing it adds only the
  // owner's (0444 becomes 0644).
  mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(p.constData(), mode) != 0) return Result::FromErrno(errno);
  return Result::Ok();
}

Result ClearReadOnly(const QString& path) { return SetReadOnly(path, false); }

Result WriteFileAtomically(const QString& path, const QByteArray& data) {
  // A link is written through: the file it points to gets the new content.
  const QFileInfo info(path);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
  TempFileBeside tmp;
  if (Result r = tmp.Create(target); !r) return r;
  struct stat st {};
  // The target's permissions carry over; a new target keeps Create's 0666 minus the umask.
  if (::stat(QFile::encodeName(target).constData(), &st) == 0) (void)tmp.SetMode(st.st_mode & 07777);
  if (Result r = tmp.Append(data.constData(), data.size()); !r) return r;
  if (Result r = tmp.Flush(); !r) return r;
  return tmp.Replace(target);
}

// ---------------------------------------------------------------------------

TempFileBeside::~TempFileBeside() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.isEmpty()) ::unlink(QFile::encodeName(path_).constData());
}

Result TempFileBeside::Create(const QString& target, mode_t mode) {
  const QString dir = QFileInfo(target).path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // 24 random bits as six hex digits, so 0xab12 gives ".quillon-00ab12.tmp".
    const QString name = dir + QStringLiteral("/.quillon-%1.tmp")
                                   .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      fd_ = fd;
      path_ = name;
      return {};
    }
    // Only a name clash is retried, up to 100 times; any other error ends the loop and its errno
    // is returned.
    if (errno != EEXIST) break;
  }
  return Result::FromErrno(errno);
}

Result TempFileBeside::Append(const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size_t(std::min<qint64>(size, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    data += n;
    size -= n;
    bytes_ += n;
  }
  return {};
}

static Result BecameShorter() {
  return Result::Fail(ErrorKind::Invalid, QStringLiteral("The file became shorter while it was copied"));
}

Result TempFileBeside::AppendRange(int in, qint64 from, qint64 len) {
  loff_t off = from;
  qint64 left = len;
  while (left > 0) {
    const ssize_t n = ::copy_file_range(in, &off, fd_, nullptr, size_t(std::min<qint64>(left, 1 << 30)), 0);
    if (n < 0 && errno == EINTR) continue;
    // Not between these file systems or not at all: plain reads below.
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
    if (n < 0) return Result::FromErrno(errno);
    // Zero before len bytes means the source ended early: 100 bytes from offset 50 of a 120-byte
    // file fail after 70.
    if (n == 0) return BecameShorter();
    off += n;
    left -= n;
    bytes_ += n;
  }
  std::vector<char> buf(1 << 16);
  while (left > 0) {
    const ssize_t n = ::pread(in, buf.data(), size_t(std::min<qint64>(left, qint64(buf.size()))), off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    if (n == 0) return BecameShorter();
    if (Result r = Append(buf.data(), n); !r) return r;
    off += n;
    left -= n;
  }
  return {};
}

Result TempFileBeside::AppendRest(int in) {
  // Reads from in's current position up to end of file in 1 MiB pieces; an empty source appends
  // nothing and succeeds.
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::FromErrno(errno);
    if (n == 0) return {};
    if (Result r = Append(buf.data(), n); !r) return r;
  }
}

Result TempFileBeside::SetMode(mode_t mode) {
  if (::fchmod(fd_, mode) != 0) return Result::FromErrno(errno);
  return {};
}

void TempFileBeside::StartFlush() { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }

Result TempFileBeside::Flush() {
  // Only EIO, ENOSPC and EDQUOT fail; any other fsync error is taken as success.
  if (::fsync(fd_) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) return Result::FromErrno(errno);
  return {};
}

Result TempFileBeside::Close() {
  const int fd = fd_;
  // fd_ is cleared first so it is never closed twice; EINTR counts as closed.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return Result::FromErrno(errno);
  return {};
}

Result TempFileBeside::Replace(const QString& target) {
  if (Result r = Close(); !r) return r;
  if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
    return Result::FromErrno(errno);
  path_.clear();
  return {};
}

Result TempFileBeside::PublishNoReplace(const QString& target) {
  if (Result r = Close(); !r) return r;
  // On failure path_ is kept, so the destructor removes the temporary file and the target is left
  // untouched.
  if (Result r = RenameNoReplace(path_, target); !r) return r;
  path_.clear();
  return {};
}
