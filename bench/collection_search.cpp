// Search in collection: 20,000 source entries against 1,000 wanted lines,
// with exact and close matching, and the close-match score of one pair.

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QStringList>

#include "collection/collectionsearch.h"
#include "collection/namematching.h"

using namespace collection;

namespace {

// A vocabulary of a few thousand made-up words, as song titles have.
QStringList MakeWords() {
  const QStringList syl = {"ka", "lo",  "mi",  "ran", "te",  "vo",  "su",  "bel", "dor", "fi",  "gan", "hu",
                           "jo", "ker", "lan", "mo",  "nes", "pa",  "qui", "ro",  "sa",  "tor", "ul",  "ven",
                           "wi", "xan", "yo",  "zer", "ai",  "eth", "ost", "ing", "ur",  "ba",  "cri", "dra"};
  QStringList w;
  for (const QString& a : syl)
    for (const QString& b : syl) w << a + b;
  return w;
}
const QStringList kWords = MakeWords();

QString Words(QRandomGenerator& g, int n) {
  QStringList w;
  for (int i = 0; i < n; ++i) w << kWords[g.bounded(int(kWords.size()))];
  return w.join(' ');
}

struct Data {
  QStringList source, wanted;
  Data() {
    QRandomGenerator g(42);
    QStringList artists;
    for (int i = 0; i < 700; ++i) artists << Words(g, 1 + g.bounded(2));
    for (int i = 0; i < 20000; ++i) {
      const QString& artist = artists[i % 700];
      source << QString("/music/%1/%1 - %2.mp3").arg(artist, Words(g, 1 + g.bounded(4)));
    }
    // Half of the wanted titles are in the collection (spelt a little differently), half are not.
    for (int i = 0; i < 1000; ++i) {
      if (i % 2 == 0) {
        const QString s = source[g.bounded(int(source.size()))].section('/', -1).chopped(4);
        wanted << s.section(" - ", 1) + " - " + s.section(" - ", 0, 0).toUpper();
      } else {
        wanted << QString("%1 - %2").arg(Words(g, 1 + g.bounded(4)), Words(g, 1 + g.bounded(2)));
      }
    }
  }
};

const Data& Lists() {
  static const Data d;
  return d;
}

void Run(benchmark::State& state, int option, bool bareNames) {
  SearchRequest req;
  req.option = option;
  req.relevance = 77;
  req.wanted = Lists().wanted;
  if (bareNames) {
    // Bare "Artist - Title" entries as the display options produce them, so exact matching has hits.
    for (const QString& s : Lists().source) req.source << s.section('/', -1).chopped(4);
  } else {
    req.source = Lists().source;
  }
  qsizetype found = 0;
  for (auto _ : state) {
    const SearchResult r = SearchCollection(req);
    found = r.found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = double(found);
}

void BM_SearchExact_20000x1000(benchmark::State& s) { Run(s, moExact, true); }
void BM_SearchPunctuation_20000x1000(benchmark::State& s) { Run(s, moRemovePunctuation, true); }
void BM_SearchClose_20000x1000(benchmark::State& s) { Run(s, moCloseMatch, true); }
void BM_SearchCloseFullPaths_20000x1000(benchmark::State& s) { Run(s, moCloseMatch, false); }

void BM_CloseMatchPair(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        CloseMatch("Moonlight Harbor - Silver Rhapsody", "Moonlight Harbor - Silver Rapsody", 77).relevance);
}

}  // namespace

BENCHMARK(BM_SearchExact_20000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPunctuation_20000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchClose_20000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCloseFullPaths_20000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseMatchPair);
BENCHMARK_MAIN();
