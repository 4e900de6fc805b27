#include "titles/cleanup.h"

#include <algorithm>
#include <bitset>

#include "core/textrules.h"

bool IsWordDelimiter(QChar c) {
  switch (c.unicode()) {
    case ' ':
    case '-':
    case '.':
    case ',':
    case '(':
    case '[':
    case '{':
    case '\\':
    case '#':
      return true;
    default:
      return false;
  }
}

bool IsTrackNumberChar(QChar c) {
  const char16_t u = c.unicode();
  return u == ' ' || u == '-' || u == '.' || u == '_' || (u >= '0' && u <= '9');
}

static bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

namespace {

// A quick test of whether a text may hold a needle, from the characters and
// character pairs the text contains. Runs over many titles check hundreds of
// rules per title; most rules are ruled out here without a search.
class PairFilter {
 public:
  explicit PairFilter(const QString& s) { Build(s); }
  void Build(const QString& s) {
    pairs_.reset();
    singles_.reset();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
      singles_.set(s.at(i).unicode() & 1023u);
      if (i + 1 < n) pairs_.set(Hash(s.at(i), s.at(i + 1)));
    }
  }
  bool MayContain(const QString& needle) const {
    const qsizetype n = needle.size();
    if (n == 1) return singles_.test(needle.at(0).unicode() & 1023u);
    for (qsizetype i = 0; i + 1 < n; ++i)
      if (!pairs_.test(Hash(needle.at(i), needle.at(i + 1)))) return false;
    return true;
  }

 private:
  static unsigned Hash(QChar a, QChar b) { return (a.unicode() * 31u + b.unicode()) & 4095u; }
  std::bitset<4096> pairs_;
  std::bitset<1024> singles_;
};

}  // namespace

QString TrimTitle(const QString& s) { return txt::Trim(s); }

PreparedRules::PreparedRules(const QStringList& ArtistExc, const QStringList& TCExc, const QStringList& RepExc) {
  artistsLower.reserve(ArtistExc.size());
  for (const QString& a : ArtistExc) artistsLower << txt::LowerAscii(a);
  titleCase.reserve(TCExc.size());
  for (const QString& e : TCExc) titleCase << SplitRule(e);
  replace.reserve(RepExc.size());
  for (const QString& e : RepExc) replace << SplitRule(e);
}

static QString RemoveTrackNumberLowered(const QString& s, const QStringList& artistsLower) {
  if (s.isEmpty()) return s;
  const QString lowered = txt::LowerAscii(s);
  const PairFilter filter(lowered);
  for (const QString& artist : artistsLower) {
    if (artist.isEmpty() || !filter.MayContain(artist)) continue;
    const qsizetype at = lowered.indexOf(artist);
    if (at < 0) continue;
    bool letterBefore = false;
    for (qsizetype k = 0; k <= at && !letterBefore; ++k) letterBefore = IsAsciiLetter(s.at(k));
    if (!letterBefore) return txt::Trim(s.mid(at));
  }
  if (!IsTrackNumberChar(s.at(0))) return s;
  qsizetype i = 0;
  while (i < s.size() && IsTrackNumberChar(s.at(i))) ++i;
  return txt::Trim(s.mid(i));
}

QString RemoveTrackNumber(const QString& s, const QStringList& ArtistExc) {
  QStringList lowered;
  lowered.reserve(ArtistExc.size());
  for (const QString& a : ArtistExc) lowered << txt::LowerAscii(a);
  return RemoveTrackNumberLowered(s, lowered);
}

QString RemoveTrackNumber(const QString& s, const PreparedRules& rules) {
  return RemoveTrackNumberLowered(s, rules.artistsLower);
}

static QString ApplyTitleCaseRules(const QString& s, bool useExceptions, const QList<Rule>& rules) {
  if (txt::IsBlank(s)) return {};
  QString w;
  w.reserve(s.size());
  bool wordStart = true;
  for (QChar c : s) {
    w.append(wordStart ? c.toUpper() : c.toLower());
    wordStart = IsWordDelimiter(c);
  }
  if (!useExceptions) return w;

  PairFilter filter(w);
  for (const Rule& rule : rules) {
    const QString& f = rule.find;
    if (f.isEmpty() || !filter.MayContain(f)) continue;
    bool replaced = false;
    // The search continues after each inserted replacement, so a rule whose
    // replacement contains its own find text cannot repeat forever.
    qsizetype from = 0;
    for (;;) {
      const qsizetype at = w.indexOf(f, from, Qt::CaseSensitive);
      if (at < 0) break;
      const qsizetype after = at + f.size();  // 0-based index just past the occurrence
      const bool startsWord = at == 0 || IsWordDelimiter(w.at(at - 1));
      const bool endsWord = after < w.size() && IsWordDelimiter(w.at(after));
      // An occurrence that ends at the last or second-to-last character also
      // counts ("oks" -> "OKs").
      const bool nearEnd = after + 1 >= w.size();
      if (!((startsWord && endsWord) || nearEnd)) break;
      w.replace(at, f.size(), rule.replace);
      from = at + rule.replace.size();
      replaced = true;
    }
    if (replaced) filter.Build(w);
  }
  return w;
}

