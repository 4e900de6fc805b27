// The Song Titles / Covers grid of a large collection: 20,000 tracks in the
// file list (every fourth with a cover beside it) and a 20,000-line
// YearData.txt. BM_BuildSongTitleGrid is the grid's rows (file and cover
// checks, years and addresses from the cache, read once); BM_TabShowsTheGrid
// is what the user waits for when the tab is shown: the same rows put into
// the window's grid.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_songs_grid
//   QUILLON_BENCH_SONGS=20000   number of tracks and of cache lines

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/appstate.h"
#include "core/scriptedprompts.h"
#include "songs/songcleanup.h"
#include "songs/ui/songtitlestab.h"
#include "songs/yearcache.h"

namespace {

int SongCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QUILLON_BENCH_SONGS", &ok);
  return ok && n > 0 ? n : 20000;
}

QString SongName(int i) { return QStringLiteral("Artist %1 - Song Title Number %2").arg(i % 2500).arg(i); }

// The collection on disk, made once for every benchmark.
struct Collection {
  QTemporaryDir dir{QDir::currentPath() + "/bench-songgrid-XXXXXX"};
  QStringList lines;
  QString yearData;
  bool ok = true;

  Collection() {
    const int n = SongCount();
    const QString music = dir.filePath("music") + "/";
    QDir().mkpath(music);
    QByteArray cache;
    for (int i = 0; i < n; ++i) {
      const QString track = music + SongName(i) + ".mp3";
      QFile f(track);
      ok = ok && f.open(QIODevice::WriteOnly);
      if (i % 4 == 0) {
        QFile cover(music + SongName(i) + ".jpg");
        ok = ok && cover.open(QIODevice::WriteOnly);
      }
      lines << track;
      cache += (SongName(i) + "|" + QString::number(1950 + i % 70) + "|https://i.example.com/R-" + QString::number(i) +
                ".jpeg\n")
                   .toUtf8();
    }
    yearData = dir.filePath("YearData.txt");
    QFile f(yearData);
    ok = ok && f.open(QIODevice::WriteOnly) && f.write(cache) == cache.size();
  }
};

Collection& Shared() {
  static Collection c;
  return c;
}

QList<SongTitleRow> BuildRows(const Collection& c) {
  songs::YearCache cache(c.yearData);
  (void)cache.Load();
  return BuildSongTitleGrid(c.lines, [&cache](const QString& name, QString& year, QString& url) {
    year = cache.ReadCachedYear(name);
    url = cache.ReadCachedImageURL(name);
  });
}

void BM_BuildSongTitleGrid(benchmark::State& state) {
  const Collection& c = Shared();
  if (!c.ok) {
    state.SkipWithError("cannot write the collection");
    return;
  }
  qsizetype withYear = 0;
  for (auto _ : state) {
    const QList<SongTitleRow> rows = BuildRows(c);
    withYear = std::count_if(rows.begin(), rows.end(), [](const SongTitleRow& r) { return !r.year.isEmpty(); });
    benchmark::DoNotOptimize(withYear);
  }
  state.counters["tracks"] = static_cast<double>(c.lines.size());
  state.counters["with year"] = static_cast<double>(withYear);
}

void BM_TabShowsTheGrid(benchmark::State& state) {
  Collection& c = Shared();
  if (!c.ok) {
    state.SkipWithError("cannot write the collection");
    return;
  }
  ScriptedPrompts prompts;
  AppState app(HomeFolder(c.dir.path()), prompts);
  app.fileList->SetLines(c.lines);
  TSongTitlesTab tab(app);
  for (auto _ : state) {
    app.BrowseVisitedSongTitles = true;
    tab.BuildSongTitleGrid();
  }
  state.counters["rows"] = tab.findChild<QTableWidget*>("sgSongTitles")->rowCount();
}

}  // namespace

BENCHMARK(BM_BuildSongTitleGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TabShowsTheGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication a(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
