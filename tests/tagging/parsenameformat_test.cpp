#include <gtest/gtest.h>

#include "tagging/parsenameformat.h"

namespace {

struct ParseCase {
  const char* what;
  const char* format;
  const char* name;
  TagFields expected;
};

TEST(ParseNameFormat, SplitsNamesByFormat) {
  const ParseCase cases[] = {
      {"literal first, four separators",
       "[%M%] (%N%) %A% - %T%",
       "[Blue Harbor] (07) Lanterns - Let It Rain.mp3",
       {"Lanterns", "Let It Rain", "07", "Blue Harbor", ""}},
      {"last token takes the rest",
       "%A% - %T%",
       "Lanterns - Let It Rain - Live.mp3",
       {"Lanterns", "Let It Rain - Live", "", "", ""}},
      {"lower-case tokens",
       "%n% - %a% - %t% (%c%)",
       "03 - Lanterns - Rain (demo).MP3",
       {"Lanterns", "Rain", "03", "", "demo)"}},
      {"adjacent tokens give no separator", "%N%%T%", "01Rain.mp3", {"", "01Rain", "01Rain", "", ""}},
      {"text after the last token is ignored", "%A% - %T% [x]", "A - B [x].mp3", {"A", "B [x]", "", "", ""}},
      {"values are not trimmed", "%A%-%T%", "Lanterns - Rain.mp3", {"Lanterns ", " Rain", "", "", ""}},
      {"a repeated token overwrites", "%A% - %A%", "One - Two.mp3", {"Two", "", "", "", ""}},
      {"extension cut at its first occurrence, case ignored", "%A% - %T%", "A.MP3 - B.mp3", {"", "A", "", "", ""}},
      {"no extension", "%A% - %T%", "Lanterns - Rain", {"Lanterns", "Rain", "", "", ""}},
      {"dot-only name keeps its text", "%T%", ".mp3", {"", ".mp3", "", "", ""}},
      {"no tokens at all", "just text", "Lanterns - Rain.mp3", {}},
      {"blank format", "  ", "Lanterns - Rain.mp3", {}},
      {"blank name", "%A% - %T%", " ", {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TagFields got = ParseNameFormat(QString::fromUtf8(c.name), QString::fromUtf8(c.format));
    EXPECT_EQ(got.artist, c.expected.artist);
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.trackNr, c.expected.trackNr);
    EXPECT_EQ(got.album, c.expected.album);
    EXPECT_EQ(got.comment, c.expected.comment);
  }
}

// Separators come from the upper-cased format and are searched case-sensitively,
// so a lower-case word in the format only matches upper-case text in the name.
// A separator that is missing from the name leaves its field empty and the
// rest of the name intact for the next field.
TEST(ParseNameFormat, SeparatorSearchIsCaseSensitive) {
  TagFields f = ParseNameFormat("01 of Rain.mp3", "%N% of %T%");
  EXPECT_EQ(f.trackNr, "");
  EXPECT_EQ(f.title, "01 of Rain");

  f = ParseNameFormat("01 OF Rain.mp3", "%N% of %T%");
  EXPECT_EQ(f.trackNr, "01");
  EXPECT_EQ(f.title, "Rain");

  f = ParseNameFormat("JustATitle.mp3", "%A% - %T%");
  EXPECT_EQ(f.artist, "");
  EXPECT_EQ(f.title, "JustATitle");

  f = ParseNameFormat("Harbor] 07.mp3", "[%M%] %N%");
  EXPECT_EQ(f.album, "Harbor");
  EXPECT_EQ(f.trackNr, "07");
}

TEST(ParseNameFormat, TokenOrderAndSeparators) {
  const QStringList tokens = FormatTokens("[%M%] (%N%) %A% - %T%");
  EXPECT_EQ(tokens, (QStringList{"%M%", "%N%", "%A%", "%T%"}));
  EXPECT_EQ(FormatSeparators("[%M%] (%N%) %A% - %T%", tokens), (QStringList{"[", "] (", ") ", " - "}));
  // Only five tokens are taken.
  EXPECT_EQ(FormatTokens("%A%%A%%A%%A%%A%%T%").size(), 5);
}

TEST(ParseNameFormat, AlbumFromParentFolder) {
  FolderAlbumOptions opts;
  opts.stripArtist = true;
  // "CD1" is too short to be an album: the folder above names it.
  TagFields f = ParseNameFormat("Lanterns - Rain.mp3", "%A% - %T%", true, "/music/Lanterns - Blue Harbor/CD1/", opts);
  EXPECT_EQ(f.album, "Blue Harbor");
  EXPECT_EQ(f.artist, "Lanterns");

  // The folder replaces a parsed %M%; without the strip option the name stays whole.
  f = ParseNameFormat("Harbor - Lanterns - Rain.mp3", "%M% - %A% - %T%", true, "/music/Lanterns - Blue Harbor/");
  EXPECT_EQ(f.album, "Lanterns - Blue Harbor");

  // Only one level up: a short folder right under the root gives no album.
  EXPECT_EQ(ParseNameFormat("A - B.mp3", "%A% - %T%", true, "/CD1/").album, "");
  // A blank folder or the option off keeps the parsed album.
  EXPECT_EQ(ParseNameFormat("X - B.mp3", "%M% - %T%", true, " ").album, "X");
  EXPECT_EQ(ParseNameFormat("X - B.mp3", "%M% - %T%", false, "/music/Some Album/").album, "X");
}

TEST(ParseNameFormat, StripArtistAndAlbumRules) {
  const struct {
    const char* album;
    const char* artist;
    const char* expected;
  } strips[] = {
      {"Lanterns - Blue Harbor", "Lanterns", "Blue Harbor"},
      {"LANTERNS-Blue Harbor", "lanterns", "Blue Harbor"},
      {"Blue Harbor - Lanterns", "Lanterns", "Blue Harbor"},
      {"Blue Lanterns Harbor", "Lanterns", "Blue  Harbor"},
      {"Blue Harbor", "Lanterns", "Blue Harbor"},
      {"Blue Harbor", "", "Blue Harbor"},
  };
  for (const auto& s : strips) {
    SCOPED_TRACE(s.album);
    EXPECT_EQ(StripArtistFromAlbum(s.album, s.artist), QString::fromUtf8(s.expected));
  }

  const QStringList rules{"Various - |", "Verskeie - |", "|ignored", "Hits|Best"};
  EXPECT_EQ(ApplyAlbumRules("Various - Hits", rules), "Best");
  EXPECT_EQ(ApplyAlbumRules("VARIOUS - Rain various - ", rules), "Rain ");
  EXPECT_EQ(ApplyAlbumRules("Nonvarious - Hitsville", rules), "Nonvarious - Hitsville");  // whole words only

  FolderAlbumOptions opts;
  opts.applyReplacements = true;
  opts.albumRules = {"Various - |"};
  EXPECT_EQ(ParseNameFormat("A - B.mp3", "%A% - %T%", true, "/music/Various - Hits 2001/", opts).album, "Hits 2001");
}

}  // namespace
