#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "imaging/jpegcodec.h"
#include "support/testsupport.h"

namespace {

// A picture with detail in both directions, so a wrong scale or channel shows.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
  return img;
}

// Written by Qt's own writer, as a site or a camera would hand it over.
QByteArray ForeignJpeg(const QImage& img) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPG", 90);
  return data;
}

}  // namespace

TEST(JpegCodec, ScaledDecodeKeepsTrueSize) {
  const QByteArray data = ForeignJpeg(Gradient(800, 600));
  const JpegDecodeResult full = JpegDecode(data);
  ASSERT_TRUE(full.ok()) << full.message;
  EXPECT_EQ(full.image.size(), QSize(800, 600));
  const JpegDecodeResult scaled = JpegDecode(data, 190, 140);
  EXPECT_EQ(scaled.width, 800);
  EXPECT_EQ(scaled.height, 600);
  EXPECT_EQ(scaled.image.size(), QSize(200, 150));  // 1/4 is the smallest scale still large enough
}

// Callers word "not a JPEG at all" (an error page, an empty answer) apart
// from a damaged one, so the two must never be mixed up.
TEST(JpegCodec, TellsNotAJpegFromADamagedOne) {
  const QByteArray jpeg = ForeignJpeg(Gradient(8, 6));
  struct Case {
    QByteArray data;
    JpegError error;
  } cases[] = {
      {QByteArray(), JpegError::NotJpeg},
      {"<html><body>Not found</body></html>", JpegError::NotJpeg},
      {QByteArray("\x89PNG\r\n\x1a\n", 8), JpegError::NotJpeg},
      {QByteArray("\xFF\xD8\xFF\xE0 not really", 14), JpegError::Corrupt},
      {jpeg.left(20), JpegError::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.left(10).toHex().toStdString());
    const JpegDecodeResult r = JpegDecode(c.data);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.width, 0);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_FALSE(r.message.isEmpty());
    // Reading only the size finds no frame either.
    EXPECT_EQ(JpegReadSize(c.data).width, 0);
  }
  const JpegDecodeResult damaged = JpegDecode(jpeg.left(20));
  EXPECT_TRUE(DownloadedJpegError(damaged).startsWith("The JPEG image is damaged: " + damaged.message));
}

// A site's picture is meant for a screen: one whose size would take a
// photo's share of memory is refused before any is set aside.
TEST(JpegCodec, DownloadedPicturesHaveALowerSizeLimitThanPhotos) {
  const QByteArray claimed = WithClaimedSize(ForeignJpeg(Gradient(16, 16)) + QByteArray(80'000, '\0'), 9000, 9000);
  ASSERT_FALSE(claimed.isEmpty());
  const JpegDecodeResult asPhoto = JpegReadSize(claimed);
  EXPECT_TRUE(asPhoto.ok()) << asPhoto.message;
  EXPECT_EQ(asPhoto.width, 9000);
  const JpegDecodeResult downloaded = DecodeDownloadedJpeg(claimed);
  EXPECT_EQ(downloaded.error, JpegError::TooLarge);
  EXPECT_TRUE(downloaded.image.isNull());
  EXPECT_EQ(DownloadedJpegError(downloaded),
            "The image is too large to be read: 9000 x 9000 pixels (at most 64 megapixels)");
}

TEST(JpegCodec, EncodesWhatItDecodesAndRefusesNoPicture) {
  const QImage picture = Gradient(64, 48);
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const ResultOr<QByteArray> encoded = JpegEncode(picture, 95, grey);
    ASSERT_TRUE(encoded.ok()) << encoded.message();
    const JpegDecodeResult back = JpegDecode(*encoded);
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.image.size(), picture.size());
    EXPECT_EQ(back.grayscale, grey);
    // A grey file keeps the brightness; colour survives quality 95 closely.
    const QRgb p = back.image.pixel(40, 30), q = picture.pixel(40, 30);
    if (grey) {
      EXPECT_EQ(qRed(p), qBlue(p));
      EXPECT_NEAR(qGreen(p), qGray(q), 6);
    } else {
      EXPECT_NEAR(qRed(p), qRed(q), 6);
      EXPECT_NEAR(qGreen(p), qGreen(q), 6);
    }
  }
  const ResultOr<QByteArray> none = JpegEncode(QImage(), 90);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.message(), "No picture to encode");
}
