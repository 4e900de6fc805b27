/*
 * Reads, writes and lists About-image templates. ParseAboutTemplate decodes the bytes, keeps the
 * first value of each known key inside the first [AboutImage] section, then walks the template's
 * keys with ForEachTemplateKey to lay those values over the built-in defaults. LoadAboutTemplate
 * feeds it a file's bytes, and SaveAboutTemplate walks the same key list to write every value
 * through IniFile. Panel entries stay as stored strings until ParsePanel splits one into a
 * TemplatePanel; ToEntry writes the fields back in the same order.
 */
#include "aboutimages/abouttemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <type_traits>

#include "core/regularfile.h"
#include "core/textrules.h"
#include "settings/inifile.h"

namespace {

// The section SaveAboutTemplate writes into; parsing matches the header without regard to ASCII
// case instead of using this string.
const QString kSection = QStringLiteral("AboutImage");

// Reads a number the way template files store them: decimal, or hexadecimal
// after "0x". Anything else is "missing".
std::optional<int> ParseTemplateInt(const QString& text) {
  // Example: " 0x1F " trims to "0x1F" and reads as 31, and "0X1F" works too. "12px", an empty
  // value and a number too large for int all fail toInt, so the key keeps its default.
  const QString v = txt::Trim(text);
  bool ok = false;
  int n = 0;
  if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    n = v.mid(2).toInt(&ok, 16);
  else
    n = v.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return n;
}

// Without the blanks and control characters at both ends.
QStringView TrimView(QStringView s) {
  // Every code unit up to 32 counts as blank, so tabs, CR and NUL are trimmed while non-breaking
  // spaces are kept.
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.mid(b, e - b);
}

}  // namespace

const std::array<QString, tiIconCount>& IconFieldNames() {
  // Order matches TemplateIconField, so index tiRuntime gives the key prefix "Runtime". The static
  // array is built on the first call and shared afterwards.
  static const std::array<QString, tiIconCount> names{"Runtime", "Year", "MPAA", "Rating"};
  return names;
}

const std::array<QString, ttTextCount>& TextFieldNames() {
  static const std::array<QString, ttTextCount> names{"Title", "Genre", "Tagline", "Director", "Writer", "ReleaseDate"};
  return names;
}

AboutImageTemplate::AboutImageTemplate() {
  // The icons sit 200 apart along one row; their other members keep the struct defaults (100 x 100
  // at y 140).
  const int iconX[tiIconCount] = {1100, 1300, 1500, 1700};
  for (int i = 0; i < tiIconCount; ++i) icons[size_t(i)].ImagePosX = iconX[i];
  struct TextDefault {
    int x, y, colour, style, size;
  };
  // One row per TemplateTextField in enum order: x, y, colour number, style bits, points. Title is
  // drawn at 30 pt and the others at 20 pt, and Genre is bold (style 1).
  const TextDefault textDefaults[ttTextCount] = {{450, 280, 7376103, 0, 30},   {450, 330, 16777215, 1, 20},
                                                 {450, 380, 16777215, 0, 20},  {1320, 820, 16777215, 0, 20},
                                                 {1320, 855, 16777215, 0, 20}, {1320, 890, 16777215, 0, 20}};
  for (int i = 0; i < ttTextCount; ++i) {
    TemplateText& t = texts[size_t(i)];
    t.PosX = textDefaults[i].x;
    t.PosY = textDefaults[i].y;
    t.font.FontColor = textDefaults[i].colour;
    t.font.FontStyle = textDefaults[i].style;
    t.font.FontSize = textDefaults[i].size;
  }
}

QString& AboutImageTemplate::BackgroundImage(int aspect) {
  // 4:3 and 16:10 have their own paths; 16:9 and any unknown value share BackgroundImage_16_9.
  return aspect == taAspect4_3     ? BackgroundImage_4_3
         : aspect == taAspect16_10 ? BackgroundImage_16_10
                                   : BackgroundImage_16_9;
}

const QString& AboutImageTemplate::BackgroundImage(int aspect) const {
  // Goes through the non-const overload so the choice of path exists once; the reference handed
  // back is const again.
  return const_cast<AboutImageTemplate*>(this)->BackgroundImage(aspect);
}

QString TemplateFilePath(const QString& templateDir, const QString& name) {
  QString dir = templateDir;
  // The slash is added only when missing. Example: folder "T" and name " My " give "T/My.ait". The
  // name is trimmed but its characters are not checked.
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir + txt::Trim(name) + QStringLiteral(".ait");
}

