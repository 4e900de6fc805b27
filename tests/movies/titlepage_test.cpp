/*
 * Tests the movie page parsers against saved pages of every page layout and against small
 * hand-written pages. ParseTitlePage turns a page and a base address into a TitlePage, whose
 * detail carries the compared fields and whose story carries the title page's own storyline.
 * ParsePlotSummaryPage and ParseFullCreditsPage read the plot and cast sub-pages, and StripAnchors
 * removes link tags from text. RetrieveMovieDetail is then run end to end against a local HTTP
 * server that serves one title's three pages, including a missing plot page and a stop partway
 * through.
 */
#include "movies/titlepage.h"

#include <gtest/gtest.h>

#include "moviepages.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/web.h"

using namespace movies;

namespace {

// One row per saved title page: the file name under imdb-title/, the ten text fields in the order
// Fields joins them, and the poster name; an empty string means the field must come out empty.
struct Expected {
  const char* page;
  const char* title;
  const char* year;
  const char* runtime;
  const char* tagline;
  const char* rating;
  const char* director;
  const char* writer;
  const char* genre;
  const char* mpaa;
  const char* releaseDate;
  const char* poster;  // the picture's file name at the end of its address
};

// Joins the ten compared fields with " | " so one EXPECT_EQ shows every field of a page at once,
// and an empty field shows as a gap such as "Drama |  | 2004"; the order must match the join built
// from Expected in the loop.
QString Fields(const MovieDetail& d) {
  return QStringList{d.Title,    d.Year,   d.Runtime, d.Tagline, d.Rating,
                     d.Director, d.Writer, d.Genre,   d.MPAA,    d.ReleaseDate}
      .join(" | ");
}

}  // namespace

