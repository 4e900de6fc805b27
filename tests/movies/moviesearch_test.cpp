/*
 * Tests search URL building and encoding, typed-identifier normalising, character-reference
 * decoding, and parsing of search-result and title pages, from saved fixtures and from handwritten
 * markup. Results are parallel texts and ids: index 0 is always kSkipThisMovie with kNoMovieId.
 * When the bulk flag is true, kCancelBulkAction follows, and selected points at the first real
 * result.
 */
#include "movies/moviesearch.h"

#include <gtest/gtest.h>

#include "moviepages.h"
#include "support/testsupport.h"

using namespace movies;

TEST(MovieSearchUrl, PathAndEncoding) {
  EXPECT_EQ(BuildSearchUrl("https://www.imdb.com", "the movie 2004"),
            "https://www.imdb.com/find?s=all&q=the%20movie%202004");
  // A trailing slash on the base is handled, the search text is lowercased, and the s= value
  // differs between the two bases.
  EXPECT_EQ(BuildSearchUrl("http://127.0.0.1:8080/", "Alien"), "http://127.0.0.1:8080/find?s=tt&q=alien");
  EXPECT_EQ(EncodeSearchText("r&d 100%"), "r%26d%20100%25");
  // Punctuation, "-" and "~" included, becomes uppercase %XX, while "é" passes through unchanged.
  EXPECT_EQ(EncodeSearchText("a!\"#$'()+,-<=>[]^`{|}~é"),
            "a%21%22%23%24%27%28%29%2B%2C%2D%3C%3D%3E%5B%5D%5E%60%7B%7C%7D%7Eé");
  // Blank search text gives no URL.
  EXPECT_EQ(BuildSearchUrl("https://www.imdb.com", "  "), "");
  EXPECT_EQ(TitlePageUrl("https://www.imdb.com", "0133093"), "https://www.imdb.com/title/tt0133093/");
  // Digits are padded to seven, a "tt" prefix is dropped, eight digits are kept, and letters give
  // "".
  EXPECT_EQ(NormaliseTypedId("133093"), "0133093");
  EXPECT_EQ(NormaliseTypedId("tt12345678"), "12345678");
  EXPECT_EQ(NormaliseTypedId("abc"), "");
}

TEST(DecodeHexCharRefs, TableCasesAndUnclosedReferences) {
  EXPECT_EQ(DecodeHexCharRef("&#x27;"), "'");
  EXPECT_EQ(DecodeHexCharRef("&#xE9;"), QString(QChar(233)));
  EXPECT_EQ(DecodeHexCharRef("&#x2019;"), QString(QChar(8217)));
  // Only characters in the decoder's table are decoded; the arrow and the no-break space give "".
  EXPECT_EQ(DecodeHexCharRef("&#x2190;"), "");
  EXPECT_EQ(DecodeHexCharRef("&#xA0;"), "");  // no-break space is not in the table
  // Hex digits of either case decode, and a reference outside the table is removed, so "&#x2190;!"
  // leaves "!".
  EXPECT_EQ(DecodeHexCharRefs("Am&#xe9;lie &#xE9;t&#xe9; &#x2190;!"), QString::fromUtf8("Amélie été !"));
  // No ";" within ten characters: left alone, and the rest is still decoded.
  EXPECT_EQ(DecodeHexCharRefs("a &#x41 b &#x42; &#x"), "a &#x41 b B &#x");
  // A number too long for a reference is left as text.
  EXPECT_EQ(DecodeHexCharRefs("&#xFFFFFFFFFF;"), "&#xFFFFFFFFFF;");
  EXPECT_EQ(DecodeHexCharRefs("&#x26;#x41;"), "&#x41;");  // decoded once
}

TEST(ParseSearchResults, ResultTablePages) {
  REQUIRE_SAVED_PAGES();
  const MovieResults r =
      ParseSearchResults(SavedMoviePage("imdb-search/find_star-trek_2013-02_findList-result_text.http"), false);
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r.texts[0], kSkipThisMovie);
  EXPECT_EQ(r.ids[0], kNoMovieId);
  EXPECT_EQ(r.texts[1], "Star Trek (1966) (TV Series) aka Star Trek: TOS");
  EXPECT_EQ(r.ids[1], "0060028");
  EXPECT_EQ(r.selected, 1);
  EXPECT_EQ(r.texts.last(), "One Track Heart: The Story of Krishna Das (2012)");
  EXPECT_EQ(r.ids.last(), "2010939");

  // 2021: the names section below the titles table is not taken for titles.
  const MovieResults archer =
      ParseSearchResults(SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html"), true);
  ASSERT_GT(archer.size(), 3);
  EXPECT_EQ(archer.texts[1], kCancelBulkAction);
  EXPECT_EQ(archer.texts[2], "Archer (2009) (TV Series)");
  EXPECT_EQ(archer.ids[2], "1486217");
  EXPECT_EQ(archer.selected, 2);
  EXPECT_FALSE(archer.texts.join("|").contains("Dogwalker"));

  const MovieResults none = ParseSearchResults(SavedMoviePage("imdb-search/find_noresults_2013-11.html"), false);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.selected, -1);
}

