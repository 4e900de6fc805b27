/*
 * Turns fetched bytes into page text and reads pieces out of the markup without building a tree.
 * DecodePage picks the charset from a byte-order mark, then the Content-Type value, then a meta
 * tag, then a UTF-8 trial. ParseDocument cuts out the markup between the html tags, takes its
 * visible text through HtmlToText and its title through DecodeCharRefs. HtmlToText walks the
 * source once, dropping comments, tags and script, style and noscript blocks; it leans on
 * ForwardFinder so that repeated searches for the same marker do not rescan the text. TagAttribute
 * reads one attribute from the text of a single start tag.
 */
#include "web/htmldocument.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace web {

namespace {

// Strips blanks, then leading quotes, then trailing quotes and semicolons, so "\"utf-8\";" becomes
// utf-8. When nothing is left the result is empty, which the callers treat as no charset.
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

// Returns false for an empty name or one QStringDecoder does not know, and then leaves *out
// untouched so the caller falls through to its next guess. Bad bytes inside the body do not make
// it fail.
bool TryDecode(const QByteArray& charset, const QByteArray& body, QString* out) {
  if (charset.isEmpty()) return false;
  QStringDecoder decoder(BrowserCharsetName(charset).constData());
  if (!decoder.isValid()) return false;
  *out = decoder.decode(body);
  return true;
}

}  // namespace

// Checks every ;-separated part, so the charset parameter may stand anywhere. For "text/html;
// Charset=\"UTF-8\"" the part is trimmed, matched without case and its quotes cleaned, giving
// UTF-8; the first charset part wins.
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
  // One pattern covers both <meta charset="utf-8"> and the charset= inside a content attribute.
  // Only name characters are captured, so a closing quote or semicolon is left out, and the first
  // meta tag that carries a charset decides.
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
  // A UTF-8 byte-order mark is dropped and the rest is read as UTF-8 before any declared charset
  // is looked at.
  if (body.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(body.mid(3));
  if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
    // The two UTF-16 marks choose little- or big-endian, and the two mark bytes are skipped.
    QStringDecoder d(body.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return d.decode(body.mid(2));
  }
  // The header's charset beats the meta tag's; a name that neither step knows falls through to the
  // UTF-8 trial.
  if (TryDecode(CharsetFromContentType(contentType), body, &text)) return text;
  if (TryDecode(CharsetFromMeta(body), body, &text)) return text;
  QStringDecoder utf8(QStringConverter::Utf8);
  text = utf8.decode(body);
  // Old pages that name no charset are mostly Windows-1252; reading them as UTF-8 would
  // turn every accented letter into a replacement character.
  if (utf8.hasError()) TryDecode("windows-1252", body, &text);
  return text;
}

