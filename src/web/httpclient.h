#pragma once
// One HTTP GET into memory, waited for on the calling (window) thread while
// pending events are processed, so the window stays responsive and a cancel
// click is seen. Always fetched fresh from the network: no cache is read or
// written. Both the page loader and the download component stand on this.
//
// The transfer itself is libcurl's (web/curlengine.h), which refuses answers
// that arrive cut short or damaged (a bad chunk size, a connection closed
// early, a damaged compressed body). What it lets through is refused here from
// the answer's head: a length given twice or not a number, a transfer coding
// other than chunked, a head cut off, a redirect without an address. The
// connections of one thread are kept open and reused, so a batch run talks to
// one host over one connection. The proxy the user has set is used
// (web/proxy.h).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

namespace web {

inline constexpr int kDefaultTimeoutMs = 30000;
// Pages are text; anything bigger is not a page we can use.
inline constexpr qint64 kMaxPageBytes = 16LL * 1024 * 1024;
// Pictures and other single files.
inline constexpr qint64 kMaxDownloadBytes = 64LL * 1024 * 1024;

struct FetchOptions {
  QByteArray userAgent;  // empty: no User-Agent header of ours
  // Further request headers (an API token, say). A name or value holding a line
  // break could smuggle headers of its own into the request: such a pair is refused.
  QList<QPair<QByteArray, QByteArray>> headers;
  int timeoutMs = kDefaultTimeoutMs;  // whole request, redirects included
  // The body as it reaches the caller (after decompression); 0: no cap.
  qint64 maxBytes = kMaxDownloadBytes;
  // Asked for every redirect target; false stops the request (outcome Refused).
  std::function<bool(const QUrl&)> allowRedirect;
  // Polled while waiting; true stops the request (outcome Cancelled).
  std::function<bool()> cancelled;
};

struct FetchResult {
  enum class Outcome { Ok, Refused, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  QString error;  // the reason when Failed
  bool timedOut = false;
  QUrl finalUrl;   // after redirects
  int status = 0;  // HTTP status when the server answered
  QByteArray contentType;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;  // of the last answer, names in lower case

  bool ok() const { return outcome == Outcome::Ok; }
  // The first value of an answer header (name without regard to case); empty when missing.
  QByteArray Header(const QByteArray& name) const;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocks the caller (not the event loop) until the answer is complete, failed,
  // timed out or was cancelled.
  FetchResult Get(const QUrl& url, const FetchOptions& options);

  // Stops every request of this client that is still running.
  void CancelAll();
  bool Busy() const { return !running_.isEmpty(); }

 private:
  struct Running;
  QList<Running*> running_;
};

// "30 seconds" / "500 ms": how a time-out is named in messages.
QString DescribeTimeout(int timeoutMs);

}  // namespace web
