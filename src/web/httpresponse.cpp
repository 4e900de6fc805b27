#include "web/httpresponse.h"

namespace web {

namespace {

constexpr qsizetype kMaxLine = 16 * 1024;
constexpr qint64 kMaxHeaderBytes = 256 * 1024;

bool IsToken(const QByteArray& s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c <= ' ' || c >= 127 || c == ':') return false;
  return true;
}

bool AllDigits(const QByteArray& s) {
  if (s.isEmpty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

QString Shown(const QByteArray& text) {
  QByteArray t = text.left(40);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
  return QString::fromLatin1(t);
}

}  // namespace

QByteArray HttpResponseParser::Header(const QByteArray& name) const {
  const QByteArray n = name.toLower();
  for (const auto& h : headers_)
    if (h.first == n) return h.second;
  return {};
}

bool HttpResponseParser::HasHeader(const QByteArray& name) const {
  const QByteArray n = name.toLower();
  for (const auto& h : headers_)
    if (h.first == n) return true;
  return false;
}

void HttpResponseParser::Fail(const QString& why) {
  state_ = State::Failed;
  error_ = why;
  body_.clear();
}

bool HttpResponseParser::Append(const char* data, qint64 n) {
  if (maxBytes_ > 0 && body_.size() + n > maxBytes_) {
    tooBig_ = true;
    Fail(QStringLiteral("too big"));
    return false;
  }
  body_.append(data, static_cast<qsizetype>(n));
  return true;
}

void HttpResponseParser::Feed(const QByteArray& data) {
  if (state_ == State::Done || state_ == State::Failed) return;
  buffer_.append(data);
  Run();
  // Drop what has been read so the buffer does not grow with the body.
  if (pos_ > 0) {
    buffer_.remove(0, pos_);
    pos_ = 0;
  }
}

bool HttpResponseParser::TakeLine(QByteArray* line) {
  const qsizetype lf = buffer_.indexOf('\n', pos_);
  if (lf < 0) {
    if (buffer_.size() - pos_ > kMaxLine) Fail(QStringLiteral("a line of the answer's head is too long"));
    return false;
  }
  // The same limit whether the line came in one read or in several.
  if (lf - pos_ > kMaxLine) {
    Fail(QStringLiteral("a line of the answer's head is too long"));
    return false;
  }
  qsizetype end = lf;
  if (end > pos_ && buffer_[end - 1] == '\r') --end;
  *line = buffer_.mid(pos_, end - pos_);
  pos_ = lf + 1;
  if (state_ == State::StatusLine || state_ == State::Headers || state_ == State::Trailers) {
    headerBytes_ += lf + 1 - (end - line->size());
    if (headerBytes_ > kMaxHeaderBytes) {
      Fail(QStringLiteral("the answer's head is too long"));
      return false;
    }
  }
  return true;
}

bool HttpResponseParser::ParseStatus(const QByteArray& line) {
  // HTTP/1.1 200 OK
  if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ') {
    Fail(QStringLiteral("the answer is not HTTP (\"%1\")").arg(Shown(line)));
    return false;
  }
  const QByteArray code = line.mid(9, 3);
  if (!AllDigits(code) || (line.size() > 12 && line[12] != ' ')) {
    Fail(QStringLiteral("the answer has no valid status (\"%1\")").arg(Shown(line)));
    return false;
  }
  status_ = code.toInt();
  if (status_ < 100) {
    Fail(QStringLiteral("the answer has no valid status (\"%1\")").arg(Shown(line)));
    return false;
  }
  reason_ = line.mid(13).trimmed();
  headers_.clear();
  return true;
}

bool HttpResponseParser::ParseHeader(const QByteArray& line) {
  if ((line.startsWith(' ') || line.startsWith('\t')) && !headers_.isEmpty()) {
    headers_.last().second += ' ' + line.trimmed();  // an old-style continuation line
    return true;
  }
  const qsizetype colon = line.indexOf(':');
  const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
  if (!IsToken(name)) {
    Fail(QStringLiteral("the answer has a damaged header line (\"%1\")").arg(Shown(line)));
    return false;
  }
  headers_.append({name.toLower(), line.mid(colon + 1).trimmed()});
  return true;
}

void HttpResponseParser::StartBody() {
  headersDone_ = true;
  // Every Transfer-Encoding and Content-Length line counts, also repeated ones.
  QList<QByteArray> codings, lengths;
  for (const auto& h : headers_) {
    if (h.first == "transfer-encoding")
      for (const QByteArray& c : h.second.split(','))
        if (!c.trimmed().isEmpty()) codings << c.trimmed().toLower();
    if (h.first == "content-length")
      for (const QByteArray& l : h.second.split(',')) lengths << l.trimmed();
  }
  if ((status_ >= 100 && status_ < 200) || status_ == 204 || status_ == 304) {
    state_ = State::Done;
    return;
  }
  if (!codings.isEmpty()) {
    if (codings != QList<QByteArray>{"chunked"}) {
      Fail(QStringLiteral("the answer uses a transfer coding this program does not read (%1)")
               .arg(QString::fromLatin1(codings.join(", "))));
      return;
    }
    state_ = State::ChunkSize;
    return;
  }
  if (lengths.size() > 1) {
    Fail(QStringLiteral("the answer gives its length more than once (Content-Length: %1)")
             .arg(Shown(lengths.join(", "))));
    return;
  }
  if (lengths.size() == 1) {
    if (!AllDigits(lengths[0]) || lengths[0].size() > 18) {
      Fail(QStringLiteral("the answer gives an invalid length (Content-Length: %1)").arg(Shown(lengths[0])));
      return;
    }
    announced_ = lengths[0].toLongLong();
    if (maxBytes_ > 0 && announced_ > maxBytes_) {
      tooBig_ = true;
      Fail(QStringLiteral("too big"));
      return;
    }
    left_ = announced_;
    state_ = left_ == 0 ? State::Done : State::Body;
    return;
  }
  untilClose_ = true;
  state_ = State::Body;
}

void HttpResponseParser::Run() {
  QByteArray line;
  for (;;) {
    switch (state_) {
      case State::StatusLine:
        if (!TakeLine(&line)) return;
        if (line.isEmpty() && status_ == 0 && headerBytes_ <= 4) continue;  // stray line ends before the answer
        if (!ParseStatus(line)) return;
        state_ = State::Headers;
        break;
      case State::Headers:
        if (!TakeLine(&line)) return;
        if (!line.isEmpty()) {
          if (!ParseHeader(line)) return;
          break;
        }
        if (status_ >= 100 && status_ < 200 && status_ != 101) {
          state_ = State::StatusLine;  // an interim answer: the real one follows
          status_ = 0;
          break;
        }
        StartBody();
        break;
      case State::Body: {
        const qint64 avail = buffer_.size() - pos_;
        if (avail == 0) return;
        const qint64 n = untilClose_ ? avail : qMin(avail, left_);
        if (!Append(buffer_.constData() + pos_, n)) return;
        pos_ += n;
        if (!untilClose_) {
          left_ -= n;
          if (left_ == 0) state_ = State::Done;
        }
        break;
      }
      case State::ChunkSize: {
        if (!TakeLine(&line)) return;
        // size in hex, then optional blanks and extensions after ";"
        qsizetype i = 0;
        while (i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]))) ++i;
        qsizetype j = i;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
        if (i == 0 || i > 15 || (j < line.size() && line[j] != ';')) {
          Fail(QStringLiteral("the answer is damaged (chunk size \"%1\")").arg(Shown(line)));
          return;
        }
        bool ok = false;
        left_ = line.left(i).toLongLong(&ok, 16);
        if (!ok) {
          Fail(QStringLiteral("the answer is damaged (chunk size \"%1\")").arg(Shown(line)));
          return;
        }
        if (maxBytes_ > 0 && body_.size() + left_ > maxBytes_) {
          tooBig_ = true;
          Fail(QStringLiteral("too big"));
          return;
        }
        state_ = left_ == 0 ? State::Trailers : State::ChunkData;
        break;
      }
      case State::ChunkData: {
        const qint64 avail = buffer_.size() - pos_;
        if (avail == 0) return;
        const qint64 n = qMin(avail, left_);
        if (!Append(buffer_.constData() + pos_, n)) return;
        pos_ += n;
        left_ -= n;
        if (left_ == 0) state_ = State::ChunkEnd;
        break;
      }
      case State::ChunkEnd:
        if (!TakeLine(&line)) return;
        if (!line.isEmpty()) {
          Fail(QStringLiteral("the answer is damaged (a chunk is longer than its size)"));
          return;
        }
        state_ = State::ChunkSize;
        break;
      case State::Trailers:
        if (!TakeLine(&line)) return;
        if (line.isEmpty()) state_ = State::Done;
        break;
      case State::Done:
      case State::Failed:
        return;
    }
  }
}

void HttpResponseParser::Closed() {
  if (state_ == State::Done || state_ == State::Failed) return;
  if (state_ == State::Body && untilClose_) {
    state_ = State::Done;
    return;
  }
  if (state_ == State::StatusLine && status_ == 0 && buffer_.size() == pos_ && headerBytes_ == 0) {
    Fail(QStringLiteral("the server closed the connection without answering"));
    return;
  }
  if (!headersDone_) {
    Fail(QStringLiteral("the connection closed in the middle of the answer's head"));
    return;
  }
  if (announced_ >= 0)
    Fail(QStringLiteral("the connection closed after %1 of %2 bytes").arg(body_.size()).arg(announced_));
  else
    Fail(QStringLiteral("the connection closed before the last chunk of the answer (%1 bytes)").arg(body_.size()));
}

}  // namespace web
