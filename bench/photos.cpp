// Resampling and the resize pipeline on a 6000 x 4000 photo fitted into
// 1920 x 1080: the parts that decide how long a resize job takes per photo.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include "imaging/imagehelpers.h"
#include "imaging/jpegcodec.h"
#include "imaging/resample.h"
#include "photos/jpegsegments.h"
#include "photos/photoexif.h"

namespace {

// Makes a repeatable test photo: the seed restarts at 12345 on every call, so equal sizes give
// equal pixels, with a red and green gradient across the frame and a blue checker of 40-pixel
// squares.
QImage Photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  quint32 seed = 12345;
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // Linear congruential step; the top four bits give 0..15, so the noise lies in -8..7 and
      // qBound keeps each channel within 0..255.
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      row[3 * x] = uchar(qBound(0, x * 255 / w + noise, 255));
      row[3 * x + 1] = uchar(qBound(0, y * 255 / h + noise, 255));
      // For example, at x=45 and y=10 the term (1 + 0) % 2 is 1, so blue is 200 plus noise; at
      // x=10 and y=10 it is 0 plus noise.
      row[3 * x + 2] = uchar(qBound(0, ((x / 40 + y / 40) % 2) * 200 + noise, 255));
    }
  }
  return img;
}

const QByteArray& SourceJpeg() {
  // The source JPEG is encoded and tagged once, on first use, and then shared by every benchmark
  // that reads it, so its cost stays out of their timings.
  static const QByteArray data = [] {
    QByteArray jpeg = JpegEncode(Photo(6000, 4000), 92).value();
    (void)WriteMetadataTags(jpeg,
                            {{"Exif.Image.Make", "Bench"},
                             {"Exif.Photo.PixelXDimension", "6000"},
                             {"Exif.Photo.PixelYDimension", "4000"},
                             {"Xmp.dc.title", "bench"},
                             {"Iptc.Application2.Caption", "bench"}},
                            {}, "bench");
    return jpeg;
  }();
  return data;
}

void BM_SmoothResize_2250x1500_to_1620x1080(benchmark::State& state) {
  // Source and target are both 3:2, so only the scale changes; dst is made once outside the loop,
  // so only the resampling is timed.
  QImage src = Photo(2250, 1500);
  QImage dst(1620, 1080, QImage::Format_RGB888);
  for (auto _ : state) {
    SmoothResize(src, dst);
    benchmark::DoNotOptimize(dst.constBits());
  }
}
BENCHMARK(BM_SmoothResize_2250x1500_to_1620x1080)->Unit(benchmark::kMillisecond);

void BM_DecodeScaled_6000x4000(benchmark::State& state) {
  const QByteArray& data = SourceJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(JpegDecode(data, 1620, 1080).image.constBits());
}
BENCHMARK(BM_DecodeScaled_6000x4000)->Unit(benchmark::kMillisecond);

void BM_Encode_1620x1080_Q90(benchmark::State& state) {
  const QImage img = Photo(1620, 1080);
  // The image is built before the loop, so each iteration times only the encoding at quality 90.
  for (auto _ : state) benchmark::DoNotOptimize(JpegEncode(img, 90)->size());
}
BENCHMARK(BM_Encode_1620x1080_Q90)->Unit(benchmark::kMillisecond);

void BM_MetadataCopyAndExifSize(benchmark::State& state) {
  const QByteArray& data = SourceJpeg();
  const QByteArray fresh = JpegEncode(Photo(160, 120), 90).value();
  for (auto _ : state) {
    // A small fresh JPEG takes the source's metadata segments and then gets the new pixel size
    // written in, so this measures the metadata handling with little pixel data behind it.
    QByteArray out = InjectMetadataSegments(fresh, ExtractMetadataSegments(data).items);
    (void)SetExifPixelDimensions(out, 1620, 1080);
    benchmark::DoNotOptimize(out.size());
  }
}
BENCHMARK(BM_MetadataCopyAndExifSize)->Unit(benchmark::kMillisecond);

// The photo jobs' way: decoded rows pass through the Lanczos filter as they
// come, against decoding the whole photo first and filtering it after.
void BM_DecodeResized_6000x4000_to_1620x1080(benchmark::State& state) {
  const QByteArray& data = SourceJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(JpegDecodeResized(data, 1620, 1080).image.constBits());
}
BENCHMARK(BM_DecodeResized_6000x4000_to_1620x1080)->Unit(benchmark::kMillisecond);

void BM_DecodeWholeThenLanczos_6000x4000_to_1620x1080(benchmark::State& state) {
  const QByteArray& data = SourceJpeg();
  for (auto _ : state) {
    const JpegDecodeResult dec = JpegDecode(data, imaging::DecodeFloor(1620), imaging::DecodeFloor(1080));
    // The target is allocated inside the loop here, and JpegDecodeResized also returns a new image
    // on each call, so both sides include an allocation.
    QImage dst(1620, 1080, QImage::Format_RGB888);
    imaging::ResampleLanczos3(dec.image, dst);
    benchmark::DoNotOptimize(dst.constBits());
  }
}
BENCHMARK(BM_DecodeWholeThenLanczos_6000x4000_to_1620x1080)->Unit(benchmark::kMillisecond);

// Decode at reduced scale, SmoothResize, encode, metadata: one photo in memory.
void BM_WholePipeline_6000x4000_to_1920x1080(benchmark::State& state) {
  const QByteArray& data = SourceJpeg();
  for (auto _ : state) {
    // A 6000 x 4000 photo fitted into 1920 x 1080 is limited by height: 4000 to 1080 is a factor
    // of 0.27, and 6000 times 0.27 gives 1620, hence the 1620 x 1080 target.
    JpegDecodeResult dec = JpegDecode(data, 1620, 1080);
    QImage dst(1620, 1080, QImage::Format_RGB888);
    SmoothResize(dec.image, dst);
    QByteArray out = InjectMetadataSegments(JpegEncode(dst, 90).value(), ExtractMetadataSegments(data).items);
    (void)SetExifPixelDimensions(out, 1620, 1080);
    benchmark::DoNotOptimize(out.size());
  }
}
BENCHMARK(BM_WholePipeline_6000x4000_to_1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
