#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "imaging/jpegcodec.h"
#include "imaging/resample.h"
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

// Decoding straight to a size gives the picture that decoding whole (at the
// same DCT scale) and resampling gives, for colour and grey photos, for
// reductions far enough for DCT scaling and for enlargements; damaged data
// still says why.
TEST(JpegCodec, DecodeResizedMatchesDecodeThenResample) {
  QImage grey = Gradient(640, 480).convertToFormat(QImage::Format_Grayscale8);
  const struct {
    const char* what;
    QByteArray data;
    int w, h;
  } cases[] = {
      {"colour, reduced by 3.7", ForeignJpeg(Gradient(600, 400)), 162, 108},
      {"colour, reduced by 20 (DCT scaling)", ForeignJpeg(Gradient(1600, 1200)), 80, 60},
      {"colour, enlarged", ForeignJpeg(Gradient(60, 40)), 150, 100},
      {"grey", ForeignJpeg(grey), 100, 75},
      {"not to scale", ForeignJpeg(Gradient(300, 200)), 31, 97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JpegDecodeResult resized = JpegDecodeResized(c.data, c.w, c.h);
    ASSERT_TRUE(resized.ok()) << resized.message.toStdString();
    const JpegDecodeResult whole = JpegDecode(c.data, 4 * c.w, 4 * c.h);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(resized.width, whole.width);
    EXPECT_EQ(resized.height, whole.height);
    EXPECT_EQ(resized.grayscale, whole.grayscale);
    EXPECT_EQ(resized.cmyk, whole.cmyk);
    QImage expected(c.w, c.h, QImage::Format_RGB888);
    ASSERT_TRUE(imaging::ResampleLanczos3(whole.image, expected));
    ASSERT_EQ(resized.image.size(), QSize(c.w, c.h));
    EXPECT_EQ(resized.image.convertToFormat(QImage::Format_RGB888), expected);
  }

  const QByteArray jpeg = ForeignJpeg(Gradient(64, 48));
  EXPECT_EQ(JpegDecodeResized("hello", 8, 8).error, JpegError::NotJpeg);
  EXPECT_EQ(JpegDecodeResized(jpeg, 0, 8).error, JpegError::Corrupt);
  // A cut scan still gives the picture's size (as the one-call decoder does);
  // a broken table does not.
  EXPECT_EQ(JpegDecodeResized(jpeg.left(jpeg.size() * 2 / 3), 16, 12).image.size(), QSize(16, 12));
  QByteArray broken = jpeg;
  const int dht = int(broken.indexOf("\xFF\xC4"));
  ASSERT_GT(dht, 0);
  broken[dht + 4] = char(0x7F);  // a Huffman table of a class that does not exist
  const JpegDecodeResult bad = JpegDecodeResized(broken, 16, 12);
  EXPECT_EQ(bad.error, JpegError::Corrupt);
  EXPECT_FALSE(bad.message.isEmpty());
}
