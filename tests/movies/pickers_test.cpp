/*
 * Drives the poster window (TfrmImages) and the background window (TfrmQuads) end to end against a
 * local HTTP server that serves both the poster site and the quad shop. The Pickers fixture points
 * a temporary home's app state at that server, lights the connection lamp green, records opened
 * addresses instead of launching them, and serves the pages and JPEGs each test relies on. Each
 * test clicks through a form with QTest and checks its titles, labels, panel geometry and colours,
 * the prompts shown, and the pictures handed back. Where a click blocks while a search runs, a
 * QTimer firing inside that event loop acts on the form mid-search.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "movies/ui/tfrmimages.h"
#include "movies/ui/tfrmquads.h"
#include "support/child.h"
#include "support/httpserver.h"
#include "support/testsupport.h"

using namespace movies;

namespace {

// Encodes a w by h JPEG at quality 90: the given colour, a yellow rectangle over the middle two
// thirds (for 300x450 it sits at 50,75 and is 200x300), and the size as centred text; tests tell
// pictures apart by their decoded size.
QByteArray Jpeg(int w, int h, QColor colour = Qt::darkCyan) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QPainter p(&img);
  p.fillRect(w / 6, h / 6, w * 2 / 3, h * 2 / 3, Qt::yellow);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("%1x%2").arg(w).arg(h));
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPG", 90);
  return bytes;
}

// Path of the poster site page for the movie Poster() describes; it is served below, and
// UnattendedFirstResultNeedsNoWindow counts requests to it.
const char* kPosterPage = "/movies/harbour-lights-i0123456";

// A connected program whose poster site and shop are a local server.
struct Pickers {
  // Holds the app state and the scripted prompts that answer the forms' questions.
  TempHome home;
  testsupport::HttpTestServer server;
  // Every address the program asked to open, in order, since openUrl below only records it.
  QList<QUrl> opened;

  Pickers() {
    EXPECT_TRUE(server.IsListening());
    AppState& a = home.app();
    a.services.PosterSite = server.BaseUrl();
    a.services.QuadShop = server.BaseUrl();
    a.web.timeoutMs = 5000;
    // A green lamp lets the forms go online; the tests that set it red expect kNoConnectionText
    // without any network request.
    a.web.SetLamp(Lamp::Green, kHintConnected);
    a.web.openUrl = [this](const QUrl& url) {
      opened << url;
      return true;
    };
    // Served under the name without the size part, while Poster() asks for abc._V1_SX300.jpg, so
    // the larger-size address the program builds must hit this path; it becomes the first of three
    // posters.
    server.ServeText("/imdb/abc.jpg", Jpeg(300, 450, Qt::darkRed), "image/jpeg");
    // The collection holds two thumbnails, so with the movie site's poster a full search yields
    // three pictures.
    server.ServeText(kPosterPage,
                     "<div class=\"postercollection title\" >"
                     "<img src=\"/media/posters/sm/one.jpg\"><img src=\"/media/posters/sm/two.jpg\">");
    server.ServeText("/media/posters/sm/one.jpg", Jpeg(200, 300, Qt::darkGreen), "image/jpeg");
    server.ServeText("/media/posters/sm/two.jpg", Jpeg(220, 330, Qt::darkBlue), "image/jpeg");
    // Both products mention quad (in either case), so both are kept; their large pictures are
    // served under images_products_large, where the shop page's image paths are rewritten to.
    server.ServeText("/search.asp",
                     "<td class=product><img src=/images_products/q1.jpg> Quad</td><td class=minprice>"
                     "<td class=product><img src=/images_products/q2.jpg> quad</td><td class=minprice>");
    server.ServeText("/images_products_large/q1.jpg", Jpeg(800, 600, Qt::darkMagenta), "image/jpeg");
    server.ServeText("/images_products_large/q2.jpg", Jpeg(1000, 500, Qt::darkGray), "image/jpeg");
  }
  AppState& app() { return home.app(); }
  ScriptedPrompts& prompts() { return home.prompts; }
  // A request with the sized movie site address, so a search starts with that poster before the
  // poster site's page.
  PosterPickRequest Poster() {
    PosterPickRequest r;
    r.title = "Harbour Lights";
    r.imdbId = "0123456";
    r.imdbImageUrl = server.Url("/imdb/abc._V1_SX300.jpg");
    return r;
  }
  // With aspect 1 the window reports and previews a 1920x1080 background, as
  // SearchPreviewAndChoice checks; crop starts selected.
  BackgroundPickRequest Background() {
    BackgroundPickRequest r;
    r.title = "Harbour Lights";
    r.imdbId = "0123456";
    r.aspect = 1;
    r.crop = true;
    return r;
  }
};

// Does nothing unless QUILLON_SHOTS names a directory; pending events are processed first so the
// grab shows the finished layout.
void Shot(QWidget& w, const QString& name) {
  const QString shots = qEnvironmentVariable("QUILLON_SHOTS");
  if (shots.isEmpty()) return;
  QDir().mkpath(shots);
  QApplication::processEvents();
  w.grab().save(shots + "/" + name + ".png");
}

// Keeps only the texts of shown items of kind "message", leaving out the questions asked.
QStringList Messages(const ScriptedPrompts& prompts) {
  QStringList texts;
  for (const ScriptedPrompts::Shown& s : prompts.shown())
    if (s.kind == "message") texts << s.text;
  return texts;
}

// Selection is shown through the panel's Window palette colour, so this reads it back.
QColor PanelColour(QFrame* panel) { return panel->palette().color(QPalette::Window); }

// The picture is taken to be the panel's first QLabel child; clicks aimed at the picture go to it.
QLabel* PictureOf(QFrame* panel) { return panel->findChildren<QLabel*>().first(); }

}  // namespace

TEST(PosterWindow, SearchFillsTheGridAndAChoiceGoesToTheMovie) {
  Pickers p;
  QList<QImage> handedOver;
  TfrmImages form(p.app(), p.Poster());
  form.onChosen = [&](const QImage& img) { handedOver << img; };
  form.show();
  EXPECT_EQ(form.windowTitle(), "Searching for Posters - Harbour Lights");
  // The window's fixed width, which fits four 168-pixel panel columns plus margins.
  EXPECT_EQ(form.width(), 722);
  // Select stays disabled until a picture is selected.
  EXPECT_FALSE(Child<QPushButton>(form, "btnSelect")->isEnabled());

  // The click returns only when the search is done, so the count can be checked right away.
  QTest::mouseClick(Child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
  ASSERT_EQ(form.PictureCount(), 3);
  EXPECT_EQ(form.windowTitle(), "Select Poster - Harbour Lights");
  EXPECT_EQ(Child<QLabel>(form, "lblImages")->text(), "3 Images");
  EXPECT_EQ(Child<QPushButton>(form, "btnSearch")->text(), "Search for Posters");
  EXPECT_EQ(Child<QPushButton>(form, "btnSearch")->toolTip(), "Search for Posters on the Internet");
  // Label1 belongs to the first panel, which holds the movie site's 300x450 poster.
  EXPECT_EQ(Child<QLabel>(form, "Label1")->text(), "Dimensions: 300X450");
  // Panels sit on a 168-pixel pitch from an 8-pixel margin, each 160x260, so the third starts at x
  // 344.
  EXPECT_EQ(Child<QFrame>(form, "Panel3")->geometry(), QRect(2 * 168 + 8, 8, 160, 260));
  EXPECT_EQ(PictureOf(Child<QFrame>(form, "Panel1"))->toolTip(), "Double-click Image to use as Poster");
  EXPECT_TRUE(p.prompts().shown().isEmpty());

  // A single click only selects: Panel2 takes kSelectedPanel and the others stay white.
  QTest::mouseClick(PictureOf(Child<QFrame>(form, "Panel2")), Qt::LeftButton);
  EXPECT_EQ(PanelColour(Child<QFrame>(form, "Panel2")), QColor(kSelectedPanel));
  EXPECT_EQ(PanelColour(Child<QFrame>(form, "Panel1")), QColor(Qt::white));
  ASSERT_TRUE(Child<QPushButton>(form, "btnSelect")->isEnabled());
  Shot(form, "poster-window");
  // Select hands over Panel2's picture, one.jpg at 200x300, through onChosen, and Cancel turns
  // into Close.
  QTest::mouseClick(Child<QPushButton>(form, "btnSelect"), Qt::LeftButton);
  EXPECT_EQ(form.Chosen().size(), QSize(200, 300));
  EXPECT_EQ(Child<QPushButton>(form, "btnCancel")->text(), "Close");
  EXPECT_TRUE(form.isVisible());  // the window stays open for another choice

  // A double-click chooses without Select, which makes two hand-overs in all.
  QTest::mouseDClick(PictureOf(Child<QFrame>(form, "Panel3")), Qt::LeftButton);
  EXPECT_EQ(form.Chosen().size(), QSize(220, 330));
  EXPECT_EQ(handedOver.size(), 2);
  // PictureSizeText writes the size with a capital X.
  EXPECT_EQ(PictureSizeText(form.Chosen()), "220X330");
}

TEST(PosterWindow, CancelSearchStopsTheRunningDownloadAndKeepsTheLoadedPosters) {
  Pickers p;
  // two.jpg never answers, so the search is still running after the first thumbnail.
  p.server.Hang("/media/posters/sm/two.jpg");
  p.app().web.timeoutMs = 600000;  // only the cancel can end that download
  PosterPickRequest request = p.Poster();
  // Without the movie site's poster the first picture is one.jpg, so one picture means two.jpg is
  // the download in flight.
  request.imdbImageUrl.clear();
  TfrmImages form(p.app(), request);
  form.show();
  QTimer watch;
  // Fires every 20 ms inside the event loop of the blocking search click below; once one picture
  // is in and the button reads Cancel Search, it clicks that button again to cancel.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (form.PictureCount() == 1 && Child<QPushButton>(form, "btnSearch")->text() == "Cancel Search") {
      watch.stop();
      QTest::mouseClick(Child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
    }
  });
  watch.start(20);
  QTest::mouseClick(Child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
  // The cancel keeps the picture already loaded, and the label uses the singular.
  EXPECT_EQ(form.PictureCount(), 1);
  EXPECT_EQ(Child<QLabel>(form, "lblImages")->text(), "1 Image");
  EXPECT_EQ(Child<QPushButton>(form, "btnSearch")->text(), "Search for Posters");
  EXPECT_TRUE(Child<QPushButton>(form, "btnSearch")->isEnabled());
  // A cancelled search reports no failure to the user.
  EXPECT_TRUE(p.prompts().shown().isEmpty());
}

TEST(PosterWindow, PostersFromAnAddressOrAFile) {
  Pickers p;
  // 600x1000 is fitted into the 300x500 poster box, giving the 300X500 checked below.
  p.server.ServeText("/big.jpg", Jpeg(600, 1000), "image/jpeg");
  p.server.ServeText("/page.jpg", "<html></html>");
  TfrmImages form(p.app(), p.Poster());
  for (const char* answer : {"http://", "www.example.com/x.jpg"}) p.prompts().Queue(QString(answer));
  p.prompts().Queue(p.server.Url("/page.jpg"));
  p.prompts().Queue(p.server.Url("/big.jpg"));
  for (int i = 0; i < 4; ++i) QTest::mouseClick(Child<QPushButton>(form, "btnURL"), Qt::LeftButton);
  // Every click asks "Image URL:" and each failure adds its message after the question; the
  // successful fourth adds none.
  EXPECT_EQ(p.prompts().texts(), QStringList({"Image URL:", kUrlEmpty, "Image URL:", kUrlInvalid,
                                              "Image URL:", kImageNotJpeg, "Image URL:"}));
  ASSERT_EQ(form.PictureCount(), 1);
  EXPECT_EQ(Child<QLabel>(form, "Label1")->text(), "Dimensions: 300X500");
  EXPECT_EQ(Child<QLabel>(form, "lblImages")->text(), "1 Image");
  EXPECT_EQ(Child<QPushButton>(form, "btnURL")->text(), "Load Poster from URL");

  // The .gif name is refused for its extension although it holds JPEG bytes; the 1000x600 .jpg
  // fits to 300x180.
  p.prompts().Queue(p.home.WriteFile("poster.gif", Jpeg(10, 10)));
  p.prompts().Queue(p.home.WriteFile("poster.jpg", Jpeg(1000, 600)));
  // Cleared so Messages sees only what the file loading shows.
  p.prompts().ClearShown();
  QTest::mouseClick(Child<QPushButton>(form, "btnLoad"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(form, "btnLoad"), Qt::LeftButton);
  EXPECT_EQ(Messages(p.prompts()), QStringList({kOnlyPictureTypes}));
  ASSERT_EQ(form.PictureCount(), 2);
  EXPECT_EQ(Child<QLabel>(form, "Label2")->text(), "Dimensions: 300X180");
  // The second panel starts one 168-pixel step right of the 8-pixel margin.
  EXPECT_EQ(Child<QFrame>(form, "Panel2")->geometry().topLeft(), QPoint(176, 8));

  // With a red lamp both the URL and the search buttons refuse at once, each showing
  // kNoConnectionText and asking nothing.
  p.app().web.SetLamp(Lamp::Red, kHintNoConnection);
  p.prompts().ClearShown();
  QTest::mouseClick(Child<QPushButton>(form, "btnURL"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
  EXPECT_EQ(p.prompts().texts(), QStringList({kNoConnectionText, kNoConnectionText}));
}

TEST(PosterWindow, UnattendedFirstResultNeedsNoWindow) {
  Pickers p;
  PosterPickRequest request = p.Poster();
  request.autoSearch = true;
  request.useFirst = true;
  // autoSearch with useFirst and no parent runs without user input and returns the movie site's
  // 300x450 poster; taking it means the poster site page is never fetched.
  const std::optional<QImage> poster = ChoosePoster(p.app(), request, nullptr);
  ASSERT_TRUE(poster);
  EXPECT_EQ(poster->size(), QSize(300, 450));
  EXPECT_EQ(p.server.CountRequests(kPosterPage), 0);

  // Nothing anywhere: no poster, nothing asked of anyone, the failed page in the run's log.
  request.imdbImageUrl.clear();
  // "Unknown" gives a poster site page the server does not serve, so the search fails and logs one
  // line with kRetrieveErrorPrefix.
  request.title = "Unknown";
  EXPECT_FALSE(ChoosePoster(p.app(), request, nullptr));
  EXPECT_TRUE(p.prompts().shown().isEmpty());
  ASSERT_EQ(p.app().batchLog.count(), 1);
  EXPECT_TRUE(p.app().batchLog.lines()[0].contains(kRetrieveErrorPrefix));
  // Cleared so the next check counts only the no-connection line.
  p.app().batchLog.Clear();

  // Without a connection the run's log says so; no box stops the batch.
  p.app().web.SetLamp(Lamp::Red, kHintNoConnection);
  request.imdbImageUrl = p.Poster().imdbImageUrl;
  EXPECT_FALSE(ChoosePoster(p.app(), request, nullptr));
  EXPECT_TRUE(p.prompts().shown().isEmpty());
  ASSERT_EQ(p.app().batchLog.count(), 1);
  EXPECT_TRUE(p.app().batchLog.lines()[0].endsWith(kNoConnectionText));
}

TEST(BackgroundWindow, SearchPreviewAndChoice) {
  Pickers p;
  BackgroundPickRequest request = p.Background();
  TfrmQuads form(p.app(), request);
  form.show();
  // Aspect 1 from Background() gives this current size.
  EXPECT_EQ(Child<QLabel>(form, "lblCurrent")->text(), "Current Background: 1920x1080");
  EXPECT_TRUE(Child<QRadioButton>(form, "radCrop")->isChecked());
  // Background() carries no poster, so the poster button starts disabled.
  EXPECT_FALSE(Child<QPushButton>(form, "btnLoadPoster")->isEnabled());  // no poster yet
  EXPECT_EQ(form.width(), 706);

  QTest::mouseClick(Child<QPushButton>(form, "btnSearch"), Qt::LeftButton);
  ASSERT_EQ(form.PictureCount(), 2);
  EXPECT_EQ(form.windowTitle(), "Select Background - Harbour Lights");
  // Background panels sit on a 328-pixel pitch from the 8-pixel margin, each 320x254.
  EXPECT_EQ(Child<QFrame>(form, "Panel2")->geometry(), QRect(328 + 8, 8, 320, 254));
  // Unlike posters, shop pictures keep their size, so q2 still reads 1000X500.
  EXPECT_EQ(Child<QLabel>(form, "Label2")->text(), "Dimensions: 1000X500");
  // The crop or stretch choice is disabled until a picture is selected.
  EXPECT_FALSE(Child<QGroupBox>(form, "rgCropStretch")->isEnabled());

  QTest::mouseClick(PictureOf(Child<QFrame>(form, "Panel2")), Qt::LeftButton);
  EXPECT_TRUE(Child<QGroupBox>(form, "rgCropStretch")->isEnabled());
  Child<QRadioButton>(form, "radStretch")->setChecked(true);
  Shot(form, "background-window");
  // A double-click here previews: the picture is rendered at 1920x1080 into a file under
  // coversTemp and that file's address goes to openUrl, captured in opened.
  QTest::mouseDClick(PictureOf(Child<QFrame>(form, "Panel2")), Qt::LeftButton);
  ASSERT_EQ(p.opened.size(), 1);
  const QString preview = p.opened[0].toLocalFile();
  EXPECT_TRUE(preview.startsWith(p.app().home.coversTemp())) << preview;
  EXPECT_EQ(QImage(preview).size(), QSize(1920, 1080));

  // Select returns the picture at its own size; the stretch choice made above shows as CropChosen
  // false.
  QTest::mouseClick(Child<QPushButton>(form, "btnSelect"), Qt::LeftButton);
  EXPECT_EQ(form.Chosen().size(), QSize(1000, 500));
  EXPECT_EQ(Child<QPushButton>(form, "btnCancel")->text(), "Close");
  EXPECT_FALSE(form.CropChosen());
}

TEST(BackgroundWindow, UnattendedFallsBackToThePoster) {
  Pickers p;
  // The shop's no-results text makes the search come up empty, and with no poster in the request
  // nothing is returned.
  p.server.ServeText("/search.asp", "none of the keywords were found");
  BackgroundPickRequest request = p.Background();
  request.autoSearch = true;
  request.useFirst = true;
  EXPECT_FALSE(ChooseBackground(p.app(), request, nullptr).background);

  // Every pixel differs, so the poster always counts as a picture.
  QImage poster(300, 450, QImage::Format_RGB32);
  for (int y = 0; y < poster.height(); ++y)
    for (int x = 0; x < poster.width(); ++x) poster.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  // With the poster offered for the background, the empty search falls back to it at its own
  // 300x450, and crop false comes from the request.
  request.poster = poster;
  request.currPosterImage = true;
  request.usePosterForBackground = true;
  request.crop = false;
  const BackgroundPick pick = ChooseBackground(p.app(), request, nullptr);
  ASSERT_TRUE(pick.background);
  EXPECT_EQ(pick.background->size(), QSize(300, 450));
  EXPECT_FALSE(pick.crop);

  // The poster can also be offered by hand.
  TfrmQuads form(p.app(), request);
  // A request carrying a poster enables the button, and clicking it adds that poster as the only
  // picture.
  ASSERT_TRUE(Child<QPushButton>(form, "btnLoadPoster")->isEnabled());
  QTest::mouseClick(Child<QPushButton>(form, "btnLoadPoster"), Qt::LeftButton);
  EXPECT_EQ(form.PictureCount(), 1);
}

TEST(PosterWindow, ClosingDuringTheAutomaticSearchStopsItFirst) {
  Pickers p;
  p.server.Hang("/media/posters/sm/two.jpg");
  p.app().web.timeoutMs = 600000;  // only stopping the search can end that download
  PosterPickRequest request = p.Poster();
  request.autoSearch = true;  // without "first result": shown, searching 100 ms after opening
  int picturesWhenClosed = -1;
  // ChoosePoster shows the window modally, so the timer finds it as the active modal widget and
  // rejects it once two pictures are in, the movie site's poster and one.jpg, while two.jpg hangs.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TfrmImages*>(QApplication::activeModalWidget());
    if (form && form->PictureCount() == 2) {
      watch.stop();
      picturesWhenClosed = form->PictureCount();
      form->reject();  // the title bar's close button
    }
  });
  watch.start(20);
  // After the reject ChoosePoster returns no picture and nothing is prompted.
  EXPECT_FALSE(ChoosePoster(p.app(), request, nullptr));
  EXPECT_EQ(picturesWhenClosed, 2);
  EXPECT_TRUE(p.prompts().shown().isEmpty());
}

TEST(PosterWindow, WheelScrollsByTenPixelsALine) {
  Pickers p;
  TfrmImages form(p.app(), p.Poster());
  form.show();
  QImage poster(200, 300, QImage::Format_RGB32);
  poster.fill(Qt::darkGreen);
  for (int i = 0; i < 16; ++i) form.AddPicture(poster);  // four rows, more than the box shows
  // With sixteen 160-pixel-tall panels in four rows the scroll area has room to move.
  QScrollBar* bar = Child<QScrollArea>(form, "ScrollBox1")->verticalScrollBar();
  bar->setValue(0);
  QWidget* viewport = Child<QScrollArea>(form, "ScrollBox1")->viewport();
  // Sends one vertical wheel event with the given angle delta at point 50,50 straight to the
  // viewport.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
  };
  // One notch of 120 scrolls wheelScrollLines lines of 10 pixels each; with the usual 3 lines that
  // is 30 pixels.
  const int step = QApplication::wheelScrollLines() * 10;
  // A negative delta scrolls down by one step from the top.
  wheel(-120);
  EXPECT_EQ(bar->value(), step);
  wheel(-120);
  // Down then up returns to the same place, one step from the top.
  wheel(120);
  EXPECT_EQ(bar->value(), step);
  // A zero delta leaves the position where it was.
  wheel(0);
  EXPECT_EQ(bar->value(), step);
}
