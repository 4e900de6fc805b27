/*
 * Scores how alike two texts are by their words, for the close-match option. PrepareWords
 * lowercases the text, drops punctuation, keeps the distinct words of three or more characters in
 * sorted order, and gives each word a packed four-character Soundex code. Relevance then scores
 * two such sets from 0 to 100, and CloseMatch runs both steps and compares the score with a
 * threshold.
 */
#include "collection/namematching.h"

#include <algorithm>
#include <cmath>

#include "core/textrules.h"

namespace collection {

QStringList MatchOptionCaptions() {
  return {"Exact Match (Case Ignored)", "Remove Punctuation", "Close Match (Slower)"};
}

QString RemovePunctuation(const QString& text) {
  QString r;
  r.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) r.append(c);
  }
  return r;
}

QStringList SplitWords(const QString& text) {
  QStringList words;
  for (const QString& piece : text.split(u' ')) {
    const QString w = txt::Trim(piece);
    if (w.size() >= 3) words.append(w);
  }
  words.sort();
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

static char SoundexDigit(char16_t u) {
  switch (u) {
    case u'B':
    case u'F':
    case u'P':
    case u'V':
      return '1';
    case u'C':
    case u'G':
    case u'J':
    case u'K':
    case u'Q':
    case u'S':
    case u'X':
    case u'Z':
      return '2';
    case u'D':
    case u'T':
      return '3';
    case u'L':
      return '4';
    case u'M':
    case u'N':
      return '5';
    case u'R':
      return '6';
    case u'H':
    case u'W':
      return 'h';  // neither codes nor separates
    default:
      return '0';  // vowels, Y and non-letters separate
  }
}

static char16_t UpperAsciiChar(char16_t u) { return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u; }

// prev starts as the first letter's digit, so a following letter of the same group is not coded
// twice. A vowel resets prev to '0', so the same digit may follow it, while H and W leave prev
// unchanged. Example: "songs" gives S, skips O, appends 5 and 2, skips the last S as equal to
// prev, and pads to "S520". The result always has exactly four characters.
QString SoundexCode(const QString& word) {
  if (word.isEmpty()) return QStringLiteral("0000");
  QString code;
  code.reserve(4);
  const char16_t first = UpperAsciiChar(word.at(0).unicode());
  code.append(QChar(first));
  char prev = SoundexDigit(first);
  for (qsizetype i = 1; i < word.size() && code.size() < 4; ++i) {
    const char d = SoundexDigit(UpperAsciiChar(word.at(i).unicode()));
    if (d == 'h') continue;
    if (d != '0' && d != prev) code.append(QChar(d));
    prev = d;
  }
  while (code.size() < 4) code.append(u'0');
  return code;
}

// Needs a code of at least four characters, which SoundexCode always returns.
static quint32 PackCode(const QString& code) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v = v * 65599u + code.at(i).unicode();
  return v;
}

WordSet PrepareWords(const QString& text) {
  WordSet s;
  s.words = SplitWords(RemovePunctuation(txt::LowerAscii(text)));
  s.soundex.reserve(s.words.size());
  for (const QString& w : s.words) s.soundex.append(PackCode(SoundexCode(w)));
  return s;
}

// Each pair of words with equal codes adds half a point, and a full point when the words are equal
// too. Example: {love, song} against {love, songs} gives 1 + 0.5 = 1.5, so r = (75 + 75) / 2 = 75.
int Relevance(const WordSet& a, const WordSet& b) {
  const qsizetype na = a.words.size(), nb = b.words.size();
  if (na == 0 || nb == 0) return 0;
  // Scores are multiples of 0.5: count in halves to stay exact.
  qint64 halves = 0;
  for (qsizetype i = 0; i < na; ++i)
    for (qsizetype j = 0; j < nb; ++j) {
      if (a.soundex[i] != b.soundex[j]) continue;  // equal words have equal codes
      halves += (a.words[i] == b.words[j]) ? 2 : 1;
    }
  const double s = halves / 2.0;
  double r;
  if (s <= na && s <= nb) {
    r = std::trunc((100.0 * s / na + 100.0 * s / nb) / 2.0);
  } else {
    r = 0;
    if (s > na) r = std::trunc(100.0 * s / nb);
    if (s > nb) r = std::trunc(100.0 * s / na);
  }
  return int(std::min(r, 100.0));
}

CloseMatchResult CloseMatch(const QString& textA, const QString& textB, int threshold) {
  const int r = Relevance(PrepareWords(textA), PrepareWords(textB));
  return {r >= threshold, r};
}

int ReadThreshold(const QString& text, bool* valid) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (valid) *valid = ok;
  // Text that is not an integer gives 85.
  return ok ? v : 85;
}

}  // namespace collection
