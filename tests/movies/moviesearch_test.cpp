#include "movies/moviesearch.h"

#include <gtest/gtest.h>

#include "moviepages.h"
#include "support/testsupport.h"

using namespace movies;

TEST(MovieSearchUrl, PathAndEncoding) {
  EXPECT_EQ(BuildSearchUrl("https://www.imdb.com", "the movie 2004"),
            "https://www.imdb.com/find?s=all&q=the%20movie%202004");
  EXPECT_EQ(BuildSearchUrl("http://127.0.0.1:8080/", "Alien"), "http://127.0.0.1:8080/find?s=tt&q=alien");
  EXPECT_EQ(EncodeSearchText("r&d 100%"), "r%26d%20100%25");
  EXPECT_EQ(EncodeSearchText("a!\"#$'()+,-<=>[]^`{|}~é"),
            "a%21%22%23%24%27%28%29%2B%2C%2D%3C%3D%3E%5B%5D%5E%60%7B%7C%7D%7Eé");
  EXPECT_EQ(BuildSearchUrl("https://www.imdb.com", "  "), "");
  EXPECT_EQ(TitlePageUrl("https://www.imdb.com", "0133093"), "https://www.imdb.com/title/tt0133093/");
  EXPECT_EQ(NormaliseTypedId("133093"), "0133093");
  EXPECT_EQ(NormaliseTypedId("tt12345678"), "12345678");
  EXPECT_EQ(NormaliseTypedId("abc"), "");
}

TEST(DecodeHexCharRefs, TableCasesAndUnclosedReferences) {
  EXPECT_EQ(DecodeHexCharRef("&#x27;"), "'");
  EXPECT_EQ(DecodeHexCharRef("&#xE9;"), QString(QChar(233)));
  EXPECT_EQ(DecodeHexCharRef("&#x2019;"), QString(QChar(8217)));
  EXPECT_EQ(DecodeHexCharRef("&#x2190;"), "");
  EXPECT_EQ(DecodeHexCharRef("&#xA0;"), "");  // no-break space is not in the table
  EXPECT_EQ(DecodeHexCharRefs("Am&#xe9;lie &#xE9;t&#xe9; &#x2190;!"), QString::fromUtf8("Amélie été !"));
  // No ";" within ten characters: left alone, and the rest is still decoded.
  EXPECT_EQ(DecodeHexCharRefs("a &#x41 b &#x42; &#x"), "a &#x41 b B &#x");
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
  EXPECT_EQ(r.ids.mid(1).removeDuplicates(), 0);

  // Today's result list: links to /title/tt with their year after them.
  const QString modern =
      R"(<ul><li class="find-result-item"><a class="ipc-metadata-list-summary-item__t" href="/title/tt0133093/?ref_=fn_al_tt_1">The Matrix</a><ul><li><span>1999</span></li></ul></li>
<li><a href="/title/tt0277828/?ref_=fn_al_tt_2">The Matrix Online</a> (2005) (Video Game)</li>
<li><a href="/title/tt0234215/"><img src="x.jpg"></a><a href="/title/tt0234215/">The Matrix Reloaded</a><span>2003</span></li></ul>)";
  const MovieResults m = ParseSearchResults(modern, false);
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
  EXPECT_EQ(r.texts, QStringList({kSkipThisMovie, "One (2001)", "Three aka Drei"}));
  EXPECT_EQ(r.ids, QStringList({kNoMovieId, "0000001", "0000003"}));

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
    const MovieResults r = ParseTitlePageAsResult(SavedMoviePage(c.page));
    ASSERT_EQ(r.size(), 2) << c.page;
    EXPECT_EQ(r.texts[1], c.title) << c.page;
    EXPECT_EQ(r.ids[1], c.id) << c.page;
    EXPECT_EQ(r.selected, 1);
  }
  EXPECT_TRUE(ParseTitlePageAsResult("<html>no movie</html>").texts.size() == 1);
}
