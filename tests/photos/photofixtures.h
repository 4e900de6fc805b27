#pragma once
// Real JPEG photos for the photo tests, written into temporary folders.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace photofix {

// A picture with a smooth pattern (so resampling has something to do).
QImage Pattern(int width, int height);

// Encodes a picture as JPEG.
QByteArray Jpeg(const QImage& image, int quality = 90);

// A JPEG of the given size carrying EXIF (camera, date taken unless invalid,
// pixel dimensions), XMP, IPTC, an ICC profile and a comment.
QByteArray PhotoWithMetadata(int width, int height, const QDateTime& taken = {});

// A small but valid ICC profile (sRGB-like header).
QByteArray IccProfile();

// The JPEG with the size in its frame header changed to width x height (its
// scan stays as it was, so the data no longer fits the header).
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height);

void WriteBytes(const QString& path, const QByteArray& data);
QByteArray ReadBytes(const QString& path);

}  // namespace photofix
