#include "core/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

int Renameat2NoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

FileResult CopyData(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return FileResult::Fail(in.errorString());
  QFile out(to);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return FileResult::Fail(out.errorString());
  QByteArray buf;
  while (!(buf = in.read(1 << 20)).isEmpty()) {
    if (out.write(buf) != buf.size()) {
      const QString e = out.errorString();
      out.close();
      out.remove();
      return FileResult::Fail(e);
    }
  }
  if (in.error() != QFileDevice::NoError) {
    const QString e = in.errorString();
    out.close();
    out.remove();
    return FileResult::Fail(e);
  }
  // The last piece may still sit in QFile's buffer: a failure to write it (a
  // full disk) only shows here, and a short copy must never count as done.
  if (!out.flush()) {
    const QString e = out.errorString();
    out.close();
    out.remove();
    return FileResult::Fail(e);
  }
  if (::fsync(out.handle()) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) {
    const QString e = ErrnoText(errno);
    out.close();
    out.remove();
    return FileResult::Fail(e);
  }
  out.close();
  out.setPermissions(in.permissions());
  return FileResult::Ok();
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

FileResult RenameNoReplace(const QString& from, const QString& to) {
  const int e = RenameNoReplaceErrno(from, to);
  return e == 0 ? FileResult::Ok() : FileResult::Fail(ErrnoText(e));
}

FileResult MoveNoReplace(const QString& from, const QString& to) {
  const int e = RenameNoReplaceErrno(from, to);
  if (e == 0) return FileResult::Ok();
  if (e != EXDEV) return FileResult::Fail(ErrnoText(e));
  // Across file systems: copy to a temporary name beside the target, publish
  // it without replacing anything, then delete the source.
  const QString tmp = to + ".quillon-tmp";
  QFile::remove(tmp);
  FileResult c = CopyData(from, tmp);
  if (!c.ok) return c;
  FileResult p = RenameNoReplace(tmp, to);
  if (!p.ok) {
    QFile::remove(tmp);
    return p;
  }
  if (::unlink(QFile::encodeName(from).constData()) != 0) return FileResult::Fail(ErrnoText(errno));
  return FileResult::Ok();
}

FileResult CopyFileTo(const QString& from, const QString& to, bool overwrite) {
  if (!QFileInfo(from).isFile()) return FileResult::Fail(ErrnoText(ENOENT));
  if (!overwrite && QFileInfo::exists(to)) return FileResult::Fail(ErrnoText(EEXIST));
  const QString tmp = to + ".quillon-tmp";
  QFile::remove(tmp);
  FileResult c = CopyData(from, tmp);
  if (!c.ok) return c;
  FileResult p = overwrite ? ReplaceFile(tmp, to) : RenameNoReplace(tmp, to);
  if (!p.ok) QFile::remove(tmp);
  return p;
}

FileResult ReplaceFile(const QString& source, const QString& target) {
  if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
    return FileResult::Fail(ErrnoText(errno));
  return FileResult::Ok();
}

FileResult DeleteFileAt(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) != 0) return FileResult::Fail(ErrnoText(errno));
  return FileResult::Ok();
}

bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }
bool DirExists(const QString& path) { return QFileInfo(path).isDir(); }
bool ForceDirectories(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

bool IsReadOnly(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

FileResult SetReadOnly(const QString& path, bool readOnly) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (::stat(p.constData(), &st) != 0) return FileResult::Fail(ErrnoText(errno));
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (::chmod(p.constData(), mode) != 0) return FileResult::Fail(ErrnoText(errno));
  return FileResult::Ok();
}

FileResult ClearReadOnly(const QString& path) { return SetReadOnly(path, false); }

FileResult WriteFileAtomically(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return FileResult::Fail(f.errorString());
  // QSaveFile buffers small writes and misses a failure to write that buffer
  // during commit (a full disk): it would put an empty file in place of the
  // old one. Flushing first brings the error out. The error text is taken
  // before cancelling, which replaces it with a text of its own.
  if (f.write(data) != data.size() || !f.flush()) {
    const QString error = f.errorString();
    f.cancelWriting();
    return FileResult::Fail(error);
  }
  if (!f.commit()) return FileResult::Fail(f.errorString());
  return FileResult::Ok();
}
