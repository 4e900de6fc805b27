#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging {
namespace {

constexpr int kWeightBits = 14;  // filter weights: 1.0 = 16384
constexpr int kMidBits = 6;      // the rows between the passes keep 6 fractional bits
constexpr double kLobes = 3.0;

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

double Lanczos3(double x) {
  x = std::abs(x);
  return x < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0;
}

// The filter of one direction: for every output pixel the first source pixel
// and a fixed number of weights (zero where the kernel does not reach).
struct Taps {
  int count = 0;
  std::vector<int> start;
  std::vector<int16_t> weights;  // count per output pixel
};

Taps MakeTaps(int srcN, int dstN) {
  Taps t;
  const double scale = double(srcN) / double(dstN);
  const double widen = std::max(scale, 1.0);
  const double support = kLobes * widen;
  t.count = std::min(srcN, int(std::floor(2.0 * support)) + 1);
  t.start.resize(size_t(dstN));
  t.weights.assign(size_t(dstN) * size_t(t.count), 0);
  std::vector<double> w;
  for (int i = 0; i < dstN; ++i) {
    // Pixel centres are at j + 0.5 in both pictures' coordinates.
    const double centre = (i + 0.5) * scale;
    const int first = std::max(0, int(std::floor(centre - support)));
    const int last = std::min(srcN - 1, int(std::ceil(centre + support)));
    w.clear();
    int lo = -1;
    double sum = 0;
    for (int j = first; j <= last; ++j) {
      const double v = Lanczos3((j + 0.5 - centre) / widen);
      if (v == 0.0 && lo < 0) continue;
      if (lo < 0) lo = j;
      w.push_back(v);
      sum += v;
    }
    while (!w.empty() && w.back() == 0.0) w.pop_back();
    if (w.empty() || sum == 0.0) {  // cannot happen for real sizes; keep the nearest pixel
      lo = std::clamp(int(centre), 0, srcN - 1);
      w.assign(1, 1.0);
      sum = 1.0;
    }
    const int start = std::min(lo, srcN - t.count);
    t.start[size_t(i)] = start;
    int16_t* out = &t.weights[size_t(i) * size_t(t.count)];
    int total = 0, biggest = 0;
    for (size_t k = 0; k < w.size() && size_t(lo - start) + k < size_t(t.count); ++k) {
      const int q = int(std::lround(w[k] / sum * (1 << kWeightBits)));
      int16_t& slot = out[size_t(lo - start) + k];
      slot = int16_t(q);
      total += q;
      if (std::abs(q) > std::abs(out[biggest])) biggest = int(&slot - out);
    }
    // The weights add up to exactly one, so flat areas keep their value.
    out[biggest] = int16_t(out[biggest] + ((1 << kWeightBits) - total));
  }
  return t;
}

inline uchar ClampByte(int32_t v) { return uchar(std::clamp(v, 0, 255)); }

// The vertical pass of one output row: the source rows of its taps summed
// into mid, 16 bits a channel with 6 fractional bits (red, green, blue as in
// the source), followed by zeros so that the horizontal pass may read past
// the last pixel. Taps are taken two at a time: a pair of rows and a pair of
// weights give one multiply-add; sums stay in registers across the taps.
void VerticalPass(const uchar* src, qsizetype srcStride, int srcW, const int16_t* w, int count, int start,
                  int16_t* mid) {
  const int rowBytes = srcW * 3;
  constexpr int shift = kWeightBits - kMidBits;
  const uchar* top = src + qsizetype(start) * srcStride;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(1 << (shift - 1));
  // Weight pairs for the taps (an odd last tap pairs with a zero weight on the same row).
  __m128i wpairs[64];
  const int pairs = (count + 1) / 2;
  const bool simd = pairs <= 64;
  if (simd) {
    for (int k = 0; k < pairs; ++k) {
      const int16_t wa = w[2 * k], wb = 2 * k + 1 < count ? w[2 * k + 1] : int16_t(0);
      wpairs[k] = _mm_set1_epi32(int32_t(uint32_t(uint16_t(wa)) | (uint32_t(uint16_t(wb)) << 16)));
    }
    for (; simd && i + 16 <= rowBytes; i += 16) {
      __m128i s0 = half, s1 = half, s2 = half, s3 = half;
      const uchar* a = top + i;
      for (int k = 0; k < pairs; ++k, a += 2 * srcStride) {
        const uchar* b = 2 * k + 1 < count ? a + srcStride : a;
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i alo = _mm_unpacklo_epi8(va, zero), ahi = _mm_unpackhi_epi8(va, zero);
        const __m128i blo = _mm_unpacklo_epi8(vb, zero), bhi = _mm_unpackhi_epi8(vb, zero);
        s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), wpairs[k]));
        s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), wpairs[k]));
        s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), wpairs[k]));
        s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), wpairs[k]));
      }
      __m128i* out = reinterpret_cast<__m128i*>(mid + i);
      _mm_storeu_si128(out, _mm_packs_epi32(_mm_srai_epi32(s0, shift), _mm_srai_epi32(s1, shift)));
      _mm_storeu_si128(out + 1, _mm_packs_epi32(_mm_srai_epi32(s2, shift), _mm_srai_epi32(s3, shift)));
    }
  }
