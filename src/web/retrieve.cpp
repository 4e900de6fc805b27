/*
 * Turns a web page into text lines for the parsers. FetchPage checks the address against the
 * configured page sites before anything is sent. It loads the page with the context's loader or
 * one made for the call, checks the final address again and decodes entities. With debug on it
 * writes four debug copies, and for the images host it restores the hex codes. RetrieveResults
 * wraps FetchPage and decides which failures reach the batch log or a message box.
 */
#include "web/retrieve.h"

#include <QDir>
#include <memory>

#include "core/batchlog.h"
#include "core/fileops.h"
#include "core/prompts.h"
#include "core/textrules.h"

// "&amp;" is replaced last so an escaped entity survives as an entity: "&amp;lt;" has no "&lt;" in
// it during the earlier steps and only becomes "&lt;" at the end. Doing "&amp;" first would turn
// it into "<". Numeric and other entities are left as they are.
QString ReplaceHTMLEscapes(const QString& strHTML) {
  QString s = strHTML;
  s.replace(QLatin1String("&quot;"), QLatin1String("\""));
  s.replace(QLatin1String("&apos;"), QLatin1String("'"));
  s.replace(QLatin1String("&gt;"), QLatin1String(">"));
  s.replace(QLatin1String("&lt;"), QLatin1String("<"));
  s.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return s;
}

