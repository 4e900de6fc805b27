/*
 * Runs the titler's list operations and marks what they changed. Each list operation applies a
 * per-line function from the clean-up code to every Source line, and the rule-based ones share a
 * single PreparedRules for the whole list. AllInOneCleanup keeps both stage results side by side,
 * so the caller can mark only the second stage's changes. HighlightLineChanges walks the two lines
 * together, marks letters that only changed case one at a time, and at a changed word picks up
 * again at the nearest word both lines share. It then joins the marked characters into ranges.
 */
#include "titles/titler.h"

#include <vector>

#include "core/textrules.h"
#include "titles/cleanup.h"

QStringList ApplyTitlerOp(TitlerOp op, const QStringList& source, const RuleLists& rules) {
  QStringList out;
  out.reserve(source.size());
  // Built once for the whole list rather than once per line.
  const PreparedRules prepared(rules);
  for (const QString& line : source) {
    // Only the illegal-character, track-number and title-case operations trim the line first; the
    // others receive it unchanged.
    switch (op) {
      case TitlerOp::Trim:
        out << TrimTitle(line);
        break;
      case TitlerOp::RemoveIllegal:
        out << RemoveIllegalChars(txt::Trim(line));
        break;
      case TitlerOp::RemoveTrackNumbers:
        out << RemoveTrackNumber(txt::Trim(line), prepared);
        break;
      case TitlerOp::TitleCase:
        out << ApplyTitleCase(txt::Trim(line), true, prepared);
        break;
      case TitlerOp::RemoveSpaces:
        out << RemoveExtraSpaces(line);
        break;
      case TitlerOp::ReplaceRules:
        out << ApplyReplaceRules(line, prepared);
        break;
    }
  }
  return out;
}

QStringList ReplaceTextLines(const QStringList& source, const QString& oldText, const QString& newText,
                             bool ignoreCase) {
  QStringList out;
  out.reserve(source.size());
  for (const QString& line : source) out << ReplaceText(line, oldText, newText, ignoreCase);
  return out;
}

// Blank lines are dropped, so Modified can be shorter than Source and its line numbers stop lining
// up with Source.
QStringList AddTextLines(const QStringList& source, const QString& text, bool before) {
  QStringList out;
  for (const QString& line : source)
    if (!txt::IsBlank(line)) out << AddText(line, text, before);
  return out;
}

// Blank lines are dropped here as well.
QStringList RemoveEnclosedTextLines(const QStringList& source, const QString& startText, const QString& endText) {
  QStringList out;
  for (const QString& line : source)
    if (!txt::IsBlank(line)) out << RemoveEnclosedText(line, startText, endText);
  return out;
}

CleanupResult AllInOneCleanup(const QStringList& source, const RuleLists& rules) {
  CleanupResult r;
  r.intermediate.reserve(source.size());
  r.modified.reserve(source.size());
  const PreparedRules prepared(rules);
  for (const QString& line : source) {
    // Both lists get one entry per source line, blank lines included, so their indexes match for
    // HighlightTitleChanges.
    const QString first = CleanupStageOne(line, prepared);
    r.intermediate << first;
    r.modified << CleanupStageTwo(first, prepared);
  }
  return r;
}

namespace {

// Every code unit up to and including the space counts as blank, control characters included.
bool IsBlankChar(QChar c) { return c.unicode() <= 32; }

struct Word {
  int start;
  int end;  // one past the last character
};

// Splits the text from position from into maximal runs of non-blank characters: "ab cd" from 0
// gives {0,2} and {3,5}. When from is inside a word, the first word starts at from.
std::vector<Word> WordsFrom(const QString& s, int from) {
  std::vector<Word> words;
  const int n = static_cast<int>(s.size());
  int k = from;
  while (k < n) {
    while (k < n && IsBlankChar(s.at(k))) ++k;
    if (k >= n) break;
    const int start = k;
    while (k < n && !IsBlankChar(s.at(k))) ++k;
    words.push_back({start, k});
  }
  return words;
}

// Moves back while the previous character is non-blank. In "ab cd", k=4 gives 3 and k=2 gives 0,
// because a position just after a word counts as part of that word.
int WordStart(const QString& s, int k) {
  while (k > 0 && !IsBlankChar(s.at(k - 1))) --k;
  return k;
}

bool SameWord(const QString& a, const Word& wa, const QString& b, const Word& wb) {
  if (wa.end - wa.start != wb.end - wb.start) return false;
  return QStringView(a)
             .mid(wa.start, wa.end - wa.start)
             .compare(QStringView(b).mid(wb.start, wb.end - wb.start), Qt::CaseInsensitive) == 0;
}

// Both folded forms are compared, so a pair that folds the same in only one direction still counts
// as a case change.
bool SameLetterIgnoringCase(QChar a, QChar b) { return a.toLower() == b.toLower() || a.toUpper() == b.toUpper(); }

}  // namespace

