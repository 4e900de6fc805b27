#include "aboutimages/aboutoutput.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <memory>
#include <vector>

namespace {

constexpr int kJpegQuality = 90;  // the quality posters and About images have always had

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

QByteArray Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return {};
}

// Palette indices and colours of the picture.
bool Quantise(const QImage& rgba, std::vector<uchar>* indices, std::vector<GifColorType>* palette, QString* error) {
  std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
  if (!attr) return Fail(error, "the colour quantiser could not start"), false;
  liq_set_max_colors(attr.get(), 256);
  // Speed 8 keeps a full-HD picture well under a third of a second; the
  // palette is still chosen for the picture and dithering hides the rest.
  liq_set_speed(attr.get(), 8);
  std::unique_ptr<liq_image, LiqImageDeleter> image(
      liq_image_create_rgba(attr.get(), rgba.constBits(), rgba.width(), rgba.height(), 0));
  if (!image) return Fail(error, "the picture could not be handed to the colour quantiser"), false;
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
    return Fail(error, "the picture could not be reduced to 256 colours"), false;
  std::unique_ptr<liq_result, LiqResultDeleter> result(raw);
  liq_set_dithering_level(result.get(), 1.0f);
  indices->resize(size_t(rgba.width()) * size_t(rgba.height()));
  if (liq_write_remapped_image(result.get(), image.get(), indices->data(), indices->size()) != LIQ_OK)
    return Fail(error, "the picture could not be mapped to its palette"), false;
  const liq_palette* pal = liq_get_palette(result.get());
  palette->clear();
  for (unsigned i = 0; i < pal->count; ++i)
    palette->push_back(GifColorType{pal->entries[i].r, pal->entries[i].g, pal->entries[i].b});
  return true;
}

QByteArray WriteGif(int w, int h, std::vector<uchar>& indices, std::vector<GifColorType> palette, QString* error) {
  // The colour table of a GIF holds a power of two of entries.
  int bits = 1;
  while ((1 << bits) < int(palette.size())) ++bits;
  palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
  if (!map) return Fail(error, "out of memory for the GIF colour table");

  QByteArray out;
  int code = 0;
  GifFileType* gif = EGifOpen(&out, WriteToArray, &code);
  if (!gif) {
    GifFreeMapObject(map);
    return Fail(error, QString::fromUtf8(GifErrorString(code)));
  }
  bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(w), w) == GIF_OK;
  const int writeError = gif->Error;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &code) != GIF_OK) ok = false;
  if (!ok) return Fail(error, QString::fromUtf8(GifErrorString(writeError ? writeError : code)));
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

QByteArray EncodeGif(const QImage& img, QString* error) {
  if (img.isNull()) return Fail(error, "there is no picture");
  const QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
  std::vector<uchar> indices;
  std::vector<GifColorType> palette;
  if (!Quantise(rgba, &indices, &palette, error)) return {};
  return WriteGif(rgba.width(), rgba.height(), indices, std::move(palette), error);
}

QByteArray EncodeAboutImage(const QImage& img, AboutFileFormat f, QString* error) {
  if (img.isNull()) return Fail(error, "there is no picture");
  if (f == AboutFileFormat::Gif) return EncodeGif(img, error);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, f == AboutFileFormat::Jpeg ? "jpeg" : f == AboutFileFormat::Bmp ? "bmp" : "png");
  if (f == AboutFileFormat::Jpeg) writer.setQuality(kJpegQuality);
  // 24 bits a pixel: the bitmap and JPEG files carry no alpha.
  if (!writer.write(img.convertToFormat(QImage::Format_RGB888))) return Fail(error, writer.errorString());
  return data;
}

FileResult SaveAboutImageFile(const QImage& img, const QString& path, AboutFileFormat f) {
  QString error;
  const QByteArray data = EncodeAboutImage(img, f, &error);
  if (data.isEmpty()) return FileResult::Fail(error);
  return WriteFileAtomically(path, data);
}
