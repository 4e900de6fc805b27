#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "imaging/resample.h"

namespace {

QImage Filled(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB888);
  img.fill(colour);
  return img;
}

QImage Noise(int w, int h, quint32 seed) {
  QImage img(w, h, QImage::Format_RGB888);
  QRandomGenerator gen(seed);
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w * 3; ++x) row[x] = uchar(gen.bounded(256));
  }
  return img;
}

// A plain double-precision Lanczos-3 (vertical pass, then horizontal), the
// filter widened by the reduction factor and renormalised at the edges.
std::vector<double> Weights(int srcN, int dstN, int i, int& first) {
  const double scale = double(srcN) / dstN, widen = std::max(scale, 1.0), support = 3 * widen;
  const double centre = (i + 0.5) * scale;
  const auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); };
  first = std::max(0, int(std::floor(centre - support)));
  const int last = std::min(srcN - 1, int(std::ceil(centre + support)));
  std::vector<double> w;
  double sum = 0;
  for (int j = first; j <= last; ++j) {
    const double t = std::abs(j + 0.5 - centre) / widen;
    w.push_back(t < 3 ? sinc(t) * sinc(t / 3) : 0.0);
    sum += w.back();
  }
  for (double& v : w) v /= sum;
  return w;
}

QImage Reference(const QImage& src, int dw, int dh) {
  const int sw = src.width(), sh = src.height();
  std::vector<double> mid(size_t(sw) * dh * 3);
  for (int y = 0; y < dh; ++y) {
    int first = 0;
    const std::vector<double> w = Weights(sh, dh, y, first);
    for (int x = 0; x < sw * 3; ++x) {
      double v = 0;
      for (size_t k = 0; k < w.size(); ++k) v += w[k] * src.constScanLine(first + int(k))[x];
      mid[size_t(y) * sw * 3 + x] = v;
    }
  }
  QImage out(dw, dh, QImage::Format_RGB888);
  for (int x = 0; x < dw; ++x) {
    int first = 0;
    const std::vector<double> w = Weights(sw, dw, x, first);
    for (int y = 0; y < dh; ++y)
      for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (size_t k = 0; k < w.size(); ++k) v += w[k] * mid[size_t(y) * sw * 3 + (first + k) * 3 + c];
        out.scanLine(y)[x * 3 + c] = uchar(std::clamp(std::lround(v), 0L, 255L));
      }
  }
  return out;
}

int MaxDifference(const QImage& a, const QImage& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 3; ++x)
      worst = std::max(worst, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
  return worst;
}

}  // namespace

TEST(ResampleLanczos3, MatchesAPlainLanczosWithinOneStep) {
  // Reductions by small, odd and large factors, enlargements, single rows and
  // columns, and a factor so large that each output pixel spans thousands of taps.
  const struct {
    int sw, sh, dw, dh;
  } cases[] = {
      {600, 400, 162, 108}, {300, 200, 209, 141}, {97, 61, 40, 25}, {40, 30, 100, 77},     {1, 50, 1, 7},
      {50, 1, 9, 1},        {3000, 4, 3, 2},      {37, 41, 37, 41}, {2000, 1500, 540, 405}};  // the last one large
                                                                                              // enough to be shared
                                                                                              // between threads
  quint32 seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
    const QImage src = Noise(c.sw, c.sh, seed++);
    QImage dst(c.dw, c.dh, QImage::Format_RGB888);
    ASSERT_TRUE(imaging::ResampleLanczos3(src, dst));
    ASSERT_EQ(dst.size(), QSize(c.dw, c.dh));
    EXPECT_LE(MaxDifference(dst, Reference(src, c.dw, c.dh)), 1);
  }
}