// Walks the text once and drops every backslash. An 'x' followed by one of the six codes becomes
// its character, and i += 2 skips the code's two digits before the loop's own ++i, so "\x3c"
// becomes "<".
QString UnescapeHexCodes(const QString& text) {
  static const std::pair<QLatin1StringView, QChar> kCodes[] = {
      {QLatin1StringView("x3c"), u'<'}, {QLatin1StringView("x3d"), u'='}, {QLatin1StringView("x3e"), u'>'},
      {QLatin1StringView("x3f"), u'?'}, {QLatin1StringView("x26"), u'&'}, {QLatin1StringView("x2b"), u'+'}};
  const QStringView s(text);
  QString r;
  r.reserve(text.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'\\') continue;
    // A character reference ("&#x26;") is the page's own text, read by its decoder.
    const bool inReference = i >= 2 && s[i - 1] == u'#' && s[i - 2] == u'&';
    bool replaced = false;
    if (c == u'x' && !inReference) {
      for (const auto& [code, ch] : kCodes) {
        if (s.mid(i, 3) == code) {
          r += ch;
          i += 2;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) r += c;
  }
  return r;
}

namespace {

// Lines of a page; an empty page has none.
QStringList PageLines(const QString& text) {
  if (text.isEmpty()) return {};
  return txt::SplitLines(text);
}

// One of the debug copies of a page, written whole or not at all.
Result SaveLines(const QString& path, const QStringList& lines) {
  QByteArray data;
  for (const QString& line : lines) data += line.toUtf8() + "\n";
  const Result written = WriteFileAtomically(path, data);
  if (written) return written;
  // A failed write keeps its kind and system error, but its message is prefixed with the file's
  // path so the user can tell which copy failed.
  return Result::Fail(written.kind(), path + QStringLiteral(": ") + written.message(), written.systemError());
}

// The page as the debug copies keep it: its lines followed by its address, and
// its inner HTML and the texts of both.
Result SaveDebugCopies(const QString& debugDir, const QString& url, const QStringList& lines,
                       const web::HtmlDocument& doc) {
  QDir().mkpath(debugDir);
  const QString dir = txt::IncludeTrailingSeparator(debugDir);
  QStringList dump = lines;
  // The address and an empty string are appended, so outerHTML.txt ends with the address line
  // followed by a blank line.
  dump << url << QString();
  Result saved = SaveLines(dir + QStringLiteral("outerHTML.txt"), dump);
  // Each later copy is written only when the earlier ones succeeded, so the first failure is the
  // one returned and the remaining files are not written.
  if (saved) saved = SaveLines(dir + QStringLiteral("innerHTML.txt"), PageLines(ReplaceHTMLEscapes(doc.innerHtml)));
  if (saved) saved = SaveLines(dir + QStringLiteral("outerText.txt"), PageLines(ReplaceHTMLEscapes(doc.outerText)));
  if (saved) saved = SaveLines(dir + QStringLiteral("innerText.txt"), PageLines(ReplaceHTMLEscapes(doc.innerText)));
  return saved;
}

// The site of an address as the user knows it: its host, and its port when it names one.
QString SiteOf(const QUrl& address) {
  // QUrl::port() is -1 when the address names no port; with port 8080 the result is the host
  // followed by ":8080".
  return address.port() < 0 ? address.host() : address.host() + u':' + QString::number(address.port());
}

Result RedirectRefused(const QString& url, const QUrl& target) {
  return Result::Fail(
      ErrorKind::Refused,
      QStringLiteral("%1 redirects to %2, which is not one of the configured sites").arg(url, target.toString()));
}

// Batch mode sends the text only to the batch log, otherwise only to a message box; with no log or
// prompts object the text goes nowhere.
void ReportError(const RetrieveContext& context, const QString& message, bool batchmode) {
  const QString text = QString::fromLatin1(kRetrieveErrorPrefix) + message;
  if (batchmode) {
    if (context.batchLog) context.batchLog->WriteError(text);
  } else if (context.prompts) {
    context.prompts->Message(text, QString(), MsgKind::Error);
  }
}

}  // namespace

ResultOr<FetchedPage> FetchPage(const RetrieveContext& context, const QString& url) {
  if (txt::IsBlank(url)) return Result::Fail(ErrorKind::Invalid, QStringLiteral("No address was given"));

  const QUrl address = QUrl::fromUserInput(txt::Trim(url));
  const QList<AllowedHost> allowed = PageAllowList(context.services);
  // Nothing is sent to a host that is not configured.
  if (!IsHostAllowed(address, allowed)) {
    return Result::Fail(ErrorKind::Permission,
                        QStringLiteral("%1 is not one of the configured sites").arg(SiteOf(address)));
  }

  const bool songService = IsHostAllowed(address, HostOf(context.services.SongService));
  const QByteArray identification =
      songService ? QByteArray(kSongServiceIdentification) : QByteArray(kBrowserIdentification);

  // A loader made here lives only until the function returns; a loader from the context is
  // borrowed, not owned.
  std::unique_ptr<web::PageLoader> ownLoader;
  web::PageLoader* loader = context.loader;
  if (!loader) {
    ownLoader = std::make_unique<web::NetworkPageLoader>();
    loader = ownLoader.get();
  }

  const web::LoadedPage page = loader->Load(
      address, identification, context.timeoutMs,
      [&allowed](const QUrl& target) { return IsHostAllowed(target, allowed); }, context.cancelled);
  if (page.outcome == web::LoadedPage::Outcome::Refused) return RedirectRefused(url, page.document.url);
  if (page.outcome == web::LoadedPage::Outcome::Cancelled)
    return Result::Fail(ErrorKind::Cancelled, QStringLiteral("Cancelled"));
  if (!page.ok()) return Result::Fail(ErrorKind::Network, page.error);
  const web::HtmlDocument& doc = page.document;
  // The final address is checked again after a successful load, so a page that ended up on another
  // site is refused even when the loader followed it.
  if (!IsHostAllowed(doc.url, allowed)) return RedirectRefused(url, doc.url);

  FetchedPage fetched;
  fetched.lines = PageLines(ReplaceHTMLEscapes(doc.outerHtml));
  // The debug copies are taken from the entity-decoded lines before any hex-code restoring. Their
  // failure is kept in the page instead of failing the fetch.
  if (context.debug && !context.debugDir.isEmpty())
    fetched.debugCopies = SaveDebugCopies(context.debugDir, url, fetched.lines, doc);
  if (IsHostAllowed(doc.url, HostOf(context.services.ImageSearchImages)))
    fetched.lines = PageLines(UnescapeHexCodes(fetched.lines.join(QLatin1Char('\n'))));
  return fetched;
}

Result RetrieveResults(const RetrieveContext& context, const QString& url, QStringList& results, bool batchmode) {
  results.clear();
  ResultOr<FetchedPage> page = FetchPage(context, url);
  if (!page) {
    if (page.kind() == ErrorKind::Network) ReportError(context, page.message(), batchmode);
    return page.error();
  }
  // The page itself was fetched; the caller still gets it.
  if (!page->debugCopies) ReportError(context, page->debugCopies.message(), batchmode);
  results = std::move(page->lines);
  return Result::Ok();
}
