#include "movies/pagetext.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include "core/textrules.h"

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
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString s = html;
  s.replace(tag, QStringLiteral(" "));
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

// The value of an attribute in a tag's text: "v", 'v' or v.
QString AttributeValue(const QString& tag, const QString& name) {
  const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(name) +
                                  QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                              QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(tag);
  if (!m.hasMatch()) return {};
  for (int i = 1; i <= 3; ++i)
    if (m.capturedStart(i) >= 0) return m.captured(i);
  return {};
}

}  // namespace

QString MetaContent(const QString& page, const QString& name) {
  static const QRegularExpression metaTag(QStringLiteral("<meta\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  for (auto it = metaTag.globalMatch(page); it.hasNext();) {
    const QString tag = it.next().captured(0);
    const QString key = AttributeValue(tag, QStringLiteral("name")) + AttributeValue(tag, QStringLiteral("property"));
    if (key.compare(name, Qt::CaseInsensitive) == 0) return AttributeValue(tag, QStringLiteral("content"));
  }
  return {};
}

QString CanonicalTitleId(const QString& page) {
  static const QRegularExpression linkTag(QStringLiteral("<link\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression titleId(QStringLiteral("/title/tt(\\d+)"), QRegularExpression::CaseInsensitiveOption);
  QString address;
  for (auto it = linkTag.globalMatch(page); it.hasNext() && address.isEmpty();) {
    const QString tag = it.next().captured(0);
    if (AttributeValue(tag, QStringLiteral("rel")).compare(QLatin1String("canonical"), Qt::CaseInsensitive) == 0)
      address = AttributeValue(tag, QStringLiteral("href"));
  }
  if (address.isEmpty()) address = MetaContent(page, QStringLiteral("og:url"));
  const QRegularExpressionMatch m = titleId.match(address);
  return m.hasMatch() ? m.captured(1) : QString();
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
  static const QRegularExpression block(
      QStringLiteral("<script[^>]*type\\s*=\\s*[\"']?application/ld\\+json[\"']?[^>]*>(.*?)</script>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  for (auto it = block.globalMatch(page); it.hasNext();) {
    const QString json = it.next().captured(1);
    QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject()) doc = QJsonDocument::fromJson(RepairJsonQuotes(json).toUtf8());
    if (doc.isObject()) return doc.object();
  }
  return {};
}

}  // namespace movies::page
