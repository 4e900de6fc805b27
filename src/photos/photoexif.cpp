#include "photos/photoexif.h"

#include <QFile>

// The metadata library of this release still hands out std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

void MuteLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

bool StartsLikeJpeg(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = f.errorString();
    return false;
  }
  const QByteArray head = f.read(3);
  if (head.size() < 3 || uchar(head[0]) != 0xFF || uchar(head[1]) != 0xD8 || uchar(head[2]) != 0xFF) {
    *error = QStringLiteral("Not a JPEG file");
    return false;
  }
  return true;
}

QDateTime ParseExifDate(const QString& text) {
  // "YYYY:MM:DD HH:MM:SS"; blank or zeroed values mean no date.
  const QString t = text.trimmed();
  if (t.size() < 19) return {};
  const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
  const QTime tm(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
  if (!d.isValid() || !tm.isValid()) return {};
  return QDateTime(d, tm);
}

Exiv2::Image::AutoPtr OpenMemory(const QByteArray& jpeg) {
  return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), long(jpeg.size()));
}

QByteArray ReadBack(Exiv2::Image& image) {
  Exiv2::BasicIo& io = image.io();
  if (io.open() != 0) throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, "memory");
  const long size = io.size();
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  io.seek(0, Exiv2::BasicIo::beg);
  const long got = io.read(reinterpret_cast<Exiv2::byte*>(out.data()), size);
  io.close();
  if (got != size) throw Exiv2::Error(Exiv2::kerFailedToReadImageData);
  return out;
}

}  // namespace

ExifDateResult ReadExifDateTimeOriginal(const QString& path) {
  MuteLibraryLog();
  ExifDateResult res;
  if (!StartsLikeJpeg(path, &res.error)) return res;
  try {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    if (!image.get() || image->imageType() != Exiv2::ImageType::jpeg) {
      res.error = QStringLiteral("Not a JPEG file");
      return res;
    }
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (it != exif.end()) res.original = ParseExifDate(QString::fromStdString(it->toString()));
    res.ok = true;
  } catch (const std::exception& e) {
    res.error = QString::fromLocal8Bit(e.what()).trimmed();
  }
  return res;
}

ExifDimensions ReadExifPixelDimensions(const QByteArray& jpeg) {
  MuteLibraryLog();
  ExifDimensions res;
  try {
    auto image = OpenMemory(jpeg);
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto w = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
    const auto h = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
    if (w != exif.end()) res.width = w->toLong();
    if (h != exif.end()) res.height = h->toLong();
    const auto o = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (o != exif.end() && o->count() > 0) res.orientation = int(o->toLong());
    res.ok = true;
  } catch (const std::exception&) {
  }
  return res;
}

bool SetExifPixelDimensions(QByteArray& jpeg, int width, int height, QString* error) {
  MuteLibraryLog();
  try {
    auto image = OpenMemory(jpeg);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    const Exiv2::ExifKey kx("Exif.Photo.PixelXDimension");
    const Exiv2::ExifKey ky("Exif.Photo.PixelYDimension");
    auto x = exif.findKey(kx);
    auto y = exif.findKey(ky);
    const bool sameX = x != exif.end() && x->toLong() == width;
    const bool sameY = y != exif.end() && y->toLong() == height;
    if (sameX && sameY) return true;
    // Keep the XMP packet as it is instead of re-serialising it.
    image->writeXmpFromPacket(true);
    if (!sameX) {
      if (x != exif.end() && x->typeId() == Exiv2::unsignedShort && width <= 65535)
        x->setValue(std::to_string(width));
      else
        exif[kx.key()] = Exiv2::ULongValue(static_cast<uint32_t>(width));
    }
    if (!sameY) {
      if (y != exif.end() && y->typeId() == Exiv2::unsignedShort && height <= 65535)
        y->setValue(std::to_string(height));
      else
        exif[ky.key()] = Exiv2::ULongValue(static_cast<uint32_t>(height));
    }
    image->writeMetadata();
    jpeg = ReadBack(*image);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLocal8Bit(e.what()).trimmed();
    return false;
  }
}

bool WriteMetadataTags(QByteArray& jpeg, const QList<QPair<QString, QString>>& tags, const QByteArray& icc,
                       const QString& comment, QString* error) {
  MuteLibraryLog();
  try {
    auto image = OpenMemory(jpeg);
    image->readMetadata();
    for (const auto& [key, value] : tags) {
      const std::string k = key.toStdString();
      const std::string v = value.toStdString();
      if (key.startsWith(QLatin1String("Exif.")))
        image->exifData()[k] = v;
      else if (key.startsWith(QLatin1String("Xmp.")))
        image->xmpData()[k] = v;
      else if (key.startsWith(QLatin1String("Iptc.")))
        image->iptcData()[k] = v;
    }
    if (!icc.isEmpty()) {
      Exiv2::DataBuf buf(reinterpret_cast<const Exiv2::byte*>(icc.constData()), long(icc.size()));
      image->setIccProfile(buf, false);
    }
    if (!comment.isEmpty()) image->setComment(comment.toStdString());
    image->writeMetadata();
    jpeg = ReadBack(*image);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLocal8Bit(e.what()).trimmed();
    return false;
  }
}
