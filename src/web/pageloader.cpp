#include "web/pageloader.h"

namespace web {

LoadedPage NetworkPageLoader::Load(const QUrl& url, const QByteArray& identification, int timeoutMs,
                                   const std::function<bool(const QUrl&)>& allowed,
                                   const std::function<bool()>& cancelled) {
  FetchOptions options;
  options.userAgent = identification;
  options.timeoutMs = timeoutMs;
  options.maxBytes = maxBytes_;
  options.allowRedirect = allowed;
  options.cancelled = cancelled;
  const FetchResult fetched = client_.Get(url, options);

  LoadedPage page;
  switch (fetched.outcome) {
    case FetchResult::Outcome::Ok:
      page.outcome = LoadedPage::Outcome::Ok;
      page.document = ParseDocument(DecodePage(fetched.body, fetched.contentType), fetched.finalUrl);
      break;
    case FetchResult::Outcome::Refused:
      page.outcome = LoadedPage::Outcome::Refused;
      page.document.url = fetched.finalUrl;
      page.document.domain = fetched.finalUrl.host();
      break;
    case FetchResult::Outcome::Cancelled:
      page.outcome = LoadedPage::Outcome::Cancelled;
      break;
    default:
      page.outcome = LoadedPage::Outcome::Failed;
      page.error = fetched.error;
      page.timedOut = fetched.timedOut;
      break;
  }
  return page;
}

}  // namespace web
