#include "photos/jpegsegments.h"

namespace {

constexpr uchar kSoi = 0xD8;
constexpr uchar kEoi = 0xD9;
constexpr uchar kSos = 0xDA;
constexpr uchar kApp0 = 0xE0;
constexpr uchar kApp14 = 0xEE;
constexpr uchar kApp15 = 0xEF;
constexpr uchar kCom = 0xFE;

struct Segment {
  uchar marker = 0;
  qsizetype start = 0;  // offset of the 0xFF
  qsizetype end = 0;    // one past the last byte
};

// Walks the segments between SOI and the first SOS. Returns false on a
// broken chain. On success *scanStart is the offset of the SOS marker.
bool Walk(const QByteArray& d, QList<Segment>& out, qsizetype* scanStart) {
  const auto* p = reinterpret_cast<const uchar*>(d.constData());
  const qsizetype n = d.size();
  if (n < 4 || p[0] != 0xFF || p[1] != kSoi) return false;
  qsizetype i = 2;
  while (i < n) {
    if (p[i] != 0xFF) return false;
    qsizetype m = i;
    while (m < n && p[m] == 0xFF)  // fill bytes
      ++m;
    if (m >= n) return false;
    const uchar marker = p[m];
    if (marker == kSos || marker == kEoi) {
      *scanStart = m - 1;
      return true;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // stand-alone markers
      i = m + 1;
      continue;
    }
    if (m + 2 >= n) return false;
    const int len = (p[m + 1] << 8) | p[m + 2];
    if (len < 2 || m + 1 + len > n) return false;
    out.append({marker, m - 1, m + 1 + len});
    i = m + 1 + len;
  }
  return false;
}

bool IsMetadata(const QByteArray& d, const Segment& s) {
  if (s.marker == kCom) return true;
  if (s.marker < kApp0 || s.marker > kApp15) return false;
  // The Adobe segment describes how the scan's colours are coded (RGB or
  // YCbCr, CMYK or YCCK); copied onto a newly coded scan it would make
  // readers show wrong colours, so it stays with the encoder's choice.
  if (s.marker == kApp14 && d.mid(s.start + 4, 5) == QByteArrayLiteral("Adobe")) return false;
  return true;
}

}  // namespace

JpegSegments ExtractMetadataSegments(const QByteArray& jpeg) {
  JpegSegments res;
  QList<Segment> segs;
  qsizetype scan = 0;
  if (!Walk(jpeg, segs, &scan)) return res;
  for (const Segment& s : segs)
    if (IsMetadata(jpeg, s)) res.items.append(jpeg.mid(s.start, s.end - s.start));
  res.ok = true;
  return res;
}

QByteArray InjectMetadataSegments(const QByteArray& newJpeg, const QList<QByteArray>& segments) {
  QList<Segment> segs;
  qsizetype scan = 0;
  if (!Walk(newJpeg, segs, &scan)) return {};
  if (segments.isEmpty()) return newJpeg;

  // The source's segments replace the encoder's own header segments.
  QByteArray out;
  out.reserve(newJpeg.size() + 70000);
  out.append(newJpeg.left(2));
  for (const QByteArray& s : segments) out.append(s);
  for (const Segment& s : segs)
    if (!IsMetadata(newJpeg, s)) out.append(newJpeg.constData() + s.start, s.end - s.start);
  out.append(newJpeg.constData() + scan, newJpeg.size() - scan);
  return out;
}

bool HasCompleteJpegHead(const QByteArray& jpeg) {
  QList<Segment> segments;
  qsizetype scanStart = 0;
  return Walk(jpeg, segments, &scanStart);
}
