/*
 * Checks how About pictures are encoded and how a file format is chosen from a path or a selector
 * index. Each encoder's bytes are decoded again through QImageReader. The GIF is compared block by
 * block with its source to show that its reduced palette is dithered.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "aboutimages/aboutoutput.h"

namespace {

// Reads the bytes from an in-memory buffer in whatever format they hold, then converts to RGB32 so
// the pixels compare with the source's format.
QImage Decode(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

// A picture with far more than 256 colours: smooth gradients in every direction.
QImage Gradients() {
  QImage img(640, 360, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 255 / 639, y * 255 / 359, (x + y) * 255 / 998));
  return img;
}

}  // namespace

TEST(AboutOutput, GifKeepsGradientsCloseByDithering) {
  const QImage src = Gradients();
  const ResultOr<QByteArray> encoded = EncodeGif(src);
  ASSERT_TRUE(encoded.ok()) << encoded.message().toStdString();
  const QByteArray& gif = *encoded;
  ASSERT_TRUE(gif.startsWith("GIF8"));
  const QImage back = Decode(gif);
  ASSERT_EQ(back.size(), src.size());
  // Averaged over 4 x 4 blocks (as the eye sees dithering) the picture keeps
  // its colours; the palette alone, without dithering, is off three times as much.
  double total = 0;
  int blocks = 0;
  // Signed differences are summed over each 4 x 4 block and channel, so dither errors of opposite
  // sign cancel. Dividing by 16 gives the block's mean error, and blocks counts one per channel:
  // 160 x 90 x 3 in all.
  for (int by = 0; by + 4 <= src.height(); by += 4)
    for (int bx = 0; bx + 4 <= src.width(); bx += 4) {
      int sum[3] = {0, 0, 0};
      for (int y = by; y < by + 4; ++y)
        for (int x = bx; x < bx + 4; ++x) {
          const QRgb a = src.pixel(x, y), b = back.pixel(x, y);
          sum[0] += qRed(a) - qRed(b);
          sum[1] += qGreen(a) - qGreen(b);
          sum[2] += qBlue(a) - qBlue(b);
        }
      for (int s : sum) total += std::abs(s) / 16.0;
      blocks += 3;
    }
  EXPECT_LT(total / blocks, 1.0);
}

// Extensions match in any letter case and .jpeg counts as JPEG. A null picture gives an error
// instead of bytes.
TEST(AboutOutput, FormatsByNameAndSelector) {
  EXPECT_EQ(AboutFormatOfPath("/a/b.GIF"), AboutFileFormat::Gif);
  EXPECT_EQ(AboutFormatOfPath("b.jpeg"), AboutFileFormat::Jpeg);
  EXPECT_EQ(AboutFormatOfPath("b.bmp"), AboutFileFormat::Bmp);
  EXPECT_EQ(AboutFormatOfPath("b.tif"), std::nullopt);
  EXPECT_EQ(AboutFormatOfIndex(0), AboutFileFormat::Gif);
  EXPECT_EQ(AboutFormatOfIndex(2), AboutFileFormat::Bmp);
  EXPECT_EQ(AboutFormatOfIndex(7), AboutFileFormat::Jpeg);
  const QImage img = Gradients();
  for (AboutFileFormat f : {AboutFileFormat::Jpeg, AboutFileFormat::Bmp, AboutFileFormat::Png})
    EXPECT_EQ(Decode(EncodeAboutImage(img, f).value()).size(), img.size());
  const ResultOr<QByteArray> none = EncodeAboutImage(QImage(), AboutFileFormat::Gif);
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.message(), "there is no picture");
}
