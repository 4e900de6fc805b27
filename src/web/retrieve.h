#pragma once
// Fetching a web page as text lines: the one way pages reach the parsers.

#include <QString>
#include <QStringList>
#include <functional>

#include "web/pageloader.h"
#include "web/services.h"

class BatchLog;
class Prompts;

// "&quot;", "&apos;", "&gt;", "&lt;" and last "&amp;" turned back into characters,
// so an escaped entity stays an entity.
QString ReplaceHTMLEscapes(const QString& strHTML);
// The image search's escaped characters ("x3c" and friends) restored, backslashes removed.
QString UnescapeHexCodes(const QString& text);

inline constexpr const char* kRetrieveErrorPrefix = "Error occured while trying to retrieve data from the internet: ";
inline constexpr const char* kSongServiceIdentification = "Quillon/1.0";
inline constexpr const char* kBrowserIdentification = "User-agent: Mozilla/5.0";

// What a retrieval needs from the program.
struct RetrieveContext {
  Services services;
  bool debug = false;
  QString debugDir;  // with trailing separator; the dumps go here when debug is on
  BatchLog* batchLog = nullptr;
  Prompts* prompts = nullptr;
  web::PageLoader* loader = nullptr;  // null: a network loader is made for the call
  int timeoutMs = 30000;
  // True while the program is closing: a running fetch stops and reports nothing.
  std::function<bool()> cancelled;
};

// What became of a retrieval.
struct RetrieveStatus {
  enum Kind {
    Ok,
    Blank,            // no address given
    NotConfigured,    // the address's site is not configured: nothing was sent
    RedirectRefused,  // the site redirected to one that is not configured
    Cancelled,
    Failed,  // reported to the batch log or a message box
  };
  Kind kind = Ok;
  QUrl address;  // the refused address for NotConfigured and RedirectRefused
};

// Fetches url and replaces results with the page's lines. A blank url or a page from a
// site that is not configured gives no lines and no message; failures go to the batch
// log (batchmode) or a message box, and leave results empty.
RetrieveStatus RetrieveResults(const RetrieveContext& context, const QString& url, QStringList& results,
                               bool batchmode);
