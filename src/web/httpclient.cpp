#include "web/httpclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "web/httpresponse.h"

namespace web {

struct HttpClient::Running {
  QTcpSocket* socket = nullptr;
  bool done = false;
  bool timedOut = false;
  bool cancelled = false;
  QString socketError;  // set when the connection failed before the answer was complete
};

namespace {

constexpr int kMaxRedirects = 10;

bool IsHttp(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int DefaultPort(const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }

bool IsSafeHeaderText(const QByteArray& text) {
  for (const char ch : text)
    if (ch == '\r' || ch == '\n' || ch == '\0') return false;
  return true;
}

QByteArray RequestFor(const QUrl& url, const QByteArray& userAgent,
                      const QList<QPair<QByteArray, QByteArray>>& headers) {
  QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
  if (target.isEmpty() || target[0] != '/') target.prepend('/');
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  if (host.contains(':')) host = '[' + host + ']';
  if (url.port(-1) != -1 && url.port() != DefaultPort(url)) host += ':' + QByteArray::number(url.port());
  QByteArray r = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
  if (!userAgent.isEmpty()) r += "User-Agent: " + userAgent + "\r\n";
  for (const auto& [name, value] : headers) r += name + ": " + value + "\r\n";
  // Nothing may come from a cache on the way; the answer comes uncompressed and
  // the server closes the connection after it.
  r += "Accept: */*\r\nAccept-Encoding: identity\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n"
       "Connection: close\r\n\r\n";
  return r;
}

}  // namespace

QByteArray FetchResult::Header(const QByteArray& name) const {
  const QByteArray lower = name.toLower();
  for (const auto& [key, value] : headers)
    if (key == lower) return value;
  return {};
}

QString DescribeTimeout(int timeoutMs) {
  if (timeoutMs % 1000 == 0) return QStringLiteral("%1 seconds").arg(timeoutMs / 1000);
  return QStringLiteral("%1 ms").arg(timeoutMs);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { CancelAll(); }

void HttpClient::CancelAll() {
  const auto running = running_;
  for (Running* r : running) {
    if (r->done) continue;
    r->cancelled = true;
    r->done = true;
    r->socket->abort();
  }
}

FetchResult HttpClient::Get(const QUrl& url, const FetchOptions& options) {
  FetchResult result;
  result.finalUrl = url;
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
  const QDeadlineTimer deadline =
      options.timeoutMs > 0 ? QDeadlineTimer(options.timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);

  QUrl current = url;
  for (int hop = 0;; ++hop) {
    const bool tls = current.scheme() == QLatin1String("https");
    std::unique_ptr<QTcpSocket> socket(tls ? new QSslSocket : new QTcpSocket);
    HttpResponseParser parser(options.maxBytes);
    Running run;
    run.socket = socket.get();
    running_.append(&run);
    const QByteArray request = RequestFor(current, options.userAgent, options.headers);

    QTcpSocket* s = socket.get();
    auto check = [&run, &parser] {
      if (parser.done() || parser.failed()) run.done = true;
    };
    // The request goes out once the connection (and for https its encryption) stands.
    if (tls)
      QObject::connect(static_cast<QSslSocket*>(s), &QSslSocket::encrypted, s, [s, &request] { s->write(request); });
    else
      QObject::connect(s, &QTcpSocket::connected, s, [s, &request] { s->write(request); });
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, &parser, &check] {
      parser.Feed(s->readAll());
      check();
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, [s, &parser, &check] {
      parser.Feed(s->readAll());
      parser.Closed();
      check();
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [s, &run, &parser, &check](QAbstractSocket::SocketError e) {
      if (run.done) return;
      if (e == QAbstractSocket::RemoteHostClosedError) {
        parser.Feed(s->readAll());
        parser.Closed();
        check();
        return;
      }
      run.socketError = s->errorString();
      run.done = true;
    });

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, s, [&run, s] {
      if (run.done) return;
      run.timedOut = true;
      run.done = true;
      s->abort();
    });
    if (!deadline.isForever()) timer.start(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
    // Wakes the wait so the cancel predicate is polled even when the network is quiet.
    QTimer heartbeat;
    heartbeat.start(50);

    const quint16 port = static_cast<quint16>(current.port(DefaultPort(current)));
    if (tls)
      static_cast<QSslSocket*>(s)->connectToHostEncrypted(current.host(QUrl::FullyEncoded), port);
    else
      s->connectToHost(current.host(QUrl::FullyEncoded), port);

    // processEvents rather than a nested QEventLoop::exec(): quitting the application
    // would end a nested loop early and leave the request half done.
    while (!run.done) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      if (!run.done && options.cancelled && options.cancelled()) {
        run.cancelled = true;
        run.done = true;
      }
    }
    timer.stop();
    heartbeat.stop();
    running_.removeAll(&run);
    s->disconnect();
    s->abort();

    result.finalUrl = current;
    result.status = parser.status();
    result.contentType = parser.Header("Content-Type");
    result.headers = parser.Headers();

    if (run.cancelled) {
      result.outcome = FetchResult::Outcome::Cancelled;
      result.error = QStringLiteral("Cancelled");
      return result;
    }
    if (run.timedOut) {
      result.timedOut = true;
      result.error = QStringLiteral("No answer from %1 within %2").arg(url.host(), DescribeTimeout(options.timeoutMs));
      return result;
    }
    if (parser.tooBig()) {
      result.error = QStringLiteral("The answer from %1 is larger than %2 MB and was not loaded")
                         .arg(current.host())
                         .arg(options.maxBytes / (1024 * 1024));
      return result;
    }
    if (!run.socketError.isEmpty() && !parser.failed() && !parser.done()) {
      result.error = run.socketError;
      return result;
    }
    if (parser.failed()) {
      result.error = QStringLiteral("The answer from %1 is not usable: %2").arg(current.host(), parser.error());
      return result;
    }
    if (IsRedirect(result.status)) {
      const QByteArray location = parser.Header("Location").trimmed();
      if (location.isEmpty()) {
        result.error = QStringLiteral("The answer from %1 is a redirect that names no address").arg(current.host());
        return result;
      }
      const QUrl target = current.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
      if (hop >= kMaxRedirects) {
        result.error = QStringLiteral("Too many redirects from %1").arg(url.toString());
        return result;
      }
      if (!IsHttp(target)) {
        result.error = QStringLiteral("Invalid redirect to ") + target.toString();
        return result;
      }
      if (options.allowRedirect && !options.allowRedirect(target)) {
        result.outcome = FetchResult::Outcome::Refused;
        result.finalUrl = target;
        return result;
      }
      current = target;
      continue;
    }
    if (result.status >= 400) {
      result.error = QStringLiteral("Error transferring %1 - server replied: %2")
                         .arg(current.toString(), QString::fromLatin1(parser.reason()));
      return result;
    }
    if (result.status < 200 || result.status >= 300) {
      result.error =
          QStringLiteral("The answer from %1 has the unexpected status %2").arg(current.host()).arg(result.status);
      return result;
    }
    const QByteArray encoding = parser.Header("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
      result.error = QStringLiteral("The answer from %1 is compressed (%2), which was not asked for")
                         .arg(current.host(), QString::fromLatin1(encoding));
      return result;
    }
    result.outcome = FetchResult::Outcome::Ok;
    result.body = parser.TakeBody();
    return result;
  }
}

}  // namespace web