AboutImageTemplate ParseAboutTemplate(const QByteArray& bytes) {
  // Which keys a template has, by their lower-case names; only these are kept.
  static const QSet<QString> known = [] {
    // Built from the key walk of a default template, so any key added to ForEachTemplateKey is
    // accepted here without a second list. Keys are lower-cased so matching ignores ASCII case.
    QSet<QString> keys;
    AboutImageTemplate probe;
    ForEachTemplateKey(probe, [&keys](const QString& key, auto&) { keys.insert(txt::LowerAscii(key)); });
    return keys;
  }();

  QByteArray data = bytes;
  bool bom = false;
  if (data.startsWith("\xEF\xBB\xBF")) {
    bom = true;
    data.remove(0, 3);
  }
  // 8-bit text unless there is a byte-order mark or the non-ASCII bytes form valid UTF-8.
  QString text;
  if (bom) {
    text = QString::fromUtf8(data);
  } else {
    // A stateless decoder over the whole buffer. Any invalid sequence sets hasError, and then the
    // whole text is re-read as Latin-1, which maps every byte, so decoding never fails. Pure ASCII
    // decodes the same either way.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(data);
    if (decoder.hasError()) text = QString::fromLatin1(data);
  }
  // Frees the byte copy before the scan; only the decoded text is needed from here on.
  data = QByteArray();

  // One pass over the lines: the first [AboutImage] section, the first line of each key.
  QHash<QString, QString> values;
  bool inSection = false, sectionSeen = false;
  const QStringView all(text);
  qsizetype start = 0;
  const qsizetype n = all.size();
  // Splits on CR, LF or CRLF by index, without building a list of lines. A CRLF pair counts as one
  // break.
  while (start < n) {
    qsizetype end = start;
    while (end < n && all[end] != u'\r' && all[end] != u'\n') ++end;
    const QStringView line = all.mid(start, end - start);
    start = end + 1;
    if (end + 1 < n && all[end] == u'\r' && all[end + 1] == u'\n') ++start;

    const QStringView trimmed = TrimView(line);
    // A line starting "[" that contains "]" is a header. Only the first header naming AboutImage
    // (blanks and ASCII case ignored) opens the section; any later header, even a second
    // [AboutImage], closes it. A "[" line with no "]" falls through and is read as a key line.
    if (trimmed.startsWith(u'[')) {
      const qsizetype close = trimmed.indexOf(u']');
      if (trimmed.size() >= 2 && close >= 0) {
        const bool ours = !sectionSeen && txt::LowerAscii(TrimView(trimmed.mid(1, close - 1)).toString()) ==
                                              QLatin1String("aboutimage");
        if (ours) sectionSeen = true;
        inSection = ours;
        continue;
      }
    }
    if (!inSection) continue;
    const qsizetype eq = line.indexOf(u'=');
    // Skips lines with no "=" or with "=" first. A key made only of blanks fails the known-key
    // test.
    if (eq <= 0) continue;
    const QString key = txt::LowerAscii(TrimView(line.left(eq)).toString());
    // The first value of a key wins, and later duplicates are ignored. The value is stored
    // untrimmed: ParseTemplateInt trims numbers, but string values such as FontName keep their
    // blanks.
    if (!known.contains(key) || values.contains(key)) continue;
    values.insert(key, line.mid(eq + 1).toString());
  }

  AboutImageTemplate t;
  // Keys come in walk order, so PosterPosX and PosterWidth already hold the file's values when
  // PlotWidth is reached. With the defaults 50 and 350 this gives 1920 - 150 - 350 = 1420. The sum
  // is formed in 64 bits and clamped, so extreme file values cannot overflow int.
  ForEachTemplateKey(t, [&](const QString& key, auto& value) {
    using V = std::decay_t<decltype(value)>;
    // The plot box fills the width beside the poster unless the file says otherwise.
    if constexpr (std::is_same_v<V, int>)
      if (key == QLatin1String("PlotWidth"))
        value = int(std::clamp<qint64>(1920 - 3 * qint64(t.PosterPosX) - t.PosterWidth, INT_MIN, INT_MAX));
    const auto it = values.constFind(txt::LowerAscii(key));
    // A missing key leaves the default, or the PlotWidth computed above.
    if (it == values.constEnd()) return;
    if constexpr (std::is_same_v<V, QString>) {
      value = *it;
    } else {
      const std::optional<int> number = ParseTemplateInt(*it);
      if (!number) return;
      // Any non-zero number is true, so "2" and "0x10" both switch a flag on. A value that is not
      // a number leaves the default.
      if constexpr (std::is_same_v<V, bool>)
        value = *number != 0;
      else
        value = *number;
    }
  });
  return t;
}

AboutImageTemplate LoadAboutTemplate(const QString& path) {
  // A file that is missing, not a regular file or absurdly large reads as the built-in template.
  ResultOr<QByteArray> data = ReadRegularFile(path, IniFile::kMaxBytes);
  // A failed read parses as empty bytes, which gives the built-in template.
  return ParseAboutTemplate(data ? *data : QByteArray());
}

