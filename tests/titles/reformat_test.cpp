#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "titles/reformat.h"

TEST(Reformat, LinesFromOneFormatToAnother) {
  struct Case {
    const char* from;
    const char* to;
    const char* line;
    const char* out;
  } cases[] = {
      {"%T% - %A%", "%A% - %T%", "Rain - Band", "Band - Rain"},
      {"%N%. %A% - %T%", "%A% - %T%", "1. Band - Rain", "Band - Rain"},
      {"  %T% - %A%  ", " %A% - %T% ", "Rain - Band", "Band - Rain"},  // formats are trimmed
      // A line without the separator: both fields empty, never a fragment.
      {"%T% - %A%", "%A% - %T%", "Rain", " - "},
      {"%T% - %A%", "[%A%|%T%]", "", "[|]"},                              // blank lines still give a line
      {"%T% - %A%", "%A% - %T% (%M%)", "Rain - Band", "Band - Rain ()"},  // album not in the current format
      // Three fields with the same separator: each one after the previous.
      {"%A% - %T% - %M%", "%M%: %N%%T%", "Band - Rain - Album", "Album: Rain"},
      {"%t% - %a%", "%A% / %t%", "Rain - Band", "Band / Rain"},  // tags in either case
      // A value that contains a tag's text is not replaced again.
      {"%T% - %A%", "%A% - %T%", "100%T% - Band", "Band - 100%T%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReformatLine(c.line, c.from, c.to), c.out) << c.from << " | " << c.line;

  EXPECT_EQ(ExtractPatternField("%T% - %A%", "Rain - Band", "%A%"), "Band");
  EXPECT_EQ(ExtractPatternField("%T% - %A%", "Rain - Band", "%M%"), "");
  EXPECT_EQ(ExtractPatternField("%T% - %A%", "Rain", "%T%"), "");
}

TEST(Reformat, CaseOptions) {
  ReformatCase c;
  c.UpperArtist = true;
  c.LowerTitle = true;
  EXPECT_EQ(ReformatLine(QString::fromUtf8("Rain Café - Band"), "%T% - %A%", "%A% - %T%", c),
            QString::fromUtf8("BAND - rain café"));
  // Both boxes set (edited settings file): lower case wins.
  ReformatCase both;
  both.UpperAlbum = both.LowerAlbum = true;
  EXPECT_EQ(ComposePattern("%M%", "", "", "My Album", "", both), "my album");
}
