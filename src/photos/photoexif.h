#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include "core/result.h"

// EXIF access for the photo jobs. The metadata library stays behind these
// functions; its exceptions end here.

struct ExifDateResult {
  bool ok = false;  // false: not a JPEG, or its metadata could not be read
  QString error;
  QDateTime original;  // DateTimeOriginal; invalid when absent or zero
};

ExifDateResult ReadExifDateTimeOriginal(const QString& path);

// Sets the EXIF pixel dimensions (0xA002, 0xA003) of an in-memory JPEG to
// width x height where they differ. Every other segment is carried over.
Result SetExifPixelDimensions(QByteArray& jpeg, int width, int height);

struct ExifDimensions {
  bool ok = false;
  long width = -1;  // -1 when the tag is absent
  long height = -1;
  int orientation = 1;  // EXIF orientation, 1 when absent
  // Orientations 5 to 8 show the stored picture turned by a quarter.
  bool Transposed() const { return orientation >= 5 && orientation <= 8; }
};
ExifDimensions ReadExifPixelDimensions(const QByteArray& jpeg);

// Writes metadata values into an in-memory JPEG: tags by their full key
// ("Exif.Photo.DateTimeOriginal", "Xmp.dc.title", "Iptc.Application2.Caption"),
// an ICC profile and a JPEG comment (each skipped when empty).
Result WriteMetadataTags(QByteArray& jpeg, const QList<QPair<QString, QString>>& tags, const QByteArray& icc,
                         const QString& comment);

// Sets the metadata library up for photos read on several threads at once.
// Call it from the thread that starts them; later calls cost nothing.
void PreparePhotoMetadata();
