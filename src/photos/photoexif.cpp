#include "photos/photoexif.h"

#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/regularfile.h"
#include "photos/jpegsegments.h"

// The metadata library of this release still hands out std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

// Quiet log, and the XMP toolkit set up once: it must be, from one thread,
// before photos are read on several threads at once.
void SetUpLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
  });
}

// The head of a photo file (everything before the scan), where its metadata
// lies. Read without blocking on a pipe or device and never past a limit, so
// only a few kilobytes of a large photo are read to learn its date.
bool ReadPhotoHead(const QString& path, QByteArray* head, QString* error) {
  constexpr qint64 kMaxHeadBytes = 32LL << 20;  // far above any real head
  const ResultOr<OpenedFile> file = OpenRegularFile(path);
  if (!file) {
    *error = file.message();
    return false;
  }
  const int fd = file->fd;
  const qint64 limit = std::min(file->size, kMaxHeadBytes);
  qint64 chunk = 64 * 1024;
  bool ok = true;
  while (head->size() < limit) {
    const qsizetype at = head->size();
    head->resize(qsizetype(std::min(limit, at + chunk)));
    const ssize_t n = ::read(fd, head->data() + at, size_t(head->size() - at));
    if (n < 0 && errno == EINTR) {
      head->truncate(at);
      continue;
    }
    if (n < 0) {
      *error = QString::fromLocal8Bit(std::strerror(errno));
      ok = false;
      break;
    }
    head->truncate(at + n);
    if (n == 0 || HasCompleteJpegHead(*head)) break;
    chunk *= 2;
  }
  ::close(fd);
  if (!ok) return false;
  if (head->size() < 3 || uchar((*head)[0]) != 0xFF || uchar((*head)[1]) != 0xD8 || uchar((*head)[2]) != 0xFF) {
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

// The metadata library's complaint about a JPEG it could not update.
Result MetadataError(const std::exception& e) {
  return Result::Fail(ErrorKind::Invalid, QString::fromLocal8Bit(e.what()).trimmed());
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

// Camera EXIF blocks nearly always hold both pixel dimensions already. They
// are then rewritten in place, so that every other byte of the block (maker
// notes with their own offsets included) stays exactly as the camera wrote
// it. Returns false when that is not possible; nothing is changed then.
bool PatchExifDimensionsInPlace(QByteArray& jpeg, quint32 width, quint32 height) {
  const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const qsizetype n = jpeg.size();
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  // Find the EXIF APP1 segment before the scan.
  qsizetype pos = 2, tiff = -1, tiffEnd = 0;
  while (pos + 4 <= n && d[pos] == 0xFF) {
    const uchar marker = d[pos + 1];
    if (marker == 0xDA || marker == 0xD9) break;
    const qsizetype len = (d[pos + 2] << 8) | d[pos + 3];
    if (len < 2 || pos + 2 + len > n) return false;
    if (marker == 0xE1 && len >= 16 && memcmp(d + pos + 4, "Exif\0\0", 6) == 0) {
      tiff = pos + 10;
      tiffEnd = pos + 2 + len;
      break;
    }
    pos += 2 + len;
  }
  if (tiff < 0 || tiffEnd - tiff < 8) return false;
  const bool little = d[tiff] == 'I' && d[tiff + 1] == 'I';
  if (!little && !(d[tiff] == 'M' && d[tiff + 1] == 'M')) return false;
  const qsizetype size = tiffEnd - tiff;
  auto u16 = [&](qsizetype off) -> quint32 {
    const uchar* p = d + tiff + off;
    return little ? quint32(p[0] | (p[1] << 8)) : quint32((p[0] << 8) | p[1]);
  };
  auto u32 = [&](qsizetype off) -> quint32 {
    return little ? (u16(off) | (u16(off + 2) << 16)) : ((u16(off) << 16) | u16(off + 2));
  };
  // Returns the offset of the 12-byte entry of tag in the IFD at ifd, or -1.
  auto findEntry = [&](qsizetype ifd, quint32 tag) -> qsizetype {
    if (ifd < 8 || ifd + 2 > size) return -1;
    const quint32 count = u16(ifd);
    if (ifd + 2 + qsizetype(count) * 12 > size) return -1;
    for (quint32 i = 0; i < count; ++i) {
      const qsizetype e = ifd + 2 + qsizetype(i) * 12;
      if (u16(e) == tag) return e;
    }
    return -1;
  };
  const qsizetype exifPtr = findEntry(u32(4), 0x8769);
  if (exifPtr < 0) return false;
  const qsizetype exifIfd = u32(exifPtr + 8);
  const qsizetype ex = findEntry(exifIfd, 0xA002);
  const qsizetype ey = findEntry(exifIfd, 0xA003);
  if (ex < 0 || ey < 0) return false;
  auto writable = [&](qsizetype e, quint32 value) {
    const quint32 type = u16(e + 2);
    return u32(e + 4) == 1 && (type == 4 || (type == 3 && value <= 0xFFFF));
  };
  if (!writable(ex, width) || !writable(ey, height)) return false;
  auto put = [&](qsizetype e, quint32 value) {
    uchar* p = reinterpret_cast<uchar*>(jpeg.data()) + tiff + e + 8;
    const int bytes = u16(e + 2) == 3 ? 2 : 4;
    for (int i = 0; i < bytes; ++i) p[little ? i : bytes - 1 - i] = uchar(value >> (8 * i));
  };
  put(ex, width);
  put(ey, height);
  return true;
}

}  // namespace

ExifDateResult ReadExifDateTimeOriginal(const QString& path) {
  SetUpLibrary();
  ExifDateResult res;
  QByteArray head;
  if (!ReadPhotoHead(path, &head, &res.error)) return res;
  try {
    auto image = OpenMemory(head);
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
  SetUpLibrary();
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

Result SetExifPixelDimensions(QByteArray& jpeg, int width, int height) {
  if (width > 0 && height > 0 && PatchExifDimensionsInPlace(jpeg, quint32(width), quint32(height))) return {};
  SetUpLibrary();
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
    if (sameX && sameY) return {};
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
    return {};
  } catch (const std::exception& e) {
    return MetadataError(e);
  }
}

Result WriteMetadataTags(QByteArray& jpeg, const QList<QPair<QString, QString>>& tags, const QByteArray& icc,
                         const QString& comment) {
  SetUpLibrary();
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
    return {};
  } catch (const std::exception& e) {
    return MetadataError(e);
  }
}

void PreparePhotoMetadata() { SetUpLibrary(); }
