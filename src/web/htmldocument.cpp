#include "web/htmldocument.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace web {

namespace {

QByteArray CleanCharsetName(QByteArray name) {
  name = name.trimmed();
  while (!name.isEmpty() && (name.startsWith('"') || name.startsWith('\''))) name.remove(0, 1);
  while (!name.isEmpty() && (name.endsWith('"') || name.endsWith('\'') || name.endsWith(';'))) name.chop(1);
  return name.trimmed();
}

// Pages that say Latin-1 are written in Windows-1252 in practice (browsers read them so too).
QByteArray BrowserCharsetName(const QByteArray& name) {
  const QByteArray lower = name.toLower();
  if (lower == "iso-8859-1" || lower == "iso8859-1" || lower == "latin1" || lower == "latin-1" || lower == "us-ascii" ||
      lower == "ascii")
    return "windows-1252";
  return name;
}

bool TryDecode(const QByteArray& charset, const QByteArray& body, QString* out) {
  if (charset.isEmpty()) return false;
  QStringDecoder decoder(BrowserCharsetName(charset).constData());
  if (!decoder.isValid()) return false;
  *out = decoder.decode(body);
  return true;
}

}  // namespace

QByteArray CharsetFromContentType(const QByteArray& contentType) {
  const QList<QByteArray> parts = contentType.split(';');
  for (const QByteArray& part : parts) {
    const QByteArray p = part.trimmed();
    if (p.toLower().startsWith("charset=")) return CleanCharsetName(p.mid(8));
  }
  return {};
}

QByteArray CharsetFromMeta(const QByteArray& body) {
  // Meta tags that matter sit in the head; looking further only invites false hits.
  const QString head = QString::fromLatin1(body.left(8192));
  static const QRegularExpression metaTag(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression charsetAttr(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.+-]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
  auto it = metaTag.globalMatch(head);
  while (it.hasNext()) {
    const QString tag = it.next().captured(0);
    const auto m = charsetAttr.match(tag);
    if (m.hasMatch()) return m.captured(1).toLatin1();
  }
  return {};
}

QString DecodePage(const QByteArray& body, const QByteArray& contentType) {
  QString text;
  if (body.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(body.mid(3));
  if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
    QStringDecoder d(body.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return d.decode(body.mid(2));
  }
  if (TryDecode(CharsetFromContentType(contentType), body, &text)) return text;
  if (TryDecode(CharsetFromMeta(body), body, &text)) return text;
  QStringDecoder utf8(QStringConverter::Utf8);
  text = utf8.decode(body);
  // Old pages that name no charset are mostly Windows-1252; reading them as UTF-8 would
  // turn every accented letter into a replacement character.
  if (utf8.hasError()) TryDecode("windows-1252", body, &text);
  return text;
}

QString DecodeCharRefs(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  static const QHash<QString, QString> named = {
      {"amp", "&"},
      {"lt", "<"},
      {"gt", ">"},
      {"quot", "\""},
      {"apos", "'"},
      {"nbsp", QString(QChar(0xA0))},
      {"copy", QString(QChar(0xA9))},
      {"reg", QString(QChar(0xAE))},
      {"middot", QString(QChar(0xB7))},
      {"raquo", QString(QChar(0xBB))},
      {"laquo", QString(QChar(0xAB))},
      {"ndash", QString(QChar(0x2013))},
      {"mdash", QString(QChar(0x2014))},
      {"hellip", QString(QChar(0x2026))},
      {"rsquo", QString(QChar(0x2019))},
      {"lsquo", QString(QChar(0x2018))},
      {"rdquo", QString(QChar(0x201D))},
      {"ldquo", QString(QChar(0x201C))},
      {"eacute", QString(QChar(0xE9))},
      {"egrave", QString(QChar(0xE8))},
      {"aacute", QString(QChar(0xE1))},
      {"uuml", QString(QChar(0xFC))},
      {"ouml", QString(QChar(0xF6))},
      {"auml", QString(QChar(0xE4))},
      {"szlig", QString(QChar(0xDF))},
      {"ntilde", QString(QChar(0xF1))},
      {"ccedil", QString(QChar(0xE7))},
  };
  static const QRegularExpression ref(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,9});"));
  QString out;
  out.reserve(text.size());
  qsizetype last = 0;
  auto it = ref.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    const QString name = m.captured(1);
    QString replacement;
    if (name.startsWith(QLatin1Char('#'))) {
      bool ok = false;
      const uint code = (name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')))
                            ? name.mid(2).toUInt(&ok, 16)
                            : name.mid(1).toUInt(&ok, 10);
      if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        const char32_t c = code;
        replacement = QString::fromUcs4(&c, 1);
      }
    } else {
      replacement = named.value(name);
    }
    if (replacement.isNull()) continue;
    out += QStringView(text).mid(last, m.capturedStart() - last);
    out += replacement;
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

QString HtmlToText(const QString& html) {
  static const QRegularExpression hidden(
      QStringLiteral("<(script|style|noscript)\\b[^>]*>.*?</\\1\\s*>|<!--.*?-->|<!DOCTYPE[^>]*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression blockEnd(
      QStringLiteral("<br\\b[^>]*>|</(p|div|tr|li|h[1-6]|table|ul|ol|dl|dt|dd|title|section|article|header|"
                     "footer)\\s*>"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression spaces(QStringLiteral("[ \\t\\r\\f\\x0B]+"));
  static const QRegularExpression lineEdges(QStringLiteral(" *\\n[ \\n]*"));
  QString s = html;
  s.remove(hidden);
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.replace(blockEnd, QStringLiteral("\n"));
  s.remove(tag);
  s.replace(spaces, QStringLiteral(" "));
  s.replace(lineEdges, QStringLiteral("\n"));
  s = DecodeCharRefs(s);
  return s.trimmed();
}

HtmlDocument ParseDocument(const QString& source, const QUrl& url) {
  HtmlDocument doc;
  doc.url = url;
  doc.domain = url.host();
  doc.outerHtml = source;

  static const QRegularExpression htmlOpen(QStringLiteral("<html\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression htmlClose(QStringLiteral("</html\\s*>"), QRegularExpression::CaseInsensitiveOption);
  const auto open = htmlOpen.match(source);
  qsizetype start = open.hasMatch() ? open.capturedEnd() : 0;
  qsizetype end = source.size();
  auto closeIt = htmlClose.globalMatch(source, start);
  while (closeIt.hasNext()) end = closeIt.next().capturedStart();  // the last one
  doc.innerHtml = source.mid(start, end - start);

  doc.innerText = HtmlToText(doc.innerHtml);
  doc.outerText = doc.innerText;

  static const QRegularExpression title(
      QStringLiteral("<title\\b[^>]*>(.*?)</title\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto t = title.match(source);
  if (t.hasMatch()) doc.title = DecodeCharRefs(t.captured(1)).simplified();
  return doc;
}

}  // namespace web
