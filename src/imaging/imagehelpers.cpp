/*
 * Stateless picture helpers. The resampler does bilinear interpolation in 15-bit fixed point over
 * packed 3-byte pixels, precomputing each column's offsets and fraction once; the other helpers
 * crop to proportions, probe for single-colour fills, fill colours and write uniquely named JPEG
 * copies.
 */
#include "imaging/imagehelpers.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QUuid>

#include <vector>

namespace {

constexpr quint32 kOne = 32768;  // 1.0 in 15-bit fixed point

void To24Bit(QImage& img) {
  if (!img.isNull() && img.format() != QImage::Format_RGB888) img = img.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

void SmoothResizeRows(const uchar* src, int srcW, int srcH, qsizetype srcStride, uchar* dst, int dstW, int dstH,
                      qsizetype dstStride) {
  // Destination pixel 0 sits on source pixel 0 and the step is
  // (size - 1) / destination size, so neither the last source column nor
  // the last row is ever read as a left or upper pixel.
  const qint32 xstep = qint32((qint64(srcW - 1) * kOne) / dstW);
  const qint32 ystep = qint32((qint64(srcH - 1) * kOne) / dstH);

  // Column offsets and fractions are the same for every row.
  std::vector<quint32> left(dstW), right(dstW), fxs(dstW);
  quint32 xp = 0;
  // Example: srcW 5, dstW 3 gives xstep 43690; columns 1 and 2 start at source 1 and 2 with
  // fractions 10922 and 21844, a third and two thirds.
  for (int x = 0; x < dstW; ++x, xp += quint32(xstep)) {
    const quint32 c = xp >> 15;
    left[x] = c * 3;
    // A one-pixel-wide source reads the same column twice.
    right[x] = (srcW > 1 ? c + 1 : c) * 3;
    fxs[x] = xp & 32767;
  }

  quint32 yp = 0;
  for (int y = 0; y < dstH; ++y, yp += quint32(ystep)) {
    const quint32 r = yp >> 15;
    const uchar* upper = src + qsizetype(r) * srcStride;
    // The last row pairs with itself; a one-row source always does.
    const uchar* lower = (qint64(r) + 1 < srcH) ? upper + srcStride : upper;
    const quint32 fy = yp & 32767;
    const quint32 iy = kOne - fy;
    uchar* out = dst + qsizetype(y) * dstStride;
    for (int x = 0; x < dstW; ++x) {
      const quint32 fx = fxs[x];
      // w1+w2 equals iy and w3+w4 equals fy, so the four weights sum to 32768 and each channel sum
      // shifted by 15 stays within 0 to 255.
      const quint32 w2 = (fx * iy) >> 15;
      const quint32 w1 = iy - w2;
      const quint32 w4 = (fx * fy) >> 15;
      const quint32 w3 = fy - w4;
      const uchar* ul = upper + left[x];
      const uchar* ur = upper + right[x];
      const uchar* ll = lower + left[x];
      const uchar* lr = lower + right[x];
      out[0] = uchar((ul[0] * w1 + ur[0] * w2 + ll[0] * w3 + lr[0] * w4) >> 15);
      out[1] = uchar((ul[1] * w1 + ur[1] * w2 + ll[1] * w3 + lr[1] * w4) >> 15);
      out[2] = uchar((ul[2] * w1 + ur[2] * w2 + ll[2] * w3 + lr[2] * w4) >> 15);
      out += 3;
    }
  }
}

bool SmoothResize(QImage& src, QImage& dst) {
  if (src.isNull() || dst.isNull() || src.width() < 1 || src.height() < 1 || dst.width() < 1 || dst.height() < 1)
    return false;
  To24Bit(src);
  To24Bit(dst);
  if (src.size() == dst.size()) {
    dst = src.copy();
    return true;
  }
  SmoothResizeRows(src.constBits(), src.width(), src.height(), src.bytesPerLine(), dst.bits(), dst.width(),
                   dst.height(), dst.bytesPerLine());
  return true;
}

bool CropCentre(QImage& src, const QSize& dstSize) {
  if (src.isNull() || dstSize.width() < 1 || dstSize.height() < 1) return false;
  const int sw = src.width();
  const int sh = src.height();
  const double rw = double(dstSize.width()) / sw;
  const double rh = double(dstSize.height()) / sh;
  if (rw > rh) {
    // The destination is relatively wider: cut rows off top and bottom.
    const int a = int((sh - double(dstSize.height()) * sw / dstSize.width()) / 2);
    src = src.copy(0, a, sw, sh - 2 * a);
  } else {
    const int a = int((sw - double(dstSize.width()) * sh / dstSize.height()) / 2);
    src = src.copy(a, 0, sw - 2 * a, sh);
  }
  return true;
}

bool ImageContainsPic(const QImage& img) {
  // Pictures of 20 pixels or less in a direction leave no range to probe.
  if (img.isNull() || img.width() <= 20 || img.height() <= 20) return false;
  const QImage pic = img.convertToFormat(QImage::Format_RGB888);
  if (pic.isNull()) return false;
  // Seeded from the system generator, so each call probes other points.
  QRandomGenerator rnd(quint32(QRandomGenerator::system()->generate()));
  QRgb p[4];
  for (QRgb& px : p) {
    // Coordinates fall in 20 up to width or height minus one, skipping a 20-pixel band at the top
    // and left.
    const int x = 20 + int(rnd.bounded(quint32(pic.width() - 20)));
    const int y = 20 + int(rnd.bounded(quint32(pic.height() - 20)));
    px = pic.pixel(x, y);
  }
  // False only when all four probes match; a real picture with four equal samples also counts as a
  // fill.
  return !(p[0] == p[1] && p[1] == p[2] && p[2] == p[3]);
}

QString CreateUniqueJPGFileName() {
  QString name;
  // Upper-casing and keeping only hex digits drops the braces and hyphens, leaving 32 characters.
  for (QChar ch : QUuid::createUuid().toString().toUpper())
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F')) name += ch;
  return name + QStringLiteral(".jpg");
}

QImage ImagePaintColour(const QSize& controlSize, const QColor& col) {
  QImage img(controlSize, QImage::Format_RGB888);
  if (img.isNull()) return img;
  QPainter painter(&img);
  painter.fillRect(img.rect(), QBrush(col, Qt::SolidPattern));
  painter.end();
  return img;
}

QString SaveViewerCopy(const QImage& img, const QString& folder) {
  if (img.isNull()) return {};
  const QString path = QDir(folder).filePath(CreateUniqueJPGFileName());
  // The existence check turns an unwritten file into an empty result too.
  if (!img.save(path, "JPG") || !QFile::exists(path)) return {};
  return path;
}
