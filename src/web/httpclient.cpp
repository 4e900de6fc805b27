/*
 * Runs a GET with libcurl, one request per hop, and follows redirects itself so that each target
 * can be checked and approved. Get builds the header list once. For every hop it makes an easy
 * handle, points the handle's callbacks at a Running record on the stack, hands the handle to the
 * thread's CurlEngine and pumps Qt events until the record is done. OnHeader feeds each head line
 * to AnswerHead, which refuses damaged or ambiguous framing, and OnBody enforces the size cap; a
 * short count from either aborts the transfer. After each hop the record is sorted into cancel,
 * time-out, size, fault, redirect, error status or success.
 */
#include "web/httpclient.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>

#include "web/curlengine.h"
#include "web/proxy.h"

namespace web {

namespace {

constexpr int kMaxRedirects = 10;
// Head lines longer than 16 KB are refused, whatever libcurl would accept.
constexpr qsizetype kMaxHeadLine = 16 * 1024;

bool IsHttp(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Rejects CR, LF and NUL, so a caller's header can neither end its line early nor add lines of its
// own.
bool IsSafeHeaderText(const QByteArray& text) {
  for (const char ch : text)
    if (ch == '\r' || ch == '\n' || ch == '\0') return false;
  return true;
}

// A header name must be non-empty, with no blanks, controls, DEL, ':' or bytes of 128 and up. High
// bytes are caught by c <= ' ' where char is signed and by c >= 127 where it is not.
bool IsToken(const QByteArray& s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c <= ' ' || c >= 127 || c == ':') return false;
  return true;
}

bool AllDigits(const QByteArray& s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Header text as it may appear in a message: short, printable.
QString Shown(const QByteArray& text) {
  // At most 40 bytes, with control and non-ASCII bytes shown as '?', so a message never carries
  // raw bytes from the server.
  QByteArray t = text.left(40);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
  return QString::fromLatin1(t);
}

// The head of the answer as libcurl hands it over, line by line (the heads of
// interim answers and of a proxy's tunnel included). libcurl reads the framing;
// what it would let pass is refused here.
class AnswerHead {
 public:
  // False when the answer is to be refused (why() says why, or tooBig()).
  bool Take(QByteArray line, qint64 maxBytes);

  bool started() const { return started_; }
  bool complete() const { return complete_; }
  bool tooBig() const { return tooBig_; }
  const QString& why() const { return why_; }
  int status() const { return status_; }
  const QByteArray& reason() const { return reason_; }
  qint64 announced() const { return announced_; }
  bool chunked() const { return chunked_; }
  const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }
  QByteArray Header(const QByteArray& name) const {
    for (const auto& [key, value] : headers_)
      if (key == name) return value;
    return {};
  }

 private:
  bool Refuse(const QString& why) {
    why_ = why;
    return false;
  }
  bool End(qint64 maxBytes);

  bool started_ = false;
  bool complete_ = false;
  bool tooBig_ = false;
  QString why_;
  int status_ = 0;
  QByteArray reason_;
  QList<QPair<QByteArray, QByteArray>> headers_;  // names in lower case
  qint64 announced_ = -1;
  bool chunked_ = false;
};

// Returns false only for a refusal, which makes OnHeader end the transfer. CR and LF are chopped
// from the end first, so the blank line that ends a head arrives empty.
bool AnswerHead::Take(QByteArray line, qint64 maxBytes) {
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  // libcurl takes head lines of up to 100 KB; no real answer comes near our own limit.
  if (line.size() > kMaxHeadLine) return Refuse(QStringLiteral("a line of the answer's head is too long"));
  // The head of a 100 Continue or of a proxy tunnel is replaced by the next status line, so the
  // last head counts.
  if (!started_ || complete_) {
    // A status line ("HTTP/1.1 200 OK", "HTTP/2 200") begins a new head; after
    // a head, other lines are the trailers of a chunked body.
    if (!line.startsWith("HTTP/")) return true;
    const QList<QByteArray> parts = line.split(' ');
    started_ = true;
    complete_ = false;
    headers_.clear();
    announced_ = -1;
    chunked_ = false;
    status_ = parts.value(1).toInt();
    // The reason is whatever follows the second blank: "HTTP/1.1 404 Not Found" gives status 404
    // and reason Not Found. For "HTTP/2 200" the second indexOf returns -1, so mid(0) gives the
    // whole line, and the next line clears it.
    reason_ = line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1).trimmed();
    if (parts.size() < 3) reason_.clear();
    return true;
  }
  if (line.isEmpty()) return End(maxBytes);
  if ((line.startsWith(' ') || line.startsWith('\t')) && !headers_.isEmpty()) {
    headers_.last().second += ' ' + line.trimmed();  // an old-style continuation line
    return true;
  }
  const qsizetype colon = line.indexOf(':');
  // A line with no colon, or one that starts with a colon, gives an empty name, which IsToken
  // refuses. So is a name with a blank, as in "Bad Name: x".
  const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
  if (!IsToken(name)) return Refuse(QStringLiteral("the answer has a damaged header line (\"%1\")").arg(Shown(line)));
  headers_.append({name.toLower(), line.mid(colon + 1).trimmed()});
  return true;
}

// Marks the head complete and checks its framing. Heads of 1xx, 204 and 304 answers carry no body,
// so their length lines are not checked.
bool AnswerHead::End(qint64 maxBytes) {
  complete_ = true;
  if ((status_ >= 100 && status_ < 200) || status_ == 204 || status_ == 304) return true;
  // Every Transfer-Encoding and Content-Length line counts, also repeated ones.
  QList<QByteArray> codings, lengths;
  for (const auto& [name, value] : headers_) {
    if (name == "transfer-encoding")
      for (const QByteArray& c : value.split(','))
        if (!c.trimmed().isEmpty()) codings << c.trimmed().toLower();
    if (name == "content-length")
      for (const QByteArray& l : value.split(',')) lengths << l.trimmed();
  }
  if (!codings.isEmpty()) {
    // Only a single chunked coding is accepted; "gzip, chunked", or chunked given twice, is
    // refused.
    if (codings != QList<QByteArray>{"chunked"})
      return Refuse(QStringLiteral("the answer uses a transfer coding this program does not read (%1)")
                        .arg(QString::fromLatin1(codings.join(", "))));
    chunked_ = true;
    return true;
  }
  // "Content-Length: 5, 5" counts as two lengths and is refused like two separate lines.
  if (lengths.size() > 1)
    return Refuse(QStringLiteral("the answer gives its length more than once (Content-Length: %1)")
                      .arg(Shown(lengths.join(", "))));
  if (lengths.size() == 1) {
    // At most 18 digits keeps toLongLong inside qint64, whose largest value has 19.
    if (!AllDigits(lengths[0]) || lengths[0].size() > 18)
      return Refuse(QStringLiteral("the answer gives an invalid length (Content-Length: %1)").arg(Shown(lengths[0])));
    announced_ = lengths[0].toLongLong();
    // Compressed, the length is not that of the body the caller gets: the body's own count decides.
    if (maxBytes > 0 && announced_ > maxBytes && Header("content-encoding").isEmpty()) {
      // Refuses before any body byte arrives. No reason is set; Get reports this case through
      // tooBig().
      tooBig_ = true;
      return false;
    }
  }
  return true;
}

}  // namespace

