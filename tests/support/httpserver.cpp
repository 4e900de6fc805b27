/*
 * A local HTTP server and a forwarding proxy for tests, both driven by Qt's event loop and
 * listening on a free localhost port that callers must read back through BaseUrl or Address. The
 * server keeps standing answers per path in routes_ and one-shot answers in the once_ queues. For
 * each connection, OnReadyRead collects a full request, records it in requests_, picks an answer
 * and passes it to Answer, or to StreamMore for large generated bodies. The proxy turns each
 * absolute-form GET into origin form and relays the upstream reply back to the client. Sockets are
 * unparented, so each destructor aborts and deletes the ones still open.
 */
#include "support/httpserver.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>

namespace testsupport {

namespace {

// Clients read only the number, so codes not listed here, such as 418, still get a phrase:
// "Status".
QByteArray ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// Serves both as the queue limit and as the size of each write, so a 200 KB stream goes out as 64,
// 64, 64 and 8 KB.
constexpr qint64 kStreamChunk = 64 * 1024;

}  // namespace

HttpTestServer::HttpTestServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::OnNewConnection);
  server_.listen(QHostAddress::LocalHost, 0);
}

// Unparented sockets are freed only here; disconnecting this first stops the disconnected lambda
// from touching buffers_ or scheduling deleteLater on a socket deleted on the next line.
HttpTestServer::~HttpTestServer() {
  server_.close();
  const auto sockets = buffers_.keys();
  for (QTcpSocket* s : sockets) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
}

QString HttpTestServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

QString HttpTestServer::Url(const QString& path) const { return BaseUrl() + path; }

// Replaces any earlier route for the path, but queued ServeOnce answers are still used first.
void HttpTestServer::Serve(const QString& path, const Route& route) { routes_[path] = route; }

void HttpTestServer::ServeText(const QString& path, const QByteArray& body, const QByteArray& contentType, int status) {
  Route r;
  r.status = status;
  r.body = body;
  r.contentType = contentType;
  routes_[path] = r;
}

bool HttpTestServer::ServeFile(const QString& path, const QString& filePath, const QByteArray& contentType) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly)) return false;
  ServeText(path, f.readAll(), contentType);
  return true;
}

// Looks for the first LF followed by an empty line. For "HTTP/1.1 404 X\r\nA: b\r\n\r\nbody", the
// second LF is followed by CR LF, so the headers end there and the body starts after it.
bool HttpTestServer::ServeHttpFile(const QString& path, const QString& filePath) {
  QFile f(filePath);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray raw = f.readAll();
  // Header lines end in CR LF or LF; the first empty line ends them.
  qsizetype end = -1, bodyStart = -1;
  for (qsizetype i = raw.indexOf('\n'); i >= 0; i = raw.indexOf('\n', i + 1)) {
    const qsizetype next = i + 1;
    if (raw.mid(next, 2) == "\r\n") {
      end = i;
      bodyStart = next + 2;
      break;
    }
    if (raw.mid(next, 1) == "\n") {
      end = i;
      bodyStart = next + 1;
      break;
    }
  }
  // A file with no empty line is rejected, and any earlier route for the path stays.
  if (end < 0) return false;
  Route r;
  // Only a Content-Type header in the file, or none, decides the type sent; all other header lines
  // in the file are dropped.
  r.contentType.clear();
  const QList<QByteArray> lines = raw.left(end).split('\n');
  // Takes the second word of the first line: "HTTP/1.1 404 Not Found" gives 404, and a missing or
  // non-numeric word gives 0.
  r.status = lines.value(0).trimmed().split(' ').value(1).toInt();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    // The match ignores case, and 13 is the length of "content-type:".
    if (line.toLower().startsWith("content-type:")) r.contentType = line.mid(13).trimmed();
  }
  r.body = raw.mid(bodyStart);
  routes_[path] = r;
  return true;
}

void HttpTestServer::Redirect(const QString& path, const QString& location, int status) {
  Route r;
  r.status = status;
  r.body = "moved";
  r.contentType = "text/plain";
  r.headers.append({"Location", location.toUtf8()});
  routes_[path] = r;
}