// Each record was written from what the saved page itself shows.
TEST(ParseTitlePage, EveryLayoutSince2005) {
  REQUIRE_SAVED_PAGES();
  // The same title appears in several layouts (two saved months each for some titles), so a layout
  // change that loses a field shows up as a difference between its rows; ratings are kept exactly
  // as each page prints them, such as "7,3/10".
  const Expected cases[] = {
      {"tt0332452_2005-11_legacy-blackcatheader.html", "Troy", "2004", "163 min / Germany:162 min (cut version)",
       "For Honor", "", "Wolfgang Petersen", "Homer, David Benioff", "Action, Adventure, Drama, History, Romance, War",
       "Rated R for graphic violence and some sexuality/nudity.", "", "48m.jpg"},
      {"tt0332452_2007-02_tn15-h5.html", "Troy", "2004", "163 min / Germany:162 min (cut version)", "For Honor", "",
       "Wolfgang Petersen", "Homer, David Benioff", "Action, Drama, History, Romance",
       "Rated R for graphic violence and some sexuality/nudity.", "", "48m.jpg"},
      {"tt0111161_2009-06_tn15-h5.http", "The Shawshank Redemption", "1994", "142 min",
       "Fear can hold you prisoner. Hope can set you free.", "9.2/10", "Frank Darabont", "Stephen King", "Drama",
       "Rated R for language and prison violence.", "23 September 1994 (USA)",
       "MV5BMTk4MDM5MDM2N15BMl5BanBnXkFtZTcwNzcxMTcyMQ@@._V1._SX100_SY120_.jpg"},
      {"tt0242653_2009-06_tn15-h5-directors.http", "The Matrix Revolutions", "2003", "129 min",
       "Everything that has a beginning has an end.", "6.4/10", "Andy Wachowski, Larry Wachowski", "Andy Wachowski",
       "Action, Adventure, Sci-Fi, Thriller", "Rated R for sci-fi violence and brief sexual content.",
       "5 November 2003 (USA)", "MV5BNzg2NTA1NTUwNF5BMl5BanBnXkFtZTcwNDk0MTYyMQ@@._V1._SX95_SY140_.jpg"},
      {"tt0330508_2010-10_redesign-infobar.http", "Kannethirey Thondrinal", "1998", "", "", "", "Ravichandran",
       "Ravichandran", "Romance", "", "September 1998 (India)", "film.png"},
      {"tt0332452_2010-10_redesign-infobar.html", "Troy", "2004", "163 min", "For Love", "", "Wolfgang Petersen",
       "Homer, David Benioff", "Action, Romance", "Rated R for graphic violence and some sexuality/nudity.",
       "14 May 2004 (USA)", "MV5BMTk5MzU1MDMwMF5BMl5BanBnXkFtZTcwNjczODMzMw.jpg"},
      {"tt1401252_2011-06_combined-h5.http", "Up Is Down", "1969", "5 min", "", "", "Millie Goldsholl",
       "Millie Goldsholl", "Animation, Short", "", "", "no_poster.png"},
      {"tt0166222_2011-09_redesign-ratingValue.http",
       "I Killed My Lesbian Wife, Hung Her on a Meat Hook, and Now I Have a Three-Picture Deal at Disney", "1993",
       "16 min", "", "4.8/10", "Ben Affleck", "Jay Lacopo, Kamala Lopez", "Comedy, Short", "", "", ""},
      {"tt0330508_2013-02_redesign-star-box-details.http", "Kannethirey Thondrinal", "1998", "", "", "6.4/10",
       "Ravichandran", "Ravichandran", "Romance", "", "September 1998 (India)", ""},
      {"tt1401252_2014-01_combined-h5.http", "Up Is Down", "1969", "5 min", "", "", "Millie Goldsholl",
       "Millie Goldsholl", "Animation, Short", "", "", ""},
      {"tt0133093_2014-06_redesign-directors.html.gz", "The Matrix", "1999", "136 min", "Welcome to the Real World",
       "8.7/10", "Andy Wachowski, Lana Wachowski", "Andy Wachowski, Lana Wachowski", "Action, Sci-Fi",
       "Rated R for sci-fi violence and brief language", "11 June 1999 (UK)",
       "MV5BMTkxNDYxOTA4M15BMl5BanBnXkFtZTgwNTk0NzQxMTE@._V1_SX214_AL_.jpg"},
      {"tt0478970_2018-01_title-overview-widget.html", "Ant-Man", "2015", "117 min", "Heroes don't get any bigger.",
       "7,3/10", "Peyton Reed", "Edgar Wright, Joe Cornish", "Action, Adventure, Comedy, Sci-Fi",
       "Rated PG-13 for sci-fi action violence", "16 July 2015 (Czech Republic)",
       "MV5BMjM2NTQ5Mzc2M15BMl5BanBnXkFtZTgwNTcxMDI2NTE@._V1_UX182_CR0,0,182,268_AL_.jpg"},
      {"tt1486217_2022-03_react-nextdata.html", "Archer", "2009", "", "", "8.7/10", "", "Adam Reed",
       "Animation, Action, Comedy", "TV-MA", "2009-09-17", "MV5BMTg3NTMwMzY2OF5BMl5BanBnXkFtZTgwMDcxMjQ0NDE@._V1_.jpg"},
  };
  for (const Expected& e : cases) {
    // The base address is what relative links on the page are joined onto, as the poster page
    // check in the next test shows.
    const TitlePage t = ParseTitlePage(SavedMoviePage(QStringLiteral("imdb-title/") + e.page), "https://www.imdb.com");
    const QString expected = QStringList{e.title,    e.year,   e.runtime, e.tagline, e.rating,
                                         e.director, e.writer, e.genre,   e.mpaa,    e.releaseDate}
                                 .join(" | ");
    // The page name is streamed into the failure message because every row fails at this same
    // line.
    EXPECT_EQ(Fields(t.detail), expected) << e.page;
    // section('/', -1) keeps only the text after the last slash, so only the image's file name is
    // compared; an empty PosterUrl gives "", which the rows with no poster expect.
    EXPECT_EQ(t.detail.PosterUrl.section('/', -1), e.poster) << e.page;
  }
}

