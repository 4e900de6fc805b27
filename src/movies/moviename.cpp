#include "movies/moviename.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/textrules.h"
#include "rules/rulelists.h"
#include "titles/cleanup.h"
#include "web/services.h"

using txt::CharAt;
using txt::Copy;
using txt::CopyFrom;
using txt::Pos;
using txt::Trim;
using txt::UpperAscii;

namespace movies {

namespace {

const QString kDvdFolder = QStringLiteral("/VIDEO_TS/");
const QString kBluRayFolder = QStringLiteral("/BDMV/");
const QString kDvdFirstTitle = QStringLiteral("VTS_01_1.VOB");
const QString kBluRayIndex = QStringLiteral("INDEX.BDMV");

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The folder that holds a disc's VIDEO_TS or BDMV folder, when the path is the disc's
// first title file or index; empty for any other file of the disc.
QString DiscMovieFolder(const QString& path) {
  const QString upper = UpperAscii(path);
  const QString fileName = UpperAscii(txt::ExtractFileName(path));
  QString folder;
  if (upper.contains(kDvdFolder) && fileName == kDvdFirstTitle) folder = Copy(path, 1, Pos(kDvdFolder, upper) - 1);
  if (upper.contains(kBluRayFolder) && fileName == kBluRayIndex) folder = Copy(path, 1, Pos(kBluRayFolder, upper) - 1);
  return folder;
}

bool IsDiscPath(const QString& path) {
  const QString upper = UpperAscii(path);
  return upper.contains(kDvdFolder) || upper.contains(kBluRayFolder);
}

// A bracketed year piece starting at the first open bracket: "(2004)" or "(TV 2004)".
// Returns the 1-based position of open + year + close in the name, or -1.
int BracketYear(const QString& name, QChar open, QChar close) {
  const int first = Pos(QString(open), name);
  const int firstClose = Pos(QString(close), name);
  if (first == 0 || firstClose == 0 || first > firstClose) return -1;
  QString piece = Copy(name, first, 20);
  if (const int c = Pos(QString(close), piece); c > 0) piece = Copy(piece, 1, c);
  QString year;
  if (piece.size() == 6)
    year = Copy(piece, 2, 4);
  else if (piece.size() == 9 && piece.contains(QLatin1String("TV ")))
    year = Copy(piece, 5, 4);
  else
    return -1;
  if (!IsYear(year)) return -1;
  return Pos(open + year + close, name);
}

// The movie rules prepared for one walk over a name. Applied one after the other in list
// order, each at every whole-word match ("TS" leaves "LIGHTS" alone) and trimming after
// each, the rules give the same name as this does: a walk over the name finds the rules
// whose find text occurs in it at all (indexed by its first character), only those are
// tried in list order, and after a rule changed the name the rules after it are looked
// for again.
class MovieRuleIndex {
 public:
  explicit MovieRuleIndex(const QStringList& entries) {
    for (const QString& entry : entries) {
      Rule rule = SplitRule(entry);
      if (rule.find.isEmpty()) continue;
      byFirst_[rule.find.at(0).unicode()].append(static_cast<int>(rules_.size()));
      rules_.append(std::move(rule));
    }
  }

  QString Apply(const QString& s) const {
    if (rules_.isEmpty()) return s;
    QString r = Trim(s);
    std::vector<int> candidates = Occurring(r, -1);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const int index = candidates[k];
      QString replaced = ReplaceRuleMatches(r, rules_[index]);
      if (replaced == r) continue;
      r = Trim(replaced);
      candidates = Occurring(r, index);
      k = static_cast<std::size_t>(-1);
    }
    return r;
  }

