#include "movies/moviesearch.h"

#include <QRegularExpression>
#include <QSet>

#include "core/textrules.h"
#include "movies/pagetext.h"
#include "web/services.h"

using txt::Copy;
using txt::CopyFrom;
using txt::Pos;
using txt::Trim;

namespace movies {

namespace {

// Code points a reference may stand for: the printable characters of Windows-1252.
bool IsDecodableCode(qint64 v) {
  if ((v >= 32 && v <= 126) || (v >= 161 && v <= 255)) return true;
  static const QSet<qint64> kExtra = {338,  339,  352,  353,  376,  402,  8211, 8212, 8216, 8217, 8218,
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
  return DecodeHexCharRefs(Trim(title));
}

// One entry of the result table, from "/title/tt" to the end of its row.
void AddTableEntry(MovieResults& r, QString entry) {
  if (page::Has(QStringLiteral("(Video Game)"), entry)) return;
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  entry = page::DropThrough(entry, QStringLiteral("title/tt"));
  const QString id = page::Before(entry, QStringLiteral("/"));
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
  title = DecodeHexCharRefs(title).remove(u'"').simplified();
  if (!id.isEmpty() && !title.isEmpty()) r.Add(title, id);
}

// The result table after "Titles</h3>": one entry per result_text cell, with the row's
// end written tightly or with blanks ("</td></tr>", "</td> </tr>").
bool ParseResultTable(const QString& text, MovieResults& r) {
  const int marker = page::Find(QStringLiteral("</A>Titles</H3>"), text);
  if (marker == 0) return false;
  QString s = CopyFrom(text, marker + 14);
  // The table ends the titles section; the names section below has /title/tt links too.
  if (const int end = page::Find(QStringLiteral("</table>"), s); end > 0) s = Copy(s, 1, end - 1);
  static const QRegularExpression cell(QStringLiteral("class\\s*=\\s*\"?result_text\\b\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rowEnd(QStringLiteral("</td>\\s*</tr>|$"), QRegularExpression::CaseInsensitiveOption);
  for (auto it = cell.globalMatch(s); it.hasNext();) {
    const int start = static_cast<int>(it.next().capturedEnd());
    const int end = static_cast<int>(rowEnd.match(s, start).capturedStart());
    const QString row = s.mid(start, end - start);
    const int link = row.indexOf(QLatin1String("/title/tt"), 0, Qt::CaseInsensitive);
    if (link >= 0) AddTableEntry(r, row.mid(link));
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
  title = Trim(DecodeHexCharRefs(title).remove(u'"'));
  if (!id.isEmpty() && !title.isEmpty()) r.Add(title, id);
  return true;
}

// A title page (an exact match redirects there): its one movie.
bool ParseRedirectedTitlePage(const QString& text, MovieResults& r) {
  const QString id = page::CanonicalTitleId(text);
  if (id.isEmpty()) return false;
  const MovieResults single = ParseTitlePageAsResult(text);
  if (single.size() > 1) r.Add(single.texts[1], single.ids[1]);
  return true;
}

// Any other page of results (the 2009 lists, today's pages): every link to a title page
// that has a text, once per title, with the year written just after it.
void ParseTitleLinks(const QString& text, MovieResults& r) {
  static const QRegularExpression link(
      QStringLiteral("<a\\s[^>]*href\\s*=\\s*[\"']?[^\"'>]*/title/tt(\\d{7,})[^>]*>(.{0,2000}?)</a>(?=(.{0,400}))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression year(QStringLiteral("^\\(?((?:19|20)\\d\\d)"));
  QSet<QString> seen;
  for (auto it = link.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString id = m.captured(1);
    QString title = page::StripTags(m.captured(2));
    if (title.isEmpty() || seen.contains(id)) continue;
    const QString after = page::StripTags(m.captured(3));
    if (page::Has(QStringLiteral("(Video Game)"), after.left(40))) continue;
    const QRegularExpressionMatch y = year.match(after);
    if (y.hasMatch()) title += QStringLiteral(" (") + y.captured(1) + u')';
    title = Trim(DecodeHexCharRefs(title).remove(u'"'));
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
  bool ok = false;
  const qulonglong value = t.toULongLong(&ok);
  if (!ok || t.size() > 10) return {};
  return QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'));
}

QString DecodeHexCharRef(const QString& reference) {
  QString digits = Copy(CopyFrom(reference, Pos(QStringLiteral("x"), reference) + 1), 1, 10);
  if (const int end = Pos(QStringLiteral(";"), digits); end > 0) digits = Copy(digits, 1, end - 1);
  qint64 value = 0;
  for (QChar c : digits) {
    if (c < u'0') continue;
    int d;
    if (c >= u'0' && c <= u'9')
      d = c.unicode() - '0';
    else if (c >= u'a' && c <= u'f')
      d = c.unicode() - 'a' + 10;
    else if (c >= u'A' && c <= u'F')
      d = c.unicode() - 'A' + 10;
    else
      break;
    value = value * 16 + d;
    if (value > 0x10FFFF) return {};
  }
  if (!IsDecodableCode(value)) return {};
  const char32_t code = static_cast<char32_t>(value);
  return QString::fromUcs4(&code, 1);
}

QString DecodeHexCharRefs(const QString& text) {
  // One pass: a replacement is never decoded again, and an "&#x" that does not close
  // within its ten characters stays as it is.
  const QString marker = QStringLiteral("&#x");
  QString out;
  qsizetype at = 0;
  qsizetype ref = text.indexOf(marker);
  if (ref < 0) return text;
  out.reserve(text.size());
  while (ref >= 0) {
    out += QStringView(text).mid(at, ref - at);
    const qsizetype close = text.indexOf(u';', ref);
    if (close >= 0 && close - ref < 10) {
      out += DecodeHexCharRef(text.mid(ref, close - ref + 1));
      at = close + 1;
    } else {
      out += marker;
      at = ref + marker.size();
    }
    ref = text.indexOf(marker, at);
  }
  out += QStringView(text).mid(at);
  return out;
}

MovieResults ParseSearchResults(const QString& pageText, bool bulkRunning) {
  MovieResults r;
  AddFixedItems(r, bulkRunning);
  const int fixed = r.size();
  const QString text = DecodeHexCharRefs(pageText);
  if (!ParseResultTable(text, r) && !ParseSingleTitle(text, r) && !ParseRedirectedTitlePage(text, r))
    ParseTitleLinks(text, r);
  if (r.size() == fixed) return {};
  r.selected = r.FirstReal();
  return r;
}

MovieResults ParseTitlePageAsResult(const QString& pageText) {
  MovieResults r;
  AddFixedItems(r, false);
  const QString text = DecodeHexCharRefs(pageText);
  QString name = page::MetaContent(text, QStringLiteral("title"));
  if (name.isEmpty()) name = page::MetaContent(text, QStringLiteral("og:title"));
  if (name.isEmpty())
    name = page::Before(page::DropThrough(page::From(text, QStringLiteral("<title>"), 512), QStringLiteral(">")),
                        QStringLiteral("</title"));
  const QString title = TitleFromPageTitle(name);
  const QString id = page::CanonicalTitleId(text);
  if (!id.isEmpty() && !title.isEmpty()) {
    r.Add(title, id);
    r.selected = 1;
  }
  return r;
}

}  // namespace movies
