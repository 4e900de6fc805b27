#include "movies/movielookup.h"

#include <gtest/gtest.h>

#include <QFile>

#include "moviepages.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/web.h"

using namespace movies;

TEST(SearchMovie, IdentifierFromNfoElseSearchText) {
  REQUIRE_SAVED_PAGES();
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  server.ServeText("/find", SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html").toUtf8());
  server.ServeText("/title/tt0133093/",
                   SavedMoviePage("imdb-title/tt0133093_2014-06_redesign-directors.html.gz").toUtf8());
  AppState& app = home.app();
  app.services.MovieSite = server.BaseUrl();
  app.web.timeoutMs = 5000;
  MovieLookup lookup{MakeRetrieveContext(app), server.BaseUrl(), {SiteHostKey(server.BaseUrl()), {}, false}, true};
  lookup.retrieve.debug = true;
  lookup.retrieve.debugDir = home.path("Debug/");

  const SearchOutcome search = SearchMovie(lookup, "/films/Archer.2009.mkv");
  EXPECT_EQ(search.searchText, "Archer 2009");
  EXPECT_EQ(server.Requests().last().query, "s=all&q=archer%202009");
  ASSERT_GT(search.results.size(), 2);
  EXPECT_EQ(search.results.texts[1], kCancelBulkAction);
  EXPECT_EQ(search.results.selected, 2);
  EXPECT_TRUE(QFile::exists(home.path("Debug/SearchResultHTML.txt")));

  // An .nfo link (with the other scheme) fetches the title page, offered as the one result.
  home.WriteFile("films/Matrix.nfo", ("see https://" + SiteHostKey(server.BaseUrl()) + "/title/tt0133093/").toUtf8());
  const SearchOutcome linked = SearchMovie(lookup, home.path("films/Matrix.avi"));
  EXPECT_EQ(linked.address, server.BaseUrl() + "/title/tt0133093/");
  EXPECT_EQ(linked.results.texts.mid(2), QStringList({"The Matrix"}));
  EXPECT_EQ(linked.results.ids.mid(2), QStringList({"0133093"}));

  const SearchOutcome typed = SearchMovie(lookup, {}, "133093");
  EXPECT_EQ(typed.results.texts, QStringList({kSkipThisMovie, "The Matrix"}));
  EXPECT_EQ(SearchMovie(lookup, {}, "12ab").message,
            QString(kSearchFailedPrefix) + "'12ab' is not a valid integer value");
  EXPECT_TRUE(SearchMovie(lookup, "/films/Movie [CD2].avi").address.isEmpty());  // names no movie: nothing fetched
}
