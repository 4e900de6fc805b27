// The online song look-up against a local stand-in for the song service:
// the request, the answers (saved real ones and small ones of ours), the
// choice of spelling, year and cover, pages, spacing and "too many requests".

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "songs/songlookup.h"
#include "support/httpserver.h"
#include "support/testsupport.h"

using testsupport::HttpTestServer;
using namespace songs;

namespace {

const char* kSearch = "/database/search";

struct Release {
  QString title;
  QString thumb;
  QString year;
};

// A search answer of the service's form; next, when given, names a following page.
QByteArray SearchAnswer(const QList<Release>& releases, const QString& next = {}) {
  QJsonArray results;
  int id = 1;
  for (const Release& r : releases) {
    QJsonObject item{{"title", r.title}, {"type", "release"}, {"id", id++}};
    if (!r.thumb.isNull()) item.insert("thumb", r.thumb);
    if (!r.year.isNull()) item.insert("year", r.year);
    results.append(item);
  }
  QJsonObject urls;
  if (!next.isEmpty()) urls.insert("next", next);
  const QJsonObject root{{"pagination", QJsonObject{{"page", 1}, {"urls", urls}}}, {"results", results}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

SongLookupContext Context(const HttpTestServer& server, const QString& token = {}) {
  SongLookupContext c;
  c.service = server.BaseUrl() + "/";
  c.token = token;
  c.timeoutMs = 5000;
  return c;
}

QUrlQuery QueryOf(const HttpTestServer::Request& r) { return QUrlQuery(r.query); }

QString Decoded(const QUrlQuery& q, const QString& key) {
  QString v = q.queryItemValue(key, QUrl::FullyEncoded);
  v.replace('+', ' ');
  return QUrl::fromPercentEncoding(v.toUtf8());
}

}  // namespace

TEST(SongLookupRules, ReleaseTitlesAreNormalised) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Band Featuring Anna - Rain", "Band feat. Anna - Rain"},
      {"Band Ft Anna - Rain", "Band feat. Anna - Rain"},
      {"Band ft. Anna - Rain", "Band feat. Anna - Rain"},
      {"Band FEAT Anna - Rain", "Band feat. Anna - Rain"},
      {"Band Feat. Anna - Rain", "Band feat. Anna - Rain"},
      {"Aa VS Bb - Song", "Aa vs. Bb - Song"},
      {"Aa Versus Bb - Song", "Aa vs. Bb - Song"},
      // Only whole words: a word ending in "ft" or "feat" keeps its ending.
      {"Left Behind - Daft Song", "Left Behind - Daft Song"},
      {"Defeat Them - Swift Sure", "Defeat Them - Swift Sure"},
      {"Uruk-Hai (2) - Isenheim", "Uruk-Hai - Isenheim"},
      {"Jon Kennedy (12) - House", "Jon Kennedy - House"},
      {"Beatles, The - Help!", "The Beatles - Help!"},
      {"Prodigy, The (2) - The Prodigy", "The Prodigy - The Prodigy"},
      {"Artist - Title (Remastered 2011)", "Artist - Title"},
      {"Prodigy* - Prodigy", "Prodigy - Prodigy"},
      {"Mr..Big - Wild  World", "Mr.Big - Wild World"},
      {"A\x01Z\x7f - Song", "AZ - Song"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormaliseReleaseTitle(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SongLookupRules, TheMostUsedSpellingWinsAndTheCurrentOneBreaksATie) {
  struct Case {
    QStringList seen;
    QString current;
    QString chosen;
  };
  const Case cases[] = {
      {{"Beatles", "The Beatles"}, "beatles", "Beatles"},  // two equal: the current spelling stays
      {{"The Beatles", "Beatles"}, "The Beatles", "The Beatles"},
      {{"Beatles", "The Beatles"}, "Fab Four", "The Beatles"},  // neither current: the second
      {{"Abba", "ABBA", "ABBA"}, "Abba", "ABBA"},               // more used wins
      {{"A", "B", "C", "C", "B"}, "A", "C"},                    // of several equal highest, the last
      {{" Solo "}, "x", "Solo"},
      {{}, "kept", ""},
  };
  for (const Case& c : cases) {
    CandidateCounter counter;
    for (const QString& s : c.seen) counter.CountCandidate(s);
    EXPECT_EQ(counter.Choose(c.current), c.chosen) << c.seen.join(',').toStdString();
  }
}

TEST(SongLookupRules, CoverAddresses) {
  EXPECT_EQ(RewriteCoverAddress("http://x/image/R-90-123-456.jpeg"), "http://x/image/R-123-456.jpeg");
  EXPECT_EQ(RewriteCoverAddress("https://x/R-150-9-90-1.jpg"), "https://x/R-9-1.jpg");
  EXPECT_TRUE(IsCoverImageURL("https://i.example/abc.jpeg"));
  EXPECT_TRUE(IsCoverImageURL("HTTP://I.EXAMPLE/ABC.JPG"));
  EXPECT_FALSE(IsCoverImageURL("https://i.example/abc.png"));
  EXPECT_FALSE(IsCoverImageURL("ftp://i.example/abc.jpg"));
  EXPECT_FALSE(IsCoverImageURL(""));
}

// The saved answers of the real service, from the oldest to a recent one.
TEST(SongLookupParse, SavedAnswersOfTheService) {
  SKIP_WITHOUT_SHARED_FIXTURE("web/discogs-search/search_trash80_2012-01.json");
  auto read = [](const QString& name) {
    QFile f(SharedFixturePath("web/discogs-search/" + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const QUrl page("https://api.example/database/search?q=x");

  // Oldest: relative thumbnails are made absolute, a missing year stays empty.
  auto trash = ParseSearchResults("icarus", read("search_trash80_2012-01.json"), page, 2026);
  ASSERT_TRUE(trash) << trash.message();
  ASSERT_EQ(trash->records.size(), 2);
  EXPECT_EQ(trash->records[0].Title, "Trash80 - Icarus");
  EXPECT_EQ(trash->records[0].ImgURL, "https://api.example/image/R-90-1743771-1272253277.gif");
  EXPECT_EQ(trash->records[0].RelYear, "2008");
  EXPECT_TRUE(trash->next.isEmpty());

  // A title holding an escaped quote is read whole; the next page's address is found.
  auto vibra = ParseSearchResults("strictly", read("search_vibrasphere_2012-10.json"), page, 2026);
  ASSERT_TRUE(vibra) << vibra.message();
  ASSERT_EQ(vibra->records.size(), 1);
  EXPECT_EQ(vibra->records[0].Title, "Vibrasphere - Strictly 12\"");
  EXPECT_EQ(vibra->records[0].ImgURL, "http://api.discogs.com/image/R-90-763581-1238999015.jpeg");
  EXPECT_EQ(vibra->next.toString(), "http://api.discogs.com/database/search?q=vibrasphere&per_page=50&page=2");

  // Years outside 1900 .. this year are not release years.
  auto moon = ParseSearchResults("moonblood", read("search_moonblood_2014-05.json"), page, 2000);
  ASSERT_TRUE(moon);
  ASSERT_EQ(moon->records.size(), 3);
  EXPECT_EQ(moon->records[0].RelYear, "1995");
  EXPECT_EQ(moon->records[2].RelYear, "");  // 2006 is after "this year" 2000

  // Recent answers.
  auto baby = ParseSearchResults("metal galaxy", read("search_babymetal_recent.json"), page, 2026);
  ASSERT_TRUE(baby);
  ASSERT_EQ(baby->records.size(), 2);
  EXPECT_TRUE(baby->records[0].ImgURL.startsWith("https://i.discogs.com/"));

  // Not the service's JSON at all.
  auto html = ParseSearchResults("x", "<html><body>Service unavailable</body></html>", page, 2026);
  ASSERT_FALSE(html);
  EXPECT_TRUE(html.message().startsWith("Error occured while trying to retrieve data from the internet: "));
}

TEST(SongLookup, SendsTheSearchWithTokenAndAgentAndChoosesFromTheReleases) {
  HttpTestServer server;
  server.ServeText(kSearch,
                   SearchAnswer({{"Abba - Waterloo", "http://img.example/R-90-1-2.jpeg", "1974"},
                                 {"ABBA - Waterloo", "http://img.example/R-90-3-4.png", "1976"},
                                 {"ABBA - Waterloo", "http://img.example/R-90-5-6.jpg", "1899"},
                                 {"ABBA - Waterloo (Live)", "", "1980"},
                                 {"Other - Song", "http://img.example/R-90-7-8.jpeg", "1950"}}),
                   "application/json");
  SongLookup lookup(Context(server, "s3cret"));
  const ResultOr<SongMatch> m = lookup.LookUpSong("Abba & Friends feat. Someone - waterloo (Remix) ");
  ASSERT_TRUE(m) << m.message();

  ASSERT_EQ(server.Requests().size(), 1);
  const HttpTestServer::Request& r = server.Requests()[0];
  EXPECT_EQ(r.path, kSearch);
  EXPECT_EQ(Decoded(QueryOf(r), "artist"), "Abba and Friends");  // the featured artist is not searched
  EXPECT_EQ(Decoded(QueryOf(r), "title"), "waterloo");           // nor the bracketed tail
  EXPECT_EQ(QueryOf(r).queryItemValue("per_page"), "100");
  EXPECT_EQ(r.headers.value("authorization"), "Discogs token=s3cret");
  EXPECT_EQ(r.userAgent, "Quillon/1.0");

  EXPECT_EQ(m->artist, "ABBA");
  EXPECT_EQ(m->title, "Waterloo");
  EXPECT_EQ(m->name, "ABBA - Waterloo (Remix)");
  EXPECT_EQ(m->year, "1974");  // the earliest; 1899 is no release year
  // The first release of that spelling with a JPEG picture, at its larger size.
  EXPECT_EQ(m->imageURL, "http://img.example/R-5-6.jpg");
  EXPECT_EQ(m->releases, 4);
  EXPECT_TRUE(m->incomplete.isEmpty());
}

TEST(SongLookup, CharactersOfTheQueryAreEncodedAndNonLatinNamesComeBackDecoded) {
  HttpTestServer server;
  // The service escapes non-Latin letters in its JSON.
  server.ServeText(kSearch,
                   R"({"pagination":{"urls":{}},"results":[
                      {"title":"\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430 \u041a\u0440\u043e\u0432\u0438","year":"1988","thumb":"https://i.example/k.jpeg","id":1}]})",
                   "application/json");
  SongLookup lookup(Context(server));
  const ResultOr<SongMatch> m = lookup.LookUpSong(QString::fromUtf8("Кино - группа крови"));
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->name, QString::fromUtf8("Кино - Группа Крови"));
  EXPECT_EQ(m->year, "1988");
  EXPECT_EQ(m->imageURL, "https://i.example/k.jpeg");
  EXPECT_FALSE(server.Requests()[0].headers.contains("authorization"));  // no token configured, none sent
  EXPECT_EQ(Decoded(QueryOf(server.Requests()[0]), "artist"), QString::fromUtf8("Кино"));

  // "&", "#" and "+" in a title stay part of the title.
  server.ClearRequests();
  ASSERT_TRUE(lookup.LookUpSong("Duo - Rock & Roll #1+2"));
  EXPECT_EQ(Decoded(QueryOf(server.Requests()[0]), "title"), "Rock & Roll #1+2");
}

TEST(SongLookup, ATokenWithALineBreakIsNeverSent) {
  HttpTestServer server;
  server.ServeText(kSearch, SearchAnswer({}), "application/json");
  SongLookup lookup(Context(server, "abc\r\nX-Injected: 1"));
  const ResultOr<SongMatch> m = lookup.LookUpSong("Duo - Song");
  ASSERT_FALSE(m);
  EXPECT_TRUE(m.message().contains("Invalid request header")) << m.message();
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(SongLookup, WithoutReleasesTheNameStaysAsItWas) {
  HttpTestServer server;
  server.ServeText(kSearch, SearchAnswer({{"Someone Else - Other", "http://i/x.jpg", "1990"}}), "application/json");
  SongLookup lookup(Context(server));
  const ResultOr<SongMatch> m = lookup.LookUpSong("Band feat. Anna - Rain (Live)");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->name, "Band feat. Anna - Rain (Live)");
  EXPECT_EQ(m->year, "");
  EXPECT_EQ(m->imageURL, "");
  EXPECT_EQ(m->releases, 0);

  // A name without " - " is searched as a title and gains the artist the releases name.
  server.ServeText(kSearch, SearchAnswer({{"Queen - Innuendo", "", "1991"}}), "application/json");
  server.ClearRequests();
  const ResultOr<SongMatch> t = lookup.LookUpSong("innuendo");
  ASSERT_TRUE(t);
  EXPECT_EQ(Decoded(QueryOf(server.Requests()[0]), "artist"), "");
  EXPECT_EQ(Decoded(QueryOf(server.Requests()[0]), "title"), "innuendo");
  EXPECT_EQ(t->name, "Queen - Innuendo");
}

TEST(SongLookup, FollowsPagesOneSecondApart) {
  HttpTestServer server;
  server.ServeText(
      kSearch,
      SearchAnswer({{"Vibrasphere - Echo", "", "2003"}, {"Vibrasphere - Landmark", "", "1990"}}, server.Url("/page2")),
      "application/json");
  server.ServeText(
      "/page2", SearchAnswer({{"Vibrasphere - Echo", "http://i.example/R-150-1.jpeg", "2000"}}, server.Url("/page3")),
      "application/json");
  server.ServeText("/page3", SearchAnswer({{"Vibrasphere - Echo", "", "1999"}}), "application/json");
  SongLookup lookup(Context(server, "tok"));
  const ResultOr<SongMatch> m = lookup.LookUpSong("vibrasphere - echo");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->name, "Vibrasphere - Echo");
  EXPECT_EQ(m->year, "1999");  // from the last page; the Landmark release does not name the title
  EXPECT_EQ(m->imageURL, "http://i.example/R-1.jpeg");
  EXPECT_EQ(m->releases, 3);

  const auto& requests = server.Requests();
  ASSERT_EQ(requests.size(), 3);
  EXPECT_EQ(requests[2].path, "/page3");
  EXPECT_EQ(requests[2].headers.value("authorization"), "Discogs token=tok");
  // A second look-up of the same run keeps the spacing too.
  ASSERT_TRUE(lookup.LookUpSong("vibrasphere - echo"));
  ASSERT_EQ(requests.size(), 6);
  for (int i = 1; i < requests.size(); ++i)
    EXPECT_GE(requests[i].receivedMs - requests[i - 1].receivedMs, 1000) << "request " << i;
}

TEST(SongLookup, PagesElsewhereAreNotFollowedAndALaterFailureKeepsWhatWasFound) {
  SKIP_WITHOUT_SHARED_FIXTURE("web/discogs-search/search_vibrasphere_2012-10.json");
  HttpTestServer server;
  ASSERT_TRUE(server.ServeFile(kSearch, SharedFixturePath("web/discogs-search/search_vibrasphere_2012-10.json"),
                               "application/json"));
  SongLookupContext c = Context(server, "tok");
  c.spacingMs = 0;
  SongLookup lookup(c);
  // The saved answer's next page is on the real service's host: the token is not sent there.
  const ResultOr<SongMatch> m = lookup.LookUpSong("vibrasphere - echo (original mix)");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(server.Requests().size(), 1);
  EXPECT_EQ(m->name, "Vibrasphere - Echo (original mix)");
  EXPECT_EQ(m->year, "2000");
  EXPECT_EQ(m->imageURL, "http://api.discogs.com/image/R-27204-1208953781.jpeg");
  EXPECT_TRUE(m->incomplete.contains("api.discogs.com")) << m->incomplete;

  // A second page that fails: the first page's releases are still used.
  server.ServeText(kSearch, SearchAnswer({{"Duo - Song", "", "1990"}}, server.Url("/broken")), "application/json");
  server.ServeText("/broken", "<html>Oops</html>", "text/html", 500);
  const ResultOr<SongMatch> partial = lookup.LookUpSong("duo - song");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->name, "Duo - Song");
  EXPECT_EQ(partial->year, "1990");
  EXPECT_TRUE(partial->incomplete.startsWith("Error occured while trying to retrieve data from the internet: "));

