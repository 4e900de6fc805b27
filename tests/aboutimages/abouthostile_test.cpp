// Templates with hostile numbers, read through the template reader and drawn
// by the renderer and the designer's hit test.
#include <gtest/gtest.h>

#include <algorithm>

#include "aboutimages/aboutdesigner.h"
#include "aboutimages/aboutrender.h"
#include "aboutimages/abouttemplate.h"

namespace {

// The case's own lines, then everything else off over a black background
// (the first line of a key counts).
QByteArray HostileFile(const char* lines) {
  // The case's lines come right after the header, so where a case sets a key that is also switched
  // off below (PosterInclude=1 against PosterInclude=0), the case's value is the one read. The
  // solid colour 0 makes the whole background black, so any non-black pixel is ink drawn by the
  // case.
  return "[AboutImage]\r\n" + QByteArray(lines) +
         "BackGroundUseSolidColour=1\r\nBackGroundColour=0\r\nPosterInclude=0\r\nPlotInclude=0\r\n"
         "CastInclude=0\r\nRuntimeInclude=0\r\nYearInclude=0\r\nMPAAInclude=0\r\nRatingInclude=0\r\n"
         "TitleInclude=0\r\nGenreInclude=0\r\nTaglineInclude=0\r\nDirectorInclude=0\r\nWriterInclude=0\r\n"
         "ReleaseDateInclude=0\r\n";
}

// Solid red, so wherever the poster lands, its pixels count as ink.
QImage RedPoster() {
  QImage img(300, 450, QImage::Format_RGB32);
  img.fill(Qt::red);
  return img;
}

// Every text the template can show is non-empty, and a plot of 40 sentences runs past any plot
// box, so a text drawn anywhere on the picture leaves ink.
AboutMovieText Movie() {
  AboutMovieText m;
  m.Title = m.Genre = m.Tagline = m.Director = m.Writer = m.ReleaseDate = "Some text";
  m.Year = "2004";
  m.Runtime = "118 min";
  m.MPAA = "Rated R";
  m.Rating = "7.5";
  m.Plot = QString("A keeper finds the log books of the man before him. ").repeated(40);
  m.Cast = QStringList{"Ann", "Bob", "Cid"};
  return m;
}

// Masking with 0xFFFFFF drops the alpha byte, so only the colour decides: a pixel counts unless
// its red, green and blue are all zero.
int CountNonBlack(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) n += (row[x] & 0xFFFFFF) != 0;
  }
  return n;
}

}  // namespace

