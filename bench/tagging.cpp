// Tagging speed: a folder of copies of one MP3 (4 MB by default) tagged with
// both tags, each cleared first, the way the tab's job does it.
//
//   QUILLON_BENCH_MP3=file.mp3   the MP3 to copy (default: the test fixture
//                                repeated to about 4 MB)
//   QUILLON_BENCH_FILES=300      number of copies
//
// bench/tagging_compare.sh runs this beside a common command-line tagger.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tagging/tagjob.h"

namespace {

QByteArray MasterMp3() {
  const QByteArray given = qgetenv("QUILLON_BENCH_MP3");
  // The fixture sits two levels above build/bench/ in the source tree.
  const QString exeDir = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
  QFile f(given.isEmpty() ? exeDir + "/../../tests/fixtures/tagging/silence.mp3" : QString::fromLocal8Bit(given));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray data = f.readAll();
  if (!given.isEmpty()) return data;
  // MPEG frames stand alone, so repeating the stream gives a longer valid one.
  QByteArray big;
  while (big.size() < 4 * 1024 * 1024) big += data;
  return big;
}

int FileCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QUILLON_BENCH_FILES", &ok);
  return ok && n > 0 ? n : 300;
}

void BM_TagFiles(benchmark::State& state) {
  const QByteArray master = MasterMp3();
  if (master.isEmpty()) {
    state.SkipWithError("no MP3 to copy");
    return;
  }
  const int count = FileCount();
  QTemporaryDir dir(QDir::currentPath() + "/bench-tagging-XXXXXX");
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString p = dir.filePath(QString("Lanterns - Song %1.mp3").arg(i, 4, 10, QChar('0')));
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || f.write(master) != master.size()) {
      state.SkipWithError("cannot write the copies");
      return;
    }
    paths << p;
  }
  // The copies reach the disk first, so that tagging flushes only its own writes.
  ::sync();
  TagJobSettings s;
  s.format = "%A% - %T%";
  s.defaults.trackNr = true;
  s.defaults.values.trackNr = "7";
  s.defaults.album = true;
  s.defaults.values.album = "Blue Harbor";

  int failed = 0;
  for (auto _ : state) {
    // As the tab and the command line do: in batches, each put on disk with one flush.
    TagLineBatch batch(s);
    const auto commit = [&] {
      for (const TagLineOutcome& o : batch.Commit())
        if (!o.ok) ++failed;
    };
    for (const QString& p : paths) {
      batch.Add(p);
      if (batch.ShouldCommit()) commit();
    }
    commit();
  }
  if (failed) state.SkipWithError("a file failed to tag");
  state.counters["files_per_second"] = benchmark::Counter(
      static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(master.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TagFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