QList<HighlightRange> HighlightLineChanges(const QString& S, const QString& M) {
  const int ns = static_cast<int>(S.size());
  const int nm = static_cast<int>(M.size());
  // Holds one flag per character of M; setMarks clamps every range it is given to the line.
  std::vector<char> marked(static_cast<size_t>(nm), 0);
  auto setMarks = [&](int from, int to, char v) {
    for (int k = std::max(0, from); k < std::min(to, nm); ++k) marked[static_cast<size_t>(k)] = v;
  };

  int i = 0, j = 0;
  while (i < ns && j < nm) {
    const QChar a = S.at(i), b = M.at(j);
    const bool blankA = IsBlankChar(a), blankB = IsBlankChar(b);
    // Any two blank characters match each other, such as a tab against a space.
    if ((blankA && blankB) || a == b) {
      ++i;
      ++j;
      continue;
    }
    // A blank only one side has: nothing visible to mark.
    if (blankA) {
      ++i;
      continue;
    }
    if (blankB) {
      ++j;
      continue;
    }
    if (SameLetterIgnoringCase(a, b)) {
      setMarks(j, j + 1, 1);
      ++i;
      ++j;
      continue;
    }

    // A word changed: find the nearest pair of later words the two lines
    // share and mark everything in Modified before it, from the start of the
    // changed word.
    const int ws = WordStart(S, i);
    const int wm = WordStart(M, j);
    // Both word lists start at the start of the mismatching words, which makes sw[0] and mw[0] the
    // two changed words.
    const std::vector<Word> sw = WordsFrom(S, ws);
    const std::vector<Word> mw = WordsFrom(M, wm);
    // The chosen pair skips the fewest words in total, and a tie goes to the pair with the smaller
    // difference; (0,0) is skipped because those words differ. For S "a b c" and M "a x b c", the
    // mismatch is b against x and pair (0,1) matches b, so x is marked and both sides go on from
    // b.
    int bestA = -1, bestB = -1, bestSum = 0, bestSkew = 0;
    // The search looks a bounded number of words ahead, so a very long line
    // with many changes stays fast.
    constexpr int kLookAhead = 64;
    const int sCount = std::min(static_cast<int>(sw.size()), kLookAhead);
    const int mCount = std::min(static_cast<int>(mw.size()), kLookAhead);
    for (int x = 0; x < sCount; ++x) {
      for (int y = 0; y < mCount; ++y) {
        if (x == 0 && y == 0) continue;
        const int sum = x + y, skew = std::abs(x - y);
        // Pairs that cannot beat the current best are skipped before their words are compared.
        if (bestA >= 0 && (sum > bestSum || (sum == bestSum && skew >= bestSkew))) continue;
        if (!SameWord(S, sw[static_cast<size_t>(x)], M, mw[static_cast<size_t>(y)])) continue;
        bestA = x;
        bestB = y;
        bestSum = sum;
        bestSkew = skew;
      }
    }
    // Letters of this word marked as case changes were compared with the
    // wrong word; the decision below replaces them.
    setMarks(wm, j, 0);
    // With no shared word within reach, everything from the changed word to the last word of M is
    // marked and the walk stops. Setting j to nm also skips the trailing step below.
    if (bestA < 0) {
      if (!mw.empty()) setMarks(wm, mw.back().end, 1);
      j = nm;
      break;
    }
    // When bestB is 0, the changed word of M turns up later in S, so Source only lost words and
    // nothing is marked. For S "a x b" and M "a b", both sides simply go on from b.
    if (bestB > 0) setMarks(wm, mw[static_cast<size_t>(bestB - 1)].end, 1);
    i = sw[static_cast<size_t>(bestA)].start;
    j = mw[static_cast<size_t>(bestB)].start;
  }

  // Text that Modified has beyond the end of Source was added; a word that
  // was only lengthened is marked whole.
  if (i >= ns && j < nm) {
    // For S "ab" and M "abc" the walk ends at i=2, j=2; from equals j, so it moves back to 0 and
    // all of "abc" is marked. When blanks were skipped, from sits at a new word and only the text
    // from there on is marked.
    int from = j;
    while (from < nm && IsBlankChar(M.at(from))) ++from;
    if (from < nm) {
      if (from == j) from = WordStart(M, from);
      const std::vector<Word> rest = WordsFrom(M, from);
      if (!rest.empty()) setMarks(from, rest.back().end, 1);
    }
  }

  QList<HighlightRange> out;
  for (int k = 0; k < nm;) {
    if (!marked[static_cast<size_t>(k)]) {
      ++k;
      continue;
    }
    const int start = k;
    while (k < nm && marked[static_cast<size_t>(k)]) ++k;
    out.append({0, start, k - start});
  }
  return out;
}

QList<HighlightRange> HighlightTitleChanges(const QStringList& source, const QStringList& modified) {
  QList<HighlightRange> out;
  // Only the lines both lists have are compared; the extra lines of the longer list are never
  // marked.
  const qsizetype n = std::min(source.size(), modified.size());
  for (qsizetype line = 0; line < n; ++line) {
    for (HighlightRange r : HighlightLineChanges(source.at(line), modified.at(line))) {
      r.line = static_cast<int>(line);
      out.append(r);
    }
  }
  return out;
}
