// Page retrieval against a real HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "settings/inifile.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/htmldocument.h"
#include "web/retrieve.h"
#include "web/web.h"

using testsupport::HttpTestServer;

namespace {

// Three lines with entities; "&amp;amp;" checks that decoding happens once, leaving "&amp;".
const char* kPage =
    "<html><head><title>A &amp; B</title></head>\n"
    "<body><p>Tom &amp;amp; Jerry</p>\n"
    "<script>var x = 1;</script><div>&quot;quoted&quot; &lt;b&gt;</div></body></html>";

// A home whose movie site and image search point at the test server; every other
// site keeps an address nothing here answers for.
class RetrieveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp stops the test before it runs if the server did not start.
    ASSERT_TRUE(server.IsListening());
    AppState& app = home.app();
    app.services.MovieSite = server.BaseUrl();
    // other is configured as the image search, so it is an allowed host and redirects to it are
    // followed.
    app.services.ImageSearch = other.BaseUrl();
    app.web.timeoutMs = 2000;
  }
  // Seeding "stale" shows the results list is replaced, and emptied on failure; the return value
  // is ignored, so tests judge only lines, prompts and log.
  QStringList Fetch(const QString& path, bool batch) {
    QStringList results{"stale"};
    (void)RetrieveResults(home.app(), server.Url(path), results, batch);
    return results;
  }
  TempHome home;
  HttpTestServer server;
  HttpTestServer other;     // configured as the image search site
  HttpTestServer stranger;  // not configured at all
};

}  // namespace

TEST(HtmlEscapes, ReplaceAndUnescapeFollowTheirOrder) {
  struct Case {
    const char* in;
    const char* out;
  } replaceCases[] = {
      {"&quot;a&quot; &apos;b&apos; &gt; &lt;", "\"a\" 'b' > <"},
      {"&amp;quot;", "&quot;"},  // the ampersand comes back last: an escaped entity stays one
      {"&amp;lt;", "&lt;"},
      {"no entities", "no entities"},
  };
  for (const Case& c : replaceCases) EXPECT_EQ(ReplaceHTMLEscapes(c.in), QString(c.out)) << c.in;

  // Each code is replaced wherever its characters appear; the next two checks show the match
  // ignores word boundaries and is case-sensitive.
  EXPECT_EQ(UnescapeHexCodes("\\x3ca href\\x3d\\x22u\\x3fq\\x26r\\x2bs\\x3e"), "<a href=x22u?q&r+s>");
  EXPECT_EQ(UnescapeHexCodes("box3d"), "bo=");  // every occurrence, even inside words
  EXPECT_EQ(UnescapeHexCodes("X3C"), "X3C");    // case-sensitive
}

TEST(PageDecoding, CharsetFromHeaderThenMetaThenUtf8) {
  // \x80 has no character in Latin-1 but is the euro sign in Windows-1252, so expecting € shows a
  // Latin-1 label is read as Windows-1252.
  const QByteArray latin = "<html><body>caf\xE9 \x80</body></html>";
  const QByteArray metaLatin = "<html><head><meta charset=\"windows-1252\"></head><body>caf\xE9</body></html>";
  const QByteArray metaHttpEquiv =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
      "</head><body>caf\xE9</body></html>";
  const QByteArray utf8 = "<html><body>caf\xC3\xA9</body></html>";
  struct Case {
    QByteArray body;
    QByteArray contentType;
    QString expectContains;
  } cases[] = {
      {latin, "text/html; charset=ISO-8859-1", QString::fromUtf8("café €")},  // Latin-1 read as Windows-1252
      {metaLatin, "text/html", QString::fromUtf8("café")},
      {metaHttpEquiv, "text/html", QString::fromUtf8("café")},
      {utf8, "text/html", QString::fromUtf8("café")},
      {utf8, "text/html; charset=no-such-charset", QString::fromUtf8("café")},  // unknown name: next source
      {latin, "text/html", QString::fromUtf8("café €")},                        // named nowhere and not UTF-8
      {"\xEF\xBB\xBF" + utf8, "text/html; charset=iso-8859-1", QString::fromUtf8("café")},  // a BOM wins
  };
  // The charset comes from the header, then a meta tag, then UTF-8; an unknown name moves on to
  // the next source, and a byte order mark overrides them all.
  for (const Case& c : cases)
    EXPECT_TRUE(web::DecodePage(c.body, c.contentType).contains(c.expectContains)) << c.body.toStdString();
}

