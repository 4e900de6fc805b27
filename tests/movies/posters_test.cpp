/*
 * Tests the non-window half of poster and background picking: building addresses (title slugs,
 * poster site pages, shop searches, movie site poster sizes), reading the poster site's and shop's
 * HTML, fitting pictures and rendering background previews, checking files and typed addresses,
 * downloading with a message for each failure, and the ScrapePosters and ScrapeBackgrounds loops.
 * The scrapers report into a PickerView; RecordingView implements it to capture pictures, statuses
 * and first-result signals, and its Searching flag is how a test stops a scrape early. Sites
 * points a temporary home's services at a local HTTP server, with the shop under /shop, and builds
 * a PickerSearch for each run.
 */
#include "movies/posters.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include "support/httpserver.h"
#include "support/testsupport.h"
#include "web/downloader.h"

using namespace movies;

namespace {

// Encodes a w by h JPEG at quality 90 with a yellow middle half; for 600x1000 the rectangle is at
// 150,250 and is 300x500.
QByteArray Jpeg(int w, int h, QColor colour = Qt::darkCyan) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QPainter(&img).fillRect(w / 4, h / 4, w / 2, h / 2, Qt::yellow);  // not a plain fill
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPG", 90);
  return bytes;
}

// A poster site page of the kind the site serves: a strip of other movies'
// posters before the collection, then the movie's own.
QByteArray PosterSitePage() {
  // The collection marker is in capitals here, the strip before it holds an image that must not be
  // taken, and the first path uses XS where the others use xs and sm.
  return "<html><body>\n"
         "<div class=\"related\"><img src=\"/media/posters/xs/other.jpg\"></div>\n"
         "<DIV CLASS=\"posterCollection title\" id=\"posters\">\n"
         "<a href=\"/poster/1\"><img src=\"/media/posters/XS/Movie-One.jpg\"></a>\n"
         "<a href=\"/poster/2\"><img src=\"/media/posters/xs/two.jpg\" alt=\"Two\"></a>\n"
         "<a href=\"/poster/3\"><img src=\"/media/posters/sm/three.jpg\"></a>\n"
         "</div></body></html>";
}

// The shop's result list: products with their price blocks.
QByteArray ShopPage() {
  // Four products: Quad1 and quad3 say quad, one-sheet does not, and quad2 says UK QUAD but has no
  // price cell before the next product; image sources appear both quoted and unquoted.
  return "<table>\n"
         "<td class=product><a href=/p/1><img src=/images_products/Quad1.jpg></a><br>Harbour Lights Quad Poster</td>\n"
         "<td class=minprice>$20</td>\n"
         "<td class=product><a href=/p/2><img src=\"/images_products/one-sheet.jpg\" alt=\"x\"></a>One Sheet</td>\n"
         "<td class=minprice>$25</td>\n"
         "<td class=product><img src=\"/images_products/quad2.jpg\" width=90> UK QUAD</td>\n"
         "<td class=product><img src=/images_products/quad3.jpg>no price shown, quad</td>\n"
         "<td class=minprice>$30</td>\n"
         "</table>";
}

// A window stand-in that records what a search shows.
struct RecordingView : PickerView {
  // A scrape goes on while this is true; AddPicture, TakeFirst and NoFirstResult clear it the way
  // a closing or stopped window would.
  bool searching = true;
  int stopAfter = -1;  // clears the stop flag once this many pictures are in
  QList<QImage> pictures;
  QStringList statuses;
  int lastMaximum = 0;
  bool tookFirst = false, noFirst = false;

  bool Searching() const override { return searching; }
  // Only the maximum is kept, as the last one reported.
  void SetProgress(int, int maximum) override { lastMaximum = maximum; }
  void SetStatus(const QString& text) override { statuses << text; }
  void AddPicture(const QImage& picture) override {
    pictures << picture;
    if (int(pictures.size()) == stopAfter) searching = false;
  }
  int PictureCount() const override { return int(pictures.size()); }
  // Stands for the window taking the first result, which also ends the search.
  void TakeFirst() override {
    tookFirst = true;
    searching = false;
  }
  void NoFirstResult() override {
    noFirst = true;
    searching = false;
  }
};

// One server, home and downloader per test, shared by every scrape in it.
struct Sites {
  TempHome home;
  testsupport::HttpTestServer server;
  web::Downloader downloader;

