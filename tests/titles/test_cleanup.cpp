#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "titles/cleanup.h"
#include "titles/rulelists.h"

namespace {

RuleLists Defaults() {
  RuleLists r;
  ApplyStartupDefaults(r);
  return r;
}

}  // namespace

TEST(Cleanup, IllegalCharactersAndTrimming) {
  EXPECT_EQ(RemoveIllegalChars("A/B: Live?"), "AB Live");
  EXPECT_EQ(RemoveIllegalChars(" a\\b\"c<d>e|f*g "), " abcdefg ");
  EXPECT_EQ(RemoveIllegalChars(""), "");
  EXPECT_EQ(RemoveIllegalCharsAndTrim(" <a> "), "a");
  EXPECT_EQ(TrimTitle("\t a b \x01"), "a b");
}

TEST(Cleanup, RemoveTrackNumber) {
  const QStringList artists = {"3 Hills", "10cc"};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"07 - Song", "Song"},
      {"1. Song", "Song"},
      {"12", ""},
      {"Track 5", "Track 5"},
      {"01 - 99 Summer Nights", "Summer Nights"},  // a leading number word goes too
      {"3 - 3 Hills - Rain", "3 Hills - Rain"},
      {"04_-_10CC - Rubber Bullets", "10CC - Rubber Bullets"},
      {"Rain 3 Hills", "Rain 3 Hills"},  // a letter before the artist name: not a track number
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveTrackNumber(c.in, artists), c.out) << c.in;
  // Accented letters do not count as letters in front of an artist name.
  EXPECT_EQ(RemoveTrackNumber(QString::fromUtf8("1 é 10cc"), artists), "10cc");
}

TEST(Cleanup, TitleCasePass) {
  const QStringList none;
  EXPECT_EQ(ApplyTitleCase("  hello world  ", false, none), "  Hello World  ");
  EXPECT_EQ(ApplyTitleCase("o'neil", false, none), "O'neil");
  EXPECT_EQ(ApplyTitleCase("hello-world", false, none), "Hello-World");
  EXPECT_EQ(ApplyTitleCase("SONG (LIVE)[EDIT]", false, none), "Song (Live)[Edit]");
  EXPECT_EQ(ApplyTitleCase(QString::fromUtf8("éTÉ à paris"), false, none), QString::fromUtf8("Été À Paris"));
  EXPECT_EQ(ApplyTitleCase(" \t ", true, none), "");
}

TEST(Cleanup, TitleCaseExceptionQualification) {
  const QStringList ok = {"Ok|OK"};
  EXPECT_EQ(ApplyTitleCase("ok then", true, ok), "OK Then");
  EXPECT_EQ(ApplyTitleCase("oks", true, ok), "OKs");  // ends at the second-to-last character
  EXPECT_EQ(ApplyTitleCase("okay then", true, ok), "Okay Then");
  EXPECT_EQ(ApplyTitleCase("say ok", true, ok), "Say OK");
  // After an occurrence that does not qualify, later ones of that rule stay.
  EXPECT_EQ(ApplyTitleCase("dj-djx dj", true, QStringList{"Dj|DJ"}), "DJ-Djx Dj");
  EXPECT_EQ(ApplyTitleCase("dj dj dj", true, QStringList{"Dj|DJ"}), "DJ DJ DJ");

  const RuleLists d = Defaults();
  EXPECT_EQ(ApplyTitleCase("dj night mix", true, d.TCExc), "DJ Night Mix");
  EXPECT_EQ(ApplyTitleCase("part ii", true, d.TCExc), "Part II");
  EXPECT_EQ(ApplyTitleCase("rain (feat. anna)", true, d.TCExc), "Rain (feat. Anna)");
}

TEST(Cleanup, TitleCaseExceptionWhoseReplacementHoldsItsFindTextEnds) {
  EXPECT_EQ(ApplyTitleCase("dj dj", true, QStringList{"Dj|Dj"}), "Dj Dj");
  EXPECT_EQ(ApplyTitleCase("dj dj", true, QStringList{"Dj|Dj Dj"}), "Dj Dj Dj Dj");
  // A replacement that recreates the find text just after itself.
  EXPECT_EQ(ApplyTitleCase("ab", true, QStringList{"Ab|xAb"}), "xAb");
}

TEST(Cleanup, SpacesReplaceRulesAndFreeEdits) {
  EXPECT_EQ(RemoveExtraSpaces(" a   b "), "a b");
  EXPECT_EQ(RemoveExtraSpaces("a \t b"), "a \t b");  // only blanks collapse

  // Rules act in list order, each result trimmed; an empty find text only trims.
  EXPECT_EQ(ApplyReplaceRules(" Rain_Man () ", {"()|", "_| ", "|x"}), "Rain Man");
  EXPECT_EQ(ApplyReplaceRules("Dr Who Ft Anna", {"Dr |Dr. ", "Ft |feat. "}), "Dr. Who feat. Anna");

  EXPECT_EQ(ReplaceText(" Love Me Love ", "love", "Hate", true), "Hate Me Hate");
  EXPECT_EQ(ReplaceText(" Love Me Love ", "love", "Hate", false), "Love Me Love");
  EXPECT_EQ(ReplaceText(" a ", "", "x", false), "a");

  EXPECT_EQ(AddText("  Song ", "Band - ", true), "Band - Song");
  EXPECT_EQ(AddText("Song", " (Live) ", false), "Song (Live)");

  EXPECT_EQ(RemoveEnclosedText("Song (Live) Edit", "(", ")"), "Song Edit");
  EXPECT_EQ(RemoveEnclosedText("A (b) C (d)", "(", ")"), "A C (d)");  // only the first pair
  EXPECT_EQ(RemoveEnclosedText(" Song [Live ", "[", "]"), "Song [Live");
  EXPECT_EQ(RemoveEnclosedText("Song <!-- x --> End", "<!--", "-->"), "Song End");
}

TEST(Cleanup, RemoveEnclosedTextNeverDuplicatesText) {
  // An end marker before the start marker is not a pair.
  EXPECT_EQ(RemoveEnclosedText("a) b (c", "(", ")"), "a) b (c");
  EXPECT_EQ(RemoveEnclosedText("a) b (c) d", "(", ")"), "a) b d");
  // Same start and end marker: the quoted text goes.
  EXPECT_EQ(RemoveEnclosedText("Song \"Live\" Mix", "\"", "\""), "Song Mix");
}

TEST(Cleanup, AllInOneTitle) {
  const RuleLists d = Defaults();
  EXPECT_EQ(CleanupTitle("  07 -  dj  night mix: ", d), "DJ Night Mix");
  EXPECT_EQ(CleanupTitle("03. rain featuring anna", d), "Rain feat. Anna");
}