Result SaveAboutTemplate(const AboutImageTemplate& t, const QString& path) {
  IniFile ini(path, IniFile::Encoding::Latin1UnlessUtf8);
  // A file that exists but could not be read is left alone.
  if (!ini.loadError().isEmpty()) return Result::Fail(ini.loadError());
  // Bools go out as "1" or "0" and ints in decimal, both forms that ParseTemplateInt reads back.
  ForEachTemplateKey(t, [&](const QString& key, const auto& value) {
    using V = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<V, QString>)
      ini.SetString(kSection, key, value);
    else if constexpr (std::is_same_v<V, bool>)
      ini.SetString(kSection, key, value ? QStringLiteral("1") : QStringLiteral("0"));
    else
      ini.SetString(kSection, key, QString::number(value));
  });
  // The values only reach the file through Commit, whose Result is returned.
  return ini.Commit();
}

QStringList ListAboutTemplates(const QString& templateDir) {
  // The built-in name is listed first even when the folder is missing.
  QStringList names{QString::fromLatin1(kBuiltInTemplate)};
  const QDir dir(templateDir);
  if (!dir.exists()) return names;
  // Regular entries only, sorted by name.
  const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.ait")}, QDir::Files, QDir::Name);
  for (const QFileInfo& fi : files) {
    // completeBaseName strips only the last suffix, so "a.b.ait" is listed as "a.b".
    const QString name = fi.completeBaseName();
    if (fi.fileName().startsWith(u'.')) continue;
    // A file named like the built-in template in any ASCII case is left out, so the name appears
    // once.
    if (txt::LowerAscii(name) == txt::LowerAscii(QString::fromLatin1(kBuiltInTemplate))) continue;
    names << name;
  }
  return names;
}

QString CleanTemplateName(const QString& typed) {
  QString name = typed;
  for (const QChar c : QStringLiteral("\\/:*?\"<>|")) name.remove(c);
  // Trimmed before the 50-character cut so leading blanks don't use up the limit, and again after
  // so the cut cannot leave trailing blanks. Example: "  A:B  " gives "AB".
  name = txt::Trim(txt::Trim(name).left(50));
  return name;
}

// Covers the built-in name and any other name starting "default" in any ASCII case.
bool IsProtectedTemplate(const QString& name) { return txt::LowerAscii(name).startsWith(QLatin1String("default")); }

QString TemplatePanel::StyleWord(Style s) {
  // Unknown gives an empty word, so ToEntry writes an empty style field that ParsePanel reads back
  // as Unknown.
  switch (s) {
    case Fill:
      return QStringLiteral("FILL");
    case Frame:
      return QStringLiteral("FRAME");
    case RoundRect:
      return QStringLiteral("RNDRECT");
    case Unknown:
      break;
  }
  return {};
}

QString TemplatePanel::ToEntry() const {
  // Fields come in the order ParsePanel reads them. A default panel gives
  // "1|0|0|0|0|FILL|0|255|0|0|0".
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
      .arg(Include ? "1" : "0")
      .arg(PosX)
      .arg(PosY)
      .arg(Width)
      .arg(Height)
      .arg(StyleWord(style))
      .arg(Colour)
      .arg(Opacity)
      .arg(BorderColour)
      .arg(BorderWidth)
      .arg(Radius);
}

PanelParse ParsePanel(const QString& entry, TemplatePanel* panel) {
  // A blank or all-blank entry is Empty.
  if (txt::Trim(entry).isEmpty()) return PanelParse::Empty;
  // The radius is the rest of the entry after the tenth "|".
  const QStringList f = entry.split(u'|');
  // Include is checked before the field count, so any first field other than exactly "1" gives
  // NotIncluded, however broken the rest is.
  if (f.value(0) != QLatin1String("1")) return PanelParse::NotIncluded;
  if (f.size() < 11) return PanelParse::Malformed;
  // Extra fields are joined back into the radius with "|". Example: twelve fields make a radius
  // like "5|7", which fails toInt, so the entry is Malformed rather than losing the extra field
  // unnoticed.
  const QString radius = QStringList(f.mid(10)).join(u'|');
  int n[9];
  const QString numbers[9] = {f[1], f[2], f[3], f[4], f[6], f[7], f[8], f[9], radius};
  for (int i = 0; i < 9; ++i) {
    bool ok = false;
    // Decimal only, unlike template keys, so "0x10" is Malformed. Values are not range-checked
    // here.
    n[i] = numbers[i].toInt(&ok, 10);
    if (!ok) return PanelParse::Malformed;
  }
  TemplatePanel p;
  p.Include = true;
  p.PosX = n[0];
  p.PosY = n[1];
  p.Width = n[2];
  p.Height = n[3];
  // The style word is matched in any case. An unknown word still parses Ok, with style Unknown.
  const QString style = f[5].toUpper();
  p.style = style == QLatin1String("FILL")      ? TemplatePanel::Fill
            : style == QLatin1String("FRAME")   ? TemplatePanel::Frame
            : style == QLatin1String("RNDRECT") ? TemplatePanel::RoundRect
                                                : TemplatePanel::Unknown;
  p.Colour = n[4];
  p.Opacity = n[5];
  p.BorderColour = n[6];
  p.BorderWidth = n[7];
  p.Radius = n[8];
  // panel may be null when only the verdict is wanted; it is written only on Ok.
  if (panel) *panel = p;
  return PanelParse::Ok;
}