  Sites() {
    EXPECT_TRUE(server.IsListening());
    AppState& app = home.app();
    app.services.PosterSite = server.BaseUrl();
    // Under /shop so the test paths below prove the shop's base path is kept in every built
    // address.
    app.services.QuadShop = server.BaseUrl() + "/shop";
    app.web.timeoutMs = 5000;
  }
  // The colon in the title is dropped from the slug, giving harbour-lights-part-2, but kept in the
  // shop keywords; downloads default to the poster kind with a 5000 ms limit.
  PickerSearch Search(bool useFirst, bool unattended = false) {
    PickerSearch s;
    s.retrieve = MakeRetrieveContext(home.app());
    s.downloader = &downloader;
    s.download = PosterDownload(5000);
    s.useFirst = useFirst;
    s.unattended = unattended;
    s.title = "Harbour Lights: Part 2";
    s.imdbId = "0123456";
    return s;
  }
};

}  // namespace

TEST(PosterAddresses, SlugsAndTheMovieSitesPosterSize) {
  struct Case {
    const char* title;
    const char* slug;
  };
  // Letters are lowercased and stripped of accents, each space becomes one hyphen, other
  // characters are dropped; "Who's \"@\" #1?  [Ünïcode]" gives whos, a hyphen, the dropped quoted
  // @, a hyphen, 1, two hyphens for two spaces, then unicode.
  const Case slugs[] = {
      {"Mission: Impossible - Fallout", "mission-impossible---fallout"},
      {"Amélie (2001)", "amelie-2001"},
      {"LÉON: The Professional", "leon-the-professional"},
      {"Who's \"@\" #1?  [Ünïcode]", "whos--1--unicode"},
  };
  for (const Case& c : slugs) EXPECT_EQ(MakePosterSlug(QString::fromUtf8(c.title)), c.slug) << c.title;

  // The trailing slash of the base is not doubled; the path is movies/, the slug, -i and the id.
  EXPECT_EQ(PosterPageAddress("https://posters.example/", "Amélie", "0211915"),
            "https://posters.example/movies/amelie-i0211915");
  // Spaces in the keywords become plus signs.
  EXPECT_EQ(ShopSearchAddress("http://shop.example", "The Big Blue"),
            "http://shop.example/search.asp?strKeywords=The+Big+Blue");

  struct Size {
    const char* address;
    bool smaller;
    const char* fetched;
  };
  // For the larger size the last dot part of the file name goes, so abc._V1_SX300.jpg becomes
  // abc.jpg and abc.x.y.jpg becomes abc.x.jpg; the smaller size keeps the address, the scheme is
  // matched in any case, and a non-http or relative address gives an empty string.
  const Size sizes[] = {
      {"http://img.example/images/M/abc._V1_SX300.jpg", false, "http://img.example/images/M/abc.jpg"},
      {"http://img.example/images/M/abc._V1_SX300.jpg", true, "http://img.example/images/M/abc._V1_SX300.jpg"},
      {"HTTPS://img.example/M/abc.x.y.jpg", false, "HTTPS://img.example/M/abc.x.jpg"},
      // A name without a size part keeps its host's dots.
      {"http://media-img.example.com/M/abc.jpg", false, "http://media-img.example.com/M/abc.jpg"},
      {"ftp://img.example/abc.jpg", false, ""},
      {"/images/abc.jpg", true, ""},
  };
  for (const Size& s : sizes) EXPECT_EQ(ImdbPosterAddress(s.address, s.smaller), s.fetched) << s.address;
}

TEST(PosterPages, PosterSitePicturesInEitherSize) {
  const QStringList lines = QString::fromLatin1(PosterSitePage()).split('\n');
  // false asks for the larger sm thumbnails and true for the smaller xs ones, whichever size the
  // page wrote.
  const PosterPage larger = ParsePosterPage(lines, "https://posters.example", false);
  EXPECT_FALSE(larger.notFound);
  // Only the collection's pictures, as written (the site's paths keep their capitals).
  EXPECT_EQ(larger.pictures, QStringList({"https://posters.example/media/posters/sm/Movie-One.jpg",
                                          "https://posters.example/media/posters/sm/two.jpg",
                                          "https://posters.example/media/posters/sm/three.jpg"}));
  const PosterPage smaller = ParsePosterPage(lines, "https://posters.example", true);
  EXPECT_EQ(smaller.pictures.last(), "https://posters.example/media/posters/xs/three.jpg");

  // The site's not-found text sets notFound.
  const PosterPage missing =
      ParsePosterPage({"<h1>Sorry</h1>", "The page you are looking for could not be found."}, "http://p", false);
  EXPECT_TRUE(missing.notFound);
  // A collection without img tags gives no pictures.
  EXPECT_TRUE(
      ParsePosterPage({"<div class=\"postercollection title\" >none</div>"}, "http://p", false).pictures.isEmpty());
}

