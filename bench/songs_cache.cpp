// YearData.txt speed: the song grid of a large collection reads the year and
// the cover address of every file from the cache. One run = reading a
// 20,000-line file once and looking up 20,000 song names (three in four have
// an entry, some under a key with a bracketed tail; the rest have none and go
// through the "first line that contains it" search).
//
//   QUILLON_BENCH_SONGS=20000   number of cache lines and of song names

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "songs/yearcache.h"

namespace {

int SongCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QUILLON_BENCH_SONGS", &ok);
  return ok && n > 0 ? n : 20000;
}

QString Artist(int i) { return QStringLiteral("Artist %1 and the Band").arg(i % 2500); }
QString Title(int i) { return QStringLiteral("Song Title Number %1").arg(i); }

void BM_GridReadsFromYearCache(benchmark::State& state) {
  const int count = SongCount();
  QTemporaryDir dir(QDir::currentPath() + "/bench-songs-XXXXXX");
  const QString path = dir.filePath("YearData.txt");
  QByteArray data;
  for (int i = 0; i < count; ++i) {
    // Every tenth entry was stored with the remix note of the track it came from.
    const QString key = Artist(i) + " - " + Title(i) + (i % 10 == 0 ? " (Club Mix)" : "");
    data += (key + "|" + QString::number(1950 + i % 70) + "|https://i.example.com/R-" + QString::number(i) +
             "-1234567890.jpeg\n")
                .toUtf8();
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
    state.SkipWithError("cannot write YearData.txt");
    return;
  }
  f.close();

  // The file list: three in four known (as the tracks are named), the rest not.
  QStringList names;
  for (int i = 0; i < count; ++i) {
    names << (i % 4 == 3 ? QStringLiteral("Unknown Performer %1 - Unheard Song %1").arg(i)
                         : Artist(i) + " - " + Title(i) + (i % 8 == 0 ? " (Radio Edit)" : ""));
  }

  int found = 0;
  for (auto _ : state) {
    songs::YearCache cache(path);
    if (!cache.Load()) {
      state.SkipWithError("cannot read YearData.txt");
      return;
    }
    found = 0;
    for (const QString& name : names) {
      const QString year = cache.ReadCachedYear(name);
      const QString address = cache.ReadCachedImageURL(name);
      if (!year.isEmpty() && !address.isEmpty()) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["songs"] = count;
  state.counters["found"] = found;
}

}  // namespace

BENCHMARK(BM_GridReadsFromYearCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
