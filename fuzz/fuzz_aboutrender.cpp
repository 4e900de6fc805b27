// An About image drawn from a template file, as the batch runs draw it.
#include <QGuiApplication>

#include "aboutimages/aboutrender.h"
#include "aboutimages/abouttemplate.h"
#include "fuzzsupport.h"

namespace {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Text needs a GUI application; its own arguments stay away from the fuzzer's.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_aboutrender";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const AboutImageTemplate t =
      LoadAboutTemplate(fuzz::WriteScratchFile(QStringLiteral("Render.ait"), fuzz::Bytes(data, size)));
  AboutMovieText movie;
  movie.Title = QStringLiteral("The Film");
  movie.Year = QStringLiteral("1999");
  movie.Runtime = QStringLiteral("136 min");
  movie.Rating = QStringLiteral("8.7/10");
  movie.MPAA = QStringLiteral("Rated R for violence");
  movie.Genre = QStringLiteral("Action, Sci-Fi");
  movie.Plot = QStringLiteral("A plot long enough to wrap over a few lines of the plot box, and then some more.");
  movie.Cast = QStringList{QStringLiteral("Actor One as Hero"), QStringLiteral("Actor Two")};
  static const QImage poster = SamplePoster();
  AboutDrawReport report;
  const QImage image = DrawAboutImage(t, movie, poster, QImage(), true, AboutDrawOptions{}, &report);
  // Whatever the template says, the picture has the canvas's size.
  FUZZ_CHECK("property", image.size() == AboutCanvasSize(t.BackGroundAspect),
             QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
  FUZZ_CHECK("bound", report.skippedPanels.size() <= kPanelCount, {});
  return 0;
}
