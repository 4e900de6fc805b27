/*
 * Handles rule entries of the form "find|replacement" and the lists that hold them.
 * IndexOfRuleMatch finds the find text only where it does not run into a neighbouring letter or
 * digit. ReplaceRuleMatches applies such matches left to right without overlap. RuleList keeps
 * entries either in insertion order or sorted case-insensitively without duplicates. RuleLists
 * maps each TExceptionList value to one list, and the startup and default routines fill empty
 * lists and order the movie, folder and album lists by length.
 */
#include "rules/rulelists.h"

#include <algorithm>

Rule SplitRule(const QString& entry) {
  const qsizetype bar = entry.indexOf(u'|');
  // An entry without a bar yields two empty parts. "a|b|c" splits at the first bar into "a" and
  // "b|c".
  if (bar < 0) return {QString(), QString()};
  return {entry.left(bar), entry.mid(bar + 1)};
}

QString FindText(const QString& entry) {
  const qsizetype bar = entry.indexOf(u'|');
  return bar < 0 ? QString() : entry.left(bar);
}

namespace {

// The code point that ends just before index i (surrogate pairs read whole).
char32_t CodePointBefore(const QString& s, qsizetype i) {
  const char16_t low = s.at(i - 1).unicode();
  // The caller must pass i of at least 1; a lone low surrogate is returned as it stands.
  if (QChar::isLowSurrogate(low) && i >= 2 && QChar::isHighSurrogate(s.at(i - 2).unicode()))
    return QChar::surrogateToUcs4(s.at(i - 2).unicode(), low);
  return low;
}

// The code point that starts at index i.
char32_t CodePointAt(const QString& s, qsizetype i) {
  const char16_t high = s.at(i).unicode();
  // The caller must pass i below the size; a lone high surrogate is returned as it stands.
  if (QChar::isHighSurrogate(high) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode()))
    return QChar::surrogateToUcs4(high, s.at(i + 1).unicode());
  return high;
}

bool IsWordChar(char32_t c) { return QChar::isLetterOrNumber(c); }

}  // namespace

qsizetype IndexOfRuleMatch(const QString& text, const QString& find, qsizetype from, Qt::CaseSensitivity cs) {
  // An empty find never matches, so the replace loop always advances.
  if (find.isEmpty()) return -1;
  // Boundaries are checked only at ends of find that are word characters. With find "Mr." in
  // "Mr.Smith", the start is checked, the end ('.') is not, and the match is at 0. Find "cat" in
  // "concat" is skipped because 'n' precedes it.
  const bool wordStart = IsWordChar(CodePointAt(find, 0));
  const bool wordEnd = IsWordChar(CodePointBefore(find, find.size()));
  // The next search starts one past the rejected hit, so overlapping occurrences are still tried.
  for (qsizetype at = text.indexOf(find, from, cs); at >= 0; at = text.indexOf(find, at + 1, cs)) {
    const qsizetype after = at + find.size();
    if (wordStart && at > 0 && IsWordChar(CodePointBefore(text, at))) continue;
    if (wordEnd && after < text.size() && IsWordChar(CodePointAt(text, after))) continue;
    return at;
  }
  return -1;
}

QString ReplaceRuleMatches(const QString& text, const QString& find, const QString& replacement,
                           Qt::CaseSensitivity cs) {
  qsizetype at = IndexOfRuleMatch(text, find, 0, cs);
  if (at < 0) return text;
  QString r;
  r.reserve(text.size());
  qsizetype copied = 0;
  // The search resumes after each replaced span and checks boundaries against the original text.
  // Replacing "x" with "xx" in "x y x" gives "xx y xx" with no rescan of inserted text.
  for (; at >= 0; at = IndexOfRuleMatch(text, find, copied, cs)) {
    r += QStringView(text).mid(copied, at - copied);
    r += replacement;
    copied = at + find.size();
  }
  r += QStringView(text).mid(copied);
  return r;
}

// For example, "b|1", "abc|2", "ab|3", "xy|4" become "abc|2", "ab|3", "xy|4", "b|1".
void SortbyItemLength(QStringList& SL) {
  // Repeatedly take the first item with the longest find text: a stable
  // longest-first order, and a list of empty find texts keeps its order.
  std::stable_sort(SL.begin(), SL.end(),
                   [](const QString& a, const QString& b) { return FindText(a).size() > FindText(b).size(); });
}