  // A first page that fails is an error for the caller to log.
  server.ServeText(kSearch, "<html>Down for maintenance</html>", "text/html", 503);
  const ResultOr<SongMatch> failed = lookup.LookUpSong("duo - song");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.kind(), ErrorKind::Network);
  EXPECT_TRUE(failed.message().startsWith("Error occured while trying to retrieve data from the internet: "));
}

TEST(SongLookup, SavedAnswerWithNonLatinTitlesAndTheArticleOfAnArtist) {
  SKIP_WITHOUT_SHARED_FIXTURE("web/discogs-search/search_prodigy_2014-07.http");
  HttpTestServer server;
  ASSERT_TRUE(server.ServeHttpFile(kSearch, SharedFixturePath("web/discogs-search/search_prodigy_2014-07.http")));
  SongLookupContext c = Context(server);
  c.spacingMs = 0;
  SongLookup lookup(c);
  const ResultOr<SongMatch> m = lookup.LookUpSong("prodigy - the prodigy");
  ASSERT_TRUE(m) << m.message();
  // "Prodigy, The" is the most used spelling; "Prodigy, The (2)" counts for it too.
  EXPECT_EQ(m->artist, "The Prodigy");
  EXPECT_EQ(m->title, "The Prodigy");
  EXPECT_EQ(m->year, "1971");
  EXPECT_EQ(m->imageURL, "http://api.discogs.com/image/R-2789331-1335442389.jpeg");

  const QByteArray raw = [] {
    QFile f(SharedFixturePath("web/discogs-search/search_prodigy_2014-07.http"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved headers end with a bare blank line.
    const QByteArray all = f.readAll();
    return all.mid(all.indexOf("\n\n") + 2);
  }();
  auto page = ParseSearchResults(QString::fromUtf8("Авторадио"), raw, QUrl("http://x/"), 2026);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->records.size(), 1);
  EXPECT_EQ(page->records[0].Title, QString::fromUtf8("Prodigy - Звёзды Авторадио - Prodigy"));
}

TEST(SongLookup, TooManyRequestsWaitsAsAskedAndTriesOnceMore) {
  HttpTestServer server;
  HttpTestServer::Route busy;
  busy.status = 429;
  busy.contentType = "application/json";
  busy.body = R"({"message": "You are making requests too quickly."})";
  busy.headers = {{"Retry-After", "1"}};
  server.ServeOnce(kSearch, busy);
  server.ServeText(kSearch, SearchAnswer({{"Duo - Song", "", "1990"}}), "application/json");
  SongLookupContext c = Context(server);
  c.spacingMs = 0;
  SongLookup lookup(c);
  const ResultOr<SongMatch> m = lookup.LookUpSong("duo - song");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->year, "1990");
  ASSERT_EQ(server.Requests().size(), 2);
  EXPECT_GE(server.Requests()[1].receivedMs - server.Requests()[0].receivedMs, 1000);

  // Twice in a row: one retry only, then the failure is reported.
  server.ClearRequests();
  server.ServeOnce(kSearch, busy);
  server.ServeOnce(kSearch, busy);
  const ResultOr<SongMatch> failed = lookup.LookUpSong("duo - song");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.kind(), ErrorKind::Network);
  EXPECT_TRUE(failed.message().contains("Too Many Requests")) << failed.message();
  EXPECT_EQ(server.Requests().size(), 2);
}