TEST(ParseSearchResults, OlderAndNewerLinkLists) {
  REQUIRE_SAVED_PAGES();
  const MovieResults r =
      ParseSearchResults(SavedMoviePage("imdb-search/find_star-trek_2009-06_popular-approx.http"), false);
  ASSERT_GT(r.size(), 5);
  EXPECT_EQ(r.texts[1], "Star Trek: The Next Generation (1987)");
  EXPECT_EQ(r.ids[1], "0092455");
  // removeDuplicates returning 0 means no identifier appears twice.
  EXPECT_EQ(r.ids.mid(1).removeDuplicates(), 0);

  // Today's result list: links to /title/tt with their year after them.
  const QString modern =
      R"(<ul><li class="find-result-item"><a class="ipc-metadata-list-summary-item__t" href="/title/tt0133093/?ref_=fn_al_tt_1">The Matrix</a><ul><li><span>1999</span></li></ul></li>
<li><a href="/title/tt0277828/?ref_=fn_al_tt_2">The Matrix Online</a> (2005) (Video Game)</li>
<li><a href="/title/tt0234215/"><img src="x.jpg"></a><a href="/title/tt0234215/">The Matrix Reloaded</a><span>2003</span></li></ul>)";
  const MovieResults m = ParseSearchResults(modern, false);
  // The Video Game entry is dropped, the image link and title link to one id make a single entry,
  // and a year from a following span is appended in brackets.
  EXPECT_EQ(m.texts, QStringList({kSkipThisMovie, "The Matrix (1999)", "The Matrix Reloaded (2003)"}));
  EXPECT_EQ(m.ids, QStringList({kNoMovieId, "0133093", "0234215"}));
}

TEST(ParseSearchResults, HandWrittenMarkerForms) {
  // Unquoted result cells, a Video Game entry, a <small> note and the single-title form.
  const QString unquoted =
      "<h3><a name=tt></a>Titles</h3><table><tr><td class=result_text><a href=/title/tt0000001/>One</a> "
      "(2001)</td></tr><tr><td class=result_text><a href=/title/tt0000002/>Game</a> (2002) (Video Game)</td></tr>"
      "<tr><td class=result_text><a href=/title/tt0000003/>Three</a><br><small>aka <a "
      "href=/x>Drei</a></small></td></tr></table>";
  const MovieResults r = ParseSearchResults(unquoted, false);
  // The Video Game row is left out, and the <small> note's text, link text included, is appended
  // as "aka Drei".
  EXPECT_EQ(r.texts, QStringList({kSkipThisMovie, "One (2001)", "Three aka Drei"}));
  EXPECT_EQ(r.ids, QStringList({kNoMovieId, "0000001", "0000003"}));

  // The single-title form takes the name from "Title: <strong>" and the id from the data-title
  // attribute.
  const QString single = "<p>Title: <strong>Fish &#x26; Chips</strong></p><a data-title=\"tt0012345\">x</a>";
  const MovieResults s = ParseSearchResults(single, true);
  EXPECT_EQ(s.texts, QStringList({kSkipThisMovie, kCancelBulkAction, "Fish & Chips"}));
  EXPECT_EQ(s.ids.last(), "0012345");
  EXPECT_EQ(s.selected, 2);
}

TEST(ParseTitlePageAsResult, EveryGenerationGivesItsMovie) {
  REQUIRE_SAVED_PAGES();
  struct Case {
    const char* page;
    const char* title;
    const char* id;
  } cases[] = {
      {"imdb-title/tt0111161_2009-06_tn15-h5.http", "The Shawshank Redemption", "0111161"},
      {"imdb-title/tt0330508_2013-02_redesign-star-box-details.http", "Kannethirey Thondrinal", "0330508"},
      {"imdb-title/tt0478970_2018-01_title-overview-widget.html", "Ant-Man", "0478970"},
      {"imdb-title/tt1486217_2022-03_react-nextdata.html", "Archer", "1486217"},
  };
  for (const Case& c : cases) {
    // Each page layout gives the skip entry and its title, with selected 1.
    const MovieResults r = ParseTitlePageAsResult(SavedMoviePage(c.page));
    ASSERT_EQ(r.size(), 2) << c.page;
    EXPECT_EQ(r.texts[1], c.title) << c.page;
    EXPECT_EQ(r.ids[1], c.id) << c.page;
    EXPECT_EQ(r.selected, 1);
  }
  // A page with no movie yields just the skip entry.
  EXPECT_TRUE(ParseTitlePageAsResult("<html>no movie</html>").texts.size() == 1);
}

