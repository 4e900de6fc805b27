#include "imaging/jpegcodec.h"

#include <turbojpeg.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <memory>

#include "imaging/resample.h"

namespace {

struct TjHandle {
  tjhandle h;
  explicit TjHandle(tjhandle handle) : h(handle) {}
  ~TjHandle() {
    if (h) tjDestroy(h);
  }
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

bool HasSoi(const QByteArray& data) {
  return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

QString TjError(tjhandle h) { return QString::fromLocal8Bit(tjGetErrorStr2(h)).trimmed(); }

// How large a picture may be decoded, and what the user calls it.
struct DecodeLimit {
  qint64 maxPixels;
  const char* noun;
};
constexpr DecodeLimit kPhotoLimit{kMaxDecodePixels, "photo"};
constexpr DecodeLimit kDownloadLimit{kMaxDownloadedPixels, "image"};

// Empty when a picture of w x h from dataSize bytes may be decoded, else why not.
QString CheckDecodeSize(int w, int h, qsizetype dataSize, const DecodeLimit& limit) {
  const qint64 pixels = qint64(w) * h;
  if (pixels > limit.maxPixels)
    return QStringLiteral("The %1 is too large to be read: %2 x %3 pixels (at most %4 megapixels)")
        .arg(QLatin1String(limit.noun))
        .arg(w)
        .arg(h)
        .arg(limit.maxPixels / 1'000'000);
  if (pixels > kPlausibleWithoutDataPixels && pixels / kMaxPixelsPerByte > dataSize)
    return QStringLiteral("The %1 is damaged: its header claims %2 x %3 pixels, more than its %4 bytes can hold")
        .arg(QLatin1String(limit.noun))
        .arg(w)
        .arg(h)
        .arg(dataSize);
  return {};
}

JpegDecodeResult Header(tjhandle h, const QByteArray& data, const DecodeLimit& limit) {
  JpegDecodeResult res;
  if (!HasSoi(data)) {
    res.error = JpegError::NotJpeg;
    res.message = QStringLiteral("Not a JPEG file");
    return res;
  }
  int w = 0, hgt = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<unsigned long>(data.size()), &w, &hgt, &subsamp, &colorspace) != 0) {
    res.error = JpegError::Corrupt;
    res.message = TjError(h);
    return res;
  }
  res.width = w;
  res.height = hgt;
  const QString tooLarge = CheckDecodeSize(w, hgt, data.size(), limit);
  if (!tooLarge.isEmpty()) {
    res.error = JpegError::TooLarge;
    res.message = tooLarge;
    return res;
  }
  res.grayscale = colorspace == TJCS_GRAY;
  res.cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  return res;
}

JpegDecodeResult Unavailable() {
  JpegDecodeResult res;
  res.error = JpegError::Corrupt;
  res.message = QStringLiteral("JPEG decoder unavailable");
  return res;
}

JpegDecodeResult Decode(const QByteArray& data, int minWidth, int minHeight, const DecodeLimit& limit) {
  TjHandle h(tjInitDecompress());
  if (!h.h) return Unavailable();
  JpegDecodeResult res = Header(h.h, data, limit);
  if (res.error != JpegError::None) return res;
  if (res.width < 1 || res.height < 1) {
    // The stream ended, or held only tables, before any frame: there is no
    // picture, and an empty one must not pass for a decoded one.
    res.error = JpegError::Corrupt;
    res.message =
        tjGetErrorCode(h.h) == TJERR_WARNING ? TjError(h.h) : QStringLiteral("The JPEG data holds no picture");
    return res;
  }

  int outW = res.width, outH = res.height;
  if (minWidth > 0 && minHeight > 0) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
      const int sw = TJSCALED(res.width, factors[i]);
      const int sh = TJSCALED(res.height, factors[i]);
      if (sw >= minWidth && sh >= minHeight && qint64(sw) * sh < qint64(outW) * outH) {
        outW = sw;
        outH = sh;
      }
    }
  }

  // Photo jobs decode many pictures of one size in a row: the last picture's
  // memory is used again once its user has let go of it, which spares the
  // system clearing fresh pages for every photo.
  thread_local QImage spare;
  QImage img;
  if (spare.width() == outW && spare.height() == outH && spare.isDetached())
    img = std::move(spare);
  else
    img = QImage(outW, outH, QImage::Format_RGB888);
  spare = QImage();
  if (img.isNull()) {
    res.error = JpegError::Corrupt;
    res.message = QStringLiteral("Not enough memory for a %1 x %2 picture").arg(outW).arg(outH);
    return res;
  }
  const int rc = tjDecompress2(h.h, reinterpret_cast<const unsigned char*>(data.constData()),
                               static_cast<unsigned long>(data.size()), img.bits(), outW, int(img.bytesPerLine()), outH,
                               TJPF_RGB, TJFLAG_ACCURATEDCT);
  // Warnings (a truncated scan, for example) still give a usable picture.
  if (rc != 0 && tjGetErrorCode(h.h) != TJERR_WARNING) {
    // Colour spaces the fast decoder cannot convert (CMYK) go through
    // the general image reader instead.
    QImage fallback;
    if (fallback.loadFromData(data, "JPG") && !fallback.isNull()) {
      res.image = fallback.convertToFormat(QImage::Format_RGB888);
      return res;
    }
    res.error = JpegError::Corrupt;
    res.message = TjError(h.h);
    return res;
  }
  if (qint64(img.sizeInBytes()) <= (qint64(128) << 20)) spare = img;
  res.image = std::move(img);
  return res;
}