#endif
  for (; i < rowBytes; ++i) {
    int32_t sum = 1 << (shift - 1);
    const uchar* a = top + i;
    for (int k = 0; k < count; ++k, a += srcStride) sum += int32_t(w[k]) * a[0];
    mid[i] = int16_t(sum >> shift);
  }
  std::fill(mid + rowBytes, mid + rowBytes + 8, int16_t(0));
}

// The horizontal pass: each output pixel from its taps along mid, two taps
// (two pixels) a multiply-add. Weights come in pairs, the tap count rounded
// up to even with a zero weight.
void HorizontalPass(const int16_t* mid, const std::vector<int>& starts, const std::vector<int32_t>& pairs,
                    int pairCount, int dstW, uchar* out) {
  constexpr int shift = kWeightBits + kMidBits;
  constexpr int32_t half = 1 << (shift - 1);
  for (int x = 0; x < dstW; ++x) {
    const int16_t* p = mid + size_t(starts[size_t(x)]) * 3;
    const int32_t* w = &pairs[size_t(x) * size_t(pairCount)];
#if defined(__SSE2__)
    __m128i acc = _mm_set1_epi32(half);
    for (int k = 0; k < pairCount; ++k, p += 6) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));  // r0 g0 b0 r1 g1 b1 . .
      const __m128i rgb = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 6));         // r0 r1 g0 g1 b0 b1 . .
      acc = _mm_add_epi32(acc, _mm_madd_epi16(rgb, _mm_set1_epi32(w[k])));
    }
    acc = _mm_srai_epi32(acc, shift);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc, acc), _mm_setzero_si128());
    const uint32_t px = uint32_t(_mm_cvtsi128_si32(bytes));
    out[0] = uchar(px);
    out[1] = uchar(px >> 8);
    out[2] = uchar(px >> 16);
#else
    int32_t r = half, g = half, b = half;
    for (int k = 0; k < pairCount; ++k, p += 6) {
      const int32_t w0 = int16_t(uint32_t(w[k]) & 0xFFFF), w1 = int16_t(uint32_t(w[k]) >> 16);
      r += w0 * p[0] + w1 * p[3];
      g += w0 * p[1] + w1 * p[4];
      b += w0 * p[2] + w1 * p[5];
    }
    out[0] = ClampByte(r >> shift);
    out[1] = ClampByte(g >> shift);
    out[2] = ClampByte(b >> shift);
#endif
    out += 3;
  }
}

// The horizontal taps as pairs of 16-bit weights in one 32-bit word (first
// weight in the low half).
std::vector<int32_t> WeightPairs(const Taps& t, int dstN, int pairCount) {
  std::vector<int32_t> pairs(size_t(dstN) * size_t(pairCount), 0);
  for (int i = 0; i < dstN; ++i) {
    const int16_t* w = &t.weights[size_t(i) * size_t(t.count)];
    for (int k = 0; k < t.count; ++k) {
      int32_t& slot = pairs[size_t(i) * size_t(pairCount) + size_t(k / 2)];
      const uint32_t bits = uint32_t(uint16_t(w[k]));
      slot = int32_t(uint32_t(slot) | (k % 2 ? bits << 16 : bits));
    }
  }
  return pairs;
}

}  // namespace

bool ResampleLanczos3Rows(const uchar* src, int srcW, int srcH, qsizetype srcStride, uchar* dst, int dstW, int dstH,
                          qsizetype dstStride) {
  if (!src || !dst || srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1) return false;
  try {
    const Taps tx = MakeTaps(srcW, dstW);
    const Taps ty = MakeTaps(srcH, dstH);
    const int pairCount = (tx.count + 1) / 2;
    const std::vector<int32_t> pairs = WeightPairs(tx, dstW, pairCount);

    // Output rows are independent: large pictures are shared between threads.
    const double work = double(dstH) * (double(srcW) * ty.count + double(dstW) * tx.count);
    const int threads = work < 4e6 ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const auto rows = [&](int y0, int y1) {
      std::vector<int16_t> mid(size_t(srcW) * 3 + 8);
      for (int y = y0; y < y1; ++y) {
        VerticalPass(src, srcStride, srcW, &ty.weights[size_t(y) * size_t(ty.count)], ty.count, ty.start[size_t(y)],
                     mid.data());
        HorizontalPass(mid.data(), tx.start, pairs, pairCount, dstW, dst + qsizetype(y) * dstStride);
      }
    };
    if (threads == 1) {
      rows(0, dstH);
    } else {
      std::vector<std::thread> pool;
      std::exception_ptr failure;
      std::mutex lock;
      for (int t = 0; t < threads; ++t) {
        const int y0 = int(qint64(dstH) * t / threads), y1 = int(qint64(dstH) * (t + 1) / threads);
        pool.emplace_back([&, y0, y1] {
          try {
            rows(y0, y1);
          } catch (...) {
            std::lock_guard<std::mutex> g(lock);
            failure = std::current_exception();
          }
        });
      }
      for (std::thread& th : pool) th.join();
      if (failure) std::rethrow_exception(failure);
    }
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::system_error&) {  // no thread could be started
    return false;
  }
  return true;
}

