/*
 * Builds the photos the photo tests work on. Pattern draws a gradient, Jpeg encodes it in memory,
 * and PhotoWithMetadata adds EXIF, XMP and IPTC tags, an ICC profile and a comment through
 * WriteMetadataTags. A failure to build or write a fixture ends the whole test program with qFatal
 * rather than letting tests run on a bad file. Folder puts files, pipes and links into its own
 * temporary directory and lists what is there.
 */
#include "photofixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QtEndian>

#include "photos/photoexif.h"

namespace photofix {

QImage Pattern(int width, int height) {
  QImage img(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // x is scaled to 0..255 across the width; qMax keeps a one-pixel-wide image from dividing by
      // zero.
      row[3 * x] = uchar(x * 255 / qMax(1, width - 1));
      row[3 * x + 1] = uchar(y * 255 / qMax(1, height - 1));
      // Wraps at 256 so large images still fit a byte.
      row[3 * x + 2] = uchar((x + y) % 256);
    }
  }
  return img;
}

QByteArray Jpeg(const QImage& image, int quality) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "JPG", quality);
  return data;
}

QByteArray IccProfile() {
  // 128-byte header + empty tag table: enough for readers to accept it.
  QByteArray p(132, '\0');
  // The first four bytes hold the total length, which must stay equal to the buffer size if the
  // profile grows.
  qToBigEndian<quint32>(132, p.data());
  memcpy(p.data() + 4, "none", 4);
  qToBigEndian<quint32>(0x02100000, p.data() + 8);
  memcpy(p.data() + 12, "mntr", 4);
  memcpy(p.data() + 16, "RGB ", 4);
  memcpy(p.data() + 20, "XYZ ", 4);
  memcpy(p.data() + 36, "acsp", 4);
  return p;
}

QByteArray PhotoWithMetadata(int width, int height, const QDateTime& taken) {
  QByteArray jpeg = Jpeg(Pattern(width, height));
  QList<QPair<QString, QString>> tags{
      {"Exif.Image.Make", "TestCam"},
      {"Exif.Image.Model", "TC-1"},
      {"Exif.Photo.PixelXDimension", QString::number(width)},
      {"Exif.Photo.PixelYDimension", QString::number(height)},
      {"Xmp.dc.title", "Harbour at dusk"},
      {"Iptc.Application2.Caption", "Boats in the harbour"},
  };
  // An invalid date leaves out DateTimeOriginal, so the photo has no taken date.
  if (taken.isValid()) tags.append({"Exif.Photo.DateTimeOriginal", taken.toString("yyyy:MM:dd hh:mm:ss")});
  if (const Result r = WriteMetadataTags(jpeg, tags, IccProfile(), "A test photo"); !r)
    qFatal("metadata: %s", qPrintable(r.message()));
  return jpeg;
}

void WriteBytes(const QString& path, const QByteArray& data) {
  QFile f(path);
  // A short write is as fatal as a failed open.
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // An unreadable file gives an empty array, so comparisons with expected bytes fail instead of
  // crashing.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString Folder::Add(const QString& name, const QByteArray& data) {
  WriteBytes(Path(name), data);
  return Path(name);
}

QString Folder::AddPipe(const QString& name) const {
  // EXPECT rather than ASSERT, so the path is returned even if mkfifo fails.
  EXPECT_EQ(::mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
  return Path(name);
}

QString Folder::AddLink(const QString& name, const QString& target) const {
  EXPECT_TRUE(QFile::link(target, Path(name)));
  return Path(name);
}

QStringList Folder::Names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

QStringList Folder::Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

}  // namespace photofix
