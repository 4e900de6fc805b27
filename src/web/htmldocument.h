#pragma once
// A fetched page as the program reads it: the source decoded by its charset,
// its domain, and the markup and text views that the debug dumps show.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <utility>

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

// Which code points a character reference may stand for (see DecodeCharRefs).
using CharCodeFilter = bool (*)(char32_t code);

// Every character reference decoded once, left to right: "&#38;", "&#x26;", "&#X26;" and
// the named entities of HTML 4 ("&amp;", "&eacute;", ...). A replacement is never read
// again, and a reference that does not close with ";" (or names no entity) stays as text.
// Without a filter a number that is no character stays as text; with one, a numeric
// reference to a code the filter refuses is removed.
QString DecodeCharRefs(const QString& text, CharCodeFilter keep = nullptr);

// The next occurrence of one needle in one text, asked from positions that do not go
// back: what a search found, or that it found nothing, is remembered, so a whole walk
// over the text costs one scan however often it asks.
class ForwardFinder {
 public:
  ForwardFinder(QStringView text, QString needle, Qt::CaseSensitivity cs = Qt::CaseSensitive)
      : text_(text), needle_(std::move(needle)), cs_(cs) {}
  // Index of the first occurrence at or after from, -1 when there is none.
  qsizetype From(qsizetype from);

 private:
  QStringView text_;
  QString needle_;
  Qt::CaseSensitivity cs_;
  qsizetype askedFrom_ = -1;  // the last search started here ...
  qsizetype found_ = -1;      // ... and found this (-1: nothing up to the end)
};

// The attributes of one start tag, read as a browser reads them: name=value, 'value',
// "value" or a bare name; names compared without case, the first of a name counts.
// tag is the text from "<" up to (not including) its ">".
QString TagAttribute(QStringView tag, QStringView name);

}  // namespace web
