/*
 * Holds the rule lists that the replace and exception dialogs edit, where each entry is a find
 * text and a replacement joined by the first '|'. A RuleList either keeps its items in
 * case-insensitive order with no entries that differ only in case, or keeps them in the order they
 * were added. The movie, folder and album lists are instead ordered longest find text first, so
 * DefaultRules, ApplyStartupDefaults and SortByLength put them back in that order after loading.
 */
#include "titles/rulelists.h"

#include <algorithm>

// Splits at the first bar only, so "a|b|c" gives find "a" and replacement "b|c"; an entry with no
// bar gives two empty strings.
Rule SplitRule(const QString& entry) {
  const qsizetype bar = entry.indexOf(u'|');
  if (bar < 0) return {QString(), QString()};
  return {entry.left(bar), entry.mid(bar + 1)};
}

QString FindText(const QString& entry) {
  const qsizetype bar = entry.indexOf(u'|');
  return bar < 0 ? QString() : entry.left(bar);
}

void SortbyItemLength(QStringList& SL) {
  // Repeatedly take the first item with the longest find text: a stable
  // longest-first order, and a list of empty find texts keeps its order.
  std::stable_sort(SL.begin(), SL.end(),
                   [](const QString& a, const QString& b) { return FindText(a).size() > FindText(b).size(); });
}

int RuleList::Compare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }

// A sorted list inserts the entry at its ordered place and returns false when an entry equal to it
// ignoring case is already there. An unsorted list takes every entry, duplicates included.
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
  // An unsorted list matches exactly, case included; a sorted list matches ignoring case, by
  // binary search.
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
  // The new entries come after the current items, so an existing entry outranks a new one that
  // differs only in case.
  const auto end = std::unique(items_.begin(), items_.end(),
                               [](const QString& a, const QString& b) { return Compare(a, b) == 0; });
  items_.erase(end, items_.end());
}

void RuleList::Assign(const QStringList& entries) {
  // Clearing first means a sorted list ends up ordered and free of duplicates, whatever order the
  // entries came in.
  items_.clear();
  AddAll(entries);
}

RuleList& RuleLists::List(TExceptionList which) {
  switch (which) {
    case elReplacements: return RepExc;
    case elMovieReplacements: return MovieRep;
    case elTitleCaseExceptions: return TCExc;
    case elFolderReplacements: return FolderRep;
    case elAlbumReplacements: return AlbumRep;
    case elArtistExceptions: return ArtistExc;
  }
  // A value outside the enumeration falls back to the default replace list.
  return RepExc;
}

const RuleList& RuleLists::List(TExceptionList which) const {
  return const_cast<RuleLists*>(this)->List(which);
}

void LoadDefaults(TExceptionList which, RuleList& list) {
  switch (which) {
    case elReplacements: LoadDefReps(list); break;
    case elMovieReplacements: LoadDefMovieReps(list); break;
    case elTitleCaseExceptions: LoadDefExcs(list); break;
    case elFolderReplacements: LoadDefFolderReps(list); break;
    case elAlbumReplacements: LoadDefAlbumReps(list); break;
    case elArtistExceptions: LoadDefArtistExcs(list); break;
  }
}

QStringList DefaultRules(TExceptionList which) {
  // These three lists stay alphabetical through Add; the other three are returned longest find
  // text first.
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
    // Only an empty list gets its defaults; a list that already holds entries is kept as it is.
    if (l.isEmpty()) LoadDefaults(which, l);
  }
  // These three are re-sorted even when they already held entries.
  lists.MovieRep.SortByLength();
  lists.FolderRep.SortByLength();
  lists.AlbumRep.SortByLength();
}
