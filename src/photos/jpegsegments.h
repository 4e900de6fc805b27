#pragma once

#include <QByteArray>
#include <QList>

// Carries the metadata segments of one JPEG file (APP1..APP15, COM and a
// JFIF APP0: EXIF, XMP, IPTC, ICC profiles, comments, maker data) into
// another, freshly encoded one. Each segment is kept byte for byte,
// marker and length included.

struct JpegSegments {
  bool ok = false;          // false: not a JPEG or a broken segment chain
  QList<QByteArray> items;  // complete segments in file order
};

JpegSegments ExtractMetadataSegments(const QByteArray& jpeg);

// Returns newJpeg with its own metadata segments replaced by the given
// ones (SOI, the segments, then newJpeg's coding segments and scan). When
// the list is empty newJpeg is returned unchanged. An empty result means
// newJpeg could not be parsed.
QByteArray InjectMetadataSegments(const QByteArray& newJpeg, const QList<QByteArray>& segments);

// True when data holds a JPEG's whole head: SOI and every segment up to the
// start of its scan (or its end). The metadata of a photo lies there.
bool HasCompleteJpegHead(const QByteArray& jpeg);
