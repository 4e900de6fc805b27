#pragma once
// Comparing names of files and titles: the three match options, punctuation
// removal, word lists, Soundex codes and the close-match relevance score.

#include <QString>
#include <QStringList>

namespace collection {

enum MatchOption { moExact = 0, moRemovePunctuation = 1, moCloseMatch = 2 };

// Captions of the option selectors, in index order.
QStringList MatchOptionCaptions();

// Keeps only blanks, digits and the ASCII letters; drops everything else.
QString RemovePunctuation(const QString& text);

// The distinct pieces between single blanks that are at least 3 characters
// long after trimming, sorted.
QStringList SplitWords(const QString& text);

// American Soundex code of length 4 (see the .cpp for the exact rules).
QString SoundexCode(const QString& word);

struct CloseMatchResult {
  bool matches = false;
  int relevance = 0;
};

CloseMatchResult CloseMatch(const QString& textA, const QString& textB, int threshold);

// Relevance of two prepared word lists; the building block of CloseMatch,
// exposed so that callers comparing many pairs can prepare each side once.
struct WordSet {
  QStringList words;
  QList<quint32> soundex;  // the 4-character code packed into 32 bits
};
WordSet PrepareWords(const QString& text);
int Relevance(const WordSet& a, const WordSet& b);

// Reads a threshold field: its integer value, or 85 when the text is not an
// integer (valid is then false and the caller puts "85" back into the field).
int ReadThreshold(const QString& text, bool* valid = nullptr);

}  // namespace collection
