#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 with an ephemeral
// port and answers from a table of routes. It runs on the calling thread's
// event loop, so the code under test (which pumps events while it waits)
// drives it. Unknown paths answer 404.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace testsupport {

class HttpTestServer : public QObject {
  Q_OBJECT

 public:
  // What to do with a request for one path.
  struct Route {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/html";
    QList<QPair<QByteArray, QByteArray>> headers;  // extra response headers
    int delayMs = 0;                               // wait this long before answering
    bool drop = false;                             // close the connection without an answer
    bool hang = false;                             // accept and never answer
    qint64 streamBytes = 0;                        // instead of body: this many filler bytes, streamed
    bool omitLength = false;                       // no Content-Length (body ends with the connection)
    QByteArray raw;  // when set: sent as the whole answer (status line, headers, body), then the connection closes
  };

  // One received request.
  struct Request {
    QByteArray method;
    QString path;   // decoded path without the query
    QString query;  // text after "?", still encoded
    QByteArray userAgent;
    QHash<QByteArray, QByteArray> headers;  // names lower-cased
    qint64 receivedMs = 0;                  // steady-clock time of arrival, for checking the spacing of requests
  };

  explicit HttpTestServer(QObject* parent = nullptr);
  ~HttpTestServer() override;

  bool IsListening() const { return server_.isListening(); }
  quint16 Port() const { return server_.serverPort(); }
  // "http://127.0.0.1:<port>", without a trailing slash.
  QString BaseUrl() const;
  // BaseUrl() + path (path should start with "/").
  QString Url(const QString& path) const;

  void Serve(const QString& path, const Route& route);
  // Answers the next request for path with route, once; later requests get the
  // path's usual answer again. Several queued answers are used in order.
  void ServeOnce(const QString& path, const Route& route);
  void ServeText(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html",
                 int status = 200);
  // Serves a file's bytes; returns false when the file cannot be read.
  bool ServeFile(const QString& path, const QString& filePath, const QByteArray& contentType = "text/html");
  // Serves a saved raw response ("curl -is" form: status line, headers, blank line, body)
  // with its status and Content-Type; the body's length is recomputed. False when unreadable.
  bool ServeHttpFile(const QString& path, const QString& filePath);
  void Redirect(const QString& path, const QString& location, int status = 302);
  // Answers with these bytes exactly, for answers a well-behaved server would never send.
  void ServeRaw(const QString& path, const QByteArray& response);
  void Drop(const QString& path);
  void Hang(const QString& path);
  void Delay(const QString& path, int ms);  // keeps the route's answer, adds a delay

  // Keeps each connection open after an answer of its own length (not raw,
  // streamed or dropped ones), for the client to send its next request on it.
  void KeepAlive(bool on) { keepAlive_ = on; }
  // How many connections clients have opened.
  int Connections() const { return connections_; }

  const QList<Request>& Requests() const { return requests_; }
  int CountRequests(const QString& path) const;
  void ClearRequests() { requests_.clear(); }

 private:
  struct Connection;
  void OnNewConnection();
  void OnReadyRead(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const Route& route);
  void StreamMore(QTcpSocket* socket);

  QTcpServer server_;
  QHash<QString, Route> routes_;
  QHash<QString, QList<Route>> once_;
  QList<Request> requests_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QHash<QTcpSocket*, qint64> streamLeft_;
  QList<QTcpSocket*> hanging_;
  bool keepAlive_ = false;
  int connections_ = 0;
};

// A forward proxy for plain http on 127.0.0.1 (ephemeral port): takes
// requests in absolute form ("GET http://host:port/path HTTP/1.1"), records the
// addresses and relays each to its server over a connection of its own. Runs
// on the calling thread's event loop like the server.
class HttpTestProxy : public QObject {
  Q_OBJECT

 public:
  explicit HttpTestProxy(QObject* parent = nullptr);
  ~HttpTestProxy() override;

  bool IsListening() const { return server_.isListening(); }
  // "http://127.0.0.1:<port>", as a proxy setting names it.
  QString Address() const;
  // Every address asked for through the proxy, in order.
  const QStringList& Requested() const { return requested_; }

 private:
  void OnNewConnection();
  void OnClientData(QTcpSocket* client);

  QTcpServer server_;
  QStringList requested_;
  QHash<QTcpSocket*, QByteArray> heads_;  // a client's request until its head is complete
  QList<QTcpSocket*> sockets_;            // clients and their upstream connections
};

}  // namespace testsupport