struct HttpClient::Running {
  CURL* easy = nullptr;
  qint64 maxBytes = 0;
  AnswerHead head;
  QByteArray body;
  bool tooBig = false;
  bool done = false;
  bool cancelled = false;
  CURLcode code = CURLE_OK;
  char errorText[CURL_ERROR_SIZE] = {};

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* run = static_cast<Running*>(self);
    const size_t n = size * count;
    // A different count than was handed over stops the transfer.
    return run->head.Take(QByteArray(data, static_cast<qsizetype>(n)), run->maxBytes) ? n : 0;
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* run = static_cast<Running*>(self);
    const size_t n = size * count;
    // A maxBytes of 0 or less means no cap. The cap counts the body after libcurl has decoded it.
    if (run->maxBytes > 0 && run->body.size() + static_cast<qint64>(n) > run->maxBytes) {
      run->tooBig = true;
      return 0;
    }
    run->body.append(data, static_cast<qsizetype>(n));
    return n;
  }
};

namespace {

// Why a transfer that libcurl ended with an error gave no answer; empty when
// the error is not about the answer (a connection or name failure).
QString AnswerFault(CURLcode code, const AnswerHead& head, const QByteArray& body, const char* curlText) {
  const QString text = QString::fromUtf8(curlText);
  switch (code) {
    case CURLE_GOT_NOTHING:
      return QStringLiteral("the server closed the connection without answering");
    case CURLE_PARTIAL_FILE:
      if (!head.complete()) return QStringLiteral("the connection closed in the middle of the answer's head");
      // The byte count is compared with Content-Length only when there is no content coding,
      // because body holds decoded bytes.
      if (head.announced() >= 0 && head.Header("content-encoding").isEmpty())
        return QStringLiteral("the connection closed after %1 of %2 bytes").arg(body.size()).arg(head.announced());
      if (head.chunked())
        return QStringLiteral("the connection closed before the last chunk of the answer (%1 bytes)").arg(body.size());
      return QStringLiteral("the connection closed early (%1)").arg(text);
    case CURLE_UNSUPPORTED_PROTOCOL:  // an answer without a status line
    case CURLE_WEIRD_SERVER_REPLY:
      if (head.started()) return QStringLiteral("the answer is damaged (%1)").arg(text);
      return QStringLiteral("the answer is not HTTP (%1)").arg(text);
    case CURLE_RECV_ERROR:
      // A receive error before any head is a connection failure, so it gets no reason here; Get
      // then reports libcurl's own text.
      if (!head.started()) return {};
      return QStringLiteral("the answer is damaged (%1)").arg(text);
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return QStringLiteral("the answer is damaged (%1)").arg(text);
    default:
      return {};
  }
}

}  // namespace

