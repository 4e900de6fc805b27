#pragma once
// A fetched page as the program reads it: the source decoded by its charset,
// its domain, and the markup and text views that the debug dumps show.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace web {

// The charset named by a Content-Type value ("text/html; charset=ISO-8859-1"), or empty.
QByteArray CharsetFromContentType(const QByteArray& contentType);
// The charset named by a <meta charset> or <meta http-equiv content> tag near the top, or empty.
QByteArray CharsetFromMeta(const QByteArray& body);

// Decodes a page: a byte-order mark wins, then the header's charset, then the meta tag's,
// then UTF-8 (Windows-1252 when the bytes are not valid UTF-8). Unknown charset names are skipped.
QString DecodePage(const QByteArray& body, const QByteArray& contentType);

struct HtmlDocument {
  QUrl url;           // the address the page finally came from (after redirects)
  QString domain;     // its host
  QString outerHtml;  // the whole source
  QString innerHtml;  // what lies between <html ...> and </html> (the whole source without them)
  QString outerText;  // the visible text
  QString innerText;
  QString title;  // text of <title>, entities decoded and blanks collapsed
};

HtmlDocument ParseDocument(const QString& source, const QUrl& url);

// Visible text of a piece of markup: scripts, styles, comments and tags removed,
// block ends turned into line breaks, character references decoded.
QString HtmlToText(const QString& html);

// &name; (a common subset), &#n; and &#xh; decoded.
QString DecodeCharRefs(const QString& text);

}  // namespace web