 private:
  // The rules after index after whose find text occurs in s, in list order.
  std::vector<int> Occurring(const QString& s, int after) const {
    std::vector<int> found;
    const QStringView view(s);
    for (qsizetype i = 0; i < view.size(); ++i) {
      const auto bucket = byFirst_.constFind(view[i].unicode());
      if (bucket == byFirst_.constEnd()) continue;
      for (int index : *bucket)
        if (index > after && view.mid(i).startsWith(rules_[index].find)) found.push_back(index);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

  QList<Rule> rules_;
  QHash<char16_t, QList<int>> byFirst_;
};

QString ApplyMovieRules(const QString& s, const QStringList& rules) {
  // A run names many paths with one rule list: its index is built once.
  thread_local QStringList cachedRules;
  thread_local std::shared_ptr<const MovieRuleIndex> cachedIndex;
  if (!cachedIndex || cachedRules != rules) {
    cachedIndex = std::make_shared<const MovieRuleIndex>(rules);
    cachedRules = rules;
  }
  return cachedIndex->Apply(s);
}

// Where the name is cut at a hyphen: the first one with a blank, "_" or "." beside it
// ("Movie - Extras", "Movie_-_CD1"); a hyphen inside a word ("Spider-Man") is part of the title.
// 1-based, 0 when there is none.
int CuttingHyphen(const QString& s) {
  auto separator = [](QChar c) { return c == u' ' || c == u'_' || c == u'.'; };
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'-') continue;
    if ((i > 0 && separator(s[i - 1])) || (i + 1 < s.size() && separator(s[i + 1]))) return static_cast<int>(i) + 1;
  }
  return 0;
}

// ASCII digits only, as many as an identifier has at most.
bool IsTitleId(QStringView id) {
  if (id.isEmpty() || id.size() > 10) return false;
  for (QChar c : id)
    if (!IsDigit(c)) return false;
  return true;
}

// The episode markers S01E01, 1X01, 01X01, S01XE01 and S01 E01 at a 1-based position.
bool EpisodeMarkerAt(const QString& s, int i) {
  auto digit = [&](int k) { return IsDigit(CharAt(s, i + k)); };
  auto letter = [&](int k, char c) {
    return CharAt(s, i + k).toLatin1() == c || CharAt(s, i + k).toLatin1() == c + 32;
  };
  if (letter(0, 'S') && digit(1) && digit(2) && letter(3, 'E') && digit(4) && digit(5)) return true;
  if (digit(0) && letter(1, 'X') && digit(2) && digit(3)) return true;
  if (digit(0) && digit(1) && letter(2, 'X') && digit(3) && digit(4)) return true;
  if (letter(0, 'S') && digit(1) && digit(2) && letter(3, 'X') && letter(4, 'E') && digit(5) && digit(6)) return true;
  return letter(0, 'S') && digit(1) && digit(2) && CharAt(s, i + 3) == u' ' && letter(4, 'E') && digit(5) && digit(6);
}

QString CutBefore(const QString& s, const QString& marker) {
  const int p = Pos(marker, s);
  return p > 0 ? Trim(Copy(s, 1, p - 1)) : s;
}

}  // namespace

QString MovieSiteInUse(const Services& services, bool forceEnglish) {
  return forceEnglish ? services.MovieSiteAlt : services.MovieSite;
}

QString SiteHostKey(const QString& siteAddress) {
  const QUrl url = QUrl::fromUserInput(Trim(siteAddress));
  QString host = url.host().toLower();
  if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
  if (url.port() > 0) host += u':' + QString::number(url.port());
  return host;
}

bool IsYear(const QString& fourDigits) {
  if (fourDigits.size() != 4) return false;
  for (QChar c : fourDigits)
    if (!IsDigit(c)) return false;
  const int value = fourDigits.toInt();
  return value > 1900 && value < 2050;
}

QString ReadSmallTextFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.isFile()) return {};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = f.read(maxBytes);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(data);
  // Old .nfo files are often in an 8-bit code page: keep their bytes as Latin-1.
  if (utf8.hasError()) text = QString::fromLatin1(data);
  return text;
}

QString ReadImdbIdFromNfo(const QString& nfoPath, const QString& siteHost) {
  if (!QFileInfo(nfoPath).isFile()) return {};
  // .nfo files written elsewhere link to the site's canonical host; the configured host
  // (a mirror, the alternative-titles host) counts as well.
  static const QString kCanonicalHost = SiteHostKey(Services::Defaults().MovieSite);
  QString hosts = QRegularExpression::escape(kCanonicalHost);
  if (!siteHost.isEmpty() && siteHost != kCanonicalHost) hosts += u'|' + QRegularExpression::escape(siteHost);
  const QRegularExpression key(QStringLiteral("https?://(?:www\\.)?(?:") + hosts + QStringLiteral(")/title/tt"));
  const QString text = ReadSmallTextFile(nfoPath);
  const QString lower = txt::LowerAscii(text);
  // The first link that carries an identifier: ASCII digits, seven for most titles, eight for the newer ones.
  for (auto it = key.globalMatch(lower); it.hasNext();) {
    const qsizetype start = it.next().capturedEnd();
    qsizetype end = start;
    while (end < text.size() && IsDigit(text[end]) && end - start < 10) ++end;
    if (end > start) return text.mid(start, end - start);
  }
  return {};
}

QString FindImdbIdForPath(const QString& path, const QString& siteHost) {
  if (txt::IsBlank(path)) return {};
  if (IsDiscPath(path)) {
    const QString folder = DiscMovieFolder(path);
    if (folder.isEmpty()) return {};
    QString id = ReadImdbIdFromNfo(folder + QStringLiteral(".nfo"), siteHost);
    if (id.isEmpty())
      id = ReadImdbIdFromNfo(folder + u'/' + txt::ExtractFileName(folder) + QStringLiteral(".nfo"), siteHost);
    return id;
  }
  const QString fileName = txt::ExtractFileName(path);
  const int tag = Pos(QStringLiteral("[ID IMDB"), UpperAscii(fileName));
  if (tag > 0) {
    // "[ID IMDB]" closes at once: a tag without an identifier.
    if (CharAt(fileName, tag + 8) == u']') return {};
    QString id = Trim(Copy(fileName, tag + 9, 10));
    if (const int close = Pos(QStringLiteral("]"), id); close > 0) id = Copy(id, 1, close - 1);
    id = Trim(id);
    // Only digits make an identifier; anything else leaves the name to be searched for.
    return IsTitleId(id) ? id : QString();
  }
  return ReadImdbIdFromNfo(txt::ChangeFileExt(path, QStringLiteral(".nfo")), siteHost);
}

