// The download component.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTimer>

#include "support/httpserver.h"
#include "web/downloader.h"

using testsupport::HttpTestServer;

namespace {

// Builds a small real JPEG in memory, so the download test compares the exact bytes of a body that
// is not text.
QByteArray JpegBytes() {
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPG");
  return data;
}

}  // namespace

TEST(Downloader, FetchesIntoMemoryWithTheCallersAgentAndNoCache) {
  HttpTestServer server;
  const QByteArray jpeg = JpegBytes();
  HttpTestServer::Route r;
  r.body = jpeg;
  r.contentType = "image/jpeg";
  server.Serve("/cover.jpg", r);
  server.ServeText("/empty", "");

  web::Downloader d;
  for (int i = 0; i < 2; ++i) {  // the second request goes to the network again
    const web::DownloadResult got = d.Download(server.Url("/cover.jpg"), web::kCoverIdentification);
    ASSERT_TRUE(got.ok) << got.error.toStdString();
    EXPECT_EQ(got.data, jpeg);
  }
  // Two requests for two downloads show the second was not answered from a cache.
  ASSERT_EQ(server.CountRequests("/cover.jpg"), 2);
  // kCoverIdentification sends its own agent string and both no-cache headers.
  EXPECT_EQ(server.Requests()[0].userAgent, "Quillon/1.0");
  EXPECT_EQ(server.Requests()[0].headers.value("cache-control"), "no-cache");
  EXPECT_EQ(server.Requests()[0].headers.value("pragma"), "no-cache");

  const web::DownloadResult empty = d.Download(server.Url("/empty"), web::kPosterIdentification);
  EXPECT_TRUE(empty.ok);
  EXPECT_TRUE(empty.data.isEmpty());
  // kPosterIdentification sends the browser-like agent string instead, and an empty body is still
  // a success.
  EXPECT_EQ(server.Requests().last().userAgent, "User-agent: Mozilla/5.0");
}

TEST(Downloader, ErrorsCarryAMessage) {
  HttpTestServer server;
  server.ServeText("/gone.jpg", "nope", "text/plain", 404);
  server.Hang("/slow.jpg");
  server.Drop("/drop.jpg");
  web::Downloader d;

  struct Case {
    QString address;
    const char* messagePart;
  } cases[] = {
      {server.Url("/gone.jpg"), "Not Found"},
      {server.Url("/slow.jpg"), "within 200 ms"},
      {server.Url("/drop.jpg"), ""},
      {"not an address", "Invalid address"},
  };
  for (const Case& c : cases) {
    // The third argument is the timeout in milliseconds; 200 gives the "within 200 ms" message on
    // the hanging route. The dropped route's empty messagePart accepts any message, since every
    // string contains "".
    const web::DownloadResult got = d.Download(c.address, {}, 200);
    EXPECT_FALSE(got.ok) << c.address.toStdString();
    EXPECT_FALSE(got.cancelled);
    EXPECT_FALSE(got.error.isEmpty());
    EXPECT_TRUE(got.error.contains(c.messagePart)) << got.error.toStdString();
  }
}

TEST(Downloader, CancelAllStopsRunningDownloadsAndKeepWaitingStopsOne) {
  HttpTestServer server;
  server.Hang("/a.jpg");
  web::Downloader d;
  // A click while the download waits: it cancels everything of this component.
  QTimer::singleShot(100, [&] {
    EXPECT_TRUE(d.Busy());
    d.CancelAll();
  });
  web::DownloadResult got = d.Download(server.Url("/a.jpg"), {}, 10000);
  EXPECT_TRUE(got.cancelled);
  EXPECT_FALSE(got.ok);
  EXPECT_FALSE(d.Busy());

  int polls = 0;
  // The fourth argument is polled during the wait; it returns false on the third poll, which ends
  // the download as cancelled without CancelAll.
  got = d.Download(server.Url("/a.jpg"), {}, 10000, [&] { return ++polls < 3; });
  EXPECT_TRUE(got.cancelled);
}
