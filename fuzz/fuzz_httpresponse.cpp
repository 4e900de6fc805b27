// The HTTP/1.1 answer reader every page and download goes through.
#include "fuzzsupport.h"
#include "web/httpresponse.h"

namespace {

struct Outcome {
  bool done, failed, tooBig;
  int status;
  QByteArray body;
  bool operator==(const Outcome&) const = default;
  QString Text() const {
    return QStringLiteral("done %1 failed %2 too big %3 status %4 body %5 bytes")
        .arg(done)
        .arg(failed)
        .arg(tooBig)
        .arg(status)
        .arg(body.size());
  }
};

Outcome Read(const QByteArray& bytes, qsizetype piece, bool close) {
  web::HttpResponseParser p(1 << 20);
  for (qsizetype at = 0; at < bytes.size() && !p.done() && !p.failed(); at += piece) p.Feed(bytes.mid(at, piece));
  if (close && !p.done() && !p.failed()) p.Closed();
  return {p.done(), p.failed(), p.tooBig(), p.status(), p.TakeBody()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);
  for (const bool close : {false, true}) {
    const Outcome whole = Read(bytes, bytes.size() + 1, close);
    // Never more body than bytes arrived, and never a page that is both done and failed.
    FUZZ_CHECK("bound", whole.body.size() <= bytes.size(), {});
    FUZZ_CHECK("property", !(whole.done && whole.failed), {});
    // However the connection splits the bytes, the answer reads the same.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096)}) {
      if (piece == 1 && bytes.size() > 16384) continue;
      const Outcome split = Read(bytes, piece, close);
      FUZZ_CHECK("split", split == whole,
                 QStringLiteral("in pieces of %1: %2; whole: %3").arg(piece).arg(split.Text(), whole.Text()));
    }
  }
  return 0;
}
