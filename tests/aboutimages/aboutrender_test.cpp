#include <gtest/gtest.h>

#include <QFontMetrics>

#include "aboutimages/aboutrender.h"
#include "support/testsupport.h"

namespace {

constexpr int kBlue = 0xA00000;  // colour number: red in the lowest byte

// A template that draws nothing but a solid background.
AboutImageTemplate Bare(int aspect = taAspect16_9, int colour = kBlue) {
  AboutImageTemplate t;
  t.BackGroundAspect = aspect;
  t.BackGroundUseSolidColour = true;
  t.BackGroundColour = colour;
  t.PosterInclude = t.PlotInclude = t.CastInclude = false;
  for (auto& i : t.icons) i.Include = false;
  for (auto& x : t.texts) x.Include = false;
  return t;
}

QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Whether every pixel of the rectangle has colour c.
bool AllOf(const QImage& img, const QRect& r, QRgb c) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (At(img, x, y) != (c & 0xFFFFFF)) return false;
  return true;
}

QImage Draw(const AboutImageTemplate& t, const AboutMovieText& m = {}, const QImage& poster = {},
            AboutDrawReport* report = nullptr) {
  return DrawAboutImage(t, m, poster, QImage(), false, AboutDrawOptions{}, report);
}

}  // namespace

TEST(AboutRender, SolidBackgroundAtEachAspect) {
  const QSize sizes[] = {{768, 576}, {1920, 1080}, {1920, 1200}};
  for (int aspect = 0; aspect < 3; ++aspect) {
    const QImage img = Draw(Bare(aspect));
    ASSERT_EQ(img.size(), sizes[aspect]);
    EXPECT_TRUE(AllOf(img, img.rect(), qRgb(0, 0, 0xA0))) << aspect;
  }
}

TEST(AboutRender, BackgroundPictureFileOrBuiltIn) {
  TempHome home;
  AboutImageTemplate t = Bare(taAspect4_3);
  t.BackGroundUseSolidColour = false;
  // A smaller picture is drawn unscaled at the top left; the rest stays white.
  const QString file = home.path("bg.jpg");
  ASSERT_TRUE(Solid(100, 50, QColor(0, 200, 0)).save(file, "JPEG", 100));
  t.BackgroundImage_4_3 = file;
  QImage img = Draw(t);
  EXPECT_LE(qAbs(qGreen(img.pixel(50, 25)) - 200), 2);
  EXPECT_EQ(At(img, 200, 200), 0xFFFFFFu);
  // A missing file falls back to the built-in background of the aspect.
  t.BackgroundImage_4_3 = home.path("gone.jpg");
  img = Draw(t);
  EXPECT_EQ(img, BuiltInBackground(taAspect4_3).convertToFormat(QImage::Format_RGB32));
}

TEST(AboutRender, PosterFitsItsBoxKeepingAspectAndIsCentred) {
  const QImage poster = Solid(300, 450, Qt::red);
  struct Case {
    QRect box, drawn;
  };
  const Case cases[] = {{{50, 230, 420, 580}, {67, 230, 386, 580}}, {{50, 230, 420, 400}, {127, 230, 266, 400}}};
  for (const Case& c : cases) {
    AboutImageTemplate t = Bare();
    t.PosterInclude = true;
    t.PosterPosX = c.box.x();
    t.PosterPosY = c.box.y();
    t.PosterWidth = c.box.width();
    t.PosterHeight = c.box.height();
    const QImage img = Draw(t, {}, poster);
    EXPECT_TRUE(AllOf(img, c.drawn, qRgb(255, 0, 0)));
    EXPECT_EQ(At(img, c.drawn.left() - 1, c.drawn.top() + 10), qRgb(0, 0, 0xA0) & 0xFFFFFF);
    EXPECT_EQ(At(img, c.drawn.right() + 1, c.drawn.bottom()), qRgb(0, 0, 0xA0) & 0xFFFFFF);
    // Without keep-aspect it fills the box.
    t.PosterKeepAspect = false;
    EXPECT_TRUE(AllOf(Draw(t, {}, poster), c.box, qRgb(255, 0, 0)));
  }
  // No poster, nothing drawn.
  AboutImageTemplate t = Bare();
  t.PosterInclude = true;
  EXPECT_TRUE(AllOf(Draw(t), QRect(0, 0, 1920, 1080), qRgb(0, 0, 0xA0)));
}