// Every way a page writes "&" gives "&" once, in each place a result name is read from.
TEST(ParseSearchResults, CharacterReferencesDecodeOnceInEveryForm) {
  const char* const refs[] = {"&#x26;", "&#X26;", "&#38;", "&#0038;", "&amp;"};
  for (const char* ref : refs) {
    const QString name = QString("Fish %1 Chips").arg(ref);
    const QString pages[] = {
        "<h3><a name=tt></a>Titles</h3><table><tr><td class=\"result_text\"><a href=\"/title/tt0012345/\">" + name +
            "</a> (2004)</td></tr></table>",
        "<p>Title: <strong>" + name + "</strong></p><a data-title=\"tt0012345\">x</a>",
        "<ul><li><a href=\"/title/tt0012345/?ref_=fn\">" + name + "</a> (2004)</li></ul>",
        "<html><head><title>" + name +
            " (2004) - IMDb</title><link rel=\"canonical\" "
            "href=\"https://www.imdb.com/title/tt0012345/\"></head></html>",
    };
    for (const QString& page : pages) {
      // The title-page form also parses through ParseSearchResults, which takes the canonical
      // link; the name may come with or without its year.
      const MovieResults r = ParseSearchResults(page, false);
      ASSERT_EQ(r.size(), 2) << ref << " " << page.toStdString();
      EXPECT_TRUE(r.texts[1] == "Fish & Chips (2004)" || r.texts[1] == "Fish & Chips") << r.texts[1].toStdString();
      EXPECT_EQ(r.ids[1], "0012345");
    }
    const MovieResults title = ParseTitlePageAsResult(pages[3]);
    ASSERT_EQ(title.size(), 2) << ref;
    EXPECT_EQ(title.texts[1], "Fish & Chips");
  }
  // A reference that does not close stays as text; one that stands for an escaped
  // reference is decoded once only.
  const struct {
    const char* in;
    const char* out;
  } once[] = {
      {"Fish &#x26 Chips", "Fish &#x26 Chips"},
      {"Fish &#38 Chips", "Fish &#38 Chips"},
      {"Fish &amp Chips", "Fish &amp Chips"},
      {"&#38;#38;", "&#38;"},
      {"&#x26;amp;", "&amp;"},
      {"&#x;&#;&#xZZ;", "&#x;&#;&#xZZ;"},
      {"caf&eacute; &Eacute;t&eacute; &#233;", "café Été é"},
      {"&#8592;&larr;&#x41;", "&larr;A"},  // outside the table: removed as a number, kept as a name
  };
  for (const auto& c : once) EXPECT_EQ(DecodeHexCharRefs(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ParseSearchResults, OnlyAsciiDigitsMakeAnIdentifier) {
  const char* const links[] = {"/title/tt../", "/title/tt12%0a34/", "/title/tt/", "/title/tt١٢٣٤٥٦٧/",
                               "/title/ttabc1234/"};
  for (const char* link : links) {
    const QString table = QString::fromUtf8(
                              "<h3><a name=tt></a>Titles</h3><table><tr><td class=result_text><a href=\"%1\">Bad</a>"
                              "</td></tr><tr><td class=result_text><a href=\"/title/tt0000002/\">Good</a></td></tr>"
                              "</table>")
                              .arg(QString::fromUtf8(link));
    const MovieResults r = ParseSearchResults(table, false);
    // In a table, a bad link drops only its own row and the next row still counts.
    EXPECT_EQ(r.texts, QStringList({kSkipThisMovie, "Good"})) << link;
    const QString single =
        QString::fromUtf8("<p>Title: <strong>Bad</strong></p><a data-title=\"%1\">x</a>").arg(QString::fromUtf8(link));
    // In the single-title form, a bad identifier leaves no result at all.
    EXPECT_TRUE(ParseSearchResults(single, false).isEmpty()) << link;
  }
  // A leading "+" is rejected, while spaces around "tt0133093" are trimmed.
  EXPECT_EQ(NormaliseTypedId("+133093"), "");
  EXPECT_EQ(NormaliseTypedId(" tt0133093 "), "0133093");
}

// A title page fetched for an identifier is that title's page, canonical link or not.
TEST(ParseTitlePageAsResult, PageFetchedForAnIdentifier) {
  const QString bare = "<html><head><title>Fish &#x26; Chips (2004) - IMDb</title></head><body></body></html>";
  // Without a canonical link and without an identifier, only the skip entry comes back.
  EXPECT_EQ(ParseTitlePageAsResult(bare).size(), 1);
  const MovieResults typed = ParseTitlePageAsResult(bare, "0012345");
  EXPECT_EQ(typed.texts, QStringList({kSkipThisMovie, "Fish & Chips"}));
  EXPECT_EQ(typed.ids, QStringList({kNoMovieId, "0012345"}));
  EXPECT_EQ(typed.selected, 1);
  // With the bulk flag true, the cancel entry sits at index 1, so the title at 2 is selected.
  const MovieResults linked = ParseSearchResults(bare, true, "0012345");
  EXPECT_EQ(linked.texts, QStringList({kSkipThisMovie, kCancelBulkAction, "Fish & Chips"}));
  EXPECT_EQ(linked.selected, 2);
  // The page's own canonical link wins over the identifier asked for.
  const QString canonical = "<title>Merged (2004) - IMDb</title><link rel=canonical href=/title/tt0099999/>";
  EXPECT_EQ(ParseTitlePageAsResult(canonical, "0012345").ids.last(), "0099999");
  // An identifier that is not all digits is ignored, so the page again gives only the skip entry.
  EXPECT_EQ(ParseTitlePageAsResult(bare, "12%0a").size(), 1);  // not an identifier
}
