/*
 * Runs SearchMovie end to end against a local HTTP test server whose base URL is set as the movie
 * site. The first test uses saved fixture pages and checks several things: the search text taken
 * from a file name, the query the server received, the bulk-action entry and the debug dump. It
 * also checks the shortcuts that fetch a title page straight from an .nfo link or a typed
 * identifier. The second test serves handwritten pages, so it runs without the fixtures, and
 * checks character references and identifier checks. Each test first points the services in the
 * TempHome's AppState at the server and only then builds the MovieLookup from that state.
 */
#include "movies/movielookup.h"

#include <gtest/gtest.h>

#include <QFile>

#include "moviepages.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/web.h"

using namespace movies;

TEST(SearchMovie, IdentifierFromNfoElseSearchText) {
  // Skips or fails the test before any server is started when the shared saved pages are absent.
  REQUIRE_SAVED_PAGES();
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  // Pages are registered by path alone, so "/find" answers whatever query string the search sends.
  server.ServeText("/find", SavedMoviePage("imdb-search/find_archer_2021-08_findList-result_text.html").toUtf8());
  server.ServeText("/title/tt0133093/",
                   SavedMoviePage("imdb-title/tt0133093_2014-06_redesign-directors.html.gz").toUtf8());
  AppState& app = home.app();
  app.services.MovieSite = server.BaseUrl();
  app.web.timeoutMs = 5000;
  // The trailing true makes the results carry the bulk-action entry, so real results start at
  // index 2 here; the second test passes false and its results start at index 1.
  MovieLookup lookup{MakeRetrieveContext(app), server.BaseUrl(), {SiteHostKey(server.BaseUrl()), {}, false}, true};
  lookup.retrieve.debug = true;
  // With debug on, the fetched search page is written into this folder, which is checked below as
  // SearchResultHTML.txt.
  lookup.retrieve.debugDir = home.path("Debug/");

  // "Archer.2009.mkv" gives the name "Archer 2009", which is sent lowercased and percent-encoded
  // as "archer%202009".
  const SearchOutcome search = SearchMovie(lookup, "/films/Archer.2009.mkv");
  EXPECT_EQ(search.searchText, "Archer 2009");
  EXPECT_EQ(server.Requests().last().query, "s=all&q=archer%202009");
  ASSERT_GT(search.results.size(), 2);
  EXPECT_EQ(search.results.texts[1], kCancelBulkAction);
  // Index 0 is the skip entry and index 1 is the cancel-bulk entry, so the first real result at 2
  // is preselected.
  EXPECT_EQ(search.results.selected, 2);
  EXPECT_TRUE(QFile::exists(home.path("Debug/SearchResultHTML.txt")));

  // An .nfo link (with the other scheme) fetches the title page, offered as the one result.
  home.WriteFile("films/Matrix.nfo", ("see https://" + SiteHostKey(server.BaseUrl()) + "/title/tt0133093/").toUtf8());
  // The .nfo beside the .avi links over https while the server speaks http; the link is matched by
  // host key and the page is fetched from the configured base URL.
  const SearchOutcome linked = SearchMovie(lookup, home.path("films/Matrix.avi"));
  EXPECT_EQ(linked.address, server.BaseUrl() + "/title/tt0133093/");
  EXPECT_EQ(linked.results.texts.mid(2), QStringList({"The Matrix"}));
  EXPECT_EQ(linked.results.ids.mid(2), QStringList({"0133093"}));

  // A typed "133093" is padded to "0133093"; these results hold only the skip entry and the title,
  // with no cancel-bulk entry.
  const SearchOutcome typed = SearchMovie(lookup, {}, "133093");
  EXPECT_EQ(typed.results.texts, QStringList({kSkipThisMovie, "The Matrix"}));
  // Text that is not all digits gives a message starting with kSearchFailedPrefix instead of a
  // fetch.
  EXPECT_EQ(SearchMovie(lookup, {}, "12ab").message,
            QString(kSearchFailedPrefix) + "'12ab' is not a valid integer value");
  EXPECT_TRUE(SearchMovie(lookup, "/films/Movie [CD2].avi").address.isEmpty());  // names no movie: nothing fetched
}

