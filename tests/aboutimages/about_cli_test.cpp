/*
 * Drives the command-line "about" command in-process through RunCli, capturing its stdout, stderr
 * and exit code. Each test works in a fresh TempHome. The tests cover listing templates, rendering
 * a movie detail file in every output format and size, replacing the background with a stretched
 * quad picture, and the messages and exit codes for bad input.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "app/cli/cli.h"
#include "support/testsupport.h"

namespace {

struct CliRun {
  int rc;
  QString out, err;
};

// Capture starts before RunCli and is read right after, so each run's output is separate.
CliRun Cli(const QStringList& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = RunCli(args);
  return {rc, QString::fromStdString(testing::internal::GetCapturedStdout()),
          QString::fromStdString(testing::internal::GetCapturedStderr())};
}

// A movie detail file in the INI-like form the renderer reads, with CRLF line ends and two cast
// entries.
const char* kDetail =
    "[MovieInfo]\r\n"
    "Title=The Lighthouse Keeper\r\n"
    "Year=2004\r\n"
    "Runtime=118 min\r\n"
    "Tagline=Some lights are never meant to go out.\r\n"
    "Rating=7.8\r\n"
    "Director=Mara Quist\r\n"
    "Writer=Tom Allard\r\n"
    "Genre=Drama | Mystery\r\n"
    "MPAA=Rated PG-13 for thematic elements\r\n"
    "ReleaseDate=12 March 2004\r\n"
    "Plot=A retired sailor takes the keeper's post on a northern island and finds the log books of the "
    "man before him.\r\n"
    "CastCnt=2\r\n"
    "Cast1=Anna Berg as Ingrid\r\n"
    "Cast2=Olav Strand as Nils\r\n";

}  // namespace

TEST(AboutCommand, ListsTheTemplatesBuiltInFirst) {
  TempHome home;
  // A user template saved next to the defaults, which must appear in the listing by its file name
  // without extension.
  home.WriteFile("AboutImageTemplates/Mine.ait", "[AboutImage]\n");
  const CliRun r = Cli({"about", "templates"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  const QStringList names = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.first(), "Default 16_9 Aspect Ratio");
  // The default files are written when missing, as the window does.
  EXPECT_TRUE(names.contains("Default 4_3 Aspect Ratio"));
  EXPECT_TRUE(names.contains("Default 16_9 Aspect Ratio with 2 Panels"));
  EXPECT_TRUE(names.contains("Mine"));
}

TEST(AboutCommand, RendersADetailFileInEveryFormat) {
  TempHome home;
  const QString detail = home.WriteFile("movie.txt", kDetail);
  const QString poster = home.path("poster.jpg");
  QImage p(300, 450, QImage::Format_RGB32);
  p.fill(QColor(200, 40, 40));
  ASSERT_TRUE(p.save(poster, "JPEG"));
  struct Case {
    const char* name;
    const char* format;
    QSize size;
    const char* templ;
  };
  // Each case pairs an output extension with the format QImageReader must detect and the size the
  // template gives.
  const Case cases[] = {{"out.jpg", "jpeg", {1920, 1080}, "Default 16_9 Aspect Ratio with 2 Panels"},
                        {"out.gif", "gif", {768, 576}, "Default 4_3 Aspect Ratio"},
                        {"out.bmp", "bmp", {1920, 1080}, "default 16_9 aspect ratio"},
                        {"out.png", "png", {1920, 1080}, "Default 16_9 Aspect Ratio"}};
  for (const Case& c : cases) {
    const QString out = home.path(c.name);
    const CliRun r =
        Cli({"about", "render", "--template", c.templ, "--detail", detail, "--poster", poster, "--out", out});
    EXPECT_EQ(r.rc, 0) << c.name << ": " << r.err.toStdString();
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), c.format) << c.name;
    EXPECT_EQ(reader.size(), c.size) << c.name;
  }
  // A quad background replaces the template's background.
  const QString quad = home.path("quad.jpg");
  QImage q(1000, 750, QImage::Format_RGB32);
  for (int y = 0; y < q.height(); ++y)
    for (int x = 0; x < q.width(); ++x) q.setPixel(x, y, qRgb(x % 256, 90, y % 256));
  ASSERT_TRUE(q.save(quad, "JPEG", 95));
  const CliRun r = Cli({"about", "render", "--template", "Default 16_9 Aspect Ratio", "--detail", detail,
                        "--background", quad, "--stretch", "--out", home.path("quad.png")});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  const QImage img(home.path("quad.png"));
  // With --stretch the quad covers the top-right corner. Its green stays within 6 of 90 after JPEG
  // loss, which a template background there would not give.
  EXPECT_LE(qAbs(qGreen(img.pixel(1910, 5)) - 90), 6);
}

TEST(AboutCommand, BadInputGetsAClearMessageAndExitCode) {
  TempHome home;
  const QString detail = home.WriteFile("movie.txt", kDetail);
  const QString notDetail = home.WriteFile("notes.txt", "just text\n");
  const QString notPicture = home.WriteFile("poster.jpg", "not a picture");
  home.WriteFile("AboutImageTemplates/Broken.ait",
                 "[AboutImage]\nPanel03=1|0|x|100|100|FILL|0|128|0|0|0\nPanel04=1|0|0|100|100|FILL|0|128|0|0|0\n");
  const QString out = home.path("out.jpg");
  struct Case {
    QStringList args;
    int rc;
    const char* message;
  };
  // Exit code 1 is for files that are missing, unreadable or unwritable, and 2 is for misused
  // options such as a wrong extension, --stretch without --background or no --out.
  const Case cases[] = {
      {{"--template", "Nope", "--detail", detail, "--out", out}, 1, "no template named \"Nope\""},
      {{"--template", "Broken", "--detail", home.path("none.txt"), "--out", out}, 1, "no such file"},
      {{"--template", "Broken", "--detail", notDetail, "--out", out}, 1, "[MovieInfo]"},
      {{"--template", "Broken", "--detail", detail, "--poster", notPicture, "--out", out}, 1, "cannot read the poster"},
      {{"--template", "Broken", "--detail", detail, "--out", home.path("out.tiff")}, 2, ".jpg, .gif, .bmp or .png"},
      {{"--template", "Broken", "--detail", detail, "--stretch", "--out", out}, 2, "--stretch goes with --background"},
      {{"--template", "Broken", "--detail", detail}, 2, "--out FILE is needed"},
      {{"--template", "Broken", "--detail", detail, "--out", home.path("no/such/dir/out.jpg")}, 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli(QStringList{"about", "render"} + c.args);
    EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
  // None of the failing runs that name out.jpg may leave a file behind.
  EXPECT_FALSE(QFileInfo::exists(out));

  // A damaged panel is named; the rest of the image is still written.
  const CliRun r = Cli({"about", "render", "--template", "Broken", "--detail", detail, "--out", out});
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains("Panel03")) << r.err.toStdString();
  // Only the damaged panel is named; the well-formed one produces no message.
  EXPECT_FALSE(r.err.contains("Panel04"));
  EXPECT_TRUE(QFileInfo::exists(out));
}
