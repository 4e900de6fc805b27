// JPEG data from disk or a site: the frame header reader, the decoder within
// its limits, and the walk over the metadata segments.
#include "fuzzsupport.h"
#include "imaging/jpegcodec.h"
#include "photos/jpegsegments.h"

namespace {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound timeBound;
  const QByteArray bytes = fuzz::Bytes(data, size);

  const JpegDecodeResult head = JpegReadSize(bytes);
  if (head.ok()) {
    FUZZ_CHECK("property", head.width >= 0 && head.height >= 0, {});
    FUZZ_CHECK("bound", qint64(head.width) * head.height <= kMaxDecodePixels, {});
  }
  const JpegDecodeResult picture = DecodeDownloadedJpeg(bytes);
  if (picture.ok()) {
    FUZZ_CHECK("bound", qint64(picture.width) * picture.height <= kMaxDownloadedPixels, {});
    FUZZ_CHECK("property", !picture.image.isNull(), {});
    // The decoder agrees with the header reader about the size.
    FUZZ_CHECK("property", head.ok() && head.width == picture.width && head.height == picture.height, {});
  }

  // The segments are whole pieces of the file, in order, so they never add up to more.
  const JpegSegments segments = ExtractMetadataSegments(bytes);
  qsizetype total = 0, at = 0;
  for (const QByteArray& s : segments.items) {
    at = bytes.indexOf(s, at);
    FUZZ_CHECK("property", s.size() >= 2 && at >= 0, QString::number(s.size()));
    at += s.size();
    total += s.size();
  }
  FUZZ_CHECK("bound", total <= bytes.size(), QString::number(total));
  if (segments.ok) {
    const bool whole = HasCompleteJpegHead(bytes);
    (void)whole;
    const QByteArray moved = InjectMetadataSegments(bytes, segments.items);
    FUZZ_CHECK("bound", moved.size() <= 2 * bytes.size() + 4, QString::number(moved.size()));
  }
  return 0;
}
