#pragma once
// Picture reduction for photos and thumbnails: a separable Lanczos-3 filter
// in fixed point. When reducing, the filter widens with the factor, so every
// source pixel contributes (no aliasing); when enlarging it interpolates with
// the plain three-lobe kernel. Edges use only the pixels inside the picture,
// with the weights renormalised.
//
// The bilinear SmoothResize (imaging/imagehelpers.h) stays the resampler
// of the About images and pictures, whose output must not change.

#include <QImage>
#include <QtGlobal>

namespace imaging {

// The smallest picture a JPEG decoder's DCT scaling should hand over for a
// target of this many pixels: the scaled decoding is a box-like reduction
// with visible errors unless the filter still reduces by four or more.
inline int DecodeFloor(int target) { return int(qMin<qint64>(qint64(target) * 4, 0x7fffffff)); }

// Resamples a packed 24-bit RGB picture into a packed 24-bit RGB picture of
// another size. Rows are addressed through their strides. Returns false
// (writing nothing) when a size is empty or the working memory cannot be had.
bool ResampleLanczos3Rows(const uchar* src, int srcW, int srcH, qsizetype srcStride, uchar* dst, int dstW, int dstH,
                          qsizetype dstStride);

// The same for pictures: src (any format, converted to 24-bit RGB when it is
// not) into dst at dst's size; dst becomes 24-bit RGB. Returns false, leaving
// dst untouched, when either picture is empty.
bool ResampleLanczos3(const QImage& src, QImage& dst);

}  // namespace imaging