TEST(PageDecoding, DocumentViews) {
  const web::HtmlDocument doc = web::ParseDocument(
      "<!DOCTYPE html><html lang=\"en\"><head><title> The  Title &amp; more </title>"
      "<style>p{}</style></head><body><p>One</p><p>Two &eacute;</p></body></html>",
      QUrl("http://x.org/p"));
  // The title has its spaces collapsed and trimmed and its entity decoded.
  EXPECT_EQ(doc.title, "The Title & more");
  EXPECT_EQ(doc.domain, "x.org");
  // innerHtml is what lies between the html tags, from head to the end of body.
  EXPECT_TRUE(doc.innerHtml.startsWith("<head>"));
  EXPECT_TRUE(doc.innerHtml.endsWith("</body>"));
  // innerText puts the title and each paragraph on their own lines, drops the style content and
  // decodes the named entity.
  EXPECT_EQ(doc.innerText, QString::fromUtf8("The Title & more\nOne\nTwo é")) << doc.innerText.toStdString();
}

TEST_F(RetrieveTest, PageComesBackAsLinesWithEntitiesDecoded) {
  server.ServeText("/title/tt1", kPage, "text/html; charset=utf-8");
  const QStringList r = Fetch("/title/tt1", false);
  // The page is split at its line breaks into its three lines.
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0], "<html><head><title>A & B</title></head>");
  EXPECT_EQ(r[1], "<body><p>Tom &amp; Jerry</p>");
  EXPECT_EQ(r[2], "<script>var x = 1;</script><div>\"quoted\" <b></div></body></html>");
  EXPECT_TRUE(home.prompts.shown().isEmpty());
  // Ordinary pages get the browser-like agent string.
  EXPECT_EQ(server.Requests().last().userAgent, "User-agent: Mozilla/5.0");
}

// The song service gets its own agent string, and the query reaches the server unchanged.
TEST_F(RetrieveTest, SongServiceGetsItsOwnIdentification) {
  AppState& app = home.app();
  app.services.SongService = other.BaseUrl() + "/";
  other.ServeText("/database/search", "{\"results\": []}", "application/json");
  QStringList r;
  (void)RetrieveResults(app, other.Url("/database/search?artist=A+B&title=C"), r, true);
  EXPECT_EQ(r, QStringList{"{\"results\": []}"});
  ASSERT_EQ(other.Requests().size(), 1);
  EXPECT_EQ(other.Requests()[0].userAgent, "Quillon/1.0");
  EXPECT_EQ(other.Requests()[0].query, "artist=A+B&title=C");
}

TEST_F(RetrieveTest, BlankAddressAndForeignSitesGiveNothingAndSendNothing) {
  QStringList r{"stale"};
  (void)RetrieveResults(home.app(), "   ", r, false);
  // A blank address gives an empty list rather than the stale entry.
  EXPECT_TRUE(r.isEmpty());

  // A host that is not configured is never contacted.
  stranger.ServeText("/", kPage);
  r = {"stale"};
  (void)RetrieveResults(home.app(), stranger.Url("/"), r, false);
  EXPECT_TRUE(r.isEmpty());
  // No request reached stranger.
  EXPECT_TRUE(stranger.Requests().isEmpty());

  // A redirect to another site is not followed and is no error.
  server.Redirect("/away", stranger.Url("/"));
  // A redirect to an unconfigured host gives nothing, sends nothing there and shows no message.
  EXPECT_TRUE(Fetch("/away", false).isEmpty());
  EXPECT_TRUE(stranger.Requests().isEmpty());
  EXPECT_TRUE(home.prompts.shown().isEmpty());
}

