// A batch run's fetches: 200 pages from one loopback server, each through a
// client of its own as every page retrieval makes one, against a server that
// keeps its connections open and against one that closes each after its
// answer. Needs only the HTTP client, so the same file measures any client
// behind web/httpclient.h.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "savedpage.h"
#include "web/httpclient.h"

namespace {

constexpr int kBatch = 200;

// Answers every request with the page; closes after each answer unless keepAlive.
class PageServer : public QTcpServer {
 public:
  PageServer(QByteArray page, bool keepAlive) : page_(std::move(page)), keepAlive_(keepAlive) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        ++connections;
        auto* pending = new QByteArray;
        connect(s, &QObject::destroyed, [pending] { delete pending; });
        connect(s, &QTcpSocket::readyRead, s, [this, s, pending] {
          *pending += s->readAll();
          for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0;) {
            pending->remove(0, end + 4);
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Length: " +
                     QByteArray::number(page_.size()) + (keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") +
                     page_);
            if (!keepAlive_) {
              s->disconnectFromHost();
              return;
            }
          }
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  int connections = 0;

 private:
  QByteArray page_;
  bool keepAlive_;
};

void BM_Batch200(benchmark::State& state) {
  PageServer server(SavedTitlePageBody(), state.range(0) != 0);
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/title/tt0111161/").arg(server.serverPort()));
  web::FetchOptions options;
  options.maxBytes = web::kMaxPageBytes;
  options.userAgent = "User-agent: Mozilla/5.0";
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      web::HttpClient client;
      const web::FetchResult r = client.Get(url, options);
      if (!r.ok()) {
        state.SkipWithError(r.error.toStdString().c_str());
        return;
      }
      benchmark::DoNotOptimize(r.body.size());
    }
  }
  state.counters["connections/batch"] =
      static_cast<double>(server.connections) / static_cast<double>(qMax<qint64>(1, state.iterations()));
}
BENCHMARK(BM_Batch200)->ArgName("keepAlive")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