TEST(AboutRender, PanelsBlendWithConstantOpacity) {
  AboutImageTemplate t = Bare(taAspect4_3, 0x3264C8);    // canvas (200, 100, 50)
  t.Panel(1) = "1|10|10|100|50|FILL|255|120|0|0|0";      // red at 120
  t.Panel(2) = "1|200|10|100|50|FRAME|0|255|65280|5|0";  // black inside, green frame
  t.Panel(3) = "0|400|10|100|50|FILL|255|255|0|0|0";     // not included
  t.Panel(4) = "1|400|100|100|50|FILL|255|0|0|0|0";      // opacity 0
  t.Panel(5) = "1|400|200|1x0|50|FILL|255|255|0|0|0";    // malformed: skipped, reported
  t.Panel(6) = "1|400|300|100|50|HEXAGON|255|255|0|0|0";
  t.Panel(9) = "1|10|200|100|50|rndrect|255|255|65280|4|40";  // numbers need not be contiguous
  AboutDrawReport report;
  const QImage img = Draw(t, {}, {}, &report);
  const QRgb canvas = qRgb(200, 100, 50);
  auto mix = [](int p, int c, int a) { return (p * a + c * (255 - a) + 127) / 255; };
  EXPECT_TRUE(AllOf(img, {10, 10, 100, 50}, qRgb(mix(255, 200, 120), mix(0, 100, 120), mix(0, 50, 120))));
  EXPECT_EQ(At(img, 9, 10), canvas & 0xFFFFFF);
  // The frame line is centred on the edge: 3 of its 5 pixels are inside.
  EXPECT_TRUE(AllOf(img, {200, 10, 3, 50}, qRgb(0, 255, 0)));
  EXPECT_TRUE(AllOf(img, {203, 13, 94, 44}, qRgb(0, 0, 0)));
  EXPECT_TRUE(AllOf(img, {400, 0, 368, 576}, canvas));
  EXPECT_EQ(report.skippedPanels, QStringList{"Panel05"});
  // The rounded panel: frame on the straight edges, red inside, its corner
  // outside the curve shows the black working bitmap.
  EXPECT_EQ(At(img, 60, 201), qRgb(0, 255, 0) & 0xFFFFFF);
  EXPECT_EQ(At(img, 60, 225), qRgb(255, 0, 0) & 0xFFFFFF);
  EXPECT_EQ(At(img, 10, 200), 0u);
}

TEST(AboutRender, IconsLeaveTheirTransparencyColourOut) {
  AboutImageTemplate t = Bare(taAspect4_3, 0x00FF00);  // green canvas
  TemplateIcon& icon = t.icons[tiRating];
  icon.Include = true;
  icon.ImagePosX = 100;
  icon.ImagePosY = 100;
  icon.ImageWidth = icon.ImageHeight = 220;  // the built-in icon's own size: no resampling
  // The built-in star stands on pure black, the default transparency colour.
  QImage img = Draw(t);
  EXPECT_EQ(At(img, 101, 101), qRgb(0, 255, 0) & 0xFFFFFF);
  EXPECT_NE(At(img, 210, 216), qRgb(0, 255, 0) & 0xFFFFFF);  // the star's middle
  icon.TransColor = kNoColour;
  img = Draw(t);
  EXPECT_EQ(At(img, 101, 101), 0u);
}

TEST(AboutRender, AnIconFileThatIsNotAJpegIsNotDrawnButItsCaptionIs) {
  TempHome home;
  AboutImageTemplate t = Bare(taAspect4_3, 0);
  TemplateIcon& icon = t.icons[tiYear];
  icon.Include = true;
  icon.ImagePosX = icon.ImagePosY = 100;
  icon.TransColor = kNoColour;
  icon.Image = home.path("year.png");
  ASSERT_TRUE(Solid(50, 50, Qt::white).save(icon.Image, "PNG"));
  AboutMovieText m;
  m.Year = "2004";
  const QImage img = Draw(t, m);
  EXPECT_TRUE(AllOf(img, {100, 100, 100, 100}, 0));
  EXPECT_FALSE(AllOf(img, {100, 200, 100, 40}, 0));  // the caption under the box

  icon.Image = home.path("year.jpg");
  ASSERT_TRUE(Solid(50, 50, Qt::white).save(icon.Image, "JPEG", 100));
  EXPECT_TRUE(AllOf(Draw(t, m), {100, 100, 100, 100}, qRgb(255, 255, 255)));
}