TEST(ParseTitlePage, StorylineAndPosterPage) {
  REQUIRE_SAVED_PAGES();
  const TitlePage matrix =
      ParseTitlePage(SavedMoviePage("imdb-title/tt0133093_2014-06_redesign-directors.html.gz"), "https://www.imdb.com");
  // story comes from the title page's storyline block, apart from detail.Plot, and the next check
  // requires its markup to have been removed.
  EXPECT_TRUE(matrix.story.startsWith("Thomas A. Anderson is a man living two lives.")) << matrix.story;
  EXPECT_FALSE(matrix.story.contains('<'));
  // The page's poster link is relative, so the expected value is that link joined onto the base
  // address passed in.
  EXPECT_EQ(matrix.detail.PosterPageUrl, "https://www.imdb.com/media/rm461886464/tt0133093?ref_=tt_ov_i");

  // Today's page: the schema.org block, with its plot and cast names.
  const TitlePage archer =
      ParseTitlePage(SavedMoviePage("imdb-title/tt1486217_2022-03_react-nextdata.html"), "https://www.imdb.com");
  // On the newest layout the cast is read from the schema block's names, in the order the block
  // lists them.
  EXPECT_EQ(archer.detail.Cast, QStringList({"H. Jon Benjamin", "Judy Greer", "Amber Nash"}));
  EXPECT_TRUE(archer.detail.Plot.startsWith("Covert black ops and espionage"));
}

// The inner quotes make the block invalid JSON, yet every field must still be read from it.
TEST(ParseTitlePage, SchemaBlockSurvivesDecodedQuotesAndDurations) {
  // The retrieval decodes "&quot;" before the parser sees the page.
  const QString page = R"(<html><head><title>Fish - IMDb</title>
<script type="application/ld+json">{"@type":"Movie","name":"Fish & Chips","description":"A "quoted" word, and more.",
"duration":"PT2H22M","datePublished":"2004-05-14","director":[{"@type":"Person","name":"A One"},{"@type":"Person","name":"B Two"},{"@type":"Person","name":"C Three"}],
"genre":"Drama","aggregateRating":{"ratingValue":7.5},"image":"https://img.example.org/p.jpg"}</script>
</head><body><h5>Tagline:</h5> legacy</body></html>)";
  const MovieDetail d = ParseTitlePage(page, "https://www.imdb.com").detail;
  // PT2H22M gives 2 × 60 + 22 = 142 min, the year is cut from datePublished, 7.5 becomes "7.5/10",
  // only the first two of three directors are kept, and the body's legacy Tagline is not used
  // while the schema block is present.
  EXPECT_EQ(Fields(d), "Fish & Chips | 2004 | 142 min |  | 7.5/10 | A One, B Two |  | Drama |  | 2004-05-14");
  EXPECT_EQ(d.Plot, "A \"quoted\" word, and more.");
  EXPECT_EQ(d.PosterUrl, "https://img.example.org/p.jpg");
}

// The year comes from the start of the series range, and the rating from contentRating rather than
// the infobar's PG span.
TEST(ParseTitlePage, BareAttributeMarkersAndSeriesYears) {
  // Pages served with bare attribute values, and the title forms of series.
  const QString page =
      "<title>Some Show (TV Series 2005\u20132013) - IMDb</title><DIV class=infobar>x>"
      "<SPAN class=x>PG</SPAN> 45 min&nbsp;- <a href=/genre/Drama>Drama</a></DIV>"
      "<h4 class=inline>Directors:</h4><a href=/name/nm1/>One</a>, <a href=/name/nm2/>Two</a>, <a "
      "href=/name/nm3/>Three</a></div>"
      "<h4>Genres:</h4><a href=\"/genre/Drama\">Drama</a> <a href=\"/x\">See more</a></div>"
      "<span itemprop=\"contentRating\">TV-14</span>";
  const MovieDetail d = ParseTitlePage(page, "https://www.imdb.com").detail;
  // Of three directors only two are kept, and the "See more" link after the genre is not taken as
  // a genre.
  EXPECT_EQ(Fields(d), "Some Show | 2005 | 45 min |  |  | One, Two |  | Drama | TV-14 | ");
}

