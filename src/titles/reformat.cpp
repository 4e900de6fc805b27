#include "titles/reformat.h"

#include <QList>
#include <algorithm>

#include "core/textrules.h"

namespace {

const char* const kTags[] = {"%A%", "%T%", "%M%", "%N%"};

struct FormatField {
  QString tag;
  qsizetype pos;  // 0-based position of the tag's first occurrence in the format
  QString pre;    // literal text between the previous tag and this one
  QString post;   // literal text up to the next tag
};

// The tags of a format in the order they appear, with their separators.
QList<FormatField> ParseFormat(const QString& format) {
  QList<FormatField> fields;
  for (const char* t : kTags) {
    const QString tag = QString::fromLatin1(t);
    const qsizetype at = format.indexOf(tag, 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    FormatField f{tag, at, format.left(at), format.mid(at + 3, 255)};
    const qsizetype lastPct = f.pre.lastIndexOf(u'%');
    if (lastPct >= 0) f.pre = f.pre.mid(lastPct + 1);
    const qsizetype firstPct = f.post.indexOf(u'%');
    if (firstPct >= 0) f.post = f.post.left(firstPct);
    fields.append(f);
  }
  std::sort(fields.begin(), fields.end(), [](const FormatField& a, const FormatField& b) { return a.pos < b.pos; });
  return fields;
}

// Reads one field starting at *cursor; advances the cursor past what it used.
QString ReadField(const FormatField& f, const QString& line, qsizetype* cursor) {
  qsizetype start = *cursor;
  if (!f.pre.isEmpty()) {
    const qsizetype at = line.indexOf(f.pre, *cursor);
    if (at < 0) return {};  // the line lacks the separator: no fragment of it
    start = at + f.pre.size();
    *cursor = start;
  }
  QString value = line.mid(start, 255);
  if (!f.post.isEmpty()) {
    const qsizetype end = value.indexOf(f.post);
    if (end < 0) return {};
    value = value.left(end);
  }
  *cursor = start + value.size();
  return value;
}

}  // namespace

QString ExtractPatternField(const QString& format, const QString& line, const QString& tag) {
  const QList<FormatField> fields = ParseFormat(format);
  qsizetype cursor = 0;
  for (const FormatField& f : fields) {
    const QString value = ReadField(f, line, &cursor);
    if (f.tag.compare(tag, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

QString ComposePattern(const QString& newFormat, QString artist, QString title, QString album, const QString& track,
                       const ReformatCase& cases) {
  if (cases.UpperArtist) artist = txt::UpperAscii(artist);
  if (cases.UpperTitle) title = txt::UpperAscii(title);
  if (cases.UpperAlbum) album = txt::UpperAscii(album);
  if (cases.LowerArtist) artist = txt::LowerAscii(artist);
  if (cases.LowerTitle) title = txt::LowerAscii(title);
  if (cases.LowerAlbum) album = txt::LowerAscii(album);

  // One pass over the format: a value that happens to hold a tag's text is
  // inserted as it is and never replaced itself.
  QString out;
  out.reserve(newFormat.size() + artist.size() + title.size() + album.size() + track.size());
  const qsizetype n = newFormat.size();
  for (qsizetype k = 0; k < n;) {
    if (newFormat.at(k) == u'%' && k + 2 < n && newFormat.at(k + 2) == u'%') {
      const QChar c = newFormat.at(k + 1).toUpper();
      const QString* value = c == u'A'   ? &artist
                             : c == u'T' ? &title
                             : c == u'M' ? &album
                             : c == u'N' ? &track
                                         : nullptr;
      if (value) {
        out += *value;
        k += 3;
        continue;
      }
    }
    out += newFormat.at(k);
    ++k;
  }
  return out;
}

QString ReformatLine(const QString& line, const QString& currentFormat, const QString& newFormat,
                     const ReformatCase& cases) {
  const QString from = txt::Trim(currentFormat);
  const QList<FormatField> fields = ParseFormat(from);
  QString artist, title, album, track;
  qsizetype cursor = 0;
  for (const FormatField& f : fields) {
    const QString value = ReadField(f, line, &cursor);
    if (f.tag == QLatin1String("%A%"))
      artist = value;
    else if (f.tag == QLatin1String("%T%"))
      title = value;
    else if (f.tag == QLatin1String("%M%"))
      album = value;
    else
      track = value;
  }
  return ComposePattern(txt::Trim(newFormat), artist, title, album, track, cases);
}

QStringList ReformatLines(const QStringList& lines, const QString& currentFormat, const QString& newFormat,
                          const ReformatCase& cases) {
  QStringList out;
  out.reserve(lines.size());
  for (const QString& line : lines) out << ReformatLine(line, currentFormat, newFormat, cases);
  return out;
}
