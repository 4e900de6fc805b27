/*
 * Checks the txt text helpers: one-based positions where 0 means not found, copies clipped at the
 * string's end, trimming of codes up to 32 only, case folding of ASCII letters only, file name
 * parts and line splitting.
 */
#include <gtest/gtest.h>

#include "core/textrules.h"

using namespace txt;

TEST(TextRules, PositionsAreOneBasedAndCopiesStopAtTheEnd) {
  EXPECT_EQ(Pos("b", "abcb"), 2);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  // The search starts at position 3, so it skips the "b" at 2 and finds the one at 4.
  EXPECT_EQ(PosEx("b", "abcb", 3), 4);
  EXPECT_EQ(Copy("abcdef", 3, 100), "cdef");
  // A start of 5 lies past the end of a 3-character string and gives an empty string rather than a
  // failure.
  EXPECT_EQ(Copy("abc", 5, 2), "");
  EXPECT_EQ(CopyFrom("abc", 2), "bc");
}

TEST(TextRules, TrimRemovesEveryCodeUpTo32AndNothingElse) {
  EXPECT_EQ(Trim(QString("\t\x01 a b \r\n")), "a b");
  // U+00A0 is above 32, so it is kept even though it is a space.
  EXPECT_EQ(Trim(QString::fromUtf8("\u00a0a\u00a0")), QString::fromUtf8("\u00a0a\u00a0"));
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_FALSE(IsBlank(" x "));
}

TEST(TextRules, CaseFoldingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperAscii(QString::fromUtf8("abcé")), QString::fromUtf8("ABCé"));
  EXPECT_TRUE(SameTextAscii("MiXeD", "mixed"));
  EXPECT_FALSE(SameTextAscii(QString::fromUtf8("É"), QString::fromUtf8("é")));
}

TEST(TextRules, FileNameParts) {
  EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
  // Only the last dot in the name counts, so ".tar.gz" yields ".gz".
  EXPECT_EQ(ExtractFileExt("/a/c.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("/a.b/c", ".txt"), "/a.b/c.txt");
  EXPECT_EQ(ChangeFileExt("/a/c.mp3", ".MP3"), "/a/c.MP3");
  EXPECT_EQ(ExtractFilePath("/films/x.mkv"), "/films/");
  EXPECT_EQ(ExtractFileName("/films/x.mkv"), "x.mkv");
}

TEST(TextRules, SplitLinesHandlesEveryLineEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
  // A final line end adds no empty last line, while an empty line in the middle is kept.
  EXPECT_EQ(SplitLines("a\n\nb\n"), QStringList({"a", "", "b"}));
}
