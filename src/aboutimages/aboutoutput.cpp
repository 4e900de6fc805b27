#include "aboutimages/aboutoutput.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kJpegQuality = 90;  // the quality posters and About images have always had
constexpr int kRefineRounds = 3;  // rounds of k-means on the quantiser's GIF palette

int WriteToArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

struct LiqAttrDeleter {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct LiqImageDeleter {
  void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct LiqResultDeleter {
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

Result Fail(const QString& text) { return Result::Fail(ErrorKind::Other, text); }

// The nearest palette entry of a colour, remembered per cell of 4 x 4 x 4
// colours: a picture touches a few ten thousand cells, so most lookups are
// one read.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<GifColorType>& palette)
      : palette_(palette), cells_(size_t(1) << 18, kUnknown) {}

  uchar Of(int r, int g, int b) {
    int16_t& cell = cells_[size_t((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
    if (cell == kUnknown) cell = Search(r | 2, g | 2, b | 2);  // the cell's middle
    return uchar(cell);
  }

 private:
  static constexpr int16_t kUnknown = -1;

  int16_t Search(int r, int g, int b) const {
    int best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < palette_.size(); ++i) {
      const int dr = r - palette_[i].Red, dg = g - palette_[i].Green, db = b - palette_[i].Blue;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) {
        bestDistance = d;
        best = int(i);
      }
    }
    return int16_t(best);
  }

  const std::vector<GifColorType>& palette_;
  std::vector<int16_t> cells_;
};

// Moves each palette colour to the mean of the sample's pixels nearest to it
// (rounds of k-means): the quantiser's fast mode leaves its colours a little
// off the pixels they stand for.
void RefinePalette(const QImage& sample, std::vector<GifColorType>* palette, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    NearestColour nearest(*palette);
    std::vector<std::array<qint64, 4>> sums(palette->size(), {0, 0, 0, 0});
    for (int y = 0; y < sample.height(); ++y) {
      const uchar* p = sample.constScanLine(y);
      for (int x = 0; x < sample.width(); ++x, p += 4) {
        std::array<qint64, 4>& s = sums[nearest.Of(p[0], p[1], p[2])];
        s[0] += p[0];
        s[1] += p[1];
        s[2] += p[2];
        ++s[3];
      }
    }
    for (size_t i = 0; i < palette->size(); ++i) {
      const std::array<qint64, 4>& s = sums[i];
      if (s[3] == 0) continue;
      (*palette)[i] = GifColorType{uchar((s[0] + s[3] / 2) / s[3]), uchar((s[1] + s[3] / 2) / s[3]),
                                   uchar((s[2] + s[3] / 2) / s[3])};
    }
  }
}

// The palette for a picture: chosen by the quantiser from every other pixel
// of every other row. The sample keeps the picture's own colours (no blending),
// and a quarter of the pixels choose the same palette at a quarter of the cost.
Result ChoosePalette(const QImage& rgba, std::vector<GifColorType>* palette) {
  const QImage sample =
      rgba.width() >= 64 && rgba.height() >= 64
          ? rgba.scaled(rgba.width() / 2, rgba.height() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
          : rgba;
  std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
  if (!attr) return Fail("the colour quantiser could not start");
  liq_set_max_colors(attr.get(), 256);
  // The quantiser's fastest mode picks the colours; the rounds below then
  // move them onto the pixels they stand for.
  liq_set_speed(attr.get(), 10);
  std::unique_ptr<liq_image, LiqImageDeleter> image(
      liq_image_create_rgba(attr.get(), sample.constBits(), sample.width(), sample.height(), 0));
  if (!image) return Fail("the picture could not be handed to the colour quantiser");
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
    return Fail("the picture could not be reduced to 256 colours");
  std::unique_ptr<liq_result, LiqResultDeleter> result(raw);
  const liq_palette* pal = liq_get_palette(result.get());
  palette->clear();
  for (unsigned i = 0; i < pal->count; ++i)
    palette->push_back(GifColorType{pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
  if (palette->empty()) return Fail("the picture could not be reduced to 256 colours");
  RefinePalette(sample, palette, kRefineRounds);
  return Result::Ok();
}

// Maps every pixel to the palette with Floyd-Steinberg error diffusion in
// alternating row directions, so gradients and photographs do not band.
void MapDithered(const QImage& rgba, const std::vector<GifColorType>& palette, std::vector<uchar>* indices) {
  const int w = rgba.width(), h = rgba.height();
  indices->resize(size_t(w) * size_t(h));
  NearestColour nearest(palette);
  // Errors carried to this row and the next, three channels, one spare pixel each side.
  std::vector<int> thisRow(size_t(w + 2) * 3, 0), nextRow(size_t(w + 2) * 3, 0);
  for (int y = 0; y < h; ++y) {
    const uchar* src = rgba.constScanLine(y);
    uchar* out = indices->data() + size_t(y) * size_t(w);
    const bool leftToRight = (y % 2) == 0;
    const int step = leftToRight ? 1 : -1;
    std::fill(nextRow.begin(), nextRow.end(), 0);
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      int* err = &thisRow[size_t(x + 1) * 3];
      int want[3];
      for (int ch = 0; ch < 3; ++ch) want[ch] = std::clamp(int(src[x * 4 + ch]) + (err[ch] + 8) / 16, 0, 255);
      const uchar index = nearest.Of(want[0], want[1], want[2]);
      out[x] = index;
      const GifColorType& got = palette[index];
      const int miss[3] = {want[0] - got.Red, want[1] - got.Green, want[2] - got.Blue};
      int* ahead = &thisRow[size_t(x + 1 + step) * 3];
      int* below = &nextRow[size_t(x + 1) * 3];
      for (int ch = 0; ch < 3; ++ch) {
        ahead[ch] += miss[ch] * 7;
        below[ch - 3 * step] += miss[ch] * 3;
        below[ch] += miss[ch] * 5;
        below[ch + 3 * step] += miss[ch];
      }
    }
    std::swap(thisRow, nextRow);
  }
}

// Palette indices and colours of the picture.
Result Quantise(const QImage& rgba, std::vector<uchar>* indices, std::vector<GifColorType>* palette) {
  if (Result chosen = ChoosePalette(rgba, palette); !chosen) return chosen;
  MapDithered(rgba, *palette, indices);
  return Result::Ok();
}

ResultOr<QByteArray> WriteGif(int w, int h, std::vector<uchar>& indices, std::vector<GifColorType> palette) {
  // The colour table of a GIF holds a power of two of entries.
  int bits = 1;
  while ((1 << bits) < int(palette.size())) ++bits;
  palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
  if (!map) return Fail("out of memory for the GIF colour table");

  QByteArray out;
  int code = 0;
  GifFileType* gif = EGifOpen(&out, WriteToArray, &code);
  if (!gif) {
    GifFreeMapObject(map);
    return Fail(QString::fromUtf8(GifErrorString(code)));
  }
  bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(w), w) == GIF_OK;
  const int writeError = gif->Error;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
  if (!ok) return Fail(QString::fromUtf8(GifErrorString(writeError ? writeError : code)));
  return out;
}

}  // namespace

std::optional<AboutFileFormat> AboutFormatOfPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == QLatin1String("gif")) return AboutFileFormat::Gif;
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return AboutFileFormat::Jpeg;
  if (ext == QLatin1String("bmp")) return AboutFileFormat::Bmp;
  if (ext == QLatin1String("png")) return AboutFileFormat::Png;
  return std::nullopt;
}