QString ApplyTitleCase(const QString& s, bool useExceptions, const QStringList& TCExc) {
  QList<Rule> rules;
  if (useExceptions)
    for (const QString& e : TCExc) rules << SplitRule(e);
  return ApplyTitleCaseRules(s, useExceptions, rules);
}

QString ApplyTitleCase(const QString& s, bool useExceptions, const PreparedRules& rules) {
  return ApplyTitleCaseRules(s, useExceptions, rules.titleCase);
}

QString RemoveExtraSpaces(const QString& s) {
  QString r = txt::Trim(s);
  while (r.contains(QLatin1String("  "))) r = txt::Trim(r.replace(QLatin1String("  "), QLatin1String(" ")));
  return r;
}

static QString ApplyReplaceRuleList(const QString& s, const QList<Rule>& rules) {
  QString r = s;
  PairFilter filter(r);
  for (const Rule& rule : rules) {
    // Only a text that holds the find text is rewritten; the others are just
    // trimmed (which can only remove characters, so the filter stays valid).
    if (!rule.find.isEmpty() && filter.MayContain(rule.find)) {
      const QString replaced = ReplaceRuleMatches(r, rule);
      if (replaced != r) {
        r = replaced;
        filter.Build(r);
      }
    }
    r = txt::Trim(r);
  }
  return r;
}

QString ApplyReplaceRules(const QString& s, const QStringList& RepExc) {
  QList<Rule> rules;
  rules.reserve(RepExc.size());
  for (const QString& e : RepExc) rules << SplitRule(e);
  return ApplyReplaceRuleList(s, rules);
}

QString ApplyReplaceRules(const QString& s, const PreparedRules& rules) {
  return ApplyReplaceRuleList(s, rules.replace);
}

// Replaces every occurrence, comparing the letters a-z without case.
static QString ReplaceAsciiNoCase(const QString& s, const QString& from, const QString& to) {
  const QString hay = txt::LowerAscii(s);
  const QString needle = txt::LowerAscii(from);
  QString r;
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = hay.indexOf(needle, start, Qt::CaseSensitive);
    if (at < 0) break;
    r += s.mid(start, at - start);
    r += to;
    start = at + needle.size();
  }
  r += s.mid(start);
  return r;
}

QString ReplaceText(const QString& s, const QString& oldText, const QString& newText, bool ignoreCase) {
  if (oldText.isEmpty()) return txt::Trim(s);
  if (ignoreCase) return txt::Trim(ReplaceAsciiNoCase(s, oldText, newText));
  return txt::Trim(txt::ReplaceAll(s, oldText, newText));
}

QString AddText(const QString& s, const QString& text, bool before) {
  if (before) return text + txt::Trim(s);
  return txt::Trim(s + text);
}

QString RemoveEnclosedText(const QString& s, const QString& startText, const QString& endText) {
  const QString t = txt::Trim(s);
  const int a = txt::Pos(startText, t);
  if (a <= 0) return t;
  // The end marker is looked for after the start marker: an end marker that
  // comes first would otherwise duplicate the text between the two.
  const int b = txt::PosEx(endText, t, a + static_cast<int>(startText.size()));
  if (b <= 0) return t;
  const QString before = txt::Copy(t, 1, a - 1);
  const QString after = txt::CopyFrom(t, b + static_cast<int>(endText.size()));
  // "Song (Live) Edit" -> "Song Edit": the blanks on both sides of the removed
  // text become one.
  if (!before.isEmpty() && !after.isEmpty() && before.back().unicode() <= 32 && after.front().unicode() <= 32)
    return txt::Trim(txt::TrimRight(before) + u' ' + txt::TrimLeft(after));
  return txt::Trim(before + after);
}

QString CleanupStageOne(const QString& line, const PreparedRules& rules) {
  QString t = txt::Trim(line);
  t = RemoveTrackNumber(t, rules);
  t = RemoveExtraSpaces(t);
  // "The End: Reprise / Outro" would keep two blanks where the "/" was.
  return RemoveExtraSpaces(RemoveIllegalChars(t));
}

QString CleanupStageTwo(const QString& line, const PreparedRules& rules) {
  return ApplyReplaceRules(ApplyTitleCase(line, true, rules), rules);
}