// Each saved plot page layout must yield its summary text starting at the first paragraph.
TEST(PlotAndCredits, SubPagesOfEveryEra) {
  REQUIRE_SAVED_PAGES();
  EXPECT_TRUE(ParsePlotSummaryPage(SavedMoviePage("imdb-plotsummary/tt0111161_2013-01_plotpar.http"))
                  .startsWith("New York City Detective John McClane has just arrived in Los Angeles"));
  EXPECT_TRUE(ParsePlotSummaryPage(SavedMoviePage("imdb-plotsummary/tt0111161_2013-10_h1-li-odd.http"))
                  .startsWith("New York City Detective John McClane"));
  const QString antMan = ParsePlotSummaryPage(SavedMoviePage("imdb-plotsummary/tt0478970_2017-01_h1-li-odd.html"));
  EXPECT_TRUE(antMan.startsWith("Armed with the astonishing ability to shrink in scale")) << antMan;
  EXPECT_FALSE(antMan.contains('<'));
  // A page with none of the known plot markers gives an empty string rather than an error.
  EXPECT_EQ(ParsePlotSummaryPage("<html>nothing</html>"), "");

  const QStringList cast = ParseFullCreditsPage(SavedMoviePage("imdb-fullcredits/tt1821700_2014-05_cast_list.http"));
  // ASSERT stops the test here so that mid(0, 3) and last() never run on a short list.
  ASSERT_GE(cast.size(), 10);
  // Each cast entry reads "actor as role".
  EXPECT_EQ(cast.mid(0, 3), QStringList({"Shaan as Mujtaba", "Hamza Abbasi as Ehtesham", "Shamoon Abbasi as Ramal"}));
  EXPECT_EQ(cast.last(), "Uzma Khan as Mujtaba's Wife");
}

// The crew table before the cast marker must be skipped; a role in brackets is appended as it
// stands, a missing role leaves the actor alone, a row without an actor is dropped, and a span
// inside the link still gives the actor's name.
TEST(PlotAndCredits, HandWrittenCastRows) {
  // The exact name="cast"> marker, a role in brackets, no role, a role without an actor.
  const QString page =
      "<table><tr class=x><td class=name><a href=/name/nm9/>Crew Member</a></td></tr></table>"
      "<a name=\"cast\"></a><table class=cast>"
      "<tr class=odd><td class=nm><a href=\"/name/nm1/\">Actor One</a></td><td "
      "class=char><div>(uncredited)</div></td></tr>"
      "<tr class=even><td class=nm><a href=\"/name/nm2/\">Actor Two</a></td><td class=char></td></tr>"
      "<tr class=odd><td class=nm></td><td class=char><a href=\"/character/ch1/\">Lonely Role</a></td></tr>"
      "<tr class=even><td class=nm><a href=\"/name/nm3/\"><span class=\"itemprop\">Actor Three</span></a></td>"
      "<td class=char><a href=\"/character/ch2/\">Hero</a></td></tr></table>";
  EXPECT_EQ(ParseFullCreditsPage(page), QStringList({"Actor One (uncredited)", "Actor Two", "Actor Three as Hero"}));
  // The link tag's case does not matter, and the text of a link that is never closed is dropped,
  // so "z" disappears.
  EXPECT_EQ(StripAnchors("a <A href=\"/x\">link</A> b <a href=y>z"), "a link b ");
}