namespace {

// The named entities of HTML 4 that name a character of Latin-1, the typographic marks
// and a few arrows and symbols.
char32_t NamedEntity(QStringView name) {
  // Built once, on the first call, from the rows below. No row has the value 0, so 0 serves as the
  // not-found answer.
  static const QHash<QString, char32_t> kNamed = [] {
    const std::pair<const char*, char32_t> rows[] = {
        {"nbsp", 160},    {"iexcl", 161},   {"cent", 162},    {"pound", 163},   {"curren", 164},  {"yen", 165},
        {"brvbar", 166},  {"sect", 167},    {"uml", 168},     {"copy", 169},    {"ordf", 170},    {"laquo", 171},
        {"not", 172},     {"shy", 173},     {"reg", 174},     {"macr", 175},    {"deg", 176},     {"plusmn", 177},
        {"sup2", 178},    {"sup3", 179},    {"acute", 180},   {"micro", 181},   {"para", 182},    {"middot", 183},
        {"cedil", 184},   {"sup1", 185},    {"ordm", 186},    {"raquo", 187},   {"frac14", 188},  {"frac12", 189},
        {"frac34", 190},  {"iquest", 191},  {"Agrave", 192},  {"Aacute", 193},  {"Acirc", 194},   {"Atilde", 195},
        {"Auml", 196},    {"Aring", 197},   {"AElig", 198},   {"Ccedil", 199},  {"Egrave", 200},  {"Eacute", 201},
        {"Ecirc", 202},   {"Euml", 203},    {"Igrave", 204},  {"Iacute", 205},  {"Icirc", 206},   {"Iuml", 207},
        {"ETH", 208},     {"Ntilde", 209},  {"Ograve", 210},  {"Oacute", 211},  {"Ocirc", 212},   {"Otilde", 213},
        {"Ouml", 214},    {"times", 215},   {"Oslash", 216},  {"Ugrave", 217},  {"Uacute", 218},  {"Ucirc", 219},
        {"Uuml", 220},    {"Yacute", 221},  {"THORN", 222},   {"szlig", 223},   {"agrave", 224},  {"aacute", 225},
        {"acirc", 226},   {"atilde", 227},  {"auml", 228},    {"aring", 229},   {"aelig", 230},   {"ccedil", 231},
        {"egrave", 232},  {"eacute", 233},  {"ecirc", 234},   {"euml", 235},    {"igrave", 236},  {"iacute", 237},
        {"icirc", 238},   {"iuml", 239},    {"eth", 240},     {"ntilde", 241},  {"ograve", 242},  {"oacute", 243},
        {"ocirc", 244},   {"otilde", 245},  {"ouml", 246},    {"divide", 247},  {"oslash", 248},  {"ugrave", 249},
        {"uacute", 250},  {"ucirc", 251},   {"uuml", 252},    {"yacute", 253},  {"thorn", 254},   {"yuml", 255},
        {"quot", 34},     {"amp", 38},      {"apos", 39},     {"lt", 60},       {"gt", 62},       {"OElig", 338},
        {"oelig", 339},   {"Scaron", 352},  {"scaron", 353},  {"Yuml", 376},    {"fnof", 402},    {"circ", 710},
        {"tilde", 732},   {"ensp", 8194},   {"emsp", 8195},   {"thinsp", 8201}, {"zwnj", 8204},   {"zwj", 8205},
        {"lrm", 8206},    {"rlm", 8207},    {"ndash", 8211},  {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},
        {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},  {"bdquo", 8222},  {"dagger", 8224}, {"Dagger", 8225},
        {"bull", 8226},   {"hellip", 8230}, {"permil", 8240}, {"prime", 8242},  {"Prime", 8243},  {"lsaquo", 8249},
        {"rsaquo", 8250}, {"euro", 8364},   {"trade", 8482},  {"larr", 8592},   {"rarr", 8594},   {"uarr", 8593},
        {"darr", 8595},   {"harr", 8596},   {"hearts", 9829}, {"spades", 9824}, {"clubs", 9827},  {"diams", 9830}};
    QHash<QString, char32_t> h;
    for (const auto& [n, c] : rows) h.insert(QString::fromLatin1(n), c);
    return h;
  }();
  // The lookup is case-sensitive: "Eacute" and "eacute" are different letters, and "AMP" finds
  // nothing.
  return kNamed.value(name.toString(), 0);
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiAlnum(QChar c) { return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
int HexValue(QChar c) {
  if (IsAsciiDigit(c)) return c.unicode() - '0';
  if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
  return -1;
}

// Excludes 0, the surrogate range and anything past the last code point. These are the numbers
// DecodeCharRefs decodes when it has no filter.
bool IsCharacter(char32_t code) { return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

// The reference that starts with the "&" at index at: its length and what it stands for.
struct CharRef {
  qsizetype length = 0;  // 0: no reference starts here
  char32_t code = 0;
  bool numeric = false;
};

// Reads the reference at s[at] == '&' and gives length 0 unless it closes with ';'. Trace for
// "&#x26;" at 0: '#' at 1, 'x' at 2, digits start at 3, "26" gives 0x26 = 38, and s[5] is ';', so
// the length is 6.
CharRef ReadCharRef(QStringView s, qsizetype at) {
  CharRef ref;
  qsizetype i = at + 1;
  const qsizetype n = s.size();
  if (i < n && s[i] == u'#') {
    ++i;
    const bool hex = i < n && (s[i] == u'x' || s[i] == u'X');
    if (hex) ++i;
    const qsizetype digits = i;
    // Six hexadecimal or seven decimal digits hold every code point.
    const qsizetype most = hex ? 6 : 7;
    char32_t value = 0;
    // The digit cap also keeps value from overflowing. "&#12345678;" reads seven digits, then
    // meets 8 instead of ';', so it is no reference at all.
    while (i < n && i - digits < most) {
      const int d = hex ? HexValue(s[i]) : (IsAsciiDigit(s[i]) ? s[i].unicode() - '0' : -1);
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
      ++i;
    }
    // No digits ("&#;", "&#x;") or a missing ';' gives no reference. The value is not
    // range-checked here; that is left to the caller's filter or to IsCharacter.
    if (i == digits || i >= n || s[i] != u';') return ref;
    ref = {i + 1 - at, value, true};
    return ref;
  }
  const qsizetype name = i;
  while (i < n && i - name < 10 && IsAsciiAlnum(s[i])) ++i;
  if (i == name || i >= n || s[i] != u';') return ref;
  const char32_t code = NamedEntity(s.mid(name, i - name));
  if (code != 0) ref = {i + 1 - at, code, false};
  return ref;
}

}  // namespace

// Copies the text in slices between references, so plain runs are appended whole. The search
// always resumes in the source after a decoded reference, never in what was written out:
// "&amp;lt;" becomes "&lt;", not "<".
QString DecodeCharRefs(const QString& text, CharCodeFilter keep) {
  qsizetype amp = text.indexOf(u'&');
  if (amp < 0) return text;
  const QStringView s(text);
  QString out;
  out.reserve(text.size());
  qsizetype copied = 0;
  for (; amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
    const CharRef ref = ReadCharRef(s, amp);
    // Not a reference: the '&' stays, and the search goes on from the next character.
    if (ref.length == 0) continue;
    const bool wanted = keep ? keep(ref.code) : IsCharacter(ref.code);
    // Without a filter, an unwanted code such as the one from "&#0;" is left as text. With a
    // filter, an unwanted numeric reference falls through and is cut out, while an unwanted named
    // one stays.
    if (!wanted && !(keep && ref.numeric)) continue;  // stays as text
    out += s.mid(copied, amp - copied);
    if (wanted) out += QString::fromUcs4(&ref.code, 1);
    copied = amp + ref.length;
    // The loop's increment adds one, so the next search starts right after the reference.
    amp = copied - 1;
  }
  out += s.mid(copied);
  return out;
}

// Answers from memory when the new start lies between the last start and what that search found,
// since no occurrence can lie in between. When the last search found nothing, every later start
// also finds nothing. Example: needle found at 20 from 5; asking from 12 gives 20 without a scan,
// while asking from 21 scans again.
qsizetype ForwardFinder::From(qsizetype from) {
  if (askedFrom_ >= 0 && from >= askedFrom_ && (found_ < 0 || from <= found_)) return found_;
  askedFrom_ = from;
  found_ = from > text_.size() ? -1 : text_.indexOf(needle_, from, cs_);
  return found_;
}

// Skips the tag's name, then walks the attributes left to right. The first attribute whose name
// matches without case returns its value; a bare name gives an empty string, as does a missing
// attribute. Example: <meta charset="utf-8" asked for charset gives utf-8.
QString TagAttribute(QStringView tag, QStringView name) {
  auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
  const qsizetype n = tag.size();
  qsizetype i = tag.startsWith(u'<') ? 1 : 0;
  while (i < n && !space(tag[i]) && tag[i] != u'/') ++i;  // the tag's name
  while (i < n) {
    while (i < n && (space(tag[i]) || tag[i] == u'/')) ++i;
    const qsizetype start = i;
    while (i < n && !space(tag[i]) && tag[i] != u'=' && tag[i] != u'>' && (i == start || tag[i] != u'/')) ++i;
    const QStringView attr = tag.mid(start, i - start);
    // A lone '=' or '>' makes an empty name; stepping over it keeps the loop moving.
    if (attr.isEmpty()) {
      ++i;
      continue;
    }
    while (i < n && space(tag[i])) ++i;
    QStringView value;
    if (i < n && tag[i] == u'=') {
      ++i;
      while (i < n && space(tag[i])) ++i;
      if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
        const QChar quote = tag[i];
        const qsizetype close = tag.indexOf(quote, i + 1);
        // An unclosed quote takes the value up to the end of the tag.
        const qsizetype end = close < 0 ? n : close;
        value = tag.mid(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const qsizetype v = i;
        while (i < n && !space(tag[i])) ++i;
        value = tag.mid(v, i - v);
      }
    }
    if (attr.compare(name, Qt::CaseInsensitive) == 0) return value.toString();
  }
  return {};
}

namespace {

bool NameCharAt(QStringView s, qsizetype i) { return i < s.size() && (IsAsciiAlnum(s[i]) || s[i] == u'_'); }

// The tag at index at ("<" included) when it is one of names, ended by a blank, "/" or ">".
bool TagNamed(QStringView s, qsizetype at, QLatin1StringView name) {
  // Rejects a longer name that merely starts with name: in "<break>" the 'e' after "br" is a name
  // character, so the tag is not br.
  return s.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0 && !NameCharAt(s, at + 1 + name.size());
}

// Block ends that become line breaks in the visible text.
bool IsBlockEnd(QStringView s, qsizetype at, qsizetype end) {
  // <br> counts in any form, <br/> and <br /> included. It is the only start tag that makes a line
  // break.
  if (TagNamed(s, at, QLatin1StringView("br"))) return true;
  if (at + 1 >= s.size() || s[at + 1] != u'/') return false;
  static const char* const kBlocks[] = {"p",  "div", "tr",    "li",      "h1",      "h2",     "h3",
                                        "h4", "h5",  "h6",    "table",   "ul",      "ol",     "dl",
                                        "dt", "dd",  "title", "section", "article", "header", "footer"};
  for (const char* b : kBlocks) {
    const QLatin1StringView name(b);
    // Only blanks may lie between the name and the '>' at end. So "</pre>" is not taken for "p",
    // because 'r' is no blank.
    if (s.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) != 0) continue;
    qsizetype k = at + 2 + name.size();
    while (k < end && s[k].isSpace()) ++k;
    if (k == end) return true;
  }
  return false;
}

}  // namespace

// Text between tags is copied with its line breaks turned into spaces, so only block ends make new
// lines. Character references are decoded last, after the tags are gone, so "&lt;b&gt;" comes out
// as the text <b> rather than a tag.
QString HtmlToText(const QString& html) {
  const QStringView s(html);
  ForwardFinder tagEnd(s, QStringLiteral(">"));
  ForwardFinder commentEnd(s, QStringLiteral("-->"));
  // The end of a hidden block: just past "</name" + blanks + ">", or -1 when it does not close.
  struct Closing {
    ForwardFinder finder;
    qsizetype nameLength;
    qsizetype askedFrom = -1;
    qsizetype found = -1;  // where the close found for askedFrom starts (-1: none)
    qsizetype end = -1;
    // Caches results the way ForwardFinder does, but for the whole close, blanks and '>' included.
    // A marker not followed by them, as in "</scriptx", is skipped and the search goes on.
    qsizetype From(QStringView s, qsizetype from) {
      if (askedFrom >= 0 && from >= askedFrom && (found < 0 || from <= found)) return end;
      askedFrom = from;
      found = end = -1;
      for (qsizetype at = finder.From(from); at >= 0; at = finder.From(at + 1)) {
        // nameLength excludes the slash, so at + 2 + nameLength points just past the marker.
        qsizetype k = at + 2 + nameLength;
        while (k < s.size() && s[k].isSpace()) ++k;
        if (k < s.size() && s[k] == u'>') {
          found = at;
          end = k + 1;
          break;
        }
      }
      return end;
    }
  };
  Closing scriptEnd{ForwardFinder(s, QStringLiteral("</script"), Qt::CaseInsensitive), 6};
  Closing styleEnd{ForwardFinder(s, QStringLiteral("</style"), Qt::CaseInsensitive), 5};
  Closing noscriptEnd{ForwardFinder(s, QStringLiteral("</noscript"), Qt::CaseInsensitive), 8};

  QString out;
  out.reserve(html.size());
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const qsizetype lt = html.indexOf(u'<', i);
    const qsizetype textEnd = lt < 0 ? n : lt;
    for (qsizetype k = i; k < textEnd; ++k) out += s[k] == u'\n' ? QChar(u' ') : s[k];
    if (lt < 0) break;
    i = lt;
    // An unclosed comment is not skipped; its "<" is handled below as an ordinary tag.
    if (s.mid(i, 4) == QLatin1StringView("<!--")) {
      const qsizetype end = commentEnd.From(i + 4);
      if (end >= 0) {
        i = end + 3;
        continue;
      }
    }
    const qsizetype gt = tagEnd.From(i + 1);
    if (gt < 0) {  // no tag closes: the rest is text
      for (qsizetype k = i; k < n; ++k) out += s[k] == u'\n' ? QChar(u' ') : s[k];
      break;
    }
    qsizetype next = gt + 1;
    bool hidden = false;
    const std::pair<const char*, Closing*> blocks[] = {
        {"script", &scriptEnd}, {"style", &styleEnd}, {"noscript", &noscriptEnd}};
    for (const auto& [name, closing] : blocks) {
      // Only the start tags <script, <style and <noscript match, because TagNamed wants the name
      // right after the '<'.
      if (!TagNamed(s, i, QLatin1StringView(name))) continue;
      const qsizetype end = closing->From(s, next);
      // A block that never closes is not hidden: only its start tag goes, and its contents become
      // text.
      if (end >= 0) {
        next = end;
        hidden = true;
      }
      break;
    }
    if (!hidden && IsBlockEnd(s, i, gt)) out += u'\n';
    i = next;
  }
  static const QRegularExpression spaces(QStringLiteral("[ \\t\\r\\f\\x0B]+"));
  static const QRegularExpression lineEdges(QStringLiteral(" ?\\n[ \\n]*"));
  out.replace(spaces, QStringLiteral(" "));
  // Spaces around a line break and any run of blank lines shrink to one break: "a \n \n b" becomes
  // "a\nb".
  out.replace(lineEdges, QStringLiteral("\n"));
  return DecodeCharRefs(out).trimmed();
}

namespace {

// The first element named name: the index of its "<" and of the ">" that ends its start tag.
std::pair<qsizetype, qsizetype> FirstStartTag(QStringView s, QLatin1StringView name) {
  // Matches "<" + name without case and skips longer names such as <htmlx. The '>' index may be -1
  // when the tag never closes, so callers check both indices.
  ForwardFinder open(s, QLatin1Char('<') + QString(name), Qt::CaseInsensitive);
  ForwardFinder gt(s, QStringLiteral(">"));
  for (qsizetype at = open.From(0); at >= 0; at = open.From(at + 1)) {
    if (NameCharAt(s, at + 1 + name.size())) continue;
    const qsizetype end = gt.From(at + 1);
    return {at, end};
  }
  return {-1, -1};
}

// Where the first (or the last) "</name" + blanks + ">" from index from starts; -1 when none.
qsizetype EndTag(QStringView s, QLatin1StringView name, qsizetype from, bool last) {
  // With last set, every close is visited and the last one kept; otherwise the first one ends the
  // search.
  qsizetype found = -1;
  const QString marker = QStringLiteral("</") + QString(name);
  for (qsizetype at = s.indexOf(marker, from, Qt::CaseInsensitive); at >= 0;
       at = s.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
    qsizetype k = at + marker.size();
    while (k < s.size() && s[k].isSpace()) ++k;
    if (k < s.size() && s[k] == u'>') {
      found = at;
      if (!last) break;
    }
  }
  return found;
}

}  // namespace

HtmlDocument ParseDocument(const QString& source, const QUrl& url) {
  HtmlDocument doc;
  doc.url = url;
  doc.domain = url.host();
  doc.outerHtml = source;
  const QStringView s(source);

  const auto [htmlAt, htmlGt] = FirstStartTag(s, QLatin1StringView("html"));
  // Without a complete <html> start tag, the inner markup starts at 0.
  const qsizetype start = htmlAt >= 0 && htmlGt >= 0 ? htmlGt + 1 : 0;
  // The last </html> is taken, so markup after an earlier stray close stays inside innerHtml.
  const qsizetype close = EndTag(s, QLatin1StringView("html"), start, true);
  const qsizetype end = close < 0 ? source.size() : close;
  doc.innerHtml = source.mid(start, end - start);

  doc.innerText = HtmlToText(doc.innerHtml);
  // Both text views hold the same string: the visible text of the inner markup.
  doc.outerText = doc.innerText;

  const auto [titleAt, titleGt] = FirstStartTag(s, QLatin1StringView("title"));
  if (titleAt >= 0 && titleGt >= 0) {
    // The first </title> after the start tag closes it. Tags inside the title are not stripped;
    // only its references are decoded and its blanks collapsed.
    const qsizetype titleEnd = EndTag(s, QLatin1StringView("title"), titleGt + 1, false);
    if (titleEnd >= 0) doc.title = DecodeCharRefs(source.mid(titleGt + 1, titleEnd - titleGt - 1)).simplified();
  }
  return doc;
}

}  // namespace web
