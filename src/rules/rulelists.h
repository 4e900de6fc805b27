#pragma once
// The six rule lists that steer the clean-up of titles and names. A rule is
// one string: the find text, "|", the replacement (the artist list holds plain
// names). Three lists are kept sorted without regard to case and ignore
// duplicates; the other three keep the longest-find-first order.

#include <QString>
#include <QStringList>

enum TExceptionList {
  elReplacements,
  elMovieReplacements,
  elTitleCaseExceptions,
  elFolderReplacements,
  elAlbumReplacements,
  elArtistExceptions,
};

struct Rule {
  QString find;
  QString replace;
};

// Splits at the first "|": find text before it, replacement after it. An entry
// without "|" has an empty find text (and is skipped where rules are applied).
Rule SplitRule(const QString& entry);
// The find text of an entry (empty when there is no "|").
QString FindText(const QString& entry);

// Where a rule's find text matches. A find text that begins (ends) with a
// letter or digit matches only where the text has no letter or digit just
// before (after) it, so "Jay Z|Jay-Z" leaves "Jay Zeta" alone; a find text that
// begins or ends with a blank or punctuation matches at any position on that
// side. Every list that replaces text uses these, so they all agree.
//
// Index of the first match at or after from, -1 when there is none (or find
// is empty).
qsizetype IndexOfRuleMatch(const QString& text, const QString& find, qsizetype from = 0,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive);
// Every match replaced, left to right; the inserted text is not searched again.
QString ReplaceRuleMatches(const QString& text, const QString& find, const QString& replacement,
                           Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline QString ReplaceRuleMatches(const QString& text, const Rule& rule, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  return ReplaceRuleMatches(text, rule.find, rule.replace, cs);
}

// Longest find text first; equal lengths keep their order.
void SortbyItemLength(QStringList& SL);

class RuleList {
 public:
  explicit RuleList(bool sorted = false) : sorted_(sorted) {}

  bool sorted() const { return sorted_; }
  const QStringList& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.isEmpty(); }

  // Sorted lists insert in order and ignore an entry equal to a stored one
  // apart from letter case; returns false when ignored.
  bool Add(const QString& entry);
  // Add for each entry in turn, in O(n log n).
  void AddAll(const QStringList& entries);
  void Clear() { items_.clear(); }
  void RemoveAt(int i) { items_.removeAt(i); }
  // Index of the entry: sorted lists compare without case, others exactly.
  int IndexOf(const QString& entry) const;
  // Replaces the contents (sorted lists re-sort and drop duplicates).
  void Assign(const QStringList& entries);
  // Re-orders an unsorted list longest-find-first.
  void SortByLength() { SortbyItemLength(items_); }

  static int Compare(const QString& a, const QString& b);

 private:
  bool sorted_;
  QStringList items_;
};

struct RuleLists {
  RuleList TCExc{true};
  RuleList RepExc{true};
  RuleList MovieRep{false};
  RuleList FolderRep{false};
  RuleList AlbumRep{false};
  RuleList ArtistExc{true};

  RuleList& List(TExceptionList which);
  const RuleList& List(TExceptionList which) const;
};

// The built-in rows of each list, appended to the given list.
void LoadDefExcs(RuleList& ExcStringList);
void LoadDefReps(RuleList& ExcStringList);
void LoadDefArtistExcs(RuleList& ExcStringList);
void LoadDefFolderReps(RuleList& ExcStringList);
void LoadDefMovieReps(RuleList& ExcStringList);
void LoadDefAlbumReps(RuleList& ExcStringList);
void LoadDefaults(TExceptionList which, RuleList& ExcStringList);
// A list's built-in rows in their final order (sorted, or by length).
QStringList DefaultRules(TExceptionList which);

// Gives every empty list its defaults and orders the length-ordered lists.
void ApplyStartupDefaults(RuleLists& lists);
