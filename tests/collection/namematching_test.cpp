/*
 * Tests the name-matching helpers: RemovePunctuation, SplitWords, SoundexCode, CloseMatch
 * relevance and threshold decisions, and ReadThreshold with its fallback value. Each relevance
 * case is also checked with its arguments swapped, so the score must not depend on argument order.
 */
#include <gtest/gtest.h>

#include "collection/namematching.h"

using namespace collection;

TEST(NameMatching, RemovePunctuationKeepsBlanksDigitsAsciiLetters) {
  EXPECT_EQ(RemovePunctuation("Hi-Fi: No.1 (Mix)"), "HiFi No1 Mix");
  // The tab and every non-ASCII character are dropped. The space before the Chinese character
  // stays.
  EXPECT_EQ(RemovePunctuation(QString::fromUtf8("Beyonc\u00e9\tL\u00f8ve \u4e2d!")), "BeyoncLve ");
}

TEST(NameMatching, SplitWordsDropsShortPiecesAndDuplicates) {
  // of is dropped as too short, and the second love as a duplicate. The rest comes back sorted.
  EXPECT_EQ(SplitWords("love  luv love of the end"), QStringList({"end", "love", "luv", "the"}));
  // Both words are under three letters, so nothing is left.
  EXPECT_TRUE(SplitWords("ab cd").isEmpty());
}

TEST(NameMatching, SoundexCodes) {
  const struct {
    const char* word;
    const char* code;
  } cases[] = {
      {"rhapsody", "R123"}, {"rapsody", "R123"}, {"robert", "R163"}, {"rupert", "R163"},  {"2pac", "2120"},
      {"ashcraft", "A261"}, {"pfister", "P236"}, {"lee", "L000"},    {"tymczak", "T522"}, {"honeyman", "H555"},
  };
  // 2pac keeps its leading digit as the first character of the code.
  for (const auto& c : cases) EXPECT_EQ(SoundexCode(c.word), QString(c.code)) << c.word;
}

TEST(NameMatching, CloseMatchRelevanceExamples) {
  const struct {
    const char* a;
    const char* b;
    int relevance;
  } cases[] = {
      {"Moonlight Harbor - Silver Rhapsody", "Moonlight Harbor - Silver Rapsody", 87},
      {"The Lanterns - Let It Rain", "Lanterns - Let It Rain", 87},
      {"River Song", "Rover Sang", 50},
      {"luv love", "love", 75},
      {"Love Love Love", "love", 100},
      {"AB - CD", "AB - CD", 0},
      {"Harbor Lights - Blue Bomb.mp3", "Harbor Lights - Blue Bomb", 75},
      {"", "anything here", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CloseMatch(c.a, c.b, 50).relevance, c.relevance) << c.a << " / " << c.b;
    EXPECT_EQ(CloseMatch(c.b, c.a, 50).relevance, c.relevance) << "swapped: " << c.a;
  }
}

TEST(NameMatching, ThresholdDecidesAndZeroAcceptsEverything) {
  EXPECT_TRUE(CloseMatch("The Lanterns - Let It Rain", "Lanterns - Let It Rain", 87).matches);
  // A pair matches when relevance reaches the threshold: 87 is accepted, 88 is not.
  EXPECT_FALSE(CloseMatch("The Lanterns - Let It Rain", "Lanterns - Let It Rain", 88).matches);
  EXPECT_TRUE(CloseMatch("AB - CD", "xy", 0).matches);
  // Zero accepts even a pair with no shared words, while 1 rejects it.
  EXPECT_FALSE(CloseMatch("AB - CD", "xy", 1).matches);
}

TEST(NameMatching, ThresholdReading) {
  bool valid = true;
  // Text that is not a number falls back to 85 and clears the valid flag.
  EXPECT_EQ(ReadThreshold("abc", &valid), 85);
  EXPECT_FALSE(valid);
  EXPECT_EQ(ReadThreshold("", &valid), 85);
  EXPECT_EQ(ReadThreshold("90", &valid), 90);
  EXPECT_TRUE(valid);
}
