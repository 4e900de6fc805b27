/*
 * Fetches one address into memory through the component's HttpClient and turns the client's
 * outcome into a DownloadResult. Ok carries the body, Cancelled sets only the flag, and Refused or
 * any other failure leaves a message in error.
 */
#include "web/downloader.h"

#include <QUrl>

#include "core/textrules.h"

namespace web {

DownloadResult Downloader::Download(const QString& address, const QByteArray& userAgent, int timeoutMs,
                                    const std::function<bool()>& keepWaiting,
                                    const std::function<bool(const QUrl&)>& allowRedirect) {
  FetchOptions options;
  options.userAgent = userAgent;
  options.timeoutMs = timeoutMs > 0 ? timeoutMs : kComponentDefaultTimeoutMs;
  options.maxBytes = maxBytes_;
  // The condition is inverted because the client asks whether to stop, while this caller answers
  // whether to go on. The lambda holds keepWaiting by reference, and Get returns before Download
  // does.
  if (keepWaiting) options.cancelled = [&keepWaiting] { return !keepWaiting(); };
  options.allowRedirect = allowRedirect;

  const FetchResult fetched = client_.Get(QUrl(txt::Trim(address)), options);
  DownloadResult result;
  switch (fetched.outcome) {
    case FetchResult::Outcome::Ok:
      result.ok = true;
      result.data = fetched.body;
      break;
    case FetchResult::Outcome::Cancelled:
      result.cancelled = true;
      break;
    case FetchResult::Outcome::Refused:
      result.error = QStringLiteral("%1 redirects to %2, which is not one of the configured sites")
                         .arg(address, fetched.finalUrl.toString());
      break;
    default:
      result.error = fetched.error.isEmpty() ? QStringLiteral("Download of %1 failed").arg(address) : fetched.error;
      break;
  }
  return result;
}

}  // namespace web