QByteArray FetchResult::Header(const QByteArray& name) const {
  // Stored names are lower case, so the asked name is lowered to match without case.
  const QByteArray lower = name.toLower();
  for (const auto& [key, value] : headers)
    if (key == lower) return value;
  return {};
}

QString DescribeTimeout(int timeoutMs) {
  // 60000 gives "60 seconds"; 1500 gives "1500 ms".
  if (timeoutMs % 1000 == 0) return QStringLiteral("%1 seconds").arg(timeoutMs / 1000);
  return QStringLiteral("%1 ms").arg(timeoutMs);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { CancelAll(); }

// Only marks the records. Each Get returns from processEvents, sees done and stops its own
// transfer. Called from an event handler, it ends every wait on the stack, nested ones included.
void HttpClient::CancelAll() {
  for (Running* r : running_) {
    if (r->done) continue;
    r->cancelled = true;
    r->done = true;
  }
}

FetchResult HttpClient::Get(const QUrl& url, const FetchOptions& options) {
  FetchResult result;
  result.finalUrl = url;
  // An invalid address or a bad header fails here, before anything is sent, with the outcome left
  // at its default.
  if (!IsHttp(url)) {
    result.error = QStringLiteral("Invalid address: ") + url.toString();
    return result;
  }
  for (const auto& [name, value] : options.headers) {
    if (name.isEmpty() || name.contains(':') || !IsSafeHeaderText(name) || !IsSafeHeaderText(value)) {
      result.error = QStringLiteral("Invalid request header: ") + QString::fromLatin1(name);
      return result;
    }
  }
  // One deadline covers every hop; each hop's libcurl time-out is what is left of it.
  const QDeadlineTimer deadline =
      options.timeoutMs > 0 ? QDeadlineTimer(options.timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);

  // Nothing may come from a cache on the way.
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : options.headers)
    headers = curl_slist_append(headers, (name + ": " + value).constData());
  // Appended after the caller's headers, so caches on the way are asked for a fresh copy.
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
  CurlEngine& engine = CurlEngine::ForThisThread();

  QUrl current = url;
  for (int hop = 0;; ++hop) {
    // A new easy handle is made for each hop and freed at the end of that hop's iteration.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    Running run;
    run.easy = easy.get();
    run.maxBytes = options.maxBytes;
    // A fragment is never sent in a request, so it is cut off.
    const QByteArray address = current.adjusted(QUrl::RemoveFragment).toEncoded();
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, address.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);   // redirects are followed below, each one asked for
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every coding libcurl decodes; the cap counts the decoded body
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());
    if (!options.userAgent.isEmpty()) curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.constData());
    const std::optional<QByteArray> proxy = ProxyFor(current);
    if (proxy) curl_easy_setopt(e, CURLOPT_PROXY, proxy->constData());
    if (!deadline.isForever())
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(qMax<qint64>(1, deadline.remainingTime())));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Running::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &run);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Running::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &run);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, run.errorText);

    // running_ holds the address of this stack record only while the wait runs. It is removed
    // below, before run goes out of scope.
    running_.append(&run);
    engine.Start(e, [&run](int code) {
      run.code = static_cast<CURLcode>(code);
      run.done = true;
    });
    // Wakes the wait so the cancel predicate is polled even when the network is quiet.
    QTimer heartbeat;
    heartbeat.start(50);
    // processEvents rather than a nested QEventLoop::exec(): quitting the application
    // would end a nested loop early and leave the request half done.
    while (!run.done) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      if (!run.done && options.cancelled && options.cancelled()) {
        run.cancelled = true;
        run.done = true;
      }
    }
    heartbeat.stop();
    // Taken off the engine whether the transfer ended or was cancelled, while run still exists.
    engine.Stop(e);
    running_.removeAll(&run);

    const AnswerHead& head = run.head;
    // Status, type and headers come from the last hop's head even when it fails, so callers see
    // what was answered.
    result.finalUrl = current;
    result.status = head.status();
    result.contentType = head.Header("content-type");
    result.headers = head.headers();

    if (run.cancelled) {
      result.outcome = FetchResult::Outcome::Cancelled;
      result.error = QStringLiteral("Cancelled");
      return result;
    }
    if (run.code == CURLE_OPERATION_TIMEDOUT) {
      result.timedOut = true;
      // The message names the first address's host and the configured time-out, not the hop that
      // ran out of time.
      result.error = QStringLiteral("No answer from %1 within %2").arg(url.host(), DescribeTimeout(options.timeoutMs));
      return result;
    }
    if (run.tooBig || head.tooBig()) {
      result.error = QStringLiteral("The answer from %1 is larger than %2 MB and was not loaded")
                         .arg(current.host())
                         .arg(options.maxBytes / (1024 * 1024));
      return result;
    }
    // An AnswerHead refusal comes first, because it is why libcurl stopped; only after that is
    // libcurl's code explained.
    QString fault = head.why();
    if (fault.isEmpty() && run.code != CURLE_OK) fault = AnswerFault(run.code, head, run.body, run.errorText);
    // libcurl takes a head that ends with the connection for a whole answer.
    if (fault.isEmpty() && run.code == CURLE_OK && !head.complete())
      fault = head.started() ? QStringLiteral("the connection closed in the middle of the answer's head")
                             : QStringLiteral("the server closed the connection without answering");
    if (!fault.isEmpty()) {
      result.error = QStringLiteral("The answer from %1 is not usable: %2").arg(current.host(), fault);
      return result;
    }
    // What is left here are connection, name and similar failures. libcurl's error buffer is used
    // when it holds text.
    if (run.code != CURLE_OK) {
      result.error =
          *run.errorText ? QString::fromUtf8(run.errorText) : QString::fromUtf8(curl_easy_strerror(run.code));
      return result;
    }
    if (IsRedirect(result.status)) {
      const QByteArray location = head.Header("location").trimmed();
      if (location.isEmpty()) {
        result.error = QStringLiteral("The answer from %1 is a redirect that names no address").arg(current.host());
        return result;
      }
      // A relative Location is resolved against the address that sent it.
      const QUrl target = current.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
      // hop counts the redirects already followed, so the one that would be the eleventh is
      // refused.
      if (hop >= kMaxRedirects) {
        result.error = QStringLiteral("Too many redirects from %1").arg(url.toString());
        return result;
      }
      if (!IsHttp(target)) {
        result.error = QStringLiteral("Invalid redirect to ") + target.toString();
        return result;
      }
      if (options.allowRedirect && !options.allowRedirect(target)) {
        // Nothing is sent to a refused target; finalUrl names it for the message.
        result.outcome = FetchResult::Outcome::Refused;
        result.finalUrl = target;
        return result;
      }
      current = target;
      continue;
    }
    if (result.status >= 400) {
      result.error = QStringLiteral("Error transferring %1 - server replied: %2")
                         .arg(current.toString(), QString::fromLatin1(head.reason()));
      return result;
    }
    // Any other status outside 2xx, such as a 3xx that is not a redirect, is also a failure.
    if (result.status < 200 || result.status >= 300) {
      result.error =
          QStringLiteral("The answer from %1 has the unexpected status %2").arg(current.host()).arg(result.status);
      return result;
    }
    result.outcome = FetchResult::Outcome::Ok;
    result.body = std::move(run.body);
    return result;
  }
}

}  // namespace web
