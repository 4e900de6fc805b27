// The titler's all-in-one clean-up: the core run over a large list, and the
// window run (clean-up, highlighting and filling the rich-text list) over a
// disc-sized batch of titles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "core/scriptedprompts.h"
#include "titles/cleanup.h"
#include "titles/titler.h"
#include "titles/ui/titlertab.h"

namespace {

// Builds n titles from a fixed seed, so every run times the same list; each has the form "NN -
// artist - words", where NN cycles 01 to 99 (i = 98 gives "99", i = 99 gives "01" again).
QStringList Titles(int n) {
  static const char* const kArtists[] = {"dj shadow", "the band", "10cc", "anna & the crew", "mc hammer", "ok go"};
  static const char* const kWords[] = {"rain",   "night", "mix",   "love", "ii",    "featuring", "dr", "live", "edit",
                                       "summer", "tv",    "radio", "usa",  "dance", "a",         "of", "the"};
  QStringList out;
  out.reserve(n);
  quint32 seed = 42;
  // The linear congruential step wraps modulo 2^32; the low 8 bits, whose period is shortest, are
  // dropped before the modulo picks an index below mod.
  auto next = [&seed](int mod) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<quint32>(mod));
  };
  for (int i = 0; i < n; ++i) {
    QString t = QString("%1 - ").arg(i % 99 + 1, 2, 10, QLatin1Char('0'));
    t += kArtists[next(6)];
    t += " - ";
    const int words = 2 + next(5);
    for (int w = 0; w < words; ++w) {
      // About one word gap in seven is a double space.
      if (w) t += next(7) == 0 ? "  " : " ";
      t += kWords[next(17)];
    }
    // About one title in four gets the " (radio edit)" suffix, and about one in nine ends with
    // "?".
    if (next(4) == 0) t += " (radio edit)";
    if (next(9) == 0) t += "?";
    out << t;
  }
  return out;
}

// Built once, on the first call, from the startup defaults; every benchmark shares this object,
// and BM_WindowCleanup copies it into its AppState.
RuleLists& Rules() {
  static RuleLists rules = [] {
    RuleLists r;
    ApplyStartupDefaults(r);
    return r;
  }();
  return rules;
}

void BM_CoreCleanup(benchmark::State& state) {
  const QStringList titles = Titles(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(AllInOneCleanup(titles, Rules()));
  // Items are titles, so the reported rate is titles cleaned per second (100000 per iteration
  // here).
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoreCleanup)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CoreCleanupWithHighlight(benchmark::State& state) {
  const QStringList titles = Titles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const CleanupResult r = AllInOneCleanup(titles, Rules());
    // The highlight is worked out from the cleanup's intermediate and modified lists, so this time
    // includes the cleanup itself.
    benchmark::DoNotOptimize(HighlightTitleChanges(r.intermediate, r.modified));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CoreCleanupWithHighlight)->Arg(100000)->Unit(benchmark::kMillisecond);

// Drives the real tab on the offscreen platform; the memo is filled once, before timing starts,
// and each iteration presses the all-in-one button.
void BM_WindowCleanup(benchmark::State& state) {
  QTemporaryDir dir;
  ScriptedPrompts prompts;
  AppState app(HomeFolder(dir.path()), prompts);
  app.rules = Rules();
  TTitlerTab tab(app);
  tab.resize(727, 640);
  tab.show();
  tab.findChild<QPlainTextEdit*>("Memo1")->setPlainText(Titles(static_cast<int>(state.range(0))).join(u'\n'));
  auto* allInOne = tab.findChild<QPushButton*>("Button13");
  for (auto _ : state) {
    allInOne->click();
    QCoreApplication::processEvents();  // lets the rich-text list lay itself out and paint
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowCleanup)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform chosen by the user is kept; otherwise offscreen lets the window run with no
  // display, and it must be set before QApplication is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  // QApplication takes its own options out of argv first, and then the benchmark library parses
  // what is left.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