TEST(SongLookup, TheWaitAfterTooManyRequestsCanBeCancelled) {
  HttpTestServer server;
  HttpTestServer::Route busy;
  busy.status = 429;  // no Retry-After: the default wait of a minute
  server.Serve(kSearch, busy);
  QElapsedTimer clock;
  clock.start();
  SongLookupContext c = Context(server);
  c.cancelled = [&clock] { return clock.elapsed() > 1500; };
  SongLookup lookup(c);
  const ResultOr<SongMatch> m = lookup.LookUpSong("duo - song");
  ASSERT_FALSE(m);
  EXPECT_EQ(m.kind(), ErrorKind::Cancelled);
  EXPECT_EQ(server.Requests().size(), 1);  // still waiting when cancelled: no second request
}

TEST(SongLookup, RememberedUnderTheNameLookedUpAndTheServicesSpelling) {
  TempHome home;
  YearCache cache(home.path("YearData.txt"));
  ASSERT_TRUE(cache.Load());
  SongMatch m;
  m.name = "ABBA - Waterloo (Remix)";
  m.year = "1974";
  m.imageURL = "https://i.example/w.jpeg";
  ASSERT_TRUE(RememberLookUp(cache, "abba - waterlo (Remix)", m, {true, true}));
  EXPECT_EQ(home.ReadFile("YearData.txt"),
            "ABBA - Waterloo|1974|https://i.example/w.jpeg\nabba - waterlo|1974|https://i.example/w.jpeg\n");

  // Only the year asked for: the address of the entry stays.
  m.year = "1973";
  m.imageURL = "https://other.example/x.jpeg";
  ASSERT_TRUE(RememberLookUp(cache, "ABBA - Waterloo", m, {true, false}));
  EXPECT_EQ(home.ReadFile("YearData.txt"),
            "ABBA - Waterloo|1973|https://i.example/w.jpeg\nabba - waterlo|1974|https://i.example/w.jpeg\n");
}

