// Movie data costs: reading a title page into the movie record (today's 809 KB
// page and a 70 KB page of 2011), and building Mede8er.db for 10,000 movie
// folders, compared with only reading their XML files (find | xargs cat).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "movies/mede8erdb.h"
#include "movies/titlepage.h"
#include "web/htmldocument.h"
#include "web/retrieve.h"

namespace {

// A saved page as the retrieval hands it on (body decoded, escapes turned back).
QString SavedPage(const QString& rel) {
  // The shared saved pages sit beside the repository (next to the source, or above the build folder).
  const QString sub = "shared/fixtures/web/imdb-title/" + rel;
  QFile f(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../" + sub);
  if (!f.exists()) f.setFileName(QCoreApplication::applicationDirPath() + "/../../../" + sub);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray raw = f.readAll();
  if (rel.endsWith(".http")) {
    const qsizetype body = raw.indexOf("\r\n\r\n");
    raw = body < 0 ? raw : raw.mid(body + 4);
  }
  return ReplaceHTMLEscapes(web::DecodePage(raw, "text/html"));
}

void ParsePage(benchmark::State& state, const QString& rel) {
  const QString page = SavedPage(rel);
  if (page.isEmpty()) {
    state.SkipWithError("saved page not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(movies::ParseTitlePage(page, QStringLiteral("https://www.imdb.com")));
  state.SetBytesProcessed(state.iterations() * page.size() * 2);
}

void BM_ParseTitlePage2022(benchmark::State& state) { ParsePage(state, "tt1486217_2022-03_react-nextdata.html"); }
BENCHMARK(BM_ParseTitlePage2022)->Unit(benchmark::kMillisecond);

void BM_ParseTitlePage2011(benchmark::State& state) { ParsePage(state, "tt1401252_2011-06_combined-h5.http"); }
BENCHMARK(BM_ParseTitlePage2011)->Unit(benchmark::kMillisecond);

QByteArray MovieXml(int i) {
  static const char* const kGenres[] = {"Action", "Comedy", "Drama", "Sci-Fi", "War"};
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<details>\r\n<movie>\r\n<title>Movie " +
                   QByteArray::number(i) + "</title>\r\n<year>" + QByteArray::number(1950 + i % 70) +
                   "</year>\r\n<rating>" + QByteArray::number(i % 100) +
                   "</rating>\r\n<plot>A plot of some length, as the scraper writes it for every movie.</plot>\r\n"
                   "<runtime>120 min</runtime>\r\n<genres>\r\n";
  for (int g = 0; g < 1 + i % 4; ++g) xml += "<genre>" + QByteArray(kGenres[(i + g) % 5]) + "</genre>\r\n";
  xml +=
      "</genres>\r\n<director>Some Director</director>\r\n<cast>\r\n<actor>Actor One</actor>\r\n"
      "<actor>Actor Two</actor>\r\n</cast>\r\n</movie>\r\n</details>\r\n";
  return xml;
}

void BM_Mede8erDb10000(benchmark::State& state) {
  QTemporaryDir dir;
  const QString top = dir.path() + "/Movies/";
  for (int i = 0; i < 10000; ++i) {
    // Collections group movies in a few folders of letters.
    const QString folder =
        top + QChar('A' + i % 26) + "/Movie " + QString::number(i) + " (" + QString::number(1950 + i % 70) + ")/";
    QDir().mkpath(folder);
    QFile f(folder + "Movieinfo.xml");
    if (!f.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the movie tree");
      return;
    }
    f.write(MovieXml(i));
  }
  // Warm cache: read everything once before timing.
  QProcess::execute("sh", {"-c", "find '" + top + "' -name '*.xml' -print0 | xargs -0 cat >/dev/null"});
  movies::Mede8erResult last;
  for (auto _ : state) {
    last = movies::CreateMede8erDatabase(top);
    benchmark::DoNotOptimize(last.entries);
  }
  if (!last.ok || last.entries != 10000) {
    state.SkipWithError("the database was not built");
    return;
  }
  // The same files only read, for comparison.
  QElapsedTimer timer;
  qint64 bestMs = -1;
  for (int run = 0; run < 3; ++run) {
    timer.start();
    QProcess::execute("sh", {"-c", "find '" + top + "' -name '*.xml' -print0 | xargs -0 cat >/dev/null"});
    const qint64 ms = timer.elapsed();
    if (bestMs < 0 || ms < bestMs) bestMs = ms;
  }
  state.counters["find_cat_ms"] = static_cast<double>(bestMs);
  state.counters["entries"] = last.entries;
}
BENCHMARK(BM_Mede8erDb10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
