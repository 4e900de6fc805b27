/*
 * Reads, tidies and writes the text lists that the Browse page shows. Reading takes a size-limited
 * regular file, decodes it and, for .m3u and .m3u8 playlists, drops comment lines. Each clean-up
 * takes a list of lines and returns a new one without changing its input. Writing joins lines into
 * UTF-8 text, and the Virtual DJ writer first puts its header lines in front of the entries.
 */
#include "collection/playlists.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

#include "collection/namematching.h"
#include "core/regularfile.h"
#include "core/textrules.h"

namespace collection {

// A byte-order mark decides the encoding. The decoder keeps the mark as U+FEFF, which is then
// removed so the first line carries no invisible character. Without a mark the data is tried as
// UTF-8, and on any decoding error all of it is read as Latin-1.
QString DecodeListText(const QByteArray& data) {
  if (auto enc = QStringConverter::encodingForData(data)) {
    QStringDecoder dec(*enc, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString s = dec.decode(data);
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return s;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString s = utf8.decode(data);
  if (!utf8.hasError()) return s;
  return QString::fromLatin1(data);
}

bool IsPlaylistFile(const QString& path) {
  const QString ext = txt::UpperAscii(txt::ExtractFileExt(path));
  return ext == u".M3U" || ext == u".M3U8";
}

ResultOr<QStringList> ReadListFile(const QString& path) {
  const ResultOr<QByteArray> data = ReadRegularFile(path, kMaxListFileBytes);
  if (!data) return data.error();
  QStringList lines = txt::SplitLines(DecodeListText(*data));
  // Plain lists keep every line, blank ones included.
  if (!IsPlaylistFile(path)) return lines;
  QStringList kept;
  for (const QString& l : lines)
    if (txt::CharAt(l, 1) != u'#' && txt::CharAt(l, 4) != u'#') kept.append(l);
  return kept;
}

// Blank lines keep their original order at the top. The stable sort keeps lines that the collator
// ranks equal, such as "ABC" and "abc", in their input order.
QStringList OrderLines(const QStringList& lines) {
  QCollator coll;
  coll.setCaseSensitivity(Qt::CaseInsensitive);
  QStringList blanks, rest;
  for (const QString& l : lines) (txt::IsBlank(l) ? blanks : rest).append(l);
  std::stable_sort(rest.begin(), rest.end(),
                   [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
  return blanks + rest;
}

// Walking from the end keeps the last copy of each line, and reversing restores the order.
// Example: a, b, a gives b, a. Lines are compared exactly, so case and blanks count.
QStringList RemoveDuplicateLines(const QStringList& lines) {
  QSet<QString> later;
  QStringList kept;
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (later.contains(lines[i])) continue;
    later.insert(lines[i]);
    kept.append(lines[i]);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

Result WriteListFile(const QString& path, const QStringList& lines) {
  QString text;
  // Every line, the last one too, ends with a newline. toUtf8 adds no byte-order mark.
  for (const QString& l : lines) text += l + u'\n';
  return WriteFileAtomically(path, text.toUtf8());
}

QStringList MixTypeCaptions() {
  return {"Smart", "Fade (remove Intro/Outro)", "Fade (remove Silence)", "Fade (remove nothing)",
          "None (back-to-back)"};
}

QStringList MixLengthCaptions() {
  return {"0 seconds", "1 second", "2 seconds", "4 seconds", "8 seconds", "16 seconds"};
}

bool MixTypeHasLength(int mixIndex) { return mixIndex >= 1 && mixIndex <= 3; }

QStringList VirtualDJPlaylistLines(const QStringList& fileList, const VdjOptions& opt) {
  // Both tables follow the order of MixTypeCaptions and MixLengthCaptions. The indexes are
  // clamped, so an out-of-range option picks the nearest end. Example: mixType 1 and mixLength 3
  // give "#MixType=Fade" and "#FadeLength=4000ms".
  static const char* const kMix[] = {"Smart", "Fade", "FadeEx", "Radio", "None"};
  static const int kMs[] = {0, 1000, 2000, 4000, 8000, 16000};
  QStringList out;
  out << QStringLiteral("#VirtualDJ Playlist");
  out << QStringLiteral("#Created by Quillon ") + opt.appVersion;
  const int mix = std::clamp(opt.mixType, 0, 4);
  out << QStringLiteral("#MixType=") + QString::fromLatin1(kMix[mix]);
  if (MixTypeHasLength(mix)) out << QStringLiteral("#FadeLength=%1ms").arg(kMs[std::clamp(opt.mixLength, 0, 5)]);
  if (opt.repeat) out << QStringLiteral("#Repeat=true");
  // Blank lines are left out and the rest are trimmed.
  for (const QString& l : fileList)
    if (!txt::IsBlank(l)) out << txt::Trim(l);
  return out;
}

Result WriteVirtualDJPlaylist(const QString& fileName, const QStringList& fileList, const VdjOptions& opt) {
  return WriteListFile(fileName, VirtualDJPlaylistLines(fileList, opt));
}

QString GetVirtualDJPlaylistFolder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) return {};
  const QString dir = txt::IncludeTrailingSeparator(docs) + QStringLiteral("VirtualDJ/Playlists/");
  // The folder is returned with a trailing separator. The result is empty when the documents
  // folder is unknown or has no such folder.
  return QFileInfo(dir).isDir() ? dir : QString();
}

QStringList RemoveDeletedFiles(const QStringList& lines) {
  QStringList kept;
  for (const QString& l : lines)
    if (!l.isEmpty() && FileExists(l)) kept.append(l);
  return kept;
}

namespace {
struct DupKey {
  QString base, ext;
};

// The type is the last four characters of the upper-cased name, trimmed: "SONG.MP3" gives ".MP3"
// with base "SONG". The base ends where those characters first occur in the name.
DupKey KeyOf(const QString& line) {
  const QString name = txt::ExtractFileName(line).toUpper();
  DupKey k;
  k.ext = txt::Trim(name.right(4));
  const qsizetype p = k.ext.isEmpty() ? -1 : name.indexOf(k.ext);
  k.base = p >= 0 ? name.left(p) : name;
  return k;
}
}  // namespace

// Blank lines are never dropped and take part in no comparison. Keys are built from upper-cased
// names, so letter case never keeps two entries apart.
QStringList RemovePlaylistDuplicates(const QStringList& lines, int option, bool ignoreTypes, int threshold) {
  const qsizetype n = lines.size();
  QList<bool> drop(n, false);
  QList<DupKey> keys(n);
  for (qsizetype i = 0; i < n; ++i)
    if (!txt::IsBlank(lines[i])) keys[i] = KeyOf(lines[i]);

  if (option == moCloseMatch) {
    QList<WordSet> words(n);
    for (qsizetype i = 0; i < n; ++i)
      if (!txt::IsBlank(lines[i])) words[i] = PrepareWords(keys[i].base);
    // Line i is dropped as soon as any later line reaches the threshold, which ends its inner
    // loop. Words are prepared once per line, but the pairs make the work quadratic in the list
    // length.
    for (qsizetype i = 0; i < n; ++i) {
      if (txt::IsBlank(lines[i])) continue;
      for (qsizetype j = i + 1; j < n && !drop[i]; ++j) {
        if (txt::IsBlank(lines[j])) continue;
        if (!ignoreTypes && keys[i].ext != keys[j].ext) continue;
        if (Relevance(words[i], words[j]) >= threshold) drop[i] = true;
      }
    }
  } else {
    // Equality tests: a line is dropped when its key occurs again later.
    QSet<QString> later;
    // Scanning from the end keeps the last line with a given key and drops the earlier ones.
    for (qsizetype i = n - 1; i >= 0; --i) {
      if (txt::IsBlank(lines[i])) continue;
      const QString base = option == moRemovePunctuation ? RemovePunctuation(keys[i].base) : keys[i].base;
      // Under punctuation removal, the separator keeps base and type apart in the key.
      QString key;
      if (ignoreTypes)
        key = base;
      else if (option == moExact)
        key = base + keys[i].ext;  // the name up to its type, compared whole
      else
        key = base + u'\x1f' + keys[i].ext;
      if (later.contains(key)) drop[i] = true;
      later.insert(key);
    }
  }
  QStringList kept;
  for (qsizetype i = 0; i < n; ++i)
    if (!drop[i]) kept.append(lines[i]);
  return kept;
}

}  // namespace collection