TEST(AboutRender, CaptionsCutFromTheDetailTexts) {
  struct Case {
    const char* text;
    const char* caption;
  };
  const Case runtime[] = {
      {"142 min", "142 min"}, {"98 mins", "98 mins"}, {"1h 42m", "1h"}, {"", ""}, {"90 MIN", "90 MIN"}};
  for (const Case& c : runtime) EXPECT_EQ(RuntimeCaption(c.text), c.caption) << c.text;
  const Case mpaa[] = {{"Rated PG-13 for violence", "PG-13"},
                       {"Rated R for strong language", "R"},
                       {"PG", "PG"},
                       {"R", "R"},
                       {"Not Rated", ""},
                       {"TV-MA something", "TV-MA"}};
  for (const Case& c : mpaa) EXPECT_EQ(MPAACaption(c.text), c.caption) << c.text;
}

TEST(AboutRender, PlotWrapsWithTheEllipsisAndAlwaysEnds) {
  const QFont font = TemplateQFont("Arial", 20, 0);
  const int th = QFontMetrics(font).height();
  // Fits the width: one line even when taller than the box.
  EXPECT_EQ(WrapPlotLines("A short plot.", font, 1000, 1), QStringList{"A short plot."});

  const QString many = QString("word ").repeated(400).trimmed();
  // The line whose bottom reaches the box's bottom ends in " ..."; a line
  // whose top is still inside the box is drawn too.
  for (int extra : {0, 1}) {
    const QStringList lines = WrapPlotLines(many, font, 500, th * 4 + extra);
    ASSERT_EQ(lines.size(), 4 + extra);
    for (const QString& l : lines) EXPECT_LE(QFontMetrics(font).horizontalAdvance(l), 500);
    EXPECT_TRUE(lines.last().endsWith(" ...")) << lines.last().toStdString();
    EXPECT_FALSE(lines[lines.size() - 2].endsWith("..."));
  }

  // A word wider than the box gets a line of its own instead of stopping the wrap.
  const QString wide = "Tiny " + QString(300, 'W') + " tail end";
  const QStringList w = WrapPlotLines(wide, font, 200, th * 10);
  EXPECT_EQ(w, (QStringList{"Tiny", QString(300, 'W'), "tail end"}));
}

TEST(AboutRender, TextsAreDrawnOnlyWhenTheyHaveSomethingToShow) {
  AboutImageTemplate t = Bare(taAspect4_3, 0);
  for (int f : {ttGenre, ttDirector}) t.texts[size_t(f)].Include = true;
  t.texts[ttGenre].PosX = t.texts[ttGenre].PosY = 10;
  t.texts[ttDirector].PosX = 10;
  t.texts[ttDirector].PosY = 300;
  AboutMovieText m;
  m.Genre = "  ";
  EXPECT_TRUE(AllOf(Draw(t, m), {0, 0, 768, 576}, 0));  // no "()" and no "Director: "
  m.Genre = "Drama";
  m.Director = "Ann Lee";
  const QImage img = Draw(t, m);
  EXPECT_FALSE(AllOf(img, {0, 0, 768, 100}, 0));
  EXPECT_FALSE(AllOf(img, {0, 290, 768, 60}, 0));
}

TEST(AboutRender, CastLinesUpToTheDisplayCount) {
  AboutImageTemplate t = Bare(taAspect4_3, 0);
  t.CastInclude = true;
  t.CastPosX = 10;
  t.CastPosY = 10;
  t.castFont.FontSize = 11;  // step 16
  auto inkedBands = [](const QImage& img) {
    int bands = 0;
    bool inInk = false;
    for (int y = 0; y < img.height(); ++y) {
      const bool ink = !AllOf(img, {0, y, 300, 1}, 0);
      if (ink && !inInk) ++bands;
      inInk = ink;
    }
    return bands;
  };
  AboutMovieText m;
  m.Cast = QStringList{"Ann Lee", "Bob Hart", "Cat Dunn"};
  EXPECT_EQ(inkedBands(Draw(t, m)), 3);
  for (int i = 0; i < 5; ++i) m.Cast << "Extra Person";
  EXPECT_EQ(inkedBands(Draw(t, m)), 5);
}