// Sent byte for byte and then closed, with no status line or headers added.
void HttpTestServer::ServeRaw(const QString& path, const QByteArray& response) {
  Route r;
  r.raw = response;
  routes_[path] = r;
}

void HttpTestServer::Drop(const QString& path) {
  Route r;
  r.drop = true;
  routes_[path] = r;
}

// Queued answers are used in order before the standing route; once the queue is empty, the
// standing route or a 404 applies.
void HttpTestServer::ServeOnce(const QString& path, const Route& route) { once_[path].append(route); }

void HttpTestServer::Hang(const QString& path) {
  Route r;
  r.hang = true;
  routes_[path] = r;
}

// Creates a default route if none exists. A later Serve replaces the whole route and loses the
// delay, so call this afterwards.
void HttpTestServer::Delay(const QString& path, int ms) { routes_[path].delayMs = ms; }

// Counts requests answered by Drop or Hang too, matched against the decoded path without its
// query.
int HttpTestServer::CountRequests(const QString& path) const {
  int n = 0;
  for (const Request& r : requests_)
    if (r.path == path) ++n;
  return n;
}

void HttpTestServer::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(nullptr);
    ++connections_;
    buffers_.insert(socket, QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { StreamMore(socket); });
    // Clears all per-socket state; deleteLater is used because this runs inside the socket's own
    // signal.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      buffers_.remove(socket);
      streamLeft_.remove(socket);
      hanging_.removeAll(socket);
      socket->deleteLater();
    });
  }
}

void HttpTestServer::OnReadyRead(QTcpSocket* socket) {
  QByteArray& buf = buffers_[socket];
  buf += socket->readAll();
  // Unlike ServeHttpFile, only CR LF CR LF ends a request's header here.
  const int headerEnd = buf.indexOf("\r\n\r\n");
  if (headerEnd < 0) return;

  const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
  Request req;
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  req.method = first.value(0);
  const QByteArray target = first.value(1);
  for (int i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const int colon = line.indexOf(':');
    if (colon <= 0) continue;
    req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
  }
  qint64 contentLength = req.headers.value("content-length").toLongLong();
  // With the header ending at 100 and a Content-Length of 10, this waits until 114 bytes have
  // arrived.
  if (buf.size() < headerEnd + 4 + contentLength) return;  // body still arriving
  buf.clear();

  const int q = target.indexOf('?');
  // Routes are keyed by the percent-decoded path; the query is kept as sent.
  req.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
  req.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));
  req.userAgent = req.headers.value("user-agent");
  // Steady-clock milliseconds are only useful for gaps between requests, not as wall time.
  req.receivedMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  requests_.append(req);

  Route route;
  if (auto once = once_.find(req.path); once != once_.end() && !once->isEmpty()) {
    route = once->takeFirst();
  } else if (routes_.contains(req.path)) {
    route = routes_.value(req.path);
  } else {
    route.status = 404;
    route.body = "<html><head><title>Not Found</title></head><body>Not Found</body></html>";
  }

  // No answer is ever sent; the socket stays in hanging_ until the client disconnects.
  if (route.hang) {
    hanging_.append(socket);
    return;
  }
  if (route.delayMs > 0) {
    // If the client disconnects and the socket is deleted before the timer fires, the guard is
    // null and nothing is sent.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(route.delayMs, this, [this, guard, route] {
      if (guard) Answer(guard, route);
    });
    return;
  }
  Answer(socket, route);
}

