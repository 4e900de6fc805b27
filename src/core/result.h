#pragma once
// The outcome of every core operation that can fail.
//
// Core code returns a Result (or a ResultOr<T> when it also hands back a
// value) and never shows it: the window turns it into a message box or a log
// line, the command line into a message on stderr and an exit status.
//
//   Result r = MoveNoReplace(from, to);
//   if (!r) log.Append("Unable to move " + from + " - " + r.message());
//
//   ResultOr<QStringList> lines = ReadLines(path);
//   if (!lines) return lines.error();
//   for (const QString& line : *lines) ...
//
// A failure carries three things: what kind of failure it is (for code that
// reacts to it, e.g. a target that already exists), the text the user reads,
// and the system's error number when the failure came from the system.

#include <QString>
#include <optional>
#include <utility>

class QFileDevice;

enum class ErrorKind {
  None,         // success
  NotFound,     // the file, folder, key or page is not there
  Exists,       // the target is already there and must not be replaced
  Permission,   // not allowed (read-only file, no access to the folder)
  NoSpace,      // disk full or quota reached
  NameTooLong,  // a name or path longer than the file system allows
  Invalid,      // damaged or unusable input (a file that is not what it claims, a bad value)
  Refused,      // the operation was declined on purpose (unsafe input, a rule forbids it)
  Network,      // a site could not be reached or answered badly
  Cancelled,    // the user stopped it
  Other,
};

// The kind that fits a system error number.
ErrorKind ErrorKindFromErrno(int error);
// The system's text for an error number ("No space left on device").
QString ErrnoText(int error);

class [[nodiscard]] Result {
 public:
  Result() = default;  // success

  static Result Ok() { return {}; }
  // A failure with the user's text. A kind of None counts as Other: a
  // failure is never mistaken for success.
  static Result Fail(ErrorKind kind, QString message, int systemError = 0);
  static Result Fail(QString message) { return Fail(ErrorKind::Other, std::move(message)); }
  // A failure of a system call: the message is the system's text for the error.
  static Result FromErrno(int error);
  // A failure reported by QFile or QSaveFile: the message is its error text.
  static Result FromFile(const QFileDevice& file);

  bool ok() const { return kind_ == ErrorKind::None; }
  explicit operator bool() const { return ok(); }
  ErrorKind kind() const { return kind_; }
  // What the user reads; empty on success.
  const QString& message() const { return message_; }
  // The errno behind the failure, 0 when it did not come from a system call.
  int systemError() const { return systemError_; }

 private:
  ErrorKind kind_ = ErrorKind::None;
  QString message_;
  int systemError_ = 0;
};

// A value, or the failure that prevented it.
template <typename T>
class [[nodiscard]] ResultOr {
 public:
  ResultOr(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, `return value;`
  // From a failure. An Ok result carries no value, so it becomes a failure
  // of kind Other rather than an empty success.
  ResultOr(Result error) : error_(error.ok() ? Result::Fail(QString()) : std::move(error)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // The value; only valid when ok().
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }

  // The failure; Ok when a value is held.
  const Result& error() const { return error_; }
  ErrorKind kind() const { return error_.kind(); }
  const QString& message() const { return error_.message(); }

 private:
  std::optional<T> value_;
  Result error_;
};