TEST_F(RetrieveTest, RedirectsWithinConfiguredSitesAreFollowed) {
  other.ServeText("/final", "<html><body>arrived</body></html>");
  server.Redirect("/hop1", "/hop2", 301);
  server.Redirect("/hop2", other.Url("/final"), 302);
  // The relative /hop2 resolves against server, and the absolute hop to other is allowed because
  // other is configured.
  EXPECT_EQ(Fetch("/hop1", false), QStringList{"<html><body>arrived</body></html>"});
  EXPECT_EQ(other.CountRequests("/final"), 1);
}

TEST_F(RetrieveTest, FailuresGoToTheLogInBatchModeAndToAMessageOtherwise) {
  server.ServeText("/missing", "<html>gone</html>", "text/html", 404);
  server.Drop("/drop");

  EXPECT_TRUE(Fetch("/missing", false).isEmpty());
  // Outside batch mode a failure shows exactly one message, which names the HTTP reason.
  ASSERT_EQ(home.prompts.shown().size(), 1);
  EXPECT_TRUE(home.prompts.lastText().startsWith("Error occured while trying to retrieve data from the internet: "))
      << home.prompts.lastText().toStdString();
  EXPECT_TRUE(home.prompts.lastText().contains("Not Found"));

  // In batch mode the dropped connection goes to the log instead of the screen.
  EXPECT_TRUE(Fetch("/drop", true).isEmpty());
  ASSERT_EQ(home.app().batchLog.count(), 1);
  EXPECT_TRUE(
      home.app().batchLog.lines()[0].contains(" - Error occured while trying to retrieve data from the internet: "));
  EXPECT_EQ(home.prompts.shown().size(), 1);  // nothing more on screen

  server.Redirect("/loop", "/loop");  // a site that redirects to itself ends, with a message
  EXPECT_TRUE(Fetch("/loop", false).isEmpty());
  EXPECT_TRUE(home.prompts.lastText().contains("Too many redirects")) << home.prompts.lastText().toStdString();
  // Eleven requests: the first plus ten redirects followed before the fetch gives up.
  EXPECT_EQ(server.CountRequests("/loop"), 11);
}

TEST_F(RetrieveTest, ServerThatNeverAnswersEndsInTheTimeOutMessage) {
  home.app().web.timeoutMs = 300;
  server.Hang("/hang");
  // The wait keeps the event loop going: a timer set before the fetch fires during it.
  bool ticked = false;
  QTimer::singleShot(50, [&] { ticked = true; });
  EXPECT_TRUE(Fetch("/hang", true).isEmpty());
  // The timer fired during the fetch, so the wait kept the event loop running.
  EXPECT_TRUE(ticked);
  ASSERT_EQ(home.app().batchLog.count(), 1);
  EXPECT_TRUE(home.app().batchLog.lines()[0].contains("within 300 ms")) << home.app().batchLog.lines()[0].toStdString();

  // Closing the program ends the wait at once, without a message.
  home.app().web.timeoutMs = 20000;
  // The shutdown flag, set 50 ms into a 20 s wait, ends the fetch well inside 5 s with no prompt.
  QTimer::singleShot(50, [&] { home.app().ShuttingDown = true; });
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(Fetch("/hang", false).isEmpty());
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_TRUE(home.prompts.shown().isEmpty());
}

TEST_F(RetrieveTest, EmptyBinaryAndHugeAnswers) {
  server.ServeText("/empty", "");
  EXPECT_TRUE(Fetch("/empty", false).isEmpty());
  EXPECT_TRUE(home.prompts.shown().isEmpty());

  server.ServeText("/binary", QByteArray("\x00\x01\xFF\xFEzz\n\x89PNG", 10), "application/octet-stream");
  // The binary body splits at its single newline byte into two lines.
  EXPECT_EQ(Fetch("/binary", false).size(), 2);  // read as text, no crash
  EXPECT_TRUE(home.prompts.shown().isEmpty());

  HttpTestServer::Route huge;
  // Streams 40 MB, over the 16 MB page cap; with the length announced the fetch can be refused
  // from the head.
  huge.streamBytes = 40LL * 1024 * 1024;
  server.Serve("/huge", huge);
  // A long timeout makes the size cap, not the clock, end the fetch.
  home.app().web.timeoutMs = 20000;
  EXPECT_TRUE(Fetch("/huge", false).isEmpty());
  ASSERT_EQ(home.prompts.shown().size(), 1);
  EXPECT_TRUE(home.prompts.lastText().contains("larger than 16 MB")) << home.prompts.lastText().toStdString();

  huge.omitLength = true;  // no announced length: the cap applies while reading
  server.Serve("/huge2", huge);
  EXPECT_TRUE(Fetch("/huge2", false).isEmpty());
  EXPECT_TRUE(home.prompts.lastText().contains("larger than 16 MB"));
}

