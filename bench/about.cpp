// About images: drawing the 16:9 default template (two panels) with a
// 1000 x 1500 poster over a quad background, with a normal plot and with a
// megabyte of plot; saving the result as JPEG, GIF and BMP; reading template
// files of growing size. Run: QT_QPA_PLATFORM=offscreen build/bench/bench_about
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "aboutimages/aboutoutput.h"
#include "aboutimages/aboutrender.h"
#include "aboutimages/abouttemplate.h"
#include "aboutimages/defaulttemplates.h"

namespace {

// A photograph-like picture: gradients with fine detail, so neither the
// resampler nor the encoders get an easy flat image.
QImage Picture(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int n = (x * 7 + y * 13 + seed) * 2654435761u >> 28;
      row[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + seed) & 255, ((x + y) * 128 / (w + h) + 3 * n) & 255);
    }
  }
  return img;
}

struct Inputs {
  AboutImageTemplate t;
  AboutMovieText movie;
  QImage poster = Picture(1000, 1500, 1);
  QImage quad = Picture(1500, 1000, 2);
  Inputs() {
    QTemporaryDir dir;
    (void)WriteDefaultTemplates(dir.path());
    t = LoadAboutTemplate(dir.filePath("Default 16_9 Aspect Ratio with 2 Panels.ait"));
    movie.Title = "The Lighthouse Keeper";
    movie.Year = "2004";
    movie.Runtime = "118 min";
    movie.MPAA = "Rated PG-13 for thematic elements";
    movie.Rating = "7.8";
    movie.Genre = "Drama | Mystery";
    movie.Tagline = "Some lights are never meant to go out.";
    movie.Director = "Mara Quist";
    movie.Writer = "Tom Allard";
    movie.ReleaseDate = "12 March 2004";
    movie.Plot = QString(
                     "A retired sailor takes the keeper's post on a northern island and finds the log books "
                     "of the man before him. ")
                     .repeated(4);
    movie.Cast = {"Anna Berg as Ingrid", "Olav Strand as Nils",        "Peter Lind as The Keeper",
                  "Kari Moe as Sigrid",  "Jon Dahl as Harbour Master", "Eva Sand as Radio Operator"};
  }
  QImage Draw() const { return DrawAboutImage(t, movie, poster, quad, true, AboutDrawOptions{}); }
};

const Inputs& Shared() {
  static const Inputs inputs;
  return inputs;
}

void BM_DrawAboutImage(benchmark::State& state) {
  const Inputs& in = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(in.Draw());
}
BENCHMARK(BM_DrawAboutImage)->Unit(benchmark::kMillisecond);

void BM_SaveJpeg(benchmark::State& state) {
  const QImage img = Shared().Draw();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeAboutImage(img, AboutFileFormat::Jpeg));
}
BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond);

void BM_SaveGif(benchmark::State& state) {
  const QImage img = Shared().Draw();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeAboutImage(img, AboutFileFormat::Gif));
}
BENCHMARK(BM_SaveGif)->Unit(benchmark::kMillisecond);

void BM_SaveBmp(benchmark::State& state) {
  const QImage img = Shared().Draw();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeAboutImage(img, AboutFileFormat::Bmp));
}
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);

// The same drawing with a megabyte of plot: wrapping stops when the plot box is
// full, so it should cost what the normal plot costs (BM_DrawAboutImage).
void BM_DrawAboutImageMegabytePlot(benchmark::State& state) {
  Inputs in = Shared();
  const QString sentence = in.movie.Plot.left(in.movie.Plot.size() / 4);
  in.movie.Plot = sentence.repeated((1 << 20) / sentence.size() + 1);
  for (auto _ : state) benchmark::DoNotOptimize(in.Draw());
}
BENCHMARK(BM_DrawAboutImageMegabytePlot)->Unit(benchmark::kMillisecond);

// Reading a template file of n bytes (the default file, then one long panel
// entry): time per byte should stay the same from 64 KB to 16 MB.
void BM_ParseTemplate(benchmark::State& state) {
  QByteArray bytes = DefaultTemplate169Text().toLatin1();
  bytes += "Panel03=1|0|0|10|10|FILL|0|0|0|0|" + QByteArray(state.range(0) - bytes.size(), '7') + "\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(ParseAboutTemplate(bytes));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseTemplate)->RangeMultiplier(16)->Range(64 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

// The same with the bytes spread over many short lines.
void BM_ParseTemplateManyLines(benchmark::State& state) {
  QByteArray bytes = DefaultTemplate169Text().toLatin1();
  bytes += QByteArray("Unknown=1\r\n").repeated(state.range(0) / 11);
  for (auto _ : state) benchmark::DoNotOptimize(ParseAboutTemplate(bytes));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseTemplateManyLines)->RangeMultiplier(16)->Range(64 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