// Each case goes through the reader, the renderer and the designer. The picture must keep its
// size, the report must hold a note starting with the expected key (or no notes at all), no panel
// may be skipped, and the ink must match the case.
TEST(AboutHostileTemplate, ValuesOutOfRangeAreBroughtIntoItOrLeaveTheImageAlone) {
  struct Case {
    const char* lines;
    const char* adjusted;  // the start of the expected note; "" when nothing is out of range
    // Nothing means every pixel stays black, Some means at least one pixel is not black, and
    // Everything means all 1920 x 1080 pixels are not black.
    enum { Nothing, Some, Everything } ink;
  };
  const Case cases[] = {
      // Panels: positions and sizes near the ends of the integer range.
      {"Panel01=1|2147483600|0|100|100|FILL|255|255|0|0|0\r\n", "Panel01 PosX=2147483600", Case::Nothing},
      {"Panel01=1|0|2147483647|100|2147483647|FILL|255|255|0|0|0\r\n", "Panel01 PosY=2147483647", Case::Nothing},
      {"Panel01=1|-2147483648|-2147483648|2147483647|2147483647|FILL|255|255|0|0|0\r\n", "Panel01 PosX", Case::Nothing},
      {"Panel01=1|-10|-10|2147483647|2147483647|FILL|255|255|0|0|0\r\n", "Panel01 Width", Case::Everything},
      {"Panel01=1|0|0|1920|1080|RNDRECT|255|255|65280|2147483647|2147483647\r\n", "Panel01 BorderWidth", Case::Some},
      {"Panel01=1|0|0|1920|1080|RNDRECT|255|255|65280|-2147483648|-2147483648\r\n", "Panel01 BorderWidth",
       Case::Everything},
      {"Panel01=1|0|0|1920|1080|FRAME|0|255|255|2147483647|0\r\n", "Panel01 BorderWidth", Case::Everything},
      {"Panel01=1|10|10|-2147483648|-5|FRAME|255|255|255|5|0\r\n", "Panel01 Width", Case::Nothing},
      {"Panel01=1|10|10|100|100|FILL|255|-2147483648|0|0|0\r\n", "", Case::Nothing},  // opacity: its low 8 bits
      {"Panel01=1|10|10|100|100|FILL|-1|2147483647|-1|0|0\r\n", "", Case::Some},
      // The poster and the icons.
      {"PosterInclude=1\r\nPosterPosX=2147483647\r\nPosterPosY=2147483647\r\n", "PosterPosX", Case::Nothing},
      {"PosterInclude=1\r\nPosterPosX=-2147483648\r\nPosterWidth=2147483647\r\nPosterHeight=2147483647\r\n",
       "PosterPosX", Case::Nothing},
      {"PosterInclude=1\r\nPosterPosX=-1200\r\nPosterPosY=0\r\nPosterWidth=2147483647\r\nPosterHeight=1080\r\n",
       "PosterWidth", Case::Some},
      {"PosterInclude=1\r\nPosterWidth=-2147483648\r\nPosterHeight=-1\r\n", "PosterWidth", Case::Nothing},
      {"RatingInclude=1\r\nRatingImagePosX=2147483647\r\nRatingImageWidth=2147483647\r\n"
       "RatingFontSize=2147483647\r\n",
       "RatingImageWidth", Case::Nothing},
      {"YearInclude=1\r\nYearImagePosX=-2147483648\r\nYearImagePosY=-2147483648\r\nYearImageHeight=-2147483648\r\n"
       "YearTransColor=-2147483648\r\n",
       "YearImageHeight", Case::Nothing},
      // Texts, the plot and the cast.
      {"TitleInclude=1\r\nTitlePosX=2147483647\r\nTitlePosY=-2147483648\r\n", "TitlePosX", Case::Nothing},
      {"GenreInclude=1\r\nGenrePosX=10\r\nGenrePosY=10\r\nGenreFontSize=-2147483648\r\nGenreFontStyle=-1\r\n"
       "GenreFontColor=-1\r\nGenreFontBGColor=2147483647\r\n",
       "GenreFontSize", Case::Some},
      {"PlotInclude=1\r\nPlotPosX=0\r\nPlotPosY=-2147483648\r\nPlotWidth=2147483647\r\nPlotHeight=2147483647\r\n",
       "PlotPosY", Case::Nothing},
      {"PlotInclude=1\r\nPlotPosX=0\r\nPlotPosY=0\r\nPlotWidth=2147483647\r\nPlotHeight=2147483647\r\n"
       "PlotFontSize=2147483647\r\n",
       "PlotFontSize", Case::Some},
      {"PlotInclude=1\r\nPlotPosX=0x7FFFFFFF\r\nPlotHeight=-2147483648\r\n", "PlotPosX", Case::Nothing},
      {"PlotInclude=1\r\nPlotPosX=10\r\nPlotPosY=10\r\nPlotWidth=500\r\nPlotHeight=300\r\nPlotFontSize=0\r\n"
       "PlotFontBGColor=255\r\n",
       "", Case::Some},
      {"CastInclude=1\r\nCastPosX=10\r\nCastPosY=10\r\nCastMemberDisplayCount=2147483647\r\n"
       "CastFontSize=2147483647\r\n",
       "CastFontSize", Case::Some},
      {"CastInclude=1\r\nCastMemberDisplayCount=-2147483648\r\n", "CastMemberDisplayCount", Case::Nothing},
      // The computed plot width of a huge poster position must not overflow either.
      {"PosterPosX=2147483647\r\nPosterWidth=2147483647\r\nPlotInclude=1\r\n", "PlotWidth=-2147483648", Case::Some},
      {"BackGroundAspect=2147483647\r\nBackGroundColour=-2147483648\r\n", "", Case::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const AboutImageTemplate t = ParseAboutTemplate(HostileFile(c.lines));
    AboutDrawReport report;
    // The picture is drawn from the parsed template with the red poster and the full movie text,
    // and the report collects a note for each value brought into range.
    const QImage img = DrawAboutImage(t, Movie(), RedPoster(), QImage(), false, AboutDrawOptions{}, &report);
    // Every case must give the 16:9 size, even the one with BackGroundAspect=2147483647.
    ASSERT_EQ(img.size(), QSize(1920, 1080));
    // A non-empty prefix needs at least one note starting with it. With an empty prefix the report
    // must hold no notes at all. On failure the notes are printed one per line.
    if (*c.adjusted)
      EXPECT_TRUE(std::any_of(report.adjusted.cbegin(), report.adjusted.cend(), [&c](const QString& note) {
        return note.startsWith(QLatin1String(c.adjusted));
      })) << report.adjusted.join("\n").toStdString();
    else
      EXPECT_EQ(report.adjusted, QStringList());
    // Extreme numbers are brought into range rather than read as malformed, so no panel in these
    // cases ends up among the skipped ones.
    EXPECT_TRUE(report.skippedPanels.isEmpty());
    const int ink = CountNonBlack(img);
    switch (c.ink) {
      case Case::Nothing:
        EXPECT_EQ(ink, 0);
        break;
      case Case::Some:
        EXPECT_GT(ink, 0);
        break;
      case Case::Everything:
        // For example, a fill panel starting at (-10, -10) with the largest width and height
        // covers the whole 1920 x 1080 canvas.
        EXPECT_EQ(ink, 1920 * 1080);
        break;
    }
    // The designer draws its sample and hit-tests it from the same values.
    EXPECT_EQ(DrawTemplateSample(t).size(), QSize(1920, 1080));
    // The results are ignored: the points inside the sample, at its far corner and off it only
    // have to be hit-tested without failing.
    for (const QPoint& at : {QPoint(0, 0), QPoint(50, 50), QPoint(1919, 1079), QPoint(-5, 2000)})
      (void)HitTestSample(t, at.x(), at.y());
  }
}

// SaneTemplate leaves values on the ends of their ranges unchanged and adds no notes. One step
// past an end is clamped to that end and noted; for example, PlotWidth 4097 becomes 4096, and the
// note names the range 0..4096.
TEST(AboutHostileTemplate, ValuesInRangeAreLeftAsTheyAre) {
  AboutImageTemplate t;
  t.PosterPosX = -32768;
  t.PlotWidth = 4096;
  t.castFont.FontSize = 500;
  t.CastMemberDisplayCount = 0;
  t.texts[ttTitle].PosY = 32768;
  QStringList notes;
  EXPECT_EQ(SaneTemplate(t, &notes), t);
  EXPECT_TRUE(notes.isEmpty());
  // notes is reused: it stays empty after the first call, so after the second call it holds just
  // these two notes, in the order the expected list gives.
  t.PlotWidth = 4097;
  t.icons[tiMPAA].ImagePosY = -32769;
  const AboutImageTemplate sane = SaneTemplate(t, &notes);
  EXPECT_EQ(sane.PlotWidth, 4096);
  EXPECT_EQ(sane.icons[tiMPAA].ImagePosY, -32768);
  EXPECT_EQ(notes, (QStringList{"MPAAImagePosY=-32769 is outside -32768..32768: -32768 is used",
                                "PlotWidth=4097 is outside 0..4096: 4096 is used"}));
}