// Names and addresses longer than a file name or a cache entry can hold are
// not taken from the answer, so they never reach a file name or YearData.txt.
TEST(SongLookup, OverLongTitlesAndAddressesOfTheAnswerAreLeftOut) {
  HttpTestServer server;
  const QString huge(100000, 'y');
  const QString longAddress = "https://img.example/" + QString(kMaxCoverAddressChars, 'a') + ".jpg";
  server.ServeText(kSearch,
                   SearchAnswer({{"Band - Song " + huge, "https://img.example/h1.jpg", "1970"},
                                 {"Band - Song " + huge, "https://img.example/h2.jpg", "1971"},
                                 {"Band - Song " + QString(kMaxReleaseTitleChars, 'z'), "", "1972"},
                                 {"BAND - Song", longAddress, "1990"},
                                 {"BAND - Song", "https://img.example/ok.jpg", "1991"}}),
                   "application/json");
  SongLookup lookup(Context(server));
  const ResultOr<SongMatch> m = lookup.LookUpSong("band - song");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->name, "BAND - Song");
  EXPECT_EQ(m->releases, 2);
  EXPECT_EQ(m->year, "1990");
  EXPECT_EQ(m->imageURL, "https://img.example/ok.jpg");

  // A name the cache cannot keep is refused; the name looked up is still remembered.
  TempHome home;
  YearCache cache(home.path("YearData.txt"));
  ASSERT_TRUE(cache.Load());
  SongMatch longMatch = *m;
  longMatch.name = "Band - " + QString(kMaxYearDataKeyChars, 'n');
  const Result r = RememberLookUp(cache, "band - song", longMatch, {true, true});
  EXPECT_EQ(r.kind(), ErrorKind::Refused);
  EXPECT_EQ(home.ReadFile("YearData.txt"), "band - song|1990|https://img.example/ok.jpg\n");
}

// A large answer (many releases, thousands of spellings) is read in one pass:
// the counting of spellings and the title clean-up do not grow with the square
// of the releases. The figures are in bench/songs_lookup.cpp; here the result.
TEST(SongLookup, ALargeAnswerGivesTheSameChoices) {
  HttpTestServer server;
  QList<Release> releases;
  for (int i = 0; i < 30000; ++i) {
    // Every release a spelling of its own but one that most share.
    const QString title =
        i % 3 == 0 ? QStringLiteral("Band Ft Anna - Song") : QStringLiteral("Band %1 - Song %1").arg(i);
    releases.append({title, QStringLiteral("https://img.example/R-90-%1.jpg").arg(i), QString::number(1950 + i % 70)});
  }
  server.ServeText(kSearch, SearchAnswer(releases), "application/json");
  SongLookup lookup(Context(server));
  const ResultOr<SongMatch> m = lookup.LookUpSong("band - song");
  ASSERT_TRUE(m) << m.message();
  EXPECT_EQ(m->releases, 30000);
  EXPECT_EQ(m->name, "Band feat. Anna - Song");
  EXPECT_EQ(m->year, "1950");
  EXPECT_EQ(m->imageURL, "https://img.example/R-0.jpg");
}
