#pragma once
// The download component: one address into memory, always fresh from the
// network, with the caller's user agent and a time-out, waited for while
// pending events are processed. A component may run several downloads (a
// nested one started from an event while waiting); CancelAll stops them all.

#include <QByteArray>
#include <QString>
#include <functional>

#include "web/httpclient.h"

namespace web {

inline constexpr const char* kCoverIdentification = "Quillon/1.0";
inline constexpr const char* kPosterIdentification = "User-agent: Mozilla/5.0";
inline constexpr const char* kThumbnailIdentification = "User-agent: Mozilla/4.0";
// The time-out used when a caller keeps the component's own.
inline constexpr int kComponentDefaultTimeoutMs = 60000;

struct DownloadResult {
  bool ok = false;
  bool cancelled = false;
  QByteArray data;  // may be empty when ok
  QString error;    // when not ok and not cancelled
};

class Downloader {
 public:
  explicit Downloader(qint64 maxBytes = kMaxDownloadBytes) : maxBytes_(maxBytes) {}

  // timeoutMs <= 0 keeps the component's default. keepWaiting, when given, is asked
  // while waiting; false cancels this download.
  // allowRedirect, when given, is asked for every redirect target; false ends the
  // download as failed, with nothing sent to that address.
  DownloadResult Download(const QString& address, const QByteArray& userAgent, int timeoutMs = kDefaultTimeoutMs,
                          const std::function<bool()>& keepWaiting = {},
                          const std::function<bool(const QUrl&)>& allowRedirect = {});
  void CancelAll() { client_.CancelAll(); }
  bool Busy() const { return client_.Busy(); }

 private:
  HttpClient client_;
  qint64 maxBytes_;
};

}  // namespace web