TEST(PosterPages, ShopPicturesOfQuadProductsOnly) {
  const QStringList lines = QString::fromLatin1(ShopPage()).split('\n');
  EXPECT_EQ(ParseShopPage(lines, "http://shop.example"),
            QStringList({"http://shop.example/images_products_large/Quad1.jpg",
                         "http://shop.example/images_products_large/quad2.jpg",
                         "http://shop.example/images_products_large/quad3.jpg"}));
  // The shop's no-results text empties the list even with a quad product after it.
  EXPECT_TRUE(ParseShopPage({"Sorry, none of the keywords were found.", "<td class=product><img src=/a/quad.jpg>"},
                            "http://shop.example")
                  .isEmpty());
  // A product that never says quad is left out.
  EXPECT_TRUE(ParseShopPage({"<td class=product><img src=/a/sheet.jpg>One sheet</td><td class=minprice>$1"},
                            "http://shop.example")
                  .isEmpty());
}

TEST(PosterPictures, FittingAndTheBackgroundAtItsFinalSize) {
  struct Fit {
    QSize in, out;
  };
  // Pictures shrink into 300x500 keeping their shape and never grow: 1000x600 scales by 0.3 to
  // 300x180, 3000x2 ends at 300x1, and a zero side gives an empty size.
  const Fit fits[] = {{{600, 1000}, {300, 500}},
                      {{1000, 600}, {300, 180}},
                      {{100, 500}, {100, 500}},
                      {{3000, 2}, {300, 1}},
                      {{0, 10}, {}}};
  for (const Fit& f : fits) EXPECT_EQ(PosterFitSize(f.in), f.out) << f.in.width() << "x" << f.in.height();
  QImage wide(640, 480, QImage::Format_RGB32);
  wide.fill(Qt::red);
  // 640x480 scaled by 300/640 gives 300x225.
  EXPECT_EQ(FitPoster(wide).size(), QSize(300, 225));

  // A 4:1 picture, red at its sides and blue in its middle half.
  QImage quad(800, 200, QImage::Format_RGB32);
  quad.fill(Qt::red);
  QPainter(&quad).fillRect(200, 0, 400, 200, Qt::blue);
  // Aspect 0 gives a 768x576 canvas, a 4:3 shape.
  const QSize canvas = BackgroundCanvas(0);
  EXPECT_EQ(canvas, QSize(768, 576));
  // Cropped, the 800x200 picture is scaled to height 576 and so 2304 wide; the centred 768
  // columns, 768 to 1536, fall inside the blue 576 to 1728, while stretched keeps the red edge at
  // x 10.
  const QImage cropped = BackgroundPreview(quad, canvas, true);
  const QImage stretched = BackgroundPreview(quad, canvas, false);
  ASSERT_EQ(cropped.size(), canvas);
  ASSERT_EQ(stretched.size(), canvas);
  EXPECT_EQ(QColor(cropped.pixel(10, 288)), QColor(Qt::blue));  // the sides were cut away
  EXPECT_EQ(QColor(stretched.pixel(10, 288)), QColor(Qt::red));
  EXPECT_TRUE(BackgroundPreview(QImage(), canvas, true).isNull());
}

TEST(PosterPictures, FilesOfTheAllowedTypesOnly) {
  TempHome home;
  // The upper-case .JPEG extension is accepted.
  const QString jpeg = home.WriteFile("pics/Poster.JPEG", Jpeg(120, 180));
  const ResultOr<QImage> read = LoadPictureFile(jpeg);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->size(), QSize(120, 180));
  // The extension decides: a .png name is refused though the bytes are JPEG.
  EXPECT_EQ(LoadPictureFile(home.WriteFile("pics/poster.png", Jpeg(10, 10))).message(), kOnlyPictureTypes);
  // Unreadable contents and a missing file both give kLoadImageError.
  EXPECT_EQ(LoadPictureFile(home.WriteFile("pics/broken.jpg", "not a picture")).message(), kLoadImageError);
  EXPECT_EQ(LoadPictureFile("/dev/zero.jpg").message(), kLoadImageError);

  // Blanks are trimmed and a lone scheme in any case counts as empty.
  EXPECT_EQ(CheckPictureAddress("  HTTP://  "), kUrlEmpty);
  EXPECT_EQ(CheckPictureAddress(""), kUrlEmpty);
  EXPECT_EQ(CheckPictureAddress("www.example.com/a.jpg"), kUrlInvalid);
  // An empty string means the address passed.
  EXPECT_EQ(CheckPictureAddress("https://example.com/a.jpg"), "");
}