// Pages of our own through the whole look-up, with every service on the one test site.
TEST(SearchMovie, ReferencesIdentifiersAndTitlePagesEndToEnd) {
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  AppState& app = home.app();
  app.services.MovieSite = server.BaseUrl();
  // The image services point at the same server, so no request in this test goes anywhere else.
  app.services.ImageSearch = server.BaseUrl();
  app.services.ImageSearchImages = server.BaseUrl();
  app.web.timeoutMs = 5000;
  const QString host = SiteHostKey(server.BaseUrl());
  MovieLookup lookup{MakeRetrieveContext(app), server.BaseUrl(), {host, {}, false}, false};

  // Search results, "&" written every way a result page writes it.
  server.ServeText("/find",
                   "<h3><a name=tt></a>Titles</h3><table>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt0000001/\">Fish &#x26; Chips</a> (2001)</td></tr>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt0000002/\">Fish &#X26; Chips</a> (2002)</td></tr>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt0000003/\">Fish &#38; Chips</a> (2003)</td></tr>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt0000004/\">Fish &amp; Chips</a> (2004)</td></tr>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt../\">Fish &amp; Dots</a></td></tr>"
                   "<tr><td class=\"result_text\"><a href=\"/title/tt12%0a34/\">Fish</a></td></tr>"
                   "</table>");
  // The "&" in the file name stays in the search text.
  const SearchOutcome search = SearchMovie(lookup, "/films/Fish & Chips.avi");
  EXPECT_EQ(search.searchText, "Fish & Chips");
  // The rows whose links hold ".." or "%0a" instead of digits are dropped, and each of the four
  // ways of writing "&" decodes to a single "&".
  EXPECT_EQ(search.results.texts.mid(1),
            QStringList({"Fish & Chips (2001)", "Fish & Chips (2002)", "Fish & Chips (2003)", "Fish & Chips (2004)"}));
  EXPECT_EQ(search.results.ids.mid(1), QStringList({"0000001", "0000002", "0000003", "0000004"}));

  // Title pages without a canonical link, asked for by .nfo link (configured or canonical
  // host) and by typed identifier.
  const QByteArray bare = "<html><head><title>Cod &#x26; Chips (2005) - IMDb</title></head><body></body></html>";
  server.ServeText("/title/tt0000005/", bare);
  server.ServeText("/title/tt0000006/", bare);
  home.WriteFile("films/Cod.nfo", ("Link: http://" + host + "/title/tt0000005/\n").toUtf8());
  // A link on the site's canonical host also counts, even though the configured host is the test
  // server.
  home.WriteFile("films/Cod2.nfo", "Link: https://www.imdb.com/title/tt0000006/\n");
  home.WriteFile("films/Cod3.nfo", "Link: https://www.imdb.com/title/tt/../../x\n");
  const struct {
    QString path;
    QString typed;
    QString id;
  } cases[] = {
      {home.path("films/Cod.avi"), {}, "0000005"},
      {home.path("films/Cod2.avi"), {}, "0000006"},
      {{}, "5", "0000005"},
      {{}, "tt0000006", "0000006"},
  };
  // Each case goes either through an .nfo beside the path or through typed text: "5" is padded to
  // "0000005" and the "tt" of "tt0000006" is dropped.
  for (const auto& c : cases) {
    const SearchOutcome found = SearchMovie(lookup, c.path, c.typed);
    // The address is always built from the configured base URL, whichever host the .nfo link
    // named.
    EXPECT_EQ(found.address, server.BaseUrl() + "/title/tt" + c.id + "/") << c.path.toStdString();
    EXPECT_EQ(found.results.texts, QStringList({kSkipThisMovie, "Cod & Chips"})) << c.path.toStdString();
    EXPECT_EQ(found.results.ids.mid(1), QStringList({c.id}));
    EXPECT_EQ(found.results.selected, 1);
  }
  // A link without digits: the movie is searched for by its name.
  const SearchOutcome named = SearchMovie(lookup, home.path("films/Cod3.avi"));
  // The file's base name "Cod3" becomes the search text, and the address is a "/find" search URL
  // rather than a title page.
  EXPECT_EQ(named.searchText, "Cod3");
  EXPECT_TRUE(named.address.contains("/find?")) << named.address.toStdString();
}