int FindYearPosition(const QString& name, bool scanDigits) {
  int result = BracketYear(name, u'(', u')');
  if (result == -1) result = BracketYear(name, u'[', u']');
  if (result == -1 && scanDigits && name.size() > 4) {
    // From the second character: a number that opens a name is part of the title.
    for (int i = 2; i <= name.size() && result == -1; ++i) {
      const QString four = Copy(name, i, 4);
      if (IsYear(four)) result = Pos(four, name);
    }
  }
  return result;
}

QString ExtractMovieName(const QString& path, const MovieNameContext& context) {
  QString s = Trim(path);
  if (s.isEmpty()) return {};

  // A disc is named by the folder holding VIDEO_TS or BDMV; the ".avi" keeps a dot of
  // the folder name from being taken for an extension below.
  if (UpperAscii(s).contains(kDvdFolder))
    s = UpperAscii(txt::ExtractFileName(s)) == kDvdFirstTitle
            ? Copy(s, 1, Pos(kDvdFolder, UpperAscii(s)) - 1) + QStringLiteral(".avi")
            : QString();
  if (UpperAscii(s).contains(kBluRayFolder))
    s = UpperAscii(txt::ExtractFileName(s)) == kBluRayIndex
            ? Copy(s, 1, Pos(kBluRayFolder, UpperAscii(s)) - 1) + QStringLiteral(".avi")
            : QString();
  if (s.isEmpty()) return {};

  if (s.contains(u'/')) s = txt::ChangeFileExt(txt::ExtractFileName(s), QString());
  if (const int hyphen = CuttingHyphen(s); hyphen > 0) s = Trim(Copy(s, 1, hyphen - 1));
  for (QChar& c : s)
    if (c == u' ' || c == u'_' || c == u'.') c = u'%';

  const int p = FindYearPosition(s, true);
  // Blanks are gone by now, so the "(TV 2004)" form (position 0) cannot occur here.
  if (p <= 0) {
    const int open = Pos(QStringLiteral("["), s);
    const int close = Pos(QStringLiteral("]"), s);
    if (close > open) {
      // Only a first part survives a bracket tag: "[CD1]", "[Part 01]", "[Disc1]".
      const QChar last = CharAt(s, close - 1);
      const QChar before = CharAt(s, close - 2);
      const bool firstPart = last == u'1' && (before == u'0' || !(before >= u'1' && before <= u'9'));
      if (!firstPart) return {};
    }
    s = CutBefore(s, QStringLiteral("("));
    s = CutBefore(s, QStringLiteral("["));
  } else if (p == Pos(QStringLiteral("("), s) || p == Pos(QStringLiteral("["), s)) {
    s = Trim(Copy(s, 1, p - 1)) + u'%' + Trim(Copy(s, p + 1, 4));
    for (const char* bracket : {"(", ")", "[", "]"}) s.remove(QLatin1String(bracket));
  } else {
    s = Trim(Copy(s, 1, p - 1)) + u'%' + Trim(Copy(s, p, 4));
  }
  s = Trim(s.replace(u'%', u' '));

  const int length = s.size();
  for (int i = 2; i <= length; ++i) {
    if (EpisodeMarkerAt(s, i)) {
      s = Trim(Copy(s, 1, i - 1));
      break;
    }
  }

  s = ApplyMovieRules(s, context.movieRules);
  // A search text carries no bracket that a year or tag left behind.
  for (QChar& c : s)
    if (c == u'(' || c == u')' || c == u'[' || c == u']') c = u' ';
  return RemoveExtraSpaces(s);
}

QString StripBracketYear(const QString& name, bool force, bool includeReleaseYear) {
  if (force || !includeReleaseYear) {
    const int p = FindYearPosition(name, false);
    if (p > 0) return Trim(Copy(name, 1, p - 1));
  }
  return name;
}

QString ReadNfoImageUrl(const QString& moviePath, const QString& key) {
  QString k = UpperAscii(key);
  if (!k.endsWith(u'=')) k += u'=';
  const QString nfo = txt::ChangeFileExt(moviePath, QStringLiteral(".nfo"));
  if (!QFileInfo(nfo).isFile()) return {};
  const QString text = ReadSmallTextFile(nfo);
  const int at = Pos(k, UpperAscii(text));
  if (at == 0) return {};
  QString value = CopyFrom(text, at + k.size());
  const int jpg = Pos(QStringLiteral(".JPG"), UpperAscii(value));
  value = jpg > 0 ? Trim(Copy(value, 1, jpg + 3)) : QString();
  if (!UpperAscii(value).contains(QLatin1String("HTTP"))) return {};
  return value;
}

}  // namespace movies
