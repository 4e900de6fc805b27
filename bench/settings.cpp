// Starting a command with big rule lists: reading the settings file and the six
// rule lists, as every command and the window do first. Rows are written in
// shuffled order so the sorted lists cannot take the cheap path of appending.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "app/appstate.h"
#include "core/scriptedprompts.h"

namespace {

QString WriteSettings(const QTemporaryDir& dir, int rows, int lists) {
  std::mt19937 rng(7);
  QByteArray ini = "[General]\nDebug=0\nLastTypes=*.mp3\n\n";
  const char* const kSections[] = {"Replacements", "FolderReplacements", "Exceptions"};
  for (int l = 0; l < lists; ++l) {
    const char* section = kSections[l];
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    const bool exceptions = QByteArray(section) == "Exceptions";
    ini += QByteArray("[") + section + "]\n";
    ini += (exceptions ? "ExceptionCount=" : "ReplacementCount=") + QByteArray::number(rows) + "\n";
    for (int i = 0; i < rows; ++i) {
      const QByteArray n = QByteArray::number(order[static_cast<size_t>(i)]);
      ini += (exceptions ? "Exc" : "Rep") + QByteArray::number(i + 1) + "=" + "Word " + n +
             (exceptions ? QByteArray() : "|Other " + n) + "\n";
    }
    ini += "\n";
  }
  const QString path = dir.filePath("quillon.ini");
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(ini);
  return path;
}

void BM_LoadSettingsWithRuleLists(benchmark::State& state) {
  QTemporaryDir dir;
  WriteSettings(dir, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  qputenv("QUILLON_HOME", QFile::encodeName(dir.path()));
  ScriptedPrompts prompts;
  for (auto _ : state) {
    AppState app(HomeFolder::Resolve(), prompts);
    app.Debug = app.settings.LoadGeneral().Debug;
    app.LoadRuleLists();
    benchmark::DoNotOptimize(app.rules.RepExc.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
// Arguments: rows per list, number of big lists (the replacements first).
BENCHMARK(BM_LoadSettingsWithRuleLists)
    ->Args({8000, 1})
    ->Args({30000, 1})
    ->Args({30000, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
