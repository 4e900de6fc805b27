#include "movies/pagetext.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

#include "core/textrules.h"
#include "web/htmldocument.h"

namespace movies::page {

int Find(const QString& marker, const QString& s, int from) { return txt::PosEx(marker, s, from, Qt::CaseInsensitive); }

bool Has(const QString& marker, const QString& s) { return Find(marker, s) > 0; }

QString DropThrough(const QString& s, const QString& marker) {
  const int p = Find(marker, s);
  return p > 0 ? txt::CopyFrom(s, p + marker.size()) : s;
}

QString Before(const QString& s, const QString& marker) {
  const int p = Find(marker, s);
  return txt::Trim(p > 0 ? txt::Copy(s, 1, p - 1) : s);
}

QString From(const QString& s, const QString& marker, int count) {
  const int p = Find(marker, s);
  return p > 0 ? txt::Copy(s, p, count) : QString();
}

QString RemoveAll(const QString& s, const QString& marker) {
  return txt::ReplaceAll(s, marker, {}, Qt::CaseInsensitive);
}

QString StripTags(const QString& html) {
  // Each tag (to its ">") becomes a blank; a "<" that no ">" follows stays as text.
  QString s;
  s.reserve(html.size());
  const qsizetype lastGt = html.lastIndexOf(u'>');
  for (qsizetype i = 0; i < html.size(); ++i) {
    if (html[i] == u'<' && i < lastGt) {
      i = html.indexOf(u'>', i);
      s += u' ';
    } else {
      s += html[i];
    }
  }
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  s.replace(blanks, QStringLiteral(" "));
  return txt::Trim(s);
}

QString PageTitleName(const QString& title) {
  QString name = title;
  if (const int open = txt::Pos(QStringLiteral(" ("), name); open > 0) name = txt::Copy(name, 1, open - 1);
  if (const int site = Find(QStringLiteral("IMDB"), name); site > 0) name.remove(site - 1, 4);
  // Only the dashes at the ends join the site's name; a hyphen inside a title stays.
  static const QRegularExpression endDashes(QStringLiteral("^[\\s\\-\\x{2013}]+|[\\s\\-\\x{2013}]+$"));
  name.remove(endDashes);
  return txt::Trim(name);
}

QString FirstYear(const QString& text) {
  static const QRegularExpression year(QStringLiteral("(?<!\\d)(19\\d\\d|20[0-4]\\d)(?!\\d)"));
  const QRegularExpressionMatch m = year.match(text);
  return m.hasMatch() && m.captured(1).toInt() > 1900 ? m.captured(1) : QString();
}

namespace {

// Every start tag named name ("<meta", "<link", "<script"), in order, as the text from its
// "<" up to its ">" and the index just past it; visit answers where the search goes on
// (at the latest just past the tag), or -1 to stop.
template <typename Visit>
void ForEachTag(const QString& page, QLatin1StringView name, Visit visit) {
  const QStringView s(page);
  web::ForwardFinder open(s, QStringLiteral("<") + QString(name), Qt::CaseInsensitive);
  web::ForwardFinder close(s, QStringLiteral(">"));
  for (qsizetype at = open.From(0); at >= 0; at = open.From(at + 1)) {
    const qsizetype after = at + 1 + name.size();
    if (after >= s.size() || !(s[after].isSpace() || s[after] == u'>' || s[after] == u'/')) continue;
    const qsizetype gt = close.From(after);
    if (gt < 0) return;  // no tag closes any more
    const qsizetype next = visit(s.mid(at, gt - at), gt + 1);
    if (next < 0) return;
    at = std::max(next, gt + 1) - 1;
  }
}

}  // namespace

QString MetaContent(const QString& page, const QString& name) {
  QString content;
  ForEachTag(page, QLatin1StringView("meta"), [&](QStringView tag, qsizetype) {
    const QString key = web::TagAttribute(tag, u"name") + web::TagAttribute(tag, u"property");
    if (key.compare(name, Qt::CaseInsensitive) != 0) return qsizetype(0);
    content = web::TagAttribute(tag, u"content");
    return qsizetype(-1);
  });
  return content;
}

QString CanonicalTitleId(const QString& page) {
  QString address;
  ForEachTag(page, QLatin1StringView("link"), [&](QStringView tag, qsizetype) {
    if (web::TagAttribute(tag, u"rel").compare(QLatin1String("canonical"), Qt::CaseInsensitive) != 0)
      return qsizetype(0);
    address = web::TagAttribute(tag, u"href");
    return address.isEmpty() ? qsizetype(0) : qsizetype(-1);
  });
  if (address.isEmpty()) address = MetaContent(page, QStringLiteral("og:url"));
  const qsizetype tt = address.indexOf(QLatin1StringView("/title/tt"), 0, Qt::CaseInsensitive);
  if (tt < 0) return {};
  qsizetype end = tt + 9;
  while (end < address.size() && end - (tt + 9) < 10 && address[end] >= u'0' && address[end] <= u'9') ++end;
  return address.mid(tt + 9, end - tt - 9);
}

namespace {

// The page reaches us with its entities decoded, so a "&quot;" inside a JSON string has
// become a bare quote. A quote inside a string that is not followed by what may follow
// a string's end (",", ":", "}", "]") is taken for such a quote and escaped.
QString RepairJsonQuotes(const QString& json) {
  QString out;
  out.reserve(json.size() + 16);
  bool inString = false;
  for (qsizetype i = 0; i < json.size(); ++i) {
    const QChar c = json[i];
    if (inString && c == u'\\') {
      out += c;
      if (i + 1 < json.size()) out += json[++i];
      continue;
    }
    if (c == u'"') {
      if (!inString) {
        inString = true;
      } else {
        qsizetype k = i + 1;
        while (k < json.size() && json[k].isSpace()) ++k;
        const QChar next = k < json.size() ? json[k] : QChar(u'}');
        if (next != u',' && next != u':' && next != u'}' && next != u']') {
          out += QStringLiteral("\\\"");
          continue;
        }
        inString = false;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

QJsonObject LdJson(const QString& page) {
  QJsonObject found;
  web::ForwardFinder end(page, QStringLiteral("</script"), Qt::CaseInsensitive);
  ForEachTag(page, QLatin1StringView("script"), [&](QStringView tag, qsizetype body) {
    const QString type = web::TagAttribute(tag, u"type");
    if (type.compare(QLatin1String("application/ld+json"), Qt::CaseInsensitive) != 0) return qsizetype(0);
    const qsizetype close = end.From(body);
    if (close < 0) return qsizetype(-1);  // no block closes any more
    const QString json = page.mid(body, close - body);
    QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject()) doc = QJsonDocument::fromJson(RepairJsonQuotes(json).toUtf8());
    if (!doc.isObject()) return close;  // the next block starts after this one's end
    found = doc.object();
    return qsizetype(-1);
  });
  return found;
}

}  // namespace movies::page
