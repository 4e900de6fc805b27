// Movie data costs: reading a title page into the movie record (today's 809 KB
// page and a 70 KB page of 2011), and building Mede8er.db for 10,000 movie
// folders, compared with only reading their XML files (find | xargs cat).
// Hostile pages: each shape at two sizes (2 MiB and the 16 MiB page cap), read
// the way a fetched page is read (decoded, parsed as a document, escapes turned
// back, split into lines and joined) and then parsed; time per byte should not
// grow with the size.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/textrules.h"
#include "movies/mede8erdb.h"
#include "movies/moviesearch.h"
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

// A page of one repeated piece, bytes long, after a head.
QByteArray Repeated(const QByteArray& head, const QByteArray& piece, qint64 bytes) {
  QByteArray page = head;
  page.reserve(bytes + piece.size());
  while (page.size() < bytes) page += piece;
  return page;
}

// What the retrieval hands on for a fetched page.
QString AsFetched(const QByteArray& body) {
  const web::HtmlDocument doc =
      web::ParseDocument(web::DecodePage(body, "text/html; charset=utf-8"), QUrl("https://www.imdb.com/find"));
  return txt::SplitLines(ReplaceHTMLEscapes(doc.outerHtml)).join(u'\n');
}

enum class Reader { Search, Title, Credits };

void ReadHostile(benchmark::State& state, const QByteArray& head, const QByteArray& piece, Reader reader) {
  const QByteArray body = Repeated(head, piece, state.range(0));
  for (auto _ : state) {
    const QString page = AsFetched(body);
    switch (reader) {
      case Reader::Search:
        benchmark::DoNotOptimize(movies::ParseSearchResults(page, false));
        break;
      case Reader::Title:
        benchmark::DoNotOptimize(movies::ParseTitlePage(page, QStringLiteral("https://www.imdb.com")));
        break;
      case Reader::Credits:
        benchmark::DoNotOptimize(movies::ParseFullCreditsPage(page));
        break;
    }
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_HostileSearchCellsWithoutRowEnd(benchmark::State& state) {
  ReadHostile(state, "<h3><a name=tt></a>Titles</h3><table>",
              "<tr><td class=\"result_text\"><a href=\"/title/tt0133093/\">The Matrix</a> (1999) ", Reader::Search);
}
void BM_HostileSearchUnclosedScripts(benchmark::State& state) {
  ReadHostile(state, "<html><body>", "<script type=\"text/javascript\">var a = 1; ", Reader::Search);
}
void BM_HostileSearchUnclosedLinkTags(benchmark::State& state) {
  ReadHostile(state, "<html><body>", "<a href=\"/title/tt0133093/\" class=x ", Reader::Search);
}
void BM_HostileSearchUnclosedLinks(benchmark::State& state) {
  ReadHostile(state, "<html><body>", "<a href=\"/title/tt0133093/\">The Matrix ", Reader::Search);
}
void BM_HostileTitleUnclosedJsonLd(benchmark::State& state) {
  ReadHostile(state, "<html><head><title>Movie (2004) - IMDb</title>",
              "<script type=\"application/ld+json\">{\"name\":\"Movie\",\"duration\":\"PT2H\", ", Reader::Title);
}
void BM_HostileTitleUnclosedTags(benchmark::State& state) {
  ReadHostile(state, "<html><head><title>Movie (2004) - IMDb</title>",
              "<meta name=x <link rel=canonical <a href=", Reader::Title);
}
void BM_HostileCreditsRowsWithoutEnd(benchmark::State& state) {
  ReadHostile(state, "<table class=\"cast\">",
              "<tr class=odd><td class=nm><a href=\"/name/nm0000001/\">Actor Name</a></td><td class=char>"
              "<a href=\"/character/ch1/\">Role</a></td>",
              Reader::Credits);
}
void BM_HostileCreditsManyRows(benchmark::State& state) {
  ReadHostile(state, "<table class=\"cast\">",
              "<tr class=odd><td class=nm><a href=\"/name/nm0000001/\">Actor Name</a></td><td class=char>"
              "<a href=\"/character/ch1/\">Role</a></td></tr>\n",
              Reader::Credits);
}
#define HOSTILE(name) BENCHMARK(name)->Arg(2 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->Iterations(2)
HOSTILE(BM_HostileSearchCellsWithoutRowEnd);
HOSTILE(BM_HostileSearchUnclosedScripts);
HOSTILE(BM_HostileSearchUnclosedLinkTags);
HOSTILE(BM_HostileSearchUnclosedLinks);
HOSTILE(BM_HostileTitleUnclosedJsonLd);
HOSTILE(BM_HostileTitleUnclosedTags);
HOSTILE(BM_HostileCreditsRowsWithoutEnd);
HOSTILE(BM_HostileCreditsManyRows);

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