void HttpTestServer::Answer(QTcpSocket* socket, const Route& route) {
  if (route.drop) {
    socket->abort();
    return;
  }
  // A raw response takes precedence over status, headers and body.
  if (!route.raw.isEmpty()) {
    socket->write(route.raw);
    socket->disconnectFromHost();
    return;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + ReasonPhrase(route.status) + "\r\n";
  if (!route.contentType.isEmpty()) head += "Content-Type: " + route.contentType + "\r\n";
  for (const auto& h : route.headers) head += h.first + ": " + h.second + "\r\n";
  const qint64 length = route.streamBytes > 0 ? route.streamBytes : route.body.size();
  if (!route.omitLength) head += "Content-Length: " + QByteArray::number(length) + "\r\n";
  // The connection stays open only when the length is declared and the body is not streamed;
  // otherwise the client learns the end from the close.
  const bool keepOpen = keepAlive_ && !route.omitLength && route.streamBytes == 0;
  head += keepOpen ? "\r\n" : "Connection: close\r\n\r\n";
  socket->write(head);
  if (route.streamBytes > 0) {
    streamLeft_.insert(socket, route.streamBytes);
    StreamMore(socket);
    return;
  }
  socket->write(route.body);
  if (!keepOpen) socket->disconnectFromHost();
}

// Runs once from Answer and then after every bytesWritten, topping up the queue one chunk at a
// time.
void HttpTestServer::StreamMore(QTcpSocket* socket) {
  auto it = streamLeft_.find(socket);
  if (it == streamLeft_.end()) return;
  // Keep a bounded amount queued so a huge answer never sits in memory at once.
  if (socket->bytesToWrite() > kStreamChunk) return;
  // Reached on the bytesWritten after the last chunk; disconnectFromHost still sends whatever is
  // queued.
  if (it.value() <= 0) {
    streamLeft_.erase(it);
    socket->disconnectFromHost();
    return;
  }
  const qint64 n = qMin(kStreamChunk, it.value());
  it.value() -= n;
  socket->write(QByteArray(n, 'x'));
}

HttpTestProxy::HttpTestProxy(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &HttpTestProxy::OnNewConnection);
  server_.listen(QHostAddress::LocalHost, 0);
}

HttpTestProxy::~HttpTestProxy() {
  server_.close();
  for (QTcpSocket* s : std::as_const(sockets_)) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
}

QString HttpTestProxy::Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void HttpTestProxy::OnNewConnection() {
  while (QTcpSocket* client = server_.nextPendingConnection()) {
    client->setParent(nullptr);
    sockets_.append(client);
    heads_.insert(client, QByteArray());
    connect(client, &QTcpSocket::readyRead, this, [this, client] { OnClientData(client); });
  }
}

void HttpTestProxy::OnClientData(QTcpSocket* client) {
  // The client leaves heads_ once its head is parsed, so later bytes such as a body are ignored.
  if (!heads_.contains(client)) return;  // the request is on its way already
  QByteArray& head = heads_[client];
  head += client->readAll();
  const qsizetype end = head.indexOf("\r\n\r\n");
  if (end < 0) return;
  QList<QByteArray> lines = head.left(end).split('\n');
  heads_.remove(client);
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  const QUrl target = QUrl::fromEncoded(first.value(1));
  // Only absolute-form http GETs are relayed; CONNECT and https get 501.
  if (first.value(0) != "GET" || target.scheme() != QLatin1String("http")) {
    client->write("HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    client->disconnectFromHost();
    return;
  }
  requested_.append(target.toString());

  // The request goes on in origin form, one per connection.
  QByteArray request = "GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n";
  if (!request.startsWith("GET /")) request.insert(4, '/');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
    // Connection headers are dropped in favour of the single close below; Host and all other
    // headers pass unchanged.
    if (name == "proxy-connection" || name == "connection" || name == "keep-alive") continue;
    request += line + "\r\n";
  }
  request += "Connection: close\r\n\r\n";

  auto* upstream = new QTcpSocket;
  sockets_.append(upstream);
  connect(upstream, &QTcpSocket::connected, this, [upstream, request] { upstream->write(request); });
  connect(upstream, &QTcpSocket::readyRead, this, [client, upstream] { client->write(upstream->readAll()); });
  connect(upstream, &QTcpSocket::disconnected, this, [client, upstream] {
    client->write(upstream->readAll());
    client->disconnectFromHost();
  });
  // A normal close by the upstream is handled by disconnected; any other error cuts off the
  // client.
  connect(upstream, &QTcpSocket::errorOccurred, this, [client](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) client->abort();
  });
  connect(client, &QTcpSocket::disconnected, this, [upstream] { upstream->abort(); });
  // URLs with no port go to 80.
  upstream->connectToHost(target.host(), static_cast<quint16>(target.port(80)));
}

}  // namespace testsupport
