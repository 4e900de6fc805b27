#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/result.h"

// The program's one JPEG codec: photos on disk and pictures that came from a
// site (covers, posters, backgrounds) are read and written here. The codec
// library stays behind these functions.

enum class JpegError {
  None,
  NotJpeg,   // the data (an empty answer, an error page) does not start like a JPEG stream
  Corrupt,   // a JPEG stream the decoder could not read
  TooLarge,  // a size beyond the decode limit or beyond what the data can hold
};

// Photos are decoded only up to this many pixels (about 900 MB in memory).
inline constexpr qint64 kMaxDecodePixels = 300'000'000;
// Pictures from a site (covers, posters, backgrounds) are meant for a screen;
// a larger one is not worth the memory a hostile site could make us spend.
inline constexpr qint64 kMaxDownloadedPixels = 64'000'000;
// Above this many pixels the size must also be believable for the amount of
// data: even a picture of one colour needs about a byte per few hundred
// pixels, so a header claiming more is a damaged or hostile file.
inline constexpr qint64 kPlausibleWithoutDataPixels = 64'000'000;
inline constexpr qint64 kMaxPixelsPerByte = 1024;

struct JpegDecodeResult {
  JpegError error = JpegError::None;
  QString message;  // decoder text when error != None
  int width = 0;    // true size of the picture
  int height = 0;
  bool grayscale = false;  // one-channel picture
  bool cmyk = false;       // four-channel (CMYK or YCCK) picture
  QImage image;            // 24-bit RGB, possibly at a reduced scale

  bool ok() const { return error == JpegError::None; }
};

// Reads only the frame header: width and height of the picture. A size beyond
// the decode limits is refused here already (TooLarge), so no caller sets
// aside memory for it. A stream that ends before its frame header reads as
// 0 x 0 without an error; the caller decides what an empty picture means.
JpegDecodeResult JpegReadSize(const QByteArray& data);

// Decodes the picture. When minWidth and minHeight are given, the decoder may
// use its DCT scaling to return the smallest scaled picture that is still at
// least minWidth x minHeight; width/height always report the true size.
// Succeeds only with a picture: a stream without a frame is Corrupt.
JpegDecodeResult JpegDecode(const QByteArray& data, int minWidth = 0, int minHeight = 0);

// Decodes the picture straight into a picture of width x height (the
// Lanczos filter of imaging/resample.h, after DCT scaling down to four times
// the target at most): the decoded rows pass through a small window, so a
// large photo never lies whole in memory. image is the resized picture;
// width/height report the true size.
JpegDecodeResult JpegDecodeResized(const QByteArray& data, int width, int height);

// Decodes a picture that came from a site, within kMaxDownloadedPixels.
JpegDecodeResult DecodeDownloadedJpeg(const QByteArray& data);

// What the user reads about a downloaded picture that is a JPEG but did not
// decode: "The JPEG image is damaged: ..." with the decoder's reason, or the
// decode limit it broke.
QString DownloadedJpegError(const JpegDecodeResult& decoded);

// Encodes a picture at quality 1..100. With grayscale the file gets one
// channel (the picture's brightness).
ResultOr<QByteArray> JpegEncode(const QImage& image, int quality, bool grayscale = false);
