#pragma once
// Reads an HTTP/1.1 answer as it arrives, strictly: a page that arrives cut
// short, with a damaged chunk size, with two lengths or a transfer coding we
// did not ask for is an error, never a shorter page.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace web {

class HttpResponseParser {
 public:
  // maxBytes caps the body (0: no cap); a bigger one sets tooBig().
  explicit HttpResponseParser(qint64 maxBytes) : maxBytes_(maxBytes) {}

  // Takes the next bytes from the connection.
  void Feed(const QByteArray& data);
  // The connection closed: a body that runs until then is complete, anything else is cut short.
  void Closed();

  bool done() const { return state_ == State::Done; }
  bool failed() const { return state_ == State::Failed; }
  bool tooBig() const { return tooBig_; }
  // Why the answer is unusable (when failed, not tooBig).
  const QString& error() const { return error_; }
  // True once the status line and headers are complete.
  bool headersDone() const { return headersDone_; }

  int status() const { return status_; }
  const QByteArray& reason() const { return reason_; }
  // The first value of a header (name without regard to case); empty when missing.
  QByteArray Header(const QByteArray& name) const;
  bool HasHeader(const QByteArray& name) const;
  // Every header as received, names in lower case.
  const QList<QPair<QByteArray, QByteArray>>& Headers() const { return headers_; }
  QByteArray TakeBody() { return std::move(body_); }

 private:
  enum class State { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };
  void Run();
  // The next line without its line end; false when it has not arrived yet.
  bool TakeLine(QByteArray* line);
  bool ParseStatus(const QByteArray& line);
  bool ParseHeader(const QByteArray& line);
  void StartBody();
  void Fail(const QString& why);
  bool Append(const char* data, qint64 n);

  qint64 maxBytes_;
  State state_ = State::StatusLine;
  QByteArray buffer_;
  qsizetype pos_ = 0;  // read position in buffer_
  int status_ = 0;
  QByteArray reason_;
  QList<QPair<QByteArray, QByteArray>> headers_;  // names in lower case
  qint64 headerBytes_ = 0;
  bool headersDone_ = false;
  bool untilClose_ = false;
  qint64 left_ = 0;  // bytes left of the body or of the current chunk
  qint64 announced_ = -1;
  QByteArray body_;
  bool tooBig_ = false;
  QString error_;
};

}  // namespace web
