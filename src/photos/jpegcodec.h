#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG decoding and encoding for the photo jobs. The codec library stays
// behind these functions.

enum class JpegError {
  None,
  NotJpeg,   // the data does not start like a JPEG stream
  Corrupt,   // a JPEG stream the decoder could not read
  TooLarge,  // a size beyond the decode limit or beyond what the data can hold
};

// Pictures are decoded only up to this many pixels (about 900 MB in memory).
inline constexpr qint64 kMaxDecodePixels = 300'000'000;
// Above this many pixels the size must also be believable for the amount of
// data: even a picture of one colour needs about a byte per few hundred
// pixels, so a header claiming more is a damaged or hostile file.
inline constexpr qint64 kPlausibleWithoutDataPixels = 64'000'000;
inline constexpr qint64 kMaxPixelsPerByte = 1024;

struct JpegDecodeResult {
  JpegError error = JpegError::None;
  QString message;  // decoder text when error != None
  int width = 0;    // true size of the photo
  int height = 0;
  bool grayscale = false;  // one-channel photo
  bool cmyk = false;       // four-channel (CMYK or YCCK) photo
  QImage image;            // 24-bit RGB, possibly at a reduced scale
};

// Reads only the frame header: width and height of the photo. A size beyond
// the decode limits is refused here already (TooLarge), so no caller sets
// aside memory for it.
JpegDecodeResult JpegReadSize(const QByteArray& data);

// Decodes the photo. When minWidth and minHeight are given, the decoder may
// use its DCT scaling to return the smallest scaled picture that is still at
// least minWidth x minHeight; width/height always report the true size.
JpegDecodeResult JpegDecode(const QByteArray& data, int minWidth = 0, int minHeight = 0);

// Encodes a picture at quality 1..100. Returns an empty array on failure
// (with the reason in *error when given).
// With grayscale the file gets one channel (the picture's green channel).
QByteArray JpegEncode(const QImage& image, int quality, QString* error = nullptr, bool grayscale = false);