// The library's error handler ends the process; this one returns to the
// caller with the library's text. Warnings (a cut scan) are passed over as
// the one-call decoder does: the picture is still usable.
struct JpegErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrorJump*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->text);
  std::longjmp(e->jump, 1);
}

void NoOutput(j_common_ptr) {}

// The decoder's rows go straight into the resampler. Returns an empty string
// on success, else the decoder's reason. Nothing here owns memory that a jump
// out of the decoder would leak: the caller holds the picture and resampler.
QString StreamDecode(const QByteArray& data, int scaleNum, imaging::RowStreamResampler& resampler, uchar* dst, int dstW,
                     int dstH, qsizetype dstStride) {
  jpeg_decompress_struct cinfo;
  JpegErrorJump err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = ErrorExit;
  err.mgr.output_message = NoOutput;
  err.text[0] = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return QString::fromLocal8Bit(err.text).trimmed();
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_RGB;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.scale_num = unsigned(scaleNum);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  const int outW = int(cinfo.output_width), outH = int(cinfo.output_height);
  if (!resampler.Start(outW, outH, dst, dstW, dstH, dstStride)) {
    jpeg_destroy_decompress(&cinfo);
    return QStringLiteral("Not enough memory to resize a %1 x %2 picture").arg(outW).arg(outH);
  }
  JSAMPROW rows[16];
  while (!resampler.Done() && cinfo.output_scanline < cinfo.output_height) {
    int room = 0;
    uchar* at = resampler.Room(room);
    room = std::min(room, 16);
    for (int i = 0; i < room; ++i) rows[i] = at + qsizetype(i) * resampler.RowStride();
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, JDIMENSION(room));
    if (got == 0) break;  // cannot happen with the whole stream in memory
    resampler.Take(int(got));
  }
  jpeg_destroy_decompress(&cinfo);
  if (!resampler.Done()) return QStringLiteral("The JPEG data ended early");
  return {};
}

}  // namespace

