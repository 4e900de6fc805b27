#include "movies/moviesearch.h"

#include <QRegularExpression>
#include <QSet>

#include "core/textrules.h"
#include "movies/pagetext.h"
#include "web/htmldocument.h"
#include "web/services.h"

using txt::Copy;
using txt::CopyFrom;
using txt::Pos;
using txt::Trim;

namespace movies {

namespace {

// Code points a reference may stand for: the printable characters of Windows-1252.
bool IsDecodableCode(char32_t v) {
  if ((v >= 32 && v <= 126) || (v >= 161 && v <= 255)) return true;
  static const QSet<char32_t> kExtra = {338,  339,  352,  353,  376,  402,  8211, 8212, 8216, 8217, 8218,
                                        8220, 8221, 8222, 8224, 8225, 8226, 8230, 8240, 8364, 8482};
  return kExtra.contains(v);
}

void AddFixedItems(MovieResults& r, bool bulkRunning) {
  r.Add(QString::fromLatin1(kSkipThisMovie), QString::fromLatin1(kNoMovieId));
  if (bulkRunning) r.Add(QString::fromLatin1(kCancelBulkAction), QString::fromLatin1(kNoMovieId));
}

// A page title ("Troy (2004) - IMDb") as the result text: the name before " (".
QString TitleFromPageTitle(const QString& text) {
  QString title = page::PageTitleName(text);
  title.remove(u'"');
  return Trim(title);
}

// A title identifier: ASCII digits only (seven for most titles, eight for the newer ones).
bool IsTitleId(QStringView id) {
  if (id.isEmpty() || id.size() > 10) return false;
  for (QChar c : id)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// One entry of the result table, from "/title/tt" to the end of its row.
void AddTableEntry(MovieResults& r, QString entry) {
  if (page::Has(QStringLiteral("(Video Game)"), entry)) return;
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  entry = page::DropThrough(entry, QStringLiteral("title/tt"));
  const QString id = page::Before(entry, QStringLiteral("/"));
  if (!IsTitleId(id)) return;
  entry = page::DropThrough(entry, QStringLiteral(">"));
  QString title = Trim(page::RemoveAll(Trim(entry), QStringLiteral("</A>")));
  if (title.toLower().contains(QLatin1String("<small>")) && title.toLower().contains(QLatin1String("</small>"))) {
    title = Trim(title.replace(lineBreak, QStringLiteral(" ")));
    title = Trim(page::RemoveAll(title, QStringLiteral("<SMALL>")));
    const int link = Pos(QStringLiteral("<a href="), title.toLower());
    const QString before = link > 0 ? Trim(Copy(title, 1, link - 1)) : Trim(title);
    const QString after = Trim(Copy(page::DropThrough(title, QStringLiteral(">")), 1, 255));
    title = Trim(page::RemoveAll(before + u' ' + after, QStringLiteral("</SMALL>")));
  }
  if (title.toLower().contains(QLatin1String("<i>")) && title.toLower().contains(QLatin1String("</i>"))) {
    title = Trim(title.replace(lineBreak, QStringLiteral(" ")));
    for (const char* tag : {"<I>", "</I>"}) title = Trim(page::RemoveAll(title, QLatin1String(tag)));
  }
  title = title.remove(u'"').simplified();
  if (!title.isEmpty()) r.Add(title, id);
}

// The result table after "Titles</h3>": one entry per result_text cell, up to its row's
// end written tightly or with blanks ("</td></tr>", "</td> </tr>"), or up to the next cell
// when the row does not end before it.
bool ParseResultTable(const QString& text, MovieResults& r) {
  const int marker = page::Find(QStringLiteral("</A>Titles</H3>"), text);
  if (marker == 0) return false;
  QString s = CopyFrom(text, marker + 14);
  // The table ends the titles section; the names section below has /title/tt links too.
  if (const int end = page::Find(QStringLiteral("</table>"), s); end > 0) s = Copy(s, 1, end - 1);
  static const QRegularExpression cell(QStringLiteral("class\\s*=\\s*\"?result_text\\b\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
  QList<qsizetype> starts;
  for (auto it = cell.globalMatch(s); it.hasNext();) starts << it.next().capturedEnd();
  web::ForwardFinder cellEnd(s, QStringLiteral("</td>"), Qt::CaseInsensitive);
  qsizetype rowEnd = -1;  // the row end found last; the table's end when there is none
  web::ForwardFinder link(s, QStringLiteral("/title/tt"), Qt::CaseInsensitive);
  for (qsizetype i = 0; i < starts.size(); ++i) {
    const qsizetype start = starts[i];
    const qsizetype limit = i + 1 < starts.size() ? starts[i + 1] : s.size();
    if (rowEnd < start) {
      // "</td>", blanks, "</tr>": the first from start (each stretch of text is searched once).
      rowEnd = -1;
      for (qsizetype at = cellEnd.From(start); at >= 0; at = cellEnd.From(at + 1)) {
        qsizetype k = at + 5;
        while (k < s.size() && s[k].isSpace()) ++k;
        if (QStringView(s).mid(k, 5).compare(QLatin1StringView("</tr>"), Qt::CaseInsensitive) == 0) {
          rowEnd = at;
          break;
        }
      }
      if (rowEnd < 0) rowEnd = s.size();
    }
    const qsizetype end = std::min(rowEnd, limit);
    const qsizetype at = link.From(start);
    if (at >= 0 && at < end) AddTableEntry(r, s.mid(at, end - at));
  }
  return true;
}

// The single-title form: "<p>Title: <strong>Name</strong>" with the identifier in data-title.
bool ParseSingleTitle(const QString& text, MovieResults& r) {
  const int marker = page::Find(QStringLiteral("<P>Title: <STRONG>"), text);
  if (marker == 0) return false;
  QString s = CopyFrom(text, marker + 10);
  QString title = Copy(page::DropThrough(s, QStringLiteral(">")), 1, 255);
  if (const int p = page::Find(QStringLiteral("</STRONG>"), title); p > 0) title.remove(p - 1, 9);
  title = page::Before(title, QStringLiteral("</"));
  s = page::DropThrough(s, QStringLiteral("data-title="));
  QString id = Trim(Copy(s, page::Find(QStringLiteral("tt"), s) + 2, 10));
  id = Trim(page::Before(id, QStringLiteral("\"")));
  title = Trim(title.remove(u'"'));
  if (IsTitleId(id) && !title.isEmpty()) r.Add(title, id);
  return true;
}

// The one movie of a title page; knownId names it when the page was fetched for it.
MovieResults TitlePageResult(const QString& text, const QString& knownId) {
  MovieResults r;
  AddFixedItems(r, false);
  QString name = page::MetaContent(text, QStringLiteral("title"));
  if (name.isEmpty()) name = page::MetaContent(text, QStringLiteral("og:title"));
  if (name.isEmpty())
    name = page::Before(page::DropThrough(page::From(text, QStringLiteral("<title>"), 512), QStringLiteral(">")),
                        QStringLiteral("</title"));
  const QString title = TitleFromPageTitle(name);
  QString id = page::CanonicalTitleId(text);
  if (!IsTitleId(id)) id = knownId;
  if (IsTitleId(id) && !title.isEmpty()) {
    r.Add(title, id);
    r.selected = 1;
  }
  return r;
}

// A title page (an exact match redirects there): its one movie.
bool ParseRedirectedTitlePage(const QString& text, const QString& knownId, MovieResults& r) {
  if (knownId.isEmpty() && page::CanonicalTitleId(text).isEmpty()) return false;
  const MovieResults single = TitlePageResult(text, knownId);
  if (single.size() > 1) r.Add(single.texts[1], single.ids[1]);
  return true;
}

// Any other page of results (the 2009 lists, today's pages): every link to a title page
// that has a text, once per title, with the year written just after it.
void ParseTitleLinks(const QString& text, MovieResults& r) {
  static const QRegularExpression year(QStringLiteral("^\\(?((?:19|20)\\d\\d)"));
  const QStringView s(text);
  web::ForwardFinder open(s, QStringLiteral("<a"), Qt::CaseInsensitive);
  web::ForwardFinder tagEnd(s, QStringLiteral(">"));
  web::ForwardFinder close(s, QStringLiteral("</a>"), Qt::CaseInsensitive);
  QSet<QString> seen;
  for (qsizetype at = open.From(0); at >= 0; at = open.From(at + 1)) {
    if (at + 2 >= s.size() || !s[at + 2].isSpace()) continue;
    const qsizetype gt = tagEnd.From(at + 2);
    if (gt < 0) break;  // no tag closes after this one
    const QString href = web::TagAttribute(s.mid(at, gt - at), u"href");
    const qsizetype tt = href.indexOf(QLatin1StringView("/title/tt"), 0, Qt::CaseInsensitive);
    if (tt < 0) continue;
    qsizetype digits = tt + 9;
    while (digits < href.size() && href[digits] >= u'0' && href[digits] <= u'9') ++digits;
    if (digits - (tt + 9) < 7) continue;
    const QString id = href.mid(tt + 9, digits - tt - 9);
    // The link's text: up to its "</a>" within 2,000 characters.
    const qsizetype end = close.From(gt + 1);
    if (end < 0 || end - (gt + 1) > 2000) continue;
    QString title = page::StripTags(text.mid(gt + 1, end - gt - 1));
    at = end + 3;
    if (title.isEmpty() || seen.contains(id)) continue;
    const QString after = page::StripTags(text.mid(end + 4, 400));
    if (page::Has(QStringLiteral("(Video Game)"), after.left(40))) continue;
    const QRegularExpressionMatch y = year.match(after);
    if (y.hasMatch()) title += QStringLiteral(" (") + y.captured(1) + u')';
    title = Trim(title.remove(u'"'));
    if (title.isEmpty()) continue;
    seen.insert(id);
    r.Add(title, id);
  }
}

}  // namespace

int MovieResults::FirstReal() const {
  const int first = size() > 1 && texts[1] == QLatin1String(kCancelBulkAction) ? 2 : 1;
  return first < size() ? first : -1;
}

QString EncodeSearchText(const QString& text) {
  static const char* const kCodes[][2] = {
      {"%", "%25"}, {"!", "%21"}, {"\"", "%22"}, {"#", "%23"}, {"$", "%24"}, {"&", "%26"}, {"'", "%27"}, {"(", "%28"},
      {")", "%29"}, {"+", "%2B"}, {",", "%2C"},  {"-", "%2D"}, {"<", "%3C"}, {"=", "%3D"}, {">", "%3E"}, {"[", "%5B"},
      {"]", "%5D"}, {"^", "%5E"}, {"`", "%60"},  {"{", "%7B"}, {"|", "%7C"}, {"}", "%7D"}, {"~", "%7E"}, {" ", "%20"}};
  QString s = text;
  for (const auto& code : kCodes) s.replace(QLatin1String(code[0]), QLatin1String(code[1]));
  return s;
}

QString BuildSearchUrl(const QString& site, const QString& text) {
  if (txt::IsBlank(text)) return {};
  const QString path = text.contains(u' ') ? QStringLiteral("/find?s=all&q=") : QStringLiteral("/find?s=tt&q=");
  return JoinUrl(site, path) + EncodeSearchText(txt::LowerAscii(text));
}

QString TitlePageUrl(const QString& site, const QString& id) {
  return JoinUrl(site, QStringLiteral("/title/tt") + id + u'/');
}

QString NormaliseTypedId(const QString& typed) {
  QString t = Trim(typed);
  if (t.startsWith(QLatin1String("tt"), Qt::CaseInsensitive)) t = t.mid(2);
  if (!IsTitleId(t)) return {};
  const qulonglong value = t.toULongLong();
  return QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'));
}

QString DecodeHexCharRef(const QString& reference) {
  const QString decoded = DecodeHexCharRefs(reference);
  return decoded == reference ? QString() : decoded;
}

QString DecodeHexCharRefs(const QString& text) { return web::DecodeCharRefs(text, IsDecodableCode); }

MovieResults ParseSearchResults(const QString& pageText, bool bulkRunning, const QString& knownId) {
  MovieResults r;
  AddFixedItems(r, bulkRunning);
  const int fixed = r.size();
  const QString text = DecodeHexCharRefs(pageText);
  const QString id = IsTitleId(knownId) ? knownId : QString();
  // A page fetched for an identifier is that title's page.
  if (!id.isEmpty()) {
    ParseRedirectedTitlePage(text, id, r);
  } else if (!ParseResultTable(text, r) && !ParseSingleTitle(text, r) && !ParseRedirectedTitlePage(text, {}, r)) {
    ParseTitleLinks(text, r);
  }
  if (r.size() == fixed) return {};
  r.selected = r.FirstReal();
  return r;
}

MovieResults ParseTitlePageAsResult(const QString& pageText, const QString& knownId) {
  return TitlePageResult(DecodeHexCharRefs(pageText), IsTitleId(knownId) ? knownId : QString());
}

}  // namespace movies
