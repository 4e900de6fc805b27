#include "tagging/parsenameformat.h"

#include "core/textrules.h"
#include "rules/rulelists.h"

namespace {

const QString kTokens[] = {"%T%", "%A%", "%N%", "%M%", "%C%"};
constexpr int kTokenLength = 3;
constexpr int kMaxTokens = 5;
// Folder names shorter than this ("CD1", "Disc 2") name a disc, not the album.
constexpr int kMinAlbumFolderLength = 8;

void Assign(TagFields& f, const QString& token, const QString& value) {
  if (token == "%A%")
    f.artist = value;
  else if (token == "%T%")
    f.title = value;
  else if (token == "%N%")
    f.trackNr = value;
  else if (token == "%M%")
    f.album = value;
  else if (token == "%C%")
    f.comment = value;
}

// Takes the text in front of the separator off s. A separator that is not in
// s yields an empty value and leaves s as it is, so the next field still gets
// the whole remaining text.
QString TakeUntil(QString& s, const QString& separator) {
  const int p = txt::Pos(separator, s);
  if (p == 0) return {};
  const QString value = txt::Copy(s, 1, p - 1);
  s.remove(0, p - 1 + separator.size());
  return value;
}

}  // namespace

QStringList FormatTokens(const QString& upperFormat) {
  QStringList tokens;
  QString w = upperFormat;
  for (int round = 0; round < kMaxTokens; ++round) {
    int best = 0;
    QString bestToken;
    for (const QString& t : kTokens) {
      const int p = txt::Pos(t, w);
      if (p > 0 && p < w.size() && (best == 0 || p < best)) {
        best = p;
        bestToken = t;
      }
    }
    if (best == 0) break;
    tokens << bestToken;
    w.remove(best - 1, kTokenLength);
  }
  return tokens;
}

QStringList FormatSeparators(const QString& upperFormat, const QStringList& tokens) {
  QStringList separators;
  QString w = upperFormat;
  for (const QString& t : tokens) {
    const int p = txt::Pos(t, w);
    if (p >= 2) {
      separators << txt::Copy(w, 1, p - 1);
      w.remove(0, p - 1 + kTokenLength);
    } else {
      w.remove(0, kTokenLength);
    }
  }
  return separators;
}

QString AlbumFromFolder(const QString& folder) {
  QString path = txt::ExcludeTrailingSeparator(folder);
  QString name = txt::ExtractFileName(path);
  if (name.size() < kMinAlbumFolderLength) {
    path = txt::ExcludeTrailingSeparator(txt::ExtractFilePath(path));
    // A folder right under the root has nothing above it.
    name = path.isEmpty() ? QString() : txt::ExtractFileName(path);
  }
  return txt::Trim(name);
}

QString StripArtistFromAlbum(const QString& album, const QString& artist) {
  const int p = txt::Pos(artist, album, Qt::CaseInsensitive);
  if (p == 0) return album;
  QString a = album;
  if (p == 1) {
    a = txt::Trim(a.mid(artist.size()));
    if (a.startsWith(u'-')) a = txt::Trim(a.mid(1));
    return a;
  }
  a.remove(p - 1, artist.size());
  // "Album - Artist" leaves "Album - ": the blanks go first so the dash is seen.
  a = txt::TrimRight(a);
  if (a.endsWith(u'-')) a.chop(1);
  return txt::TrimRight(a);
}

QString ApplyAlbumRules(const QString& album, const QStringList& rules) {
  QString a = album;
  for (const QString& entry : rules) {
    const Rule r = SplitRule(entry);
    if (r.find.isEmpty()) continue;
    a = ReplaceRuleMatches(a, r, Qt::CaseInsensitive);
  }
  return a;
}

TagFields ParseNameFormat(const QString& name, const QString& format, bool useParentFolder, const QString& folder,
                          const FolderAlbumOptions& albumOptions) {
  TagFields f;
  const QString upper = txt::UpperAscii(format);
  if (txt::IsBlank(upper) || txt::IsBlank(name)) return f;

  QString s = name;
  const QString ext = txt::ExtractFileExt(s);
  const int extPos = txt::Pos(ext, s, Qt::CaseInsensitive);
  if (extPos > 1) s = txt::Copy(s, 1, extPos - 1);

  const QStringList tokens = FormatTokens(upper);
  const QStringList separators = FormatSeparators(upper, tokens);

  int i = 0;
  // A format that begins with literal text: skip the name up to that text.
  if (!separators.isEmpty() && txt::Pos(separators[0], upper) == 1) {
    TakeUntil(s, separators[0]);
    i = 1;
  }
  for (const QString& t : tokens) {
    QString value;
    if (i < separators.size()) {
      value = TakeUntil(s, separators[i]);
      ++i;
    } else {
      value = s;
    }
    Assign(f, t, value);
  }

  if (useParentFolder && !txt::IsBlank(folder)) {
    f.album = AlbumFromFolder(folder);
    if (albumOptions.stripArtist) f.album = StripArtistFromAlbum(f.album, f.artist);
    if (albumOptions.applyReplacements) f.album = ApplyAlbumRules(f.album, albumOptions.albumRules);
  }
  return f;
}