TEST(RetrieveMovieDetail, ThreePagesFromTheConfiguredSite) {
  REQUIRE_SAVED_PAGES();
  TempHome home;
  testsupport::HttpTestServer server;
  ASSERT_TRUE(server.IsListening());
  server.ServeText("/title/tt0133093/",
                   SavedMoviePage("imdb-title/tt0133093_2014-06_redesign-directors.html.gz").toUtf8());
  server.ServeText("/title/tt0133093/plotsummary",
                   SavedMoviePage("imdb-plotsummary/tt0478970_2017-01_h1-li-odd.html").toUtf8());
  server.ServeText("/title/tt0133093/fullcredits",
                   SavedMoviePage("imdb-fullcredits/tt1821700_2014-05_cast_list.http").toUtf8());
  AppState& app = home.app();
  // Points the movie site at the local server, so every request goes there and can be counted.
  app.services.MovieSite = server.BaseUrl();
  app.web.timeoutMs = 5000;
  // The .nfo sharing the movie file's base name supplies the background picture through its quad=
  // line.
  home.WriteFile("Matrix.nfo", "quad=http://img.example.org/q/Matrix.jpg\n");

  // Both base addresses are the server's, and stillRunning is left empty for the full run.
  const DetailRetrieval how{MakeRetrieveContext(app), server.BaseUrl(), server.BaseUrl(), {}};
  const RetrievedDetail r = RetrieveMovieDetail(how, "0133093", home.path("Matrix.avi"));
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.detail.ImdbID, "0133093");
  EXPECT_EQ(r.detail.Title, "The Matrix");
  // The served plot page belongs to another title, so this text proves the plot page's summary
  // replaced the title page's storyline.
  EXPECT_TRUE(r.detail.Plot.startsWith("Armed with the astonishing ability"));
  EXPECT_EQ(r.detail.Cast.first(), "Shaan as Mujtaba");
  EXPECT_EQ(r.detail.BackgroundUrl, "http://img.example.org/q/Matrix.jpg");
  // The poster page is joined onto the server's address, not the public site's.
  EXPECT_EQ(r.detail.PosterPageUrl, server.BaseUrl() + "/media/rm461886464/tt0133093?ref_=tt_ov_i");

  // A missing plot page goes to the batch log; the storyline stands in; a stop ends the stages.
  server.ServeText("/title/tt0133093/plotsummary", "", "text/html", 404);
  // An empty movie path means no .nfo is looked for.
  const RetrievedDetail noPlot = RetrieveMovieDetail(how, "0133093", {});
  EXPECT_TRUE(noPlot.detail.Plot.startsWith("Thomas A. Anderson is a man living two lives."));
  EXPECT_FALSE(app.batchLog.isEmpty());
  int stages = 0;
  DetailRetrieval stopping = how;
  // The callback returns true on its first three calls and false on the fourth, so retrieval stops
  // at that point.
  stopping.stillRunning = [&stages] { return ++stages < 4; };
  const RetrievedDetail stopped = RetrieveMovieDetail(stopping, "0133093", {});
  EXPECT_FALSE(stopped.complete);
  // The title page was already parsed before the stop, so its fields survive while the cast stage
  // never ran.
  EXPECT_EQ(stopped.detail.Title, "The Matrix");
  EXPECT_TRUE(stopped.detail.Cast.isEmpty());
  // Two requests come from the complete run and the missing-plot run; the stopped run made none
  // for the cast page.
  EXPECT_EQ(server.CountRequests("/title/tt0133093/fullcredits"), 2);
}

