/*
 * Implements the txt string rules and the file-name character filter. Positions are 1-based, and
 * out-of-range indexes give empty or 0. The path helpers share LastSeparator, so they agree on
 * where the name starts.
 */
#include "core/textrules.h"

#include <algorithm>

#include <QDir>

namespace txt {

int Pos(const QString& sub, const QString& s, Qt::CaseSensitivity cs) {
  if (sub.isEmpty()) return 0;
  // indexOf's -1 for a miss becomes 0, e.g. Pos("b", "abc") is 2.
  return s.indexOf(sub, 0, cs) + 1;
}

int PosEx(const QString& sub, const QString& s, int from, Qt::CaseSensitivity cs) {
  // A start outside 1..size gives 0 without searching.
  if (sub.isEmpty() || from < 1 || from > s.size()) return 0;
  return s.indexOf(sub, from - 1, cs) + 1;
}

QString Copy(const QString& s, int index, int count) {
  if (count <= 0) return {};
  // An index below 1 is raised to 1 without shortening count, and mid stops at the end, so
  // Copy("hello", 2, 10) is "ello".
  if (index < 1) index = 1;
  if (index > s.size()) return {};
  return s.mid(index - 1, count);
}

QString CopyFrom(const QString& s, int index) {
  if (index < 1) index = 1;
  if (index > s.size()) return {};
  return s.mid(index - 1);
}

QChar CharAt(const QString& s, int index) {
  if (index < 1 || index > s.size()) return {};
  return s.at(index - 1);
}

// Codes 0 to 32 are the control characters and space; a non-breaking space (160) is kept.
static bool IsTrimmed(QChar c) { return c.unicode() <= 32; }

QString Trim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsTrimmed(s.at(b))) ++b;
  while (e > b && IsTrimmed(s.at(e - 1))) --e;
  return s.mid(b, e - b);
}

QString TrimLeft(const QString& s) {
  qsizetype b = 0;
  while (b < s.size() && IsTrimmed(s.at(b))) ++b;
  return s.mid(b);
}

QString TrimRight(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && IsTrimmed(s.at(e - 1))) --e;
  return s.left(e);
}

bool IsBlank(const QString& s) {
  for (QChar c : s)
    if (!IsTrimmed(c)) return false;
  return true;
}

QString UpperAscii(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

QString LowerAscii(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return r;
}

bool SameTextAscii(const QString& a, const QString& b) { return CompareTextAscii(a, b) == 0; }

int CompareTextAscii(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    // Only A-Z are lowered, so a character between them and a-z, such as '_' (95), sorts before
    // every letter.
    ushort x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one is a prefix of the other, the shorter sorts first.
  return a.size() < b.size() ? -1 : 1;
}

QString ReplaceAll(const QString& s, const QString& from, const QString& to, Qt::CaseSensitivity cs) {
  if (from.isEmpty()) return s;
  QString r = s;
  return r.replace(from, to, cs);
}

static qsizetype LastSeparator(const QString& path) {
  // The later of '/' and the platform separator, or -1 when the path has neither.
  return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(QDir::separator()));
}

QString ExtractFileExt(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  // A dot before the last separator belongs to a folder name, so "/a.b/c" has no extension, while
  // "/x/f.tar.gz" gives ".gz".
  if (dot < 0 || dot < LastSeparator(path)) return {};
  return path.mid(dot);
}

QString ExtractFileName(const QString& path) { return path.mid(LastSeparator(path) + 1); }

QString ExtractFilePath(const QString& path) { return path.left(LastSeparator(path) + 1); }

QString ExtractFileDir(const QString& path) {
  const qsizetype sep = LastSeparator(path);
  if (sep < 0) return {};
  // A separator at position 0 is the root and is kept as that one character instead of an empty
  // folder.
  if (sep == 0) return path.left(1);
  return path.left(sep);
}

QString ChangeFileExt(const QString& path, const QString& ext) {
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0 || dot < LastSeparator(path)) return path + ext;
  return path.left(dot) + ext;
}

QString IncludeTrailingSeparator(const QString& path) {
  if (path.isEmpty() || path.endsWith(u'/')) return path;
  return path + u'/';
}

QString ExcludeTrailingSeparator(const QString& path) {
  // The size check keeps a lone "/" as the root.
  if (path.size() > 1 && path.endsWith(u'/')) return path.left(path.size() - 1);
  return path;
}

QStringList SplitLines(const QString& text) {
  QStringList out;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      out << text.mid(start, i - start);
      // CR followed by LF ends one line, not two.
      if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
      start = i + 1;
    }
  }
  // A terminator at the very end adds no empty line: "a\nb\n" gives two lines, and empty text
  // gives none.
  if (start < n) out << text.mid(start);
  return out;
}

int CountNonBlank(const QStringList& lines) {
  int n = 0;
  for (const QString& l : lines)
    if (!IsBlank(l)) ++n;
  return n;
}

QStringList NonBlankLines(const QStringList& lines) {
  QStringList out;
  for (const QString& l : lines)
    if (!IsBlank(l)) out << l;
  return out;
}

}  // namespace txt

bool IsIllegalChar(QChar c) {
  switch (c.unicode()) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

QString RemoveIllegalChars(const QString& s) {
  // Without an illegal character the input is returned as it is instead of being rebuilt character
  // by character.
  if (std::none_of(s.begin(), s.end(), IsIllegalChar)) return s;
  QString r;
  r.reserve(s.size());
  for (QChar c : s)
    if (!IsIllegalChar(c)) r.append(c);
  return r;
}

// Removal comes first so spaces it exposes are trimmed too, e.g. "a :" becomes "a".
QString RemoveIllegalCharsAndTrim(const QString& s) { return txt::Trim(RemoveIllegalChars(s)); }
