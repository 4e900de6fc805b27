#pragma once
// Fetching a web page as text lines: the one way pages reach the parsers.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/result.h"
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

// A page read as text lines.
struct FetchedPage {
  QStringList lines;
  // With debug on, a failure to save the debug copies of the page; the page
  // itself is whole.
  Result debugCopies;
};

// Fetches url as text lines (entities decoded). A fetch that gives no page says
// why in the failure's kind:
//   Invalid     no address was given
//   Permission  the address's site is not configured: nothing was sent
//               ("<host[:port]> is not one of the configured sites")
//   Refused     the site redirected to one that is not configured, which was not
//               followed ("<url> redirects to <address>, which is not one of the
//               configured sites")
//   Cancelled   the program is closing
//   Network     the site could not be reached or answered badly (the cause)
// Nothing is shown: the caller decides what the user sees.
ResultOr<FetchedPage> FetchPage(const RetrieveContext& context, const QString& url);

// FetchPage for the window and the batch runs: replaces results with the page's
// lines (none on a failure). A network failure, or debug copies that could not
// be saved, go to the batch log (batchmode) or a message box, prefixed with
// kRetrieveErrorPrefix; a blank address, a site that is not configured, a refused
// redirect or a cancelled fetch show nothing. Returns what became of the fetch.
Result RetrieveResults(const RetrieveContext& context, const QString& url, QStringList& results, bool batchmode);