TEST_F(RetrieveTest, DebugModeLeavesFourDumps) {
  AppState& app = home.app();
  app.Debug = true;
  app.DebugDir = home.path("Debug/");
  server.ServeText("/p", kPage);
  const QString url = server.Url("/p");
  const QStringList r = Fetch("/p", false);
  ASSERT_EQ(r.size(), 3);

  auto lines = [&](const char* name) {
    QFile f(home.path(QString("Debug/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QStringList l = QString::fromUtf8(f.readAll()).split('\n');
    l.removeLast();  // after the final line break
    return l;
  };
  // outerHTML.txt holds the page lines, then the address, then an empty line.
  EXPECT_EQ(lines("outerHTML.txt"), QStringList(r) << url << "");
  EXPECT_EQ(lines("innerHTML.txt").first(), "<head><title>A & B</title></head>");
  EXPECT_EQ(lines("innerText.txt"), (QStringList{"A & B", "Tom & Jerry", "\"quoted\" <b>"}));
  // outerText.txt matches innerText.txt line for line.
  EXPECT_EQ(lines("outerText.txt"), lines("innerText.txt"));

  // A dump that cannot be written is reported, and the caller still gets the page.
  QDir(app.DebugDir).removeRecursively();
  // A file named Debug stands where the folder should be, so the dumps cannot be written.
  home.WriteFile("Debug", "a file where the folder should be");
  EXPECT_EQ(Fetch("/p", false), r);
  EXPECT_TRUE(home.prompts.lastText().startsWith("Error occured while trying to retrieve data from the internet: "));
}

// The core form returns the page or why there is none, and shows nothing itself.
TEST_F(RetrieveTest, FetchPageSaysWhyItGaveNoPage) {
  server.ServeText("/title/tt1", kPage);
  server.Redirect("/away", stranger.Url("/"));
  server.Drop("/dropped");
  // The context is built once and reused for every call below, including the cancelled one.
  RetrieveContext context = MakeRetrieveContext(home.app());

  const ResultOr<FetchedPage> page = FetchPage(context, server.Url("/title/tt1"));
  ASSERT_TRUE(page.ok()) << page.message().toStdString();
  EXPECT_EQ(page->lines.first(), "<html><head><title>A & B</title></head>");

  struct Case {
    QString url;
    ErrorKind kind;
    QString message;  // empty: any text
  } cases[] = {
      {"  ", ErrorKind::Invalid, "No address was given"},
      {stranger.Url("/"), ErrorKind::Permission,
       QUrl(stranger.BaseUrl()).authority() + " is not one of the configured sites"},
      {server.Url("/away"), ErrorKind::Refused,
       server.Url("/away") + " redirects to " + stranger.Url("/") + ", which is not one of the configured sites"},
      {server.Url("/dropped"), ErrorKind::Network, {}},
  };
  for (const Case& c : cases) {
    const ResultOr<FetchedPage> r = FetchPage(context, c.url);
    EXPECT_EQ(r.kind(), c.kind) << c.url.toStdString();
    if (c.message.isEmpty()) {
      EXPECT_FALSE(r.message().isEmpty()) << c.url.toStdString();
    } else {
      EXPECT_EQ(r.message(), c.message) << c.url.toStdString();
    }
  }
  // Neither the direct address nor the redirect sent a request to stranger.
  EXPECT_TRUE(stranger.Requests().isEmpty());

  // A cancel hook that always answers true ends the fetch as Cancelled; FetchPage shows no prompt
  // and writes no log line.
  context.cancelled = [] { return true; };
  EXPECT_EQ(FetchPage(context, server.Url("/title/tt1")).kind(), ErrorKind::Cancelled);
  EXPECT_TRUE(home.prompts.shown().isEmpty());
  EXPECT_TRUE(home.app().batchLog.isEmpty());
}

TEST_F(RetrieveTest, ImageSearchPagesAreUnescaped) {
  AppState& app = home.app();
  // Pages from the site set as ImageSearchImages get their hex codes unescaped.
  app.services.ImageSearchImages = other.BaseUrl();
  other.ServeText("/search", "<div>\\x3cimg src\\x3d\\x22http://a/b.jpg\\x22\\x3e</div>");
  QStringList r;
  (void)RetrieveResults(app, other.Url("/search"), r, true);
  EXPECT_EQ(r, QStringList{"<div><img src=x22http://a/b.jpgx22></div>"});
}

TEST(Services, DefaultsAndOverridesFromTheSettingsFile) {
  TempHome home;
  home.WriteFile("quillon.ini",
                 "[Services]\nMovieSite=http://127.0.0.1:8080\nPosterSite= posters.example.org \nQuadShop=\n");
  const Services s = Services::Load(IniFile(home.path("quillon.ini")));
  const Services d = Services::Defaults();
  EXPECT_EQ(s.MovieSite, "http://127.0.0.1:8080");
  EXPECT_EQ(s.PosterSite, "http://posters.example.org");  // a bare host gets a scheme
  EXPECT_EQ(s.QuadShop, d.QuadShop);                      // blank keeps the default
  EXPECT_EQ(s.SongService, d.SongService);
  EXPECT_EQ(home.app().services.MovieSite, "http://127.0.0.1:8080");  // the program reads them at start
  EXPECT_EQ(s.VersionsUrl(), JoinUrl(d.UpdateServer, "Versions.txt"));

  // A configured domain allows itself and its subdomains, but not a host that merely starts with
  // it or ends with its letters.
  const QList<AllowedHost> allowed = PageAllowList(d);
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://www.imdb.com/title/tt1/", true},
      {"http://m.imdb.com/", true},
      {"https://imdb.com/", true},
      {"https://imdb.com.example.net/", false},
      {"https://notimdb.com/", false},
      {"https://api.discogs.com/x", true},
      {"https://www.paypal.com/", false},
      {"https://en.wikipedia.org/wiki/X", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHostAllowed(QUrl(c.url), allowed), c.ok) << c.url;
  // A configured port is part of the site.
  EXPECT_TRUE(IsHostAllowed(QUrl("http://127.0.0.1:8080/x"), HostOf("http://127.0.0.1:8080")));
  EXPECT_FALSE(IsHostAllowed(QUrl("http://127.0.0.1:8081/x"), HostOf("http://127.0.0.1:8080")));
}

TEST_F(RetrieveTest, SavedTitlePageComesThroughIntact) {
  // The test is skipped when the shared saved answer is not present.
  SKIP_WITHOUT_SHARED_FIXTURE("web/imdb-title/tt0111161_2009-06_tn15-h5.http");
  ASSERT_TRUE(
      server.ServeHttpFile("/title/tt0111161/", SharedFixturePath("web/imdb-title/tt0111161_2009-06_tn15-h5.http")));
  const QStringList r = Fetch("/title/tt0111161/", true);
  EXPECT_TRUE(home.app().batchLog.isEmpty());
  const QString text = r.join('\n');
  EXPECT_TRUE(text.contains("<h5>Director:</h5>"));
  EXPECT_TRUE(text.contains("The Shawshank Redemption"));
  // No replacement characters means the page, which names no charset, decoded without errors.
  EXPECT_FALSE(text.contains(QChar(0xFFFD)));  // a page without a charset is still read cleanly
  EXPECT_GT(r.size(), 500);
}
