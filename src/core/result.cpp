/*
 * Maps system error numbers and Qt file errors onto ErrorKind and builds failing Result values.
 * Every factory ends in Fail, which is where a kind of None turns into Other.
 */
#include "core/result.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

ErrorKind ErrorKindFromErrno(int error) {
  switch (error) {
    // Zero has no system cause, so it lands on Other, just as an unlisted number does through
    // default.
    case 0:
      return ErrorKind::Other;  // a failure without a system cause
    case ENOENT:
    case ENOTDIR:
      return ErrorKind::NotFound;
    case EEXIST:
    case ENOTEMPTY:
      return ErrorKind::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::Permission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ErrorKind::NoSpace;
    case ENAMETOOLONG:
      return ErrorKind::NameTooLong;
    case EINVAL:
    case EISDIR:
    case EILSEQ:
      return ErrorKind::Invalid;
    case ECANCELED:
    case EINTR:
      return ErrorKind::Cancelled;
    case ECONNREFUSED:
    case ECONNRESET:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
      return ErrorKind::Network;
    default:
      return ErrorKind::Other;
  }
}

// The C library's text for the number is decoded with the local 8-bit encoding.
QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

Result Result::Fail(ErrorKind kind, QString message, int systemError) {
  Result r;
  r.kind_ = kind == ErrorKind::None ? ErrorKind::Other : kind;
  r.message_ = std::move(message);
  r.systemError_ = systemError;
  return r;
}

// The number is kept as systemError next to its kind and text, so callers can still react to the
// exact errno.
Result Result::FromErrno(int error) { return Fail(ErrorKindFromErrno(error), ErrnoText(error), error); }

Result Result::FromFile(const QFileDevice& file) {
  ErrorKind kind = ErrorKind::Other;
  switch (file.error()) {
    case QFileDevice::PermissionsError:
      kind = ErrorKind::Permission;
      break;
    case QFileDevice::ResourceError:
      kind = ErrorKind::NoSpace;  // what Qt reports for a full disk
      break;
    case QFileDevice::AbortError:
      kind = ErrorKind::Cancelled;
      break;
    default:
      break;
  }
  // A Qt file error carries no errno, so systemError stays 0; errors not named above become Other.
  return Fail(kind, file.errorString());
}
