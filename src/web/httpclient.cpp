#include "web/httpclient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace web {

struct HttpClient::Running {
  QNetworkReply* reply = nullptr;
  bool done = false;
  bool timedOut = false;
  bool cancelled = false;
  bool tooBig = false;
  QByteArray body;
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

}  // namespace

QString DescribeTimeout(int timeoutMs) {
  if (timeoutMs % 1000 == 0) return QStringLiteral("%1 seconds").arg(timeoutMs / 1000);
  return QStringLiteral("%1 ms").arg(timeoutMs);
}

HttpClient::HttpClient() {
  // Nothing may come from or go to a cache. Redirects are followed here, one hop at a
  // time, so every target can be checked before anything is sent to it.
  nam_.setCache(nullptr);
  nam_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() { CancelAll(); }

void HttpClient::CancelAll() {
  const auto running = running_;
  for (Running* r : running) {
    if (r->done) continue;
    r->cancelled = true;
    r->reply->abort();
  }
}

FetchResult HttpClient::Get(const QUrl& url, const FetchOptions& options) {
  FetchResult result;
  result.finalUrl = url;
  if (!IsHttp(url)) {
    result.error = QStringLiteral("Invalid address: ") + url.toString();
    return result;
  }
  const QDeadlineTimer deadline =
      options.timeoutMs > 0 ? QDeadlineTimer(options.timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);

  QUrl current = url;
  for (int hop = 0;; ++hop) {
    QNetworkRequest request(current);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    if (!options.userAgent.isEmpty()) request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);

    Running run;
    run.reply = nam_.get(request);
    running_.append(&run);
    QNetworkReply* reply = run.reply;

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&run, &options, reply] {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      if (IsRedirect(status)) return;  // a redirect's own body does not count
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (options.maxBytes > 0 && length.isValid() && length.toLongLong() > options.maxBytes) {
        run.tooBig = true;
        reply->abort();
      }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&run, &options, reply] {
      run.body += reply->readAll();
      if (options.maxBytes > 0 && run.body.size() > options.maxBytes) {
        run.tooBig = true;
        run.body.clear();
        reply->abort();
      }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&run] { run.done = true; });

    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&run, reply] {
      if (run.done) return;
      run.timedOut = true;
      reply->abort();
    });
    if (!deadline.isForever()) timer.start(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
    // Wakes the wait so the cancel predicate is polled even when the network is quiet.
    QTimer heartbeat;
    heartbeat.start(50);

    // processEvents rather than a nested QEventLoop::exec(): quitting the application
    // would end a nested loop early and leave the request half done.
    while (!run.done) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      if (!run.done && options.cancelled && options.cancelled()) {
        run.cancelled = true;
        reply->abort();
      }
    }
    timer.stop();
    heartbeat.stop();
    running_.removeAll(&run);

    if (!run.tooBig && !run.cancelled && !run.timedOut) run.body += reply->readAll();
    result.finalUrl = current;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray location = reply->rawHeader("Location");
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->disconnect();
    reply->deleteLater();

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
    if (run.tooBig) {
      result.error = QStringLiteral("The answer from %1 is larger than %2 MB and was not loaded")
                         .arg(current.host())
                         .arg(options.maxBytes / (1024 * 1024));
      return result;
    }
    if (IsRedirect(result.status) && !location.isEmpty()) {
      const QUrl target = current.resolved(QUrl::fromEncoded(location.trimmed(), QUrl::TolerantMode));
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
    if (error != QNetworkReply::NoError) {
      result.error = errorText;
      return result;
    }
    result.outcome = FetchResult::Outcome::Ok;
    result.body = std::move(run.body);
    return result;
  }
}

}  // namespace web
