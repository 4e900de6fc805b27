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

// The same filter for a picture that arrives row by row from the top, as a
// JPEG decoder hands it over: only the source rows the filter still needs are
// kept (a few dozen), so a large photo is never held whole in memory. The
// result is the same as ResampleLanczos3Rows's.
//
//   RowStreamResampler r;
//   if (!r.Start(srcW, srcH, dst, dstW, dstH, dstStride)) ...;
//   while (!r.Done()) {
//     int rows = 0;
//     uchar* room = r.Room(rows);         // rows of r.RowStride() bytes
//     int got = ReadRows(room, rows);     // 24-bit RGB, at most rows
//     r.Take(got);
//   }
class RowStreamResampler {
 public:
  RowStreamResampler();
  ~RowStreamResampler();
  RowStreamResampler(const RowStreamResampler&) = delete;
  RowStreamResampler& operator=(const RowStreamResampler&) = delete;

  // False (nothing set up) when a size is empty or the memory cannot be had.
  bool Start(int srcW, int srcH, uchar* dst, int dstW, int dstH, qsizetype dstStride);
  // Where the next source rows go and how many fit (at least one until Done).
  uchar* Room(int& rows);
  qsizetype RowStride() const;
  // rows source rows were written at Room(): every output row whose source
  // rows are all there is made.
  void Take(int rows);
  // Every output row is made; the rest of the source is not needed.
  bool Done() const;

 private:
  struct State;
  State* s_ = nullptr;
};

}  // namespace imaging
