/*
 * Checks the imaging helpers. SmoothResize is tested on exact fixed-point blend values, equal
 * sizes, one-pixel and one-column sources, and empty images. CropCentre is tested cutting to a
 * target aspect. ImageContainsPic is tested telling plain fills and tiny images from photos. The
 * file also covers ImagePaintColour's fill, the form of CreateUniqueJPGFileName, and
 * SaveViewerCopy writing a readable JPEG. Filled builds plain inputs, and Grey reads back a pixel
 * that must be grey.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "imaging/imagehelpers.h"

namespace {

QImage Filled(int w, int h, QColor c, QImage::Format f = QImage::Format_RGB888) {
  QImage img(w, h, f);
  img.fill(c);
  return img;
}

// Expects all three channels to be equal, so a swapped or shifted channel fails here, then returns
// the red level as the grey value.
int Grey(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  EXPECT_EQ(qRed(p), qGreen(p));
  EXPECT_EQ(qGreen(p), qBlue(p));
  return qRed(p);
}

}  // namespace

TEST(SmoothResize, CheckerboardTwoToFourMatchesFixedPointWeights) {
  QImage src(2, 2, QImage::Format_RGB888);
  src.setPixel(0, 0, qRgb(0, 0, 0));
  src.setPixel(1, 0, qRgb(255, 255, 255));
  src.setPixel(0, 1, qRgb(255, 255, 255));
  src.setPixel(1, 1, qRgb(0, 0, 0));
  QImage dst(4, 4, QImage::Format_RGB888);
  ASSERT_TRUE(SmoothResize(src, dst));
  // step 8192: weights 18432/6144/6144/2048 at (1,1) give 95; (2,0) is a
  // half-way blend of the top row; (3,3) mirrors (1,1).
  EXPECT_EQ(Grey(dst, 0, 0), 0);
  // White sources carry 6144 + 6144 = 12288 of the 32768 total weight, so 255 * 12288 / 32768 =
  // 95.6, which is kept as 95.
  EXPECT_EQ(Grey(dst, 1, 1), 95);
  // An even blend of black and white is 127.5, which is expected as 127, so the fraction is
  // dropped rather than rounded.
  EXPECT_EQ(Grey(dst, 2, 0), 127);
  EXPECT_EQ(Grey(dst, 0, 2), 127);
  EXPECT_EQ(Grey(dst, 3, 3), 95);
}

TEST(SmoothResize, EqualSizeCopiesAndOnePixelSourceFillsUniformly) {
  QImage src = Filled(5, 3, Qt::white);
  src.setPixel(2, 1, qRgb(10, 20, 30));
  QImage same(5, 3, QImage::Format_RGB888);
  ASSERT_TRUE(SmoothResize(src, same));
  // At equal size the result must match the source pixel for pixel, including the one odd pixel.
  EXPECT_EQ(same, src);

  // A 32-bit source is converted to 24 bits in place.
  QImage one = Filled(1, 1, QColor(12, 200, 77), QImage::Format_ARGB32);
  QImage big(7, 5, QImage::Format_RGB32);
  ASSERT_TRUE(SmoothResize(one, big));
  // SmoothResize is expected to convert both the source and the destination to RGB888.
  EXPECT_EQ(one.format(), QImage::Format_RGB888);
  EXPECT_EQ(big.format(), QImage::Format_RGB888);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(big.pixel(x, y), qRgb(12, 200, 77)) << x << "," << y;
}

TEST(SmoothResize, LastRowAndColumnOnlyContributeAsNeighbours) {
  // 3 x 3 grey with a red last row and column, halved: destination pixel 1
  // sits exactly on source pixel 1 with zero weight for its neighbours.
  QImage src = Filled(3, 3, QColor(100, 100, 100));
  for (int i = 0; i < 3; ++i) {
    src.setPixel(2, i, qRgb(255, 0, 0));
    src.setPixel(i, 2, qRgb(255, 0, 0));
  }
  QImage dst(2, 2, QImage::Format_RGB888);
  ASSERT_TRUE(SmoothResize(src, dst));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.pixel(x, y), qRgb(100, 100, 100));
}

TEST(SmoothResize, OnePixelWideSourceAndEmptyImages) {
  QImage column(1, 3, QImage::Format_RGB888);
  column.setPixel(0, 0, qRgb(0, 0, 0));
  column.setPixel(0, 1, qRgb(200, 200, 200));
  column.setPixel(0, 2, qRgb(0, 0, 0));
  QImage dst(4, 2, QImage::Format_RGB888);
  // Each destination column is expected to repeat the single source column, with rows 0 and 1
  // taken straight from source rows 0 and 1.
  ASSERT_TRUE(SmoothResize(column, dst));
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(dst.pixel(x, 0), qRgb(0, 0, 0));
    EXPECT_EQ(dst.pixel(x, 1), qRgb(200, 200, 200));
  }
  QImage none;
  // A null destination or a null source makes SmoothResize return false instead of drawing.
  EXPECT_FALSE(SmoothResize(column, none));
  EXPECT_FALSE(SmoothResize(none, dst));
}

TEST(CropCentre, CutsRowsOrColumnsAroundTheCentre) {
  // Rows 0..467 and 1032..1499 blue, the middle band green.
  QImage tall = Filled(1000, 1500, Qt::blue);
  // The green band covers rows 468 to 1031, exactly the 564 rows that are kept, so green at both
  // corners shows the cut is centred.
  for (int y = 468; y < 1032; ++y)
    for (int x = 0; x < 1000; ++x) tall.setPixel(x, y, qRgb(0, 255, 0));
  ASSERT_TRUE(CropCentre(tall, QSize(1920, 1080)));
  EXPECT_EQ(tall.size(), QSize(1000, 564));
  EXPECT_EQ(tall.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(tall.pixel(999, 563), qRgb(0, 255, 0));

  QImage wide = Filled(1500, 1000, Qt::red);
  // A square target on a wide 1500 x 1000 image cuts columns and keeps the full height, giving
  // 1000 x 1000.
  ASSERT_TRUE(CropCentre(wide, QSize(100, 100)));
  EXPECT_EQ(wide.size(), QSize(1000, 1000));

  QImage same = Filled(640, 360, Qt::red);
  // 640 x 360 already has the 16:9 shape of 1920 x 1080, so nothing is cut.
  ASSERT_TRUE(CropCentre(same, QSize(1920, 1080)));
  EXPECT_EQ(same.size(), QSize(640, 360));

  // A target with a zero side is refused.
  EXPECT_FALSE(CropCentre(same, QSize(0, 10)));
}

TEST(ImageContainsPic, PlainFillsAndTinyOrEmptyPicturesAreNoPicture) {
  EXPECT_FALSE(ImageContainsPic(ImagePaintColour(QSize(300, 200), QColor(240, 240, 240))));
  EXPECT_FALSE(ImageContainsPic(QImage()));
  QImage tiny(20, 20, QImage::Format_RGB888);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) tiny.setPixel(x, y, qRgb(x * 10, y * 10, 0));
  // Even with every pixel different, a 20 x 20 image is expected to count as no picture because of
  // its size.
  EXPECT_FALSE(ImageContainsPic(tiny));

  // Every pixel a different colour: any four probes differ.
  QImage photo(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) photo.setPixel(x, y, qRgb(x, y, (x * 7 + y) & 255));
  // Called 20 times so the answer is expected to be true on every call, whichever four pixels are
  // probed.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(ImageContainsPic(photo));
}

TEST(ImagePaintColour, FillsTheControlSize) {
  const QImage img = ImagePaintColour(QSize(31, 17), QColor(1, 2, 3));
  EXPECT_EQ(img.size(), QSize(31, 17));
  EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(img.pixel(30, 16), qRgb(1, 2, 3));
}

TEST(CreateUniqueJPGFileName, HexNamesThatDiffer) {
  const QString a = CreateUniqueJPGFileName();
  const QString b = CreateUniqueJPGFileName();
  EXPECT_NE(a, b);
  // 32 upper-case hex digits plus ".jpg" make the 36 characters checked below.
  const QRegularExpression form("^[0-9A-F]{32}\\.jpg$");
  EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
  EXPECT_EQ(a.size(), 36);
}

TEST(SaveViewerCopy, WritesAJpegUnderAUniqueName) {
  QTemporaryDir dir;
  const QString path = SaveViewerCopy(ImagePaintColour(QSize(40, 30), Qt::red), dir.path());
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(QImage(path).size(), QSize(40, 30));
  // A null image writes nothing and returns an empty path.
  EXPECT_TRUE(SaveViewerCopy(QImage(), dir.path()).isEmpty());
}