TEST(PosterDownloads, DownloadImageFitsAndNamesEachFailure) {
  Sites s;
  s.server.ServeText("/big.jpg", Jpeg(600, 1000), "image/jpeg");
  s.server.ServeText("/page.jpg", "<html>moved</html>", "text/html");
  s.server.ServeText("/empty.jpg", "", "image/jpeg");
  QByteArray damaged = Jpeg(50, 50);
  // Cut to 40 bytes so the body is present but cannot be decoded.
  damaged.truncate(40);
  s.server.ServeText("/damaged.jpg", damaged, "image/jpeg");

  // The download is fitted like any poster, 600x1000 to 300x500, and is sent with the poster user
  // agent.
  const ResultOr<QImage> big = DownloadImage(s.downloader, s.server.Url("/big.jpg"), 5000);
  ASSERT_TRUE(big) << big.message();
  EXPECT_EQ(big->size(), QSize(300, 500));
  EXPECT_EQ(s.server.Requests().last().userAgent, web::kPosterIdentification);

  // An HTML content type, an empty body, a broken JPEG and a 404 each get their own message; the
  // last two start with kImageDownloadError followed by detail.
  EXPECT_EQ(DownloadImage(s.downloader, s.server.Url("/page.jpg"), 5000).message(), kImageNotJpeg);
  EXPECT_EQ(DownloadImage(s.downloader, s.server.Url("/empty.jpg"), 5000).message(), kImageEmpty);
  EXPECT_TRUE(
      DownloadImage(s.downloader, s.server.Url("/damaged.jpg"), 5000).message().startsWith(kImageDownloadError));
  EXPECT_TRUE(
      DownloadImage(s.downloader, s.server.Url("/missing.jpg"), 5000).message().startsWith(kImageDownloadError));

  // During a search the same failures read as the poster's.
  const PictureDownload notJpeg = DownloadPicture(s.downloader, s.server.Url("/page.jpg"), BackgroundDownload());
  EXPECT_EQ(SearchDownloadMessage(notJpeg), kPosterNotJpeg);
  EXPECT_EQ(s.server.Requests().last().userAgent, web::kThumbnailIdentification);
  EXPECT_TRUE(SearchDownloadMessage(DownloadPicture(s.downloader, s.server.Url("/missing.jpg"), BackgroundDownload()))
                  .startsWith(kPosterDownloadError));
}

TEST(PosterSearch, MovieSitePosterThenThePosterSitesPictures) {
  Sites s;
  s.server.ServeText("/img/abc.jpg", Jpeg(300, 450), "image/jpeg");
  s.server.ServeText("/movies/harbour-lights-part-2-i0123456", PosterSitePage());
  s.server.ServeText("/media/posters/sm/Movie-One.jpg", Jpeg(200, 300), "image/jpeg");
  s.server.ServeText("/media/posters/sm/two.jpg", "<html>gone</html>");  // not a picture: reported, skipped
  s.server.ServeText("/media/posters/sm/three.jpg", Jpeg(210, 310), "image/jpeg");

  RecordingView view;
  // The movie site's poster comes first, then the collection; two.jpg is not a JPEG, so it is
  // reported and skipped, leaving three pictures.
  ScrapePosters(s.Search(false), s.server.Url("/img/abc._V1_SX300.jpg"), false, view);
  ASSERT_EQ(view.pictures.size(), 3);
  EXPECT_EQ(view.pictures[0].size(), QSize(300, 450));  // thumbnails keep their size
  EXPECT_EQ(view.pictures[2].size(), QSize(210, 310));
  // The count of 3 includes the failed entry, since it comes from the page's entries, and the
  // final status counts the pictures shown.
  EXPECT_EQ(view.statuses,
            QStringList({"Loading IMDB poster...", "Loading more posters - 1 of 3...",
                         "Loading more posters - 2 of 3...", "Loading more posters - 3 of 3...", "3 Images"}));
  // Attended, the skipped picture shows as a single message.
  EXPECT_EQ(s.home.prompts.texts(), QStringList({kPosterNotJpeg}));

  // Unattended, a failure goes to the batch log instead.
  RecordingView quiet;
  s.home.prompts.ClearShown();
  // No movie site address this time, so only the poster site's two good pictures arrive, and the
  // failure is logged rather than shown.
  ScrapePosters(s.Search(false, true), {}, false, quiet);
  EXPECT_EQ(quiet.pictures.size(), 2);
  EXPECT_TRUE(s.home.prompts.shown().isEmpty());
  ASSERT_EQ(s.home.app().batchLog.count(), 1);
  EXPECT_TRUE(s.home.app().batchLog.lines()[0].endsWith(kPosterNotJpeg));

  // Stopping keeps what was loaded.
  RecordingView cancelled;
  // Searching turns false as the first picture lands, and the scrape stops there.
  cancelled.stopAfter = 1;
  ScrapePosters(s.Search(false), {}, false, cancelled);
  EXPECT_EQ(cancelled.pictures.size(), 1);
}