AboutFileFormat AboutFormatOfIndex(int index) {
  return index == 0 ? AboutFileFormat::Gif : index == 2 ? AboutFileFormat::Bmp : AboutFileFormat::Jpeg;
}

QString AboutFormatExtension(AboutFileFormat f) {
  switch (f) {
    case AboutFileFormat::Gif:
      return QStringLiteral("gif");
    case AboutFileFormat::Bmp:
      return QStringLiteral("bmp");
    case AboutFileFormat::Png:
      return QStringLiteral("png");
    case AboutFileFormat::Jpeg:
      break;
  }
  return QStringLiteral("jpg");
}

ResultOr<QByteArray> EncodeGif(const QImage& img) {
  if (img.isNull()) return Fail("there is no picture");
  const QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
  std::vector<uchar> indices;
  std::vector<GifColorType> palette;
  if (Result quantised = Quantise(rgba, &indices, &palette); !quantised) return quantised;
  return WriteGif(rgba.width(), rgba.height(), indices, std::move(palette));
}

ResultOr<QByteArray> EncodeAboutImage(const QImage& img, AboutFileFormat f) {
  if (img.isNull()) return Fail("there is no picture");
  if (f == AboutFileFormat::Gif) return EncodeGif(img);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, f == AboutFileFormat::Jpeg ? "jpeg" : f == AboutFileFormat::Bmp ? "bmp" : "png");
  if (f == AboutFileFormat::Jpeg) writer.setQuality(kJpegQuality);
  // 24 bits a pixel: the bitmap and JPEG files carry no alpha.
  if (!writer.write(img.convertToFormat(QImage::Format_RGB888))) return Fail(writer.errorString());
  return data;
}

Result SaveAboutImageFile(const QImage& img, const QString& path, AboutFileFormat f) {
  const ResultOr<QByteArray> data = EncodeAboutImage(img, f);
  if (!data) return data.error();
  return WriteFileAtomically(path, *data);
}
