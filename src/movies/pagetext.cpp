#include "movies/pagetext.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include "core/textrules.h"

namespace movies::page {

int Find(const QString& marker, const QString& s, int from) {
  return txt::PosEx(marker, s, from, Qt::CaseInsensitive);
}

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

QString RemoveAll(const QString& s, const QString& marker) { return txt::ReplaceAll(s, marker, {}, Qt::CaseInsensitive); }

QString StripTags(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString s = html;
  s.replace(tag, QStringLiteral(" "));
  s.replace(blanks, QStringLiteral(" "));
  return txt::Trim(s);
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

QJsonObject LdJson(const QString& page) {
  static const QRegularExpression block(
      QStringLiteral("<script[^>]*type\\s*=\\s*[\"']?application/ld\\+json[\"']?[^>]*>(.*?)</script>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  for (auto it = block.globalMatch(page); it.hasNext();) {
    const QJsonDocument doc = QJsonDocument::fromJson(it.next().captured(1).toUtf8());
    if (doc.isObject()) return doc.object();
  }
  return {};
}

}  // namespace movies::page