// Whole entries are compared, replacement included, ignoring case, so "The|x" and "the|X" count as
// the same entry in a sorted list.
int RuleList::Compare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// An unsorted list appends anything, duplicates included. A sorted list inserts at the lower bound
// and returns false for an entry equal ignoring case.
bool RuleList::Add(const QString& entry) {
  if (!sorted_) {
    items_.append(entry);
    return true;
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), entry,
                             [](const QString& a, const QString& b) { return Compare(a, b) < 0; });
  if (it != items_.end() && Compare(*it, entry) == 0) return false;
  items_.insert(it, entry);
  return true;
}

int RuleList::IndexOf(const QString& entry) const {
  // Unsorted lookup is exact-case and linear; sorted lookup is binary and ignores case, so results
  // differ by mode.
  if (!sorted_) return static_cast<int>(items_.indexOf(entry));
  auto it = std::lower_bound(items_.begin(), items_.end(), entry,
                             [](const QString& a, const QString& b) { return Compare(a, b) < 0; });
  if (it != items_.end() && Compare(*it, entry) == 0) return static_cast<int>(it - items_.begin());
  return -1;
}

void RuleList::AddAll(const QStringList& entries) {
  items_ += entries;
  if (!sorted_) return;
  // The same list as adding one by one, without moving the tail on every insert:
  // a stable sort keeps the earliest of equal entries first, and that one stays.
  std::stable_sort(items_.begin(), items_.end(), [](const QString& a, const QString& b) { return Compare(a, b) < 0; });
  const auto end =
      std::unique(items_.begin(), items_.end(), [](const QString& a, const QString& b) { return Compare(a, b) == 0; });
  items_.erase(end, items_.end());
}

// Replaces the content under the same sorting and duplicate rules as AddAll.
void RuleList::Assign(const QStringList& entries) {
  items_.clear();
  AddAll(entries);
}

RuleList& RuleLists::List(TExceptionList which) {
  switch (which) {
    case elReplacements:
      return RepExc;
    case elMovieReplacements:
      return MovieRep;
    case elTitleCaseExceptions:
      return TCExc;
    case elFolderReplacements:
      return FolderRep;
    case elAlbumReplacements:
      return AlbumRep;
    case elArtistExceptions:
      return ArtistExc;
  }
  // Reached only for a value outside the listed enumerators.
  return RepExc;
}

const RuleList& RuleLists::List(TExceptionList which) const { return const_cast<RuleLists*>(this)->List(which); }

void LoadDefaults(TExceptionList which, RuleList& list) {
  switch (which) {
    case elReplacements:
      LoadDefReps(list);
      break;
    case elMovieReplacements:
      LoadDefMovieReps(list);
      break;
    case elTitleCaseExceptions:
      LoadDefExcs(list);
      break;
    case elFolderReplacements:
      LoadDefFolderReps(list);
      break;
    case elAlbumReplacements:
      LoadDefAlbumReps(list);
      break;
    case elArtistExceptions:
      LoadDefArtistExcs(list);
      break;
  }
}

QStringList DefaultRules(TExceptionList which) {
  // These three lists are kept sorted without duplicates; the other three are ordered longest find
  // first.
  const bool sorted = which == elReplacements || which == elTitleCaseExceptions || which == elArtistExceptions;
  RuleList list(sorted);
  LoadDefaults(which, list);
  if (!sorted) list.SortByLength();
  return list.items();
}

void ApplyStartupDefaults(RuleLists& lists) {
  for (TExceptionList which : {elTitleCaseExceptions, elReplacements, elMovieReplacements, elFolderReplacements,
                               elAlbumReplacements, elArtistExceptions}) {
    RuleList& l = lists.List(which);
    // Only an empty list receives defaults, so a list that already has entries is never merged
    // with them.
    if (l.isEmpty()) LoadDefaults(which, l);
  }
  // These three lists are reordered longest find first on every startup, including lists that
  // already had entries.
  lists.MovieRep.SortByLength();
  lists.FolderRep.SortByLength();
  lists.AlbumRep.SortByLength();
}