TEST(ResampleLanczos3, FlatColoursStayExactAndFinePatternsTurnGrey) {
  for (const QRgb colour : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(17, 200, 93)}) {
    QImage dst(23, 11, QImage::Format_RGB888);
    ASSERT_TRUE(imaging::ResampleLanczos3(Filled(1000, 700, colour), dst));
    for (int y = 0; y < dst.height(); ++y)
      for (int x = 0; x < dst.width(); ++x) ASSERT_EQ(dst.pixel(x, y), colour) << x << "," << y;
  }
  // One-pixel black and white stripes reduced by 3.7: every output pixel is a
  // mid grey, where sampling without a filter shows stripes of its own.
  QImage stripes(3700, 100, QImage::Format_RGB888);
  for (int x = 0; x < stripes.width(); ++x)
    for (int y = 0; y < stripes.height(); ++y) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  QImage dst(1000, 27, QImage::Format_RGB888);
  ASSERT_TRUE(imaging::ResampleLanczos3(stripes, dst));
  for (int x = 3; x < dst.width() - 3; ++x) ASSERT_NEAR(qRed(dst.pixel(x, 13)), 128, 3) << x;
}

TEST(ResampleLanczos3, EmptyPicturesAreRefusedAndOtherFormatsConverted) {
  QImage dst(10, 10, QImage::Format_RGB888);
  EXPECT_FALSE(imaging::ResampleLanczos3(QImage(), dst));
  QImage none;
  EXPECT_FALSE(imaging::ResampleLanczos3(Filled(5, 5, qRgb(1, 2, 3)), none));

  QImage argb(64, 64, QImage::Format_ARGB32);
  argb.fill(qRgb(10, 120, 240));
  ASSERT_TRUE(imaging::ResampleLanczos3(argb, dst));
  EXPECT_EQ(dst.format(), QImage::Format_RGB888);
  EXPECT_EQ(dst.pixel(5, 5), qRgb(10, 120, 240));
}

// Fed row by row, in batches of any size, the streaming filter makes exactly
// the picture the whole-picture filter makes, while it keeps only a window of
// rows (here the rows fed are taken back from it the moment they are used).
TEST(RowStreamResampler, MatchesTheWholePictureFilterByteForByte) {
  const struct {
    int sw, sh, dw, dh;
    int batch;  // rows handed over at a time (0: as many as there is room for)
  } cases[] = {
      {600, 400, 162, 108, 0}, {600, 400, 162, 108, 1}, {300, 200, 209, 141, 7}, {40, 30, 100, 77, 3}, {1, 50, 1, 7, 0},
      {50, 1, 9, 1, 0},        {3000, 4, 3, 2, 1},      {37, 41, 37, 41, 5},     {97, 900, 40, 5, 0},
  };
  quint32 seed = 11;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " by " << c.batch);
    const QImage src = Noise(c.sw, c.sh, seed++);
    QImage whole(c.dw, c.dh, QImage::Format_RGB888);
    ASSERT_TRUE(imaging::ResampleLanczos3(src, whole));

    QImage streamed(c.dw, c.dh, QImage::Format_RGB888);
    streamed.fill(Qt::magenta);
    imaging::RowStreamResampler r;
    ASSERT_TRUE(r.Start(c.sw, c.sh, streamed.bits(), c.dw, c.dh, streamed.bytesPerLine()));
    int fed = 0;
    while (!r.Done()) {
      int room = 0;
      uchar* at = r.Room(room);
      ASSERT_GT(room, 0);
      if (c.sh <= 8 * c.dh) {
        ASSERT_LT(room, 64);  // a window, not the picture
      }
      if (c.batch > 0) room = std::min(room, c.batch);
      room = std::min(room, c.sh - fed);
      for (int i = 0; i < room; ++i) memcpy(at + i * r.RowStride(), src.constScanLine(fed + i), size_t(c.sw) * 3);
      fed += room;
      r.Take(room);
    }
    EXPECT_LE(fed, c.sh);
    EXPECT_EQ(MaxDifference(streamed, whole), 0);
  }
  imaging::RowStreamResampler none;
  uchar byte = 0;
  EXPECT_FALSE(none.Start(0, 5, &byte, 1, 1, 3));
  EXPECT_FALSE(none.Start(5, 5, nullptr, 1, 1, 3));
  int room = 1;
  EXPECT_EQ(none.Room(room), nullptr);
  EXPECT_EQ(room, 0);
}