TEST(PosterSearch, FirstResultTakesTheFirstPictureFromEitherSite) {
  Sites s;
  s.server.ServeText("/img/abc.jpg", Jpeg(300, 450), "image/jpeg");
  s.server.ServeText("/movies/harbour-lights-part-2-i0123456", PosterSitePage());
  s.server.ServeText("/media/posters/sm/Movie-One.jpg", Jpeg(200, 300), "image/jpeg");

  RecordingView movieSite;
  // First-result mode takes the movie site's poster and signals TakeFirst, so the poster site's
  // page is never requested.
  ScrapePosters(s.Search(true, true), s.server.Url("/img/abc._V1_SX300.jpg"), false, movieSite);
  EXPECT_TRUE(movieSite.tookFirst);
  EXPECT_EQ(movieSite.statuses.first(), "Loading first poster...");
  EXPECT_EQ(s.server.CountRequests("/movies/harbour-lights-part-2-i0123456"), 0);

  // Without the movie site's poster the poster site gives the first one.
  RecordingView posterSite;
  // The poster site's first collection picture, Movie-One at 200x300, is taken alone; TakeFirst
  // stops the rest.
  ScrapePosters(s.Search(true, true), {}, false, posterSite);
  EXPECT_TRUE(posterSite.tookFirst);
  ASSERT_EQ(posterSite.pictures.size(), 1);
  EXPECT_EQ(posterSite.pictures[0].size(), QSize(200, 300));

  // With the page now reporting not found, first-result mode calls NoFirstResult and an attended
  // search ends on kNoImagesFound.
  s.server.ServeText("/movies/harbour-lights-part-2-i0123456", "the page you are looking for could not be found");
  RecordingView none;
  ScrapePosters(s.Search(true, true), {}, false, none);
  EXPECT_TRUE(none.noFirst);
  RecordingView shown;
  ScrapePosters(s.Search(false), {}, false, shown);
  EXPECT_EQ(shown.statuses.last(), kNoImagesFound);
}

TEST(BackgroundSearch, QuadProductsOfTheShop) {
  Sites s;
  s.server.ServeText("/shop/search.asp", ShopPage());
  s.server.ServeText("/shop/images_products_large/Quad1.jpg", Jpeg(800, 600), "image/jpeg");
  s.server.ServeText("/shop/images_products_large/quad2.jpg", Jpeg(640, 480), "image/jpeg");
  s.server.ServeText("/shop/images_products_large/quad3.jpg", Jpeg(400, 300), "image/jpeg");

  PickerSearch search = s.Search(false);
  // The background download kind keeps the shop's pictures at full size, 800x600, unlike poster
  // fitting.
  search.download = BackgroundDownload();
  RecordingView view;
  ScrapeBackgrounds(search, view);
  // The first request is the shop search, its keywords the title with the colon kept and spaces as
  // plus signs.
  EXPECT_EQ(s.server.Requests()[0].query, "strKeywords=Harbour+Lights:+Part+2");
  ASSERT_EQ(view.pictures.size(), 3);
  EXPECT_EQ(view.pictures[0].size(), QSize(800, 600));
  // The three counted products give three loading steps and the final count, with no movie site
  // step.
  EXPECT_EQ(view.statuses,
            QStringList({"Loading image 1 of 3...", "Loading image 2 of 3...", "Loading image 3 of 3...", "3 Images"}));

  // Only a non-quad product: nothing to load, so the status list holds just kNoImagesFound, and
  // first-result mode signals NoFirstResult.
  s.server.ServeText("/shop/search.asp", "<td class=product><img src=/a.jpg>One sheet</td><td class=minprice>");
  RecordingView none;
  ScrapeBackgrounds(search, none);
  EXPECT_EQ(none.statuses, QStringList({kNoImagesFound}));
  search.useFirst = true;
  RecordingView first;
  ScrapeBackgrounds(search, first);
  EXPECT_TRUE(first.noFirst);
}
