// Answers a well-behaved server never sends: each is an error with its own
// message, never a part of the page passed on as the page.

#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/downloader.h"
#include "web/httpclient.h"
#include "web/web.h"

using testsupport::HttpTestServer;

namespace {

// Wraps the given chunk data in a 200 head that declares chunked transfer and Connection: close,
// so the body's framing comes only from the chunks passed in; "5\r\nhello\r\n" is one chunk of 5
// bytes.
QByteArray Chunked(const QByteArray& chunks) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
         chunks;
}

}  // namespace

// Each case is served byte for byte and fetched under a 1 MB cap. An empty messagePart means the
// fetch must succeed with "hello world". Any other value means it must fail with an empty body and
// an error containing that text.
TEST(HttpAnswers, DamagedOrCutShortAnswersAreErrors) {
  HttpTestServer server;
  // qCompress puts four bytes of uncompressed size before the zlib stream; mid(4) drops them,
  // leaving the bytes a server sends for Content-Encoding: deflate.
  const QByteArray deflated = qCompress(QByteArray("hello world")).mid(4);       // zlib stream without Qt's size
  // Twenty million zero bytes squeeze into a small stream whose inflated size is far past the 1 MB
  // maxBytes set below, so only a cap that counts decompressed bytes can stop it.
  const QByteArray bomb = qCompress(QByteArray(20 * 1024 * 1024, '\0')).mid(4);  // 20 KB that inflate to 20 MB
  struct Case {
    const char* name;
    QByteArray raw;
    const char* messagePart;  // empty: the answer is fine and reads "hello world"
  } cases[] = {
      {"chunked", Chunked("5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\nX-Trailer: 1\r\n\r\n"), ""},
      {"lf-only", "HTTP/1.1 200 OK\nContent-Length: 11\n\nhello world", ""},
      {"until-close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhello world", ""},
      {"deflate",
       "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + QByteArray::number(deflated.size()) +
           "\r\n\r\n" + deflated,
       ""},
      {"garbage-chunk-size", Chunked("5\r\nhello\r\nzz\r\n world\r\n0\r\n\r\n"), "is damaged ("},
      {"absurd-chunk-size", Chunked("5\r\nhello\r\nffffffffffffffffffff\r\n world\r\n0\r\n\r\n"), "is damaged ("},
      {"huge-chunk-size", Chunked("5\r\nhello\r\n7fffffffffff\r\n world\r\n0\r\n\r\n"), "before the last chunk"},
      {"negative-chunk-size", Chunked("5\r\nhello\r\n-6\r\n world\r\n0\r\n\r\n"), "is damaged ("},
      {"chunk-longer-than-size", Chunked("3\r\nhello\r\n0\r\n\r\n"), "is damaged ("},
      {"no-last-chunk", Chunked("5\r\nhello\r\n"), "before the last chunk"},
      {"two-lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 11\r\n\r\nhello world",
       "length more than once"},
      {"length-list", "HTTP/1.1 200 OK\r\nContent-Length: 11, 11\r\n\r\nhello world", "length more than once"},
      {"bad-length", "HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nhello world", "invalid length"},
      {"short-body", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nhello world", "after 11 of 50 bytes"},
      {"cut-head", "HTTP/1.1 200 OK\r\nContent-Le", "middle of the answer's head"},
      {"not-http", "hello world\r\n\r\n", "not HTTP"},
      {"long-head-line",
       "HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(20000, 'a') + "\r\nContent-Length: 11\r\n\r\nhello world",
       "line of the answer's head is too long"},
      {"damaged-header", "HTTP/1.1 200 OK\r\nno colon here\r\nContent-Length: 11\r\n\r\nhello world", "is damaged ("},
      {"gzip-coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "transfer coding"},
      {"damaged-deflate", "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: 11\r\n\r\nhello world",
       "is damaged ("},
      {"unknown-content-coding", "HTTP/1.1 200 OK\r\nContent-Encoding: foo\r\nContent-Length: 11\r\n\r\nhello world",
       "is damaged ("},
      // The cap counts the body as it comes out of the decompression.
      {"deflate-bomb",
       "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + QByteArray::number(bomb.size()) +
           "\r\n\r\n" + bomb,
       "larger than 1 MB"},
      {"announced-too-big", "HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\nhello world", "larger than 1 MB"},
      {"empty-location", "HTTP/1.1 302 Found\r\nLocation: \r\nContent-Length: 5\r\n\r\nmoved", "names no address"},
      {"no-location", "HTTP/1.1 301 Moved\r\nContent-Length: 5\r\n\r\nmoved", "names no address"},
  };
  // One client runs every case in turn, so a refused answer must not spoil the request that
  // follows it.
  web::HttpClient client;
  web::FetchOptions options;
  options.timeoutMs = 5000;
  // This 1 MB is the limit the "larger than 1 MB" cases expect; "announced-too-big" fails from its
  // Content-Length of 2000000 alone, though only 11 bytes follow.
  options.maxBytes = 1024 * 1024;
  for (const Case& c : cases) {
    // Each case gets its own path named after it, so a failing expectation names the case.
    server.ServeRaw(QString("/") + c.name, c.raw);
    const web::FetchResult r = client.Get(QUrl(server.Url(QString("/") + c.name)), options);
    // An empty C string starts with its terminating zero, so this picks out the cases that must
    // succeed.
    if (*c.messagePart == 0) {
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
      EXPECT_EQ(r.body, "hello world") << c.name;
      continue;
    }
    EXPECT_FALSE(r.ok()) << c.name;
    // A failed fetch hands back no body at all, not even the part read before the error, such as
    // "hello" in the damaged chunked cases.
    EXPECT_TRUE(r.body.isEmpty()) << c.name;
    EXPECT_TRUE(r.error.contains(c.messagePart)) << c.name << ": " << r.error.toStdString();
  }
}

// One connection to a host carries every request of a run when the server keeps it open.
TEST(HttpAnswers, RequestsToOneHostShareAConnection) {
  TempHome home;
  HttpTestServer site;
  // KeepAlive lets the server keep the socket open after each answer; the Connections() count of 1
  // below shows the client reused it.
  site.KeepAlive(true);
  AppState& app = home.app();
  app.services.MovieSite = site.BaseUrl();
  site.ServeText("/a", "<html>a</html>");
  site.ServeText("/b", "<html>b</html>");
  // The redirect costs two requests, /hop and then /a, so the five retrievals make six requests
  // and the download a seventh, the 7 checked below.
  site.Redirect("/hop", "/a");
  for (const char* path : {"/a", "/b", "/hop", "/a", "/b"}) {
    QStringList lines;
    // ASSERT ends the test at the first failed retrieval, since the request and connection counts
    // would mean nothing after it.
    ASSERT_TRUE(RetrieveResults(app, site.Url(path), lines, true).ok()) << path;
    EXPECT_FALSE(lines.isEmpty()) << path;
  }
  web::Downloader downloader;
  // The downloader is a separate component, yet its request is expected on the same connection as
  // the retrievals.
  EXPECT_TRUE(downloader.Download(site.Url("/b"), web::kCoverIdentification).ok);
  EXPECT_EQ(site.Requests().size(), 7);
  EXPECT_EQ(site.Connections(), 1);
}

// quillon fetch: nothing or a part fetched is an error, with its own message.
TEST(FetchCommand, ExitsNonZeroWhenNothingOrOnlyAPartWasFetched) {
  TempHome home;
  HttpTestServer site, stranger;
  // Only site is named in the settings file; stranger is configured nowhere, so fetching it
  // directly or by redirect must be refused before anything is sent.
  home.WriteFile("quillon.ini", ("[Services]\nMovieSite=" + site.BaseUrl() + "\n").toUtf8());
  site.ServeText("/ok", "<html><body>fine</body></html>");
  site.Redirect("/away", stranger.Url("/x"));
  // "zz" is no hexadecimal chunk size, so this answer breaks off right after "hello".
  site.ServeRaw("/cut", Chunked("5\r\nhello\r\nzz\r\n world\r\n0\r\n\r\n"));
  site.ServeRaw("/twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 11\r\n\r\nhello world");
  // A 302 whose Location header is present but empty, with no body.
  site.ServeRaw("/nowhere", "HTTP/1.1 302 Found\r\nLocation:\r\n\r\n");
  stranger.ServeText("/x", "<html>elsewhere</html>");
  struct Case {
    QString url;
    int rc;
    const char* messagePart;
  } cases[] = {
      {site.Url("/ok"), 0, ""},
      {stranger.Url("/x"), 1, "is not one of the configured sites"},
      {site.Url("/away"), 1, "redirects to"},
      {site.Url("/cut"), 1, "is damaged ("},
      {site.Url("/twice"), 1, "length more than once"},
      {site.Url("/nowhere"), 1, "names no address"},
  };
  for (const Case& c : cases) {
    // Both streams are captured around each run, so the message can be checked on stderr and a
    // failing run shown to print no page on stdout.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunCli({"fetch", c.url, "--batch"});
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(rc, c.rc) << c.url.toStdString() << ": " << err.toStdString();
    EXPECT_TRUE(err.contains(c.messagePart)) << c.url.toStdString() << ": " << err.toStdString();
    if (c.rc != 0) {
      // A failed fetch prints nothing on stdout, not even the part of the page it got.
      EXPECT_TRUE(out.isEmpty()) << c.url.toStdString() << ": " << out.toStdString();
    }
  }
  // Holds for both the direct stranger address and the redirect from /away.
  EXPECT_EQ(stranger.CountRequests("/x"), 0);  // nothing was ever sent there
}

// The update check may follow the version file within the configured sites,
// never to another host; the connection test may follow a redirect anywhere.
TEST(UpdateCheck, FollowsRedirectsOnlyToConfiguredHosts) {
  TempHome home;
  HttpTestServer updates, mirror, stranger, search;
  AppState& app = home.app();
  app.services.UpdateServer = updates.BaseUrl() + "/files/";
  // mirror is configured as the encyclopedia site, so a redirect from the update server to it
  // stays within the configured sites.
  app.services.Encyclopedia = mirror.BaseUrl();
  app.services.ImageSearch = search.BaseUrl() + "/";
  app.web.timeoutMs = 3000;
  app.AppVer = "1.0.0.0";
  const QByteArray versions = "APP=2.0.0.0\r\nHELP=1.0\r\n";
  mirror.ServeText("/v.txt", versions, "text/plain");
  stranger.ServeText("/v.txt", versions, "text/plain");

  updates.Redirect("/files/Versions.txt", mirror.Url("/v.txt"));
  EXPECT_EQ(CheckForUpdates(app.Web(), false), "An updated version of Quillon is available for download.");
  // Registering the route again replaces the redirect to mirror with one to stranger.
  updates.Redirect("/files/Versions.txt", stranger.Url("/v.txt"));
  EXPECT_EQ(CheckForUpdates(app.Web(), false), QString(kUpdateUnknown));
  // Zero requests show the redirect was refused before it was followed, not followed and then
  // discarded.
  EXPECT_EQ(stranger.CountRequests("/v.txt"), 0);

  // search is the image search site used by the connection test; its redirect to the unconfigured
  // stranger is still followed, and the check passes because the title there matches the expected
  // home page.
  search.Redirect("/", stranger.Url("/home"));
  stranger.ServeText("/home", "<html><head><title>Google</title></head></html>");
  EXPECT_TRUE(CheckConnection(app.Web()));
}