JpegDecodeResult JpegDecodeResized(const QByteArray& data, int width, int height) {
  JpegDecodeResult res;
  {
    TjHandle h(tjInitDecompress());
    if (!h.h) return Unavailable();
    res = Header(h.h, data, kPhotoLimit);
  }
  if (res.error != JpegError::None) return res;
  if (width < 1 || height < 1) {
    res.error = JpegError::Corrupt;
    res.message = QStringLiteral("No picture size to resize to");
    return res;
  }
  if (res.width < 1 || res.height < 1) return JpegDecode(data);  // says why there is no picture
  if (res.cmyk) {
    // The colour conversion of four-channel pictures lives in the one-call
    // decoder and its fallback; such photos are rare, so they are decoded whole.
    JpegDecodeResult whole = JpegDecode(data, imaging::DecodeFloor(width), imaging::DecodeFloor(height));
    if (!whole.ok()) return whole;
    QImage dst(width, height, QImage::Format_RGB888);
    if (dst.isNull() || !imaging::ResampleLanczos3(whole.image, dst)) {
      whole.error = JpegError::Corrupt;
      whole.message = QStringLiteral("Not enough memory for a %1 x %2 picture").arg(width).arg(height);
      whole.image = QImage();
      return whole;
    }
    whole.image = std::move(dst);
    return whole;
  }
  // The smallest DCT scale that still leaves the filter a reduction of four
  // or more (or the full size).
  const int minW = imaging::DecodeFloor(width), minH = imaging::DecodeFloor(height);
  int scaleNum = 8;
  for (int n = 1; n < 8; ++n) {
    const qint64 sw = (qint64(res.width) * n + 7) / 8, sh = (qint64(res.height) * n + 7) / 8;
    if (sw >= minW && sh >= minH) {
      scaleNum = n;
      break;
    }
  }
  QImage dst(width, height, QImage::Format_RGB888);
  if (dst.isNull()) {
    res.error = JpegError::Corrupt;
    res.message = QStringLiteral("Not enough memory for a %1 x %2 picture").arg(width).arg(height);
    return res;
  }
  imaging::RowStreamResampler resampler;
  const QString failure = StreamDecode(data, scaleNum, resampler, dst.bits(), width, height, dst.bytesPerLine());
  if (!failure.isEmpty()) {
    res.error = JpegError::Corrupt;
    res.message = failure;
    return res;
  }
  res.image = std::move(dst);
  return res;
}

JpegDecodeResult JpegReadSize(const QByteArray& data) {
  TjHandle h(tjInitDecompress());
  if (!h.h) return Unavailable();
  return Header(h.h, data, kPhotoLimit);
}

JpegDecodeResult JpegDecode(const QByteArray& data, int minWidth, int minHeight) {
  return Decode(data, minWidth, minHeight, kPhotoLimit);
}

JpegDecodeResult DecodeDownloadedJpeg(const QByteArray& data) { return Decode(data, 0, 0, kDownloadLimit); }

QString DownloadedJpegError(const JpegDecodeResult& decoded) {
  if (decoded.error == JpegError::TooLarge) return decoded.message;
  return QStringLiteral("The JPEG image is damaged: ") + decoded.message;
}

ResultOr<QByteArray> JpegEncode(const QImage& image, int quality, bool grayscale) {
  if (image.isNull()) return Result::Fail(ErrorKind::Invalid, QStringLiteral("No picture to encode"));
  const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  TjHandle h(tjInitCompress());
  if (!h.h) return Result::Fail(QStringLiteral("JPEG encoder unavailable"));
  quality = qBound(1, quality, 100);
  // Full chroma resolution at high qualities, as other tools do.
  const int subsamp = grayscale ? TJSAMP_GRAY : quality >= 90 ? TJSAMP_444 : TJSAMP_420;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (tjCompress2(h.h, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_RGB, &out, &outSize,
                  subsamp, quality, TJFLAG_ACCURATEDCT) != 0) {
    const QString error = TjError(h.h);
    if (out) tjFree(out);
    return Result::Fail(error);
  }
  QByteArray result(reinterpret_cast<const char*>(out), qsizetype(outSize));
  tjFree(out);
  return result;
}
