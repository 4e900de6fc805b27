#pragma once
// The page loader: loads one address into an HTML document without showing
// anything, processing pending events while it waits. Behind an interface so
// callers can be handed a loader with other limits.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

#include "web/htmldocument.h"
#include "web/httpclient.h"

namespace web {

struct LoadedPage {
  enum class Outcome { Ok, Refused, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  QString error;  // when Failed
  bool timedOut = false;
  HtmlDocument document;
  bool ok() const { return outcome == Outcome::Ok; }
};

class PageLoader {
 public:
  virtual ~PageLoader() = default;
  // allowed is asked for every redirect target; a refused target ends the load with Refused.
  // cancelled is polled while waiting (the program closing); true ends it with Cancelled.
  virtual LoadedPage Load(const QUrl& url, const QByteArray& identification, int timeoutMs,
                          const std::function<bool(const QUrl&)>& allowed,
                          const std::function<bool()>& cancelled = {}) = 0;
};

class NetworkPageLoader : public PageLoader {
 public:
  explicit NetworkPageLoader(qint64 maxBytes = kMaxPageBytes) : maxBytes_(maxBytes) {}
  LoadedPage Load(const QUrl& url, const QByteArray& identification, int timeoutMs,
                  const std::function<bool(const QUrl&)>& allowed,
                  const std::function<bool()>& cancelled = {}) override;

 private:
  HttpClient client_;
  qint64 maxBytes_;
};

}  // namespace web