TEST(AboutRender, APlotLongerThanItsBoxDrawsWhatItsFirstLinesDraw) {
  // Wrapping stops when the box is full: a megabyte of plot gives the picture
  // its first few thousand characters give, ellipsis included.
  AboutImageTemplate t = Bare(taAspect16_9, 0);
  t.PlotInclude = true;
  const QString sentence = "A keeper finds the log-books of the man before him, and reads them night & day. ";
  AboutMovieText m;
  m.Plot = sentence.repeated(40);
  const QImage start = Draw(t, m);
  m.Plot = sentence.repeated((1 << 20) / sentence.size());
  EXPECT_EQ(Draw(t, m), start);
  // The same where the box runs past the bottom of the picture.
  t.PlotPosY = 1000;
  t.PlotHeight = 400;
  const QImage low = Draw(t, m);
  m.Plot = sentence.repeated(40);
  EXPECT_EQ(Draw(t, m), low);
  EXPECT_FALSE(AllOf(low, {450, 1000, 1420, 80}, 0));
}

TEST(AboutRender, ATinyFontOfCharactersWithoutWidthStillEnds) {
  // At the smallest font a run of full stops measures nothing, so every chunk lies
  // near the box's edge: the whole-line measuring must not grow with the square of it.
  AboutImageTemplate t = Bare(taAspect16_9, 0);
  t.PlotInclude = true;
  t.plotFont.FontSize = 0;
  AboutMovieText m;
  m.Plot = QString(200000, u'.');
  const QImage drawn = Draw(t, m);
  EXPECT_EQ(drawn.size(), QSize(1920, 1080));
}

TEST(AboutRender, PlotWrappingReadsLineEndsAsBlanksAndStopsWhereAsked) {
  const QFont font = TemplateQFont("Arial", 20, 0);
  const int th = QFontMetrics(font).height();
  const QString words = QString("Night falls. The keeper, alone - lights the lamp & waits. ").repeated(30);
  const QStringList plain = WrapPlotLines(words, font, 500, th * 10);
  ASSERT_EQ(plain.size(), 10);
  for (const char* end : {"\r\n", "\n", "\r"}) {
    QString broken = words;
    broken.replace(". ", QString(".") + end);
    EXPECT_EQ(WrapPlotLines(broken, font, 500, th * 10), plain) << end;
  }
  // The first lines of the same wrap when the rest would lie outside the picture.
  EXPECT_EQ(WrapPlotLines(words, font, 500, th * 10, 3), plain.mid(0, 3));
  EXPECT_EQ(WrapPlotLines(words, font, 500, th * 10, 0), QStringList());
  // Text without a place to break stays one line, laid out only as far as a picture can show.
  const QStringList one = WrapPlotLines(QString(300000, u'x'), font, 500, th * 10);
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one.first(), QString(kMaxDrawnLineChars, u'x'));
}

TEST(AboutRender, APanelPartlyOffThePictureShowsThePixelsOfTheWholePanel) {
  // Only the part on the picture is made; it must match the same part of the panel drawn whole.
  for (const char* shape : {"RNDRECT|255|200|65280|7|80", "FRAME|255|200|65280|9|0", "FILL|255|90|0|0|0"}) {
    SCOPED_TRACE(shape);
    AboutImageTemplate t = Bare(taAspect16_9, 0x3264C8);
    t.Panel(1) = QString("1|100|100|500|300|%1").arg(shape);
    const QImage whole = Draw(t);
    t.Panel(1) = QString("1|-130|-140|500|300|%1").arg(shape);
    EXPECT_EQ(Draw(t).copy(0, 0, 370, 160), whole.copy(230, 240, 370, 160));
    t.Panel(1) = QString("1|1720|980|500|300|%1").arg(shape);
    EXPECT_EQ(Draw(t).copy(1720, 980, 200, 100), whole.copy(100, 100, 200, 100));
  }
}