struct RowStreamResampler::State {
  int srcW = 0, srcH = 0, dstW = 0, dstH = 0;
  uchar* dst = nullptr;
  qsizetype dstStride = 0;
  Taps tx, ty;
  int pairCount = 0;
  std::vector<int32_t> pairs;
  std::vector<int16_t> mid;
  // The window of source rows: row 0 of it is source row first.
  std::vector<uchar> window;
  qsizetype stride = 0;
  int capacity = 0;
  int first = 0;
  int filled = 0;
  int next = 0;  // the next output row to make

  void Produce() {
    while (next < dstH) {
      const int start = ty.start[size_t(next)];
      if (start + ty.count > first + filled) return;
      VerticalPass(window.data(), stride, srcW, &ty.weights[size_t(next) * size_t(ty.count)], ty.count, start - first,
                   mid.data());
      HorizontalPass(mid.data(), tx.start, pairs, pairCount, dstW, dst + qsizetype(next) * dstStride);
      ++next;
    }
  }
};

RowStreamResampler::RowStreamResampler() = default;
RowStreamResampler::~RowStreamResampler() { delete s_; }

bool RowStreamResampler::Start(int srcW, int srcH, uchar* dst, int dstW, int dstH, qsizetype dstStride) {
  delete s_;
  s_ = nullptr;
  if (!dst || srcW < 1 || srcH < 1 || dstW < 1 || dstH < 1) return false;
  try {
    auto st = std::make_unique<State>();
    st->srcW = srcW;
    st->srcH = srcH;
    st->dst = dst;
    st->dstW = dstW;
    st->dstH = dstH;
    st->dstStride = dstStride;
    st->tx = MakeTaps(srcW, dstW);
    st->ty = MakeTaps(srcH, dstH);
    st->pairCount = (st->tx.count + 1) / 2;
    st->pairs = WeightPairs(st->tx, dstW, st->pairCount);
    st->mid.resize(size_t(srcW) * 3 + 8);
    // The taps of one output row and room to read ahead in batches.
    st->capacity = std::min(srcH, st->ty.count + 16);
    st->stride = (qsizetype(srcW) * 3 + 15) & ~qsizetype(15);
    st->window.resize(size_t(st->stride) * size_t(st->capacity));
    s_ = st.release();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

uchar* RowStreamResampler::Room(int& rows) {
  rows = 0;
  if (!s_ || Done()) return nullptr;
  State& st = *s_;
  if (st.filled == st.capacity) {
    // Rows above the next output row's first tap are no longer needed. The
    // window holds more rows than one output row's taps, so some always go.
    const int drop = std::min(st.ty.start[size_t(st.next)] - st.first, st.filled);
    std::memmove(st.window.data(), st.window.data() + qsizetype(drop) * st.stride,
                 size_t(st.filled - drop) * size_t(st.stride));
    st.first += drop;
    st.filled -= drop;
  }
  rows = std::min(st.capacity - st.filled, st.srcH - (st.first + st.filled));
  return st.window.data() + qsizetype(st.filled) * st.stride;
}

qsizetype RowStreamResampler::RowStride() const { return s_ ? s_->stride : 0; }

void RowStreamResampler::Take(int rows) {
  if (!s_ || rows <= 0) return;
  s_->filled = std::min(s_->capacity, s_->filled + rows);
  s_->Produce();
}

bool RowStreamResampler::Done() const { return s_ && s_->next >= s_->dstH; }

bool ResampleLanczos3(const QImage& src, QImage& dst) {
  if (src.isNull() || dst.isNull() || src.width() < 1 || src.height() < 1 || dst.width() < 1 || dst.height() < 1)
    return false;
  const QImage rgb = src.format() == QImage::Format_RGB888 ? src : src.convertToFormat(QImage::Format_RGB888);
  QImage out(dst.size(), QImage::Format_RGB888);
  if (rgb.isNull() || out.isNull()) return false;
  if (!ResampleLanczos3Rows(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), out.bits(), out.width(),
                            out.height(), out.bytesPerLine()))
    return false;
  dst = std::move(out);
  return true;
}

}  // namespace imaging
