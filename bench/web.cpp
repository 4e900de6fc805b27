// Page retrieval costs: decoding and splitting a real saved title page, and a
// whole RetrieveResults round trip against a loopback server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "app/appstate.h"
#include "core/scriptedprompts.h"
#include "savedpage.h"
#include "web/htmldocument.h"
#include "web/retrieve.h"
#include "web/web.h"

namespace {

// Decodes the saved page as Latin-1, as its content type says, parses it against the site's base
// URL, replaces the HTML escapes and splits the result into lines; the processed bytes are the raw
// page size on each iteration.
void BM_DecodeAndSplit(benchmark::State& state) {
  const QByteArray page = SavedTitlePageBody();
  for (auto _ : state) {
    const web::HtmlDocument doc =
        web::ParseDocument(web::DecodePage(page, "text/html; charset=iso-8859-1"), QUrl("http://www.imdb.com/"));
    benchmark::DoNotOptimize(ReplaceHTMLEscapes(doc.outerHtml).split(QLatin1Char('\n')));
  }
  state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_DecodeAndSplit);

// Answers every request with the saved page.
class PageServer : public QTcpServer {
 public:
  // Port 0 lets the system pick a free loopback port, and serverPort() reports it later.
  explicit PageServer(QByteArray page) : page_(std::move(page)) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // The answer waits for the blank line that ends the request headers; anything after it
          // is ignored.
          if (!s->readAll().contains("\r\n\r\n")) return;
          // Content-Length and Connection: close are both sent, and disconnectFromHost closes only
          // after the pending write has gone out.
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Length: " +
                   QByteArray::number(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_);
          s->disconnectFromHost();
        });
        // Each socket deletes itself once disconnected, so connections do not pile up across
        // iterations.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }

 private:
  QByteArray page_;
};

void BM_RetrieveResultsLoopback(benchmark::State& state) {
  PageServer server(SavedTitlePageBody());
  QTemporaryDir dir;
  // The home variable is pointed at the temporary folder too, so no files outside it are used.
  qputenv("QUILLON_HOME", QFile::encodeName(dir.path()));
  ScriptedPrompts prompts;
  AppState app(HomeFolder(dir.path()), prompts);
  // The movie site is pointed at the loopback server, so the URL built next reaches it.
  app.services.MovieSite = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
  const QString url = app.services.MovieSite + "/title/tt0111161/";
  QStringList results;
  for (auto _ : state) {
    (void)RetrieveResults(app, url, results, true);
    if (results.isEmpty()) state.SkipWithError("no page");
  }
}
BENCHMARK(BM_RetrieveResultsLoopback)->Unit(benchmark::kMillisecond);

}  // namespace

// A core application gives the sockets an event loop without needing a GUI.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
