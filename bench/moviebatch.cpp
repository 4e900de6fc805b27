// The re-create run of the movie list over 1,000 movies with local detail
// files and posters: each movie's About image drawn with the 16:9 default
// template and written as JPEG with its folder image, XML file and local
// detail files. Reports movies per second.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_moviebatch
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "aboutimages/abouttemplate.h"
#include "aboutimages/defaulttemplates.h"
#include "core/batchlog.h"
#include "core/filelist.h"
#include "movies/detailfiles.h"
#include "movies/moviebatch.h"

namespace {

constexpr int kMovies = 1000;

QImage Poster(int seed) {
  QImage img(300, 450, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] = qRgb((x + seed) & 255, (y * 2 + seed) & 255, (x ^ y) & 255);
  }
  return img;
}

// A collection of movies, each with its local detail file and poster.
struct Collection {
  QTemporaryDir dir;
  QStringList paths;
  movies::AboutDrawing drawing;

  Collection() {
    const QString root = dir.path() + "/";
    QDir().mkpath(root + "MovieDetail");
    QDir().mkpath(root + "templates");
    (void)WriteDefaultTemplates(root + "templates");
    drawing.tmpl = LoadAboutTemplate(root + "templates/Default 16_9 Aspect Ratio with 2 Panels.ait");
    for (int i = 0; i < kMovies; ++i) {
      const QString name = QString("Movie %1").arg(i, 4, 10, QChar('0'));
      const QString folder = root + "films/" + name + "/";
      QDir().mkpath(folder);
      QFile movie(folder + name + ".avi");
      (void)movie.open(QIODevice::WriteOnly);
      paths << movie.fileName();
      movies::MovieDetail d;
      d.ImdbID = QString("%1").arg(i + 1, 7, 10, QChar('0'));
      d.Title = name;
      d.Year = "2004";
      d.Runtime = "118 min";
      d.Rating = "7.8/10";
      d.Genre = "Drama, Mystery";
      d.Director = "Mara Quist";
      d.Plot = QString("A retired sailor takes the keeper's post on a northern island. ").repeated(3);
      d.Cast = {"Anna Berg as Ingrid", "Olav Strand as Nils", "Peter Lind as The Keeper"};
      (void)movies::WriteDetailFile(root + "MovieDetail/" + name + ".txt", d);
      Poster(i).save(root + "MovieDetail/" + name + ".jpg", "jpg");
    }
  }
};

void BM_RecreateRun(benchmark::State& state) {
  Collection c;
  PlainFileList files;
  files.SetLines(c.paths);
  BatchLog log;
  movies::MovieBatchContext context{log, &files, {c.dir.path() + "/MovieDetail/", "About", "Folder"}, {}};
  movies::AboutOutputOptions options;  // JPEG, folder image and XML file on
  for (auto _ : state) {
    std::vector<movies::MovieRow> rows = movies::FillMovieRows(c.paths, context.status);
    log.Clear();
    const bool done = movies::RunRecreateImages(rows, context, c.drawing, options);
    benchmark::DoNotOptimize(done);
    if (!log.isEmpty()) state.SkipWithError(log.lines().first().toStdString().c_str());
  }
  state.counters["movies/s"] =
      benchmark::Counter(static_cast<double>(kMovies) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecreateRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
