// A large answer of the song service: about 16 MB of JSON (the most a page
// may be), 45,000 releases that all mention the title, most with a spelling
// of their own. BM_ReadLargeAnswer is what the look-up does with it: the
// answer parsed into release records (each title normalised), the artist and
// title spellings counted and chosen, the year and cover found.
// BM_JsonDocumentOnly is the floor beside it: the same bytes through Qt's
// JSON reader and nothing else.
//
//   build/bench/bench_songs_lookup
//   QUILLON_BENCH_RELEASES=45000   number of releases in the answer

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "songs/songlookup.h"

namespace {

int ReleaseCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("QUILLON_BENCH_RELEASES", &ok);
  return ok && n > 0 ? n : 45000;
}

const QByteArray& Answer() {
  static const QByteArray answer = [] {
    QJsonArray results;
    const int n = ReleaseCount();
    for (int i = 0; i < n; ++i) {
      const QString title = i % 4 == 0
                                ? QStringLiteral("Band Featuring Anna - Song")
                                : QStringLiteral("Band Number %1 Ft Someone - Song Of The Year %1 (Remix)").arg(i);
      results.append(QJsonObject{
          {"title", title},
          {"thumb", QStringLiteral("https://i.example.com/thumb/R-90-%1-1234567890.jpeg").arg(i)},
          {"year", QString::number(1950 + i % 70)},
          {"type", "release"},
          {"id", i},
          {"format", QJsonArray{"Vinyl", "12\"", "33 1/3 RPM"}},
          {"label", QJsonArray{"Some Label", "Another Label"}},
          {"uri", QStringLiteral("/Band-Song/release/%1").arg(i)},
      });
    }
    const QJsonObject root{{"pagination", QJsonObject{{"page", 1}, {"urls", QJsonObject{}}}}, {"results", results}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
  }();
  return answer;
}

void BM_ReadLargeAnswer(benchmark::State& state) {
  const QByteArray& answer = Answer();
  const QUrl page("https://api.example.com/database/search?artist=band&title=song");
  QString chosen;
  for (auto _ : state) {
    const ResultOr<songs::SearchPage> parsed = songs::ParseSearchResults("song", answer, page, 2026);
    if (!parsed) {
      state.SkipWithError("the answer was not read");
      return;
    }
    songs::CandidateCounter artists, titles;
    for (const songs::TTrackInfo& r : parsed->records) {
      const qsizetype d = r.Title.indexOf(QLatin1String(" - "));
      if (d < 0) continue;
      artists.CountCandidate(r.Title.left(d));
      titles.CountCandidate(r.Title.mid(d + 3));
    }
    chosen = artists.Choose("Band") + " - " + titles.Choose("Song");
    benchmark::DoNotOptimize(chosen);
  }
  state.counters["MB"] = static_cast<double>(answer.size()) / (1024 * 1024);
  state.counters["releases"] = ReleaseCount();
  if (chosen != "Band feat. Anna - Song") state.SkipWithError("unexpected choice");
}

void BM_JsonDocumentOnly(benchmark::State& state) {
  const QByteArray& answer = Answer();
  for (auto _ : state) {
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    benchmark::DoNotOptimize(doc.object().value("results").toArray().size());
  }
  state.counters["MB"] = static_cast<double>(answer.size()) / (1024 * 1024);
}

}  // namespace

BENCHMARK(BM_ReadLargeAnswer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JsonDocumentOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