// Each field of an older page, and the plot and cast pages, with "&" written every way.
TEST(ParseTitlePage, EveryFieldDecodesCharacterReferencesOnce) {
  // Hex with a lower and an upper x, decimal and named references, all meaning "&".
  const char* const refs[] = {"&#x26;", "&#X26;", "&#38;", "&amp;"};
  for (const char* ref : refs) {
    const QString a = QString::fromLatin1(ref);
    const QString page = "<title>Fish " + a +
                         " Chips (2004) - IMDb</title>"
                         "<h5>Director:</h5><a href=\"/name/nm1/\">Sam " +
                         a +
                         " Max</a><br/>"
                         "<h5>Writer:</h5><a href=\"/name/nm2/\">Ann " +
                         a +
                         " Bo</a><br/>"
                         "<h5>Genre:</h5><a href=\"/genre/A\">Crime " +
                         a +
                         " Drama</a></div>"
                         "<h5>Tagline:</h5> Salt " +
                         a +
                         " vinegar <a href=x>more</a>"
                         "<h5>Runtime:</h5> 90 min " +
                         a +
                         " more</div>"
                         "<h2>Storyline</h2><p>Cod " +
                         a + " haddock.<em class=x>by</em></p>";
    const TitlePage t = ParseTitlePage(page, "https://www.imdb.com");
    // Each field must show a single "&", so a reference is decoded once and not left raw; the
    // runtime runs to the closing div, while the tagline stops at its link.
    EXPECT_EQ(Fields(t.detail),
              "Fish & Chips | 2004 | 90 min & more | Salt & vinegar |  | Sam & Max | Ann & Bo | "
              "Crime & Drama |  | ")
        << ref;
    // The storyline stops before the em element with its byline.
    EXPECT_EQ(t.story, "Cod & haddock.") << ref;
    EXPECT_EQ(ParsePlotSummaryPage("<p class=\"plotpar\">Cod " + a + " chips.</p>"), "Cod & chips.") << ref;
    EXPECT_EQ(ParseFullCreditsPage("<table class=\"cast\"><tr class=odd><td class=nm><a href=\"/name/nm1/\">Sam " + a +
                                   " Max</a></td><td class=char><a href=\"/character/ch1/\">Salt " + a +
                                   " Pepper</a></td></tr></table>"),
              QStringList({"Sam & Max as Salt & Pepper"}))
        << ref;
    // A schema block holding only a name and a genre list must decode references in both.
    const QString ld = "<script type=\"application/ld+json\">{\"name\":\"Fish " + a + " Chips\",\"genre\":[\"Crime " +
                       a + " Drama\"]}</script>";
    const MovieDetail d = ParseTitlePage(ld, "https://www.imdb.com").detail;
    EXPECT_EQ(d.Title + " | " + d.Genre, "Fish & Chips | Crime & Drama") << ref;
  }
}

// Each ISO 8601 duration maps to minutes or to an empty runtime when out of range.
TEST(ParseTitlePage, SchemaDurationsThatNoFilmHasAreLeftEmpty) {
  const struct {
    const char* iso;
    const char* runtime;
  } cases[] = {
      {"PT2H22M", "142 min"}, {"PT90M", "90 min"},   {"P1DT2H", "1560 min"}, {"PT1000H", "60000 min"},
      {"PT1000H1M", ""},      {"PT35791394H7M", ""}, {"PT2147483647M", ""},  {"P99999999999999999999D", ""},
      {"PT0M", ""},           {"PT-5M", ""},         {"2 hours", ""},
  };
  // P1DT2H is 26 hours, 1560 min; PT1000H, 60000 min, is the largest accepted, since PT1000H1M is
  // refused; zero, negative, overflowing and non-ISO values all give "".
  for (const auto& c : cases) {
    const QString page =
        QString("<script type=\"application/ld+json\">{\"name\":\"Long\",\"duration\":\"%1\"}</script>")
            .arg(QString::fromLatin1(c.iso));
    EXPECT_EQ(ParseTitlePage(page, "https://www.imdb.com").detail.Runtime, c.runtime) << c.iso;
  }
}

// Nested links keep all their text; in the fourth case one closing tag for two openings keeps only
// the text before the second opening.
TEST(PlotAndCredits, LinksInsideLinksAndUnclosedLinks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a <A href=x>b</A> c <a href=y>d</a> e", "a b c d e"},
      {"<a href=x>a <a href=y>b</a> c</a> d", "a b c d"},
      {"a <a href=x>b", "a "},
      {"a <a href=x>b <a href=y>c</a>", "a b "},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripAnchors(c.in), c.out) << c.in;
}
