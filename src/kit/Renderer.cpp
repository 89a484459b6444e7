#include "kit/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/PixelMath.h"
#include "kit/PixelRect.h"
#include "kit/Tilemap.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIT_AVX2_RUNS 1
#endif

namespace kit {

namespace {

int32_t toPixel(double v) {
  if (!(v == v)) return 0;
  if (v < -1e9) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int32_t>(v);
}

// The pixels whose centres lie in [l, r) x [t, b).
PixelRect pixelsOf(double l, double t, double r, double b) {
  return {toPixel(std::ceil(l - 0.5)), toPixel(std::ceil(t - 0.5)), toPixel(std::ceil(r - 0.5)),
          toPixel(std::ceil(b - 0.5))};
}

// The target pixels covered by the bounding box of a rectangle mapped by m.
PixelRect mappedPixels(const Matrix& m, double x, double y, double w, double h) {
  const Point p[4] = {m.transformPoint({x, y}), m.transformPoint({x + w, y}),
                      m.transformPoint({x + w, y + h}), m.transformPoint({x, y + h})};
  double l = p[0].x, r = p[0].x, t = p[0].y, b = p[0].y;
  for (const Point& q : p) {
    l = std::min(l, q.x), r = std::max(r, q.x), t = std::min(t, q.y), b = std::max(b, q.y);
  }
  return pixelsOf(l, t, r, b);
}

using pixel::floorToInt;

// How a run fades its pixels: each alpha becomes table[alpha] (256 bytes,
// readable 3 bytes past the end, table[0] == 0), which is
// min(255, floor(alpha * multiplier)) worked out in doubles when the
// multiplier is not 0.
struct Fade {
  const uint8_t* table = nullptr;
  double multiplier = 0;
  uint32_t opaque = 0;  // table[255]
};

// A colour transform as four channel tables, exactly as
// ColorTransform::apply computes them.
struct Lut {
  bool identity = true;
  bool same[4] = {true, true, true, true};  // alpha, red, green, blue
  double alphaMultiplier = 1;
  double alphaOffset = 0;
  // Only the tables of channels that change are written, and only those are
  // read: a table never built costs neither the writing nor a place in the
  // cache.
  uint8_t table[4][256];

  Lut() = default;
  explicit Lut(const ColorTransform& ct) { build(ct); }
  // Only the tables of the channels that change are written (and read).
  void build(const ColorTransform& ct) {
    identity = ct.isIdentity();
    same[0] = same[1] = same[2] = same[3] = true;
    alphaMultiplier = ct.alphaMultiplier;
    alphaOffset = ct.alphaOffset;
    if (identity) return;
    const double m[4] = {ct.alphaMultiplier, ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier};
    const double o[4] = {ct.alphaOffset, ct.redOffset, ct.greenOffset, ct.blueOffset};
    for (int c = 0; c < 4; ++c) {
      same[c] = m[c] == 1 && o[c] == 0;
      if (same[c]) continue;
      for (int v = 0; v < 256; ++v) {
        const double r = static_cast<double>(v) * m[c] + o[c];
        table[c][v] = !(r > 0) ? 0 : r >= 255 ? 255 : static_cast<uint8_t>(static_cast<uint32_t>(r));
      }
    }
  }
  // Only the alpha changes (an object's alpha).
  bool alphaOnly() const { return !identity && same[1] && same[2] && same[3]; }
  // The alpha table of a transform that only fades (alpha only, and
  // transparent pixels stay transparent), or null.
  const uint8_t* fadeTable() const { return alphaOnly() && table[0][0] == 0 ? table[0] : nullptr; }
  // The fade of a transform that only fades: its alpha table, and its
  // multiplier where the table is nothing but the multiplier (no offset,
  // a finite multiplier above 0), so that a run can work each alpha out as
  // the table was made instead of reading the table.
  Fade fade() const {
    Fade f;
    f.table = fadeTable();
    if (f.table != nullptr) f.opaque = f.table[255];
    if (f.table != nullptr && alphaOffset == 0 && alphaMultiplier > 0 && alphaMultiplier < 1e300) {
      f.multiplier = alphaMultiplier;
    }
    return f;
  }
  uint32_t apply(uint32_t p) const {
    const uint32_t a = same[0] ? (p >> 24) : table[0][p >> 24];
    const uint32_t r = same[1] ? ((p >> 16) & 0xFF) : table[1][(p >> 16) & 0xFF];
    const uint32_t g = same[2] ? ((p >> 8) & 0xFF) : table[2][(p >> 8) & 0xFF];
    const uint32_t b = same[3] ? (p & 0xFF) : table[3][p & 0xFF];
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
};

// True when the transform turns every alpha into 0.
bool hidesAll(const ColorTransform& ct) {
  return !(ct.alphaMultiplier * 255 + ct.alphaOffset > 0) && !(ct.alphaOffset > 0);
}

enum Mode { OVER_OPAQUE, OVER, MULTIPLY };

template <int M>
inline void put(uint32_t& d, uint32_t s) {
  if constexpr (M == OVER_OPAQUE) {
    const uint32_t a = s >> 24;
    if (a == 255) {
      d = s;
    } else if (a != 0) {
      d = pixel::overOpaque(s, d);
    }
  } else if constexpr (M == OVER) {
    d = pixel::over(s, d);
  } else {
    d = pixel::multiply(s, d);
  }
}

// Source-over runs into an opaque target. overRun lays n pixels read from s
// with `step` (1 or -1), each by its own alpha; constRun the same with the
// alpha `a` for every pixel; colorRun one colour over n pixels. The
// arithmetic is overOpaque's, done four pixels at a time where the
// processor has SSE2: alpha 0 and 255 come out exactly as the destination
// and the source, so no pixel needs a branch, and four pixels that are all
// transparent or all opaque are skipped or copied.
#if defined(__SSE2__)
inline __m128i load4(const uint32_t* s, int32_t step) {
  if (step == 1) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 3));
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

// Two pixels as 16-bit lanes, blended with the alpha lanes a.
inline __m128i blend2(__m128i s, __m128i d, __m128i a) {
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i c128 = _mm_set1_epi16(128);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
  t = _mm_add_epi16(t, c128);
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i alphaLanes(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four source pixels over four opaque destination pixels.
inline __m128i over4(__m128i sv, __m128i dv) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sl = _mm_unpacklo_epi8(sv, zero), sh = _mm_unpackhi_epi8(sv, zero);
  const __m128i dl = _mm_unpacklo_epi8(dv, zero), dh = _mm_unpackhi_epi8(dv, zero);
  const __m128i out = _mm_packus_epi16(blend2(sl, dl, alphaLanes(sl)), blend2(sh, dh, alphaLanes(sh)));
  return _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

void overRunSse(uint32_t* d, const uint32_t* s, int32_t n, int32_t step) {
  int32_t k = 0;
#if defined(__SSE2__)
  const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; k + 4 <= n; k += 4) {
    const __m128i sv = load4(s + k * step, step);
    const __m128i a = _mm_and_si128(sv, alphas);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), sv);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), over4(sv, dv));
  }
#endif
  for (; k < n; ++k) d[k] = pixel::overOpaque(s[k * step], d[k]);
}

void constRunSse(uint32_t* d, const uint32_t* s, int32_t n, int32_t step, uint32_t a) {
  int32_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i av = _mm_set1_epi16(static_cast<int16_t>(a));
  for (; k + 4 <= n; k += 4) {
    const __m128i sv = load4(s + k * step, step);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    const __m128i out =
        _mm_packus_epi16(blend2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), av),
                         blend2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), av));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_or_si128(out, opaque));
  }
#endif
  for (; k < n; ++k) d[k] = pixel::overOpaque((s[k * step] & 0xFFFFFF) | (a << 24), d[k]);
}

#if defined(KIT_AVX2_RUNS)
// The same runs eight pixels at a time where the processor has AVX2 (asked
// once, at the first run): the arithmetic comes out the same, lane for
// lane, so every pixel is as above.
#define KIT_AVX2 __attribute__((target("avx2")))
// Small steps of the runs, always inlined into them.
#define KIT_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

KIT_AVX2_INLINE __m256i blend8(__m256i s, __m256i d, __m256i a) {
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i c128 = _mm256_set1_epi16(128);
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(c255, a)));
  t = _mm256_add_epi16(t, c128);
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Lanes 0 to n - 1 set (0 < n < 8).
KIT_AVX2_INLINE __m256i tailMask(int32_t n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight source pixels of a run from step k on: s[k] to s[k + 7] forward,
// s[-k] down to s[-k - 7] backward (a mirrored run), in the target's order.
template <bool kBack>
KIT_AVX2_INLINE __m256i runLoad8(const uint32_t* s, int32_t k) {
  if constexpr (!kBack) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
  } else {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - k - 7));
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  }
}

// The last m (0 < m < 8) source pixels of a run from step k on, the lanes
// past them 0 (transparent) and never read.
template <bool kBack>
KIT_AVX2_INLINE __m256i runLoadTail(const uint32_t* s, int32_t k, int32_t m) {
  if constexpr (!kBack) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(s + k), tailMask(m));
  } else {
    const __m256i high = _mm256_cmpgt_epi32(_mm256_set1_epi32(m), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    const __m256i v = _mm256_maskload_epi32(reinterpret_cast<const int*>(s - k - 7), high);
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  }
}

// div255(s * a + d * (255 - a)) in 16-bit lanes, as ((t + 128) * 257) >> 16,
// which equals it for every t up to 255 * 255.
KIT_AVX2_INLINE __m256i mix8(__m256i s16, __m256i d16, __m256i a, __m256i ia) {
  const __m256i t = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, ia)), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Eight source pixels, each by its own alpha, over eight opaque ones: the
// blue and red channels in one set of 16-bit lanes, green (and alpha,
// thrown away) in another.
KIT_AVX2_INLINE __m256i over8(__m256i sv, __m256i dv) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
  const __m256i c255 = _mm256_set1_epi16(255);
  // Each pixel's alpha in both of its 16-bit lanes.
  const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1,
                                          3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  const __m256i a = _mm256_shuffle_epi8(sv, spread);
  const __m256i ia = _mm256_sub_epi16(c255, a);
  const __m256i rb = mix8(_mm256_and_si256(sv, lowBytes), _mm256_and_si256(dv, lowBytes), a, ia);
  const __m256i ga = mix8(_mm256_srli_epi16(sv, 8), _mm256_srli_epi16(dv, 8), a, ia);
  return _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi16(ga, 8)),
                         _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// How a run lays its pixels: each by its own alpha, by its alpha's entry
// in the fade's table, or by its alpha times the fade's multiplier.
enum RunFade { PLAIN, BY_TABLE, BY_MULTIPLIER };

// Eight pixels' alphas faded as the table was made: floor(a * multiplier)
// in doubles, at most 255, in the alpha byte of each lane. The double
// product is the table's own, so every alpha comes out as its entry,
// without reading the table.
KIT_AVX2_INLINE __m256i multipliedAlphas8(__m256i sv, __m256d multiplier) {
  const __m256i a = _mm256_srli_epi32(sv, 24);
  const __m256d c255 = _mm256_set1_pd(255);
  const __m256d lo =
      _mm256_min_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(a)), multiplier), c255);
  const __m256d hi =
      _mm256_min_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1)), multiplier), c255);
  const __m256i faded =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(lo)), _mm256_cvttpd_epi32(hi), 1);
  return _mm256_slli_epi32(faded, 24);
}

// Eight pixels with their alphas faded; opaqueFaded holds the faded alpha
// of 255 in the alpha byte of every lane.
template <int kFade>
KIT_AVX2_INLINE __m256i fade8(__m256i sv, const Fade* fade, __m256d multiplier, __m256i opaqueFaded) {
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i fa = opaqueFaded;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alphas), alphas)) != -1) {
    if constexpr (kFade == BY_MULTIPLIER) {
      fa = multipliedAlphas8(sv, multiplier);
    } else {
      const __m256i looked =
          _mm256_i32gather_epi32(reinterpret_cast<const int*>(fade->table), _mm256_srli_epi32(sv, 24), 1);
      fa = _mm256_slli_epi32(looked, 24);
    }
  }
  return _mm256_or_si256(_mm256_andnot_si256(alphas, sv), fa);
}

// The eight target pixels from d + k on with the run's pixels from step k on
// laid over them, each by its own alpha or faded. `write` is false when
// they stay as they are. Eight opaque pixels of a plain run are copied
// without reading the target.
template <bool kBack, int kFade>
KIT_AVX2_INLINE __m256i runGroup8(const uint32_t* d, const uint32_t* s, int32_t k, const Fade* fade,
                                  __m256d multiplier, __m256i opaqueFaded, bool& write) {
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i sv = runLoad8<kBack>(s, k);
  const bool opaque = _mm256_testc_si256(sv, alphas);  // every alpha bit set
  write = !_mm256_testz_si256(sv, alphas);             // some alpha bit set
  if (!write) return sv;
  if constexpr (kFade != PLAIN) {
    sv = opaque ? _mm256_or_si256(_mm256_andnot_si256(alphas, sv), opaqueFaded)
                : fade8<kFade>(sv, fade, multiplier, opaqueFaded);
  } else if (opaque) {
    return sv;
  }
  return over8(sv, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k)));
}

// The constants of a run, set once for all its rows.
struct RunConsts {
  __m256d multiplier;
  __m256i opaqueFaded;
};

template <int kFade>
KIT_AVX2_INLINE RunConsts runConsts(const Fade* fade) {
  const __m256d multiplier = _mm256_set1_pd(kFade == BY_MULTIPLIER ? fade->multiplier : 0);
  const uint32_t opaqueAlpha = kFade == PLAIN ? 0 : fade->opaque;
  return {multiplier, _mm256_set1_epi32(static_cast<int>(opaqueAlpha << 24))};
}

// A run of n pixels, eight at a time. Of a run of eight or more, the last
// eight are worked out before the group before them is written, and laid
// last, over it: the pixels in both come out the same from either. The
// pixels are read in order (the processor's look-ahead follows a row
// forward; a row read from its end first waited for it). Shorter runs go
// through masked loads and stores, the lanes past the run reading as
// transparent and not written.
template <bool kBack, int kFade>
KIT_AVX2_INLINE void layRunBody(uint32_t* d, const uint32_t* s, int32_t n, const Fade* fade, RunConsts c) {
  if (n < 8) {
    const __m256i mask = tailMask(n);
    __m256i sv = runLoadTail<kBack>(s, 0, n);
    if constexpr (kFade != PLAIN) sv = fade8<kFade>(sv, fade, c.multiplier, c.opaqueFaded);
    const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, over8(sv, dv));
    return;
  }
  int32_t k = 0;
  for (; k + 16 < n; k += 8) {
    bool write = false;
    const __m256i out = runGroup8<kBack, kFade>(d, s, k, fade, c.multiplier, c.opaqueFaded, write);
    if (write) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), out);
  }
  bool lastWrite = false;
  const __m256i last = runGroup8<kBack, kFade>(d, s, n - 8, fade, c.multiplier, c.opaqueFaded, lastWrite);
  if (k + 8 < n) {  // the group before the last eight
    bool write = false;
    const __m256i out = runGroup8<kBack, kFade>(d, s, k, fade, c.multiplier, c.opaqueFaded, write);
    if (write) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), out);
  }
  if (lastWrite) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), last);
}

template <bool kBack, int kFade>
KIT_AVX2 void layRunAvx2(uint32_t* d, const uint32_t* s, int32_t n, const Fade* fade) {
  layRunBody<kBack, kFade>(d, s, n, fade, runConsts<kFade>(fade));
}

// n opaque pixels copied, forward or mirrored, eight at a time in order
// (the last eight over the group before them).
template <bool kBack>
KIT_AVX2_INLINE void copyRunAvx2(uint32_t* d, const uint32_t* s, int32_t n) {
  if (n < 8) {
    for (int32_t k = 0; k < n; ++k) d[k] = kBack ? *(s - k) : s[k];
    return;
  }
  for (int32_t k = 0; k + 8 < n; k += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), runLoad8<kBack>(s, k));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), runLoad8<kBack>(s, n - 8));
}

KIT_AVX2 void constRunAvx2(uint32_t* d, const uint32_t* s, int32_t n, uint32_t a) {
  const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i av = _mm256_set1_epi16(static_cast<int16_t>(a));
  int32_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
    const __m256i out =
        _mm256_packus_epi16(blend8(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), av),
                            blend8(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), av));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_or_si256(out, alphas));
  }
  if (k < n) {
    const __m256i mask = tailMask(n - k);
    const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + k), mask);
    const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + k), mask);
    const __m256i out =
        _mm256_packus_epi16(blend8(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), av),
                            blend8(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), av));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + k), mask, _mm256_or_si256(out, alphas));
  }
}

// Whether the processor has AVX2, asked once before anything is drawn.
bool avx2Present() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
const bool kHasAvx2 = avx2Present();
bool wideRunsOn = kHasAvx2;

inline bool hasAvx2() { return wideRunsOn; }
#endif

// The faded run without AVX2: the faded pixels made a few at a time, then
// laid as a run.
void fadeRunSse(uint32_t* d, const uint32_t* s, int32_t n, int32_t step, const uint8_t* table) {
  uint32_t faded[64];
  for (int32_t k = 0; k < n; k += 64) {
    const int32_t m = std::min<int32_t>(64, n - k);
    for (int32_t q = 0; q < m; ++q) {
      const uint32_t p = s[(k + q) * step];
      faded[q] = (p & 0xFFFFFFu) | static_cast<uint32_t>(table[p >> 24]) << 24;
    }
    overRunSse(d + k, faded, m, 1);
  }
}

// A run of pixels laid forward or mirrored, plain or faded (fade not null),
// chosen once for a whole picture.
using RunFn = void (*)(uint32_t* d, const uint32_t* s, int32_t n, const Fade* fade);

RunFn pickRun(bool back, const Fade* fade) {
#if defined(KIT_AVX2_RUNS)
  if (hasAvx2()) {
    if (fade == nullptr) return back ? layRunAvx2<true, PLAIN> : layRunAvx2<false, PLAIN>;
    if (fade->multiplier != 0)
      return back ? layRunAvx2<true, BY_MULTIPLIER> : layRunAvx2<false, BY_MULTIPLIER>;
    return back ? layRunAvx2<true, BY_TABLE> : layRunAvx2<false, BY_TABLE>;
  }
#endif
  if (fade != nullptr) {
    return back ? [](uint32_t* d, const uint32_t* s, int32_t n,
                     const Fade* f) { fadeRunSse(d, s, n, -1, f->table); }
                : [](uint32_t* d, const uint32_t* s, int32_t n, const Fade* f) {
                    fadeRunSse(d, s, n, 1, f->table);
                  };
  }
  return back ? [](uint32_t* d, const uint32_t* s, int32_t n, const Fade*) { overRunSse(d, s, n, -1); }
              : [](uint32_t* d, const uint32_t* s, int32_t n, const Fade*) { overRunSse(d, s, n, 1); };
}

void overRun(uint32_t* d, const uint32_t* s, int32_t n, int32_t step = 1) {
  pickRun(step < 0, nullptr)(d, s, n, nullptr);
}

void fadeRun(uint32_t* d, const uint32_t* s, int32_t n, int32_t step, const Fade& fade) {
  pickRun(step < 0, &fade)(d, s, n, &fade);
}

// n pixels read backwards from s (s, s - 1, ...), copied.
void reverseCopy(uint32_t* d, const uint32_t* s, int32_t n) {
  int32_t k = 0;
#if defined(__SSE2__)
  for (; k + 4 <= n; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), load4(s - k, -1));
#endif
  for (; k < n; ++k) d[k] = *(s - k);
}

// Rows of an unscaled picture: row r lays source row srow + r * sstride,
// from its first pixel that is not transparent to its last (its span,
// spans[r * spanStep]) within source columns [uLo, uEnd), source column u
// landing on target column x0 + u (x0 - u mirrored) of target row
// drow + r * dstride. A plain row that is one opaque run is copied.
struct Rows {
  uint32_t* drow = nullptr;
  ptrdiff_t dstride = 0;
  const uint32_t* srow = nullptr;
  ptrdiff_t sstride = 0;
  const BitmapData::RowSpan* spans = nullptr;
  ptrdiff_t spanStep = 0;
  int32_t count = 0;
  int32_t uLo = 0;
  int32_t uEnd = 0;
  int32_t x0 = 0;
};

// Where row r of the rows lands: its run's target and source pixels and
// length, or false when it shows nothing.
template <bool kBack>
inline bool rowRun(const Rows& p, const BitmapData::RowSpan& span, uint32_t* drow, const uint32_t* srow,
                   uint32_t*& d, const uint32_t*& s, int32_t& n) {
  const int32_t a = std::max<int32_t>(span.x0, p.uLo);
  const int32_t b = std::min<int32_t>(span.x1, p.uEnd);
  if (a >= b) return false;
  n = b - a;
  d = drow + (kBack ? p.x0 - (b - 1) : p.x0 + a);
  s = srow + (kBack ? b - 1 : a);
  return true;
}

using RowsFn = void (*)(const Rows& p, const Fade* fade);

#if defined(KIT_AVX2_RUNS)
// All the rows in one function: the constants of the runs set once, no
// call per row.
template <bool kBack, int kFade>
KIT_AVX2 void layRowsAvx2(const Rows& p, const Fade* fade) {
  const RunConsts c = runConsts<kFade>(fade);
  uint32_t* drow = p.drow;
  const uint32_t* srow = p.srow;
  const BitmapData::RowSpan* span = p.spans;
  for (int32_t r = 0; r < p.count; ++r, drow += p.dstride, srow += p.sstride, span += p.spanStep) {
    uint32_t* d;
    const uint32_t* s;
    int32_t n;
    if (!rowRun<kBack>(p, *span, drow, srow, d, s, n)) continue;
    if (kFade == PLAIN && span->solid) {
      copyRunAvx2<kBack>(d, s, n);
    } else {
      layRunBody<kBack, kFade>(d, s, n, fade, c);
    }
  }
}
#endif

// The rows without AVX2: each row through the SSE2 runs.
template <bool kBack>
void layRowsSse(const Rows& p, const Fade* fade) {
  uint32_t* drow = p.drow;
  const uint32_t* srow = p.srow;
  const BitmapData::RowSpan* span = p.spans;
  for (int32_t r = 0; r < p.count; ++r, drow += p.dstride, srow += p.sstride, span += p.spanStep) {
    uint32_t* d;
    const uint32_t* s;
    int32_t n;
    if (!rowRun<kBack>(p, *span, drow, srow, d, s, n)) continue;
    if (fade != nullptr) {
      fadeRunSse(d, s, n, kBack ? -1 : 1, fade->table);
    } else if (span->solid) {
      if constexpr (kBack) {
        reverseCopy(d, s, n);
      } else {
        std::copy(s, s + n, d);
      }
    } else {
      overRunSse(d, s, n, kBack ? -1 : 1);
    }
  }
}

RowsFn pickRows(bool back, const Fade* fade) {
#if defined(KIT_AVX2_RUNS)
  if (hasAvx2()) {
    if (fade == nullptr) return back ? layRowsAvx2<true, PLAIN> : layRowsAvx2<false, PLAIN>;
    if (fade->multiplier != 0)
      return back ? layRowsAvx2<true, BY_MULTIPLIER> : layRowsAvx2<false, BY_MULTIPLIER>;
    return back ? layRowsAvx2<true, BY_TABLE> : layRowsAvx2<false, BY_TABLE>;
  }
#endif
  return back ? layRowsSse<true> : layRowsSse<false>;
}

void constRun(uint32_t* d, const uint32_t* s, int32_t n, int32_t step, uint32_t a) {
#if defined(KIT_AVX2_RUNS)
  if (step == 1 && n >= 4 && hasAvx2()) {
    constRunAvx2(d, s, n, a);
    return;
  }
#endif
  constRunSse(d, s, n, step, a);
}

void colorRun(uint32_t* d, int32_t n, uint32_t color) {
  int32_t k = 0;
#if defined(__SSE2__)
  const uint32_t a = color >> 24;
  const auto part = [&](uint32_t c) { return static_cast<int16_t>(c * a + 128); };
  // The source's share of each channel, blue, green, red, alpha, twice.
  const int16_t b = part(color & 0xFF), g = part((color >> 8) & 0xFF), r = part((color >> 16) & 0xFF);
  const __m128i src = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
  const __m128i inv = _mm_set1_epi16(static_cast<int16_t>(255 - a));
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const auto mix = [&](__m128i d16) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, inv), src);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; k + 4 <= n; k += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    const __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(dv, zero)), mix(_mm_unpackhi_epi8(dv, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_or_si128(out, opaque));
  }
#endif
  for (; k < n; ++k) d[k] = pixel::overOpaque(color, d[k]);
}

// A row of a turned or scaled picture: source coordinates in 32.32 fixed
// point, (u, v) at the first pixel and stepped by (du, dv).
struct Stepped {
  int64_t u = 0;
  int64_t v = 0;
  int64_t du = 0;
  int64_t dv = 0;
};

// out[k] = the picture's pixel at step k, or 0 (transparent) outside it.
void gatherSteppedScalar(uint32_t* out, int32_t from, int32_t cnt, Stepped p, const uint32_t* base,
                         uint32_t w, uint32_t h, int32_t stride) {
  int64_t fu = p.u + p.du * from, fv = p.v + p.dv * from;
  for (int32_t k = from; k < cnt; ++k, fu += p.du, fv += p.dv) {
    const auto u = static_cast<uint32_t>(static_cast<int32_t>(fu >> 32));
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(fv >> 32));
    out[k] = u < w && v < h ? base[static_cast<size_t>(v) * stride + u] : 0;
  }
}

#if defined(KIT_AVX2_RUNS)
// Steps first to first + 3 of f by d, in 64-bit lanes.
KIT_AVX2_INLINE __m256i steps4(int64_t f, int64_t d, int64_t first) {
  return _mm256_setr_epi64x(f + d * first, f + d * (first + 1), f + d * (first + 2), f + d * (first + 3));
}

// The whole parts (high halves) of two vectors of four 32.32 numbers, as
// eight in order: those of a in the even words, of b in the odd ones, then
// sorted.
KIT_AVX2_INLINE __m256i wholeParts(__m256i a, __m256i b) {
  const __m256i mixed = _mm256_blend_epi32(_mm256_srli_epi64(a, 32), b, 0xAA);
  return _mm256_permutevar8x32_epi32(mixed, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
}

// Eight steps at a time: the coordinates stepped in 64-bit lanes exactly as
// above, their whole parts checked against the picture, and the pixels
// inside fetched with one gather.
KIT_AVX2 void gatherSteppedAvx2(uint32_t* out, int32_t cnt, Stepped p, const uint32_t* base, uint32_t w,
                                uint32_t h, int32_t stride) {
  __m256i u0 = steps4(p.u, p.du, 0), u1 = steps4(p.u, p.du, 4);
  __m256i v0 = steps4(p.v, p.dv, 0), v1 = steps4(p.v, p.dv, 4);
  const __m256i du8 = _mm256_set1_epi64x(p.du * 8), dv8 = _mm256_set1_epi64x(p.dv * 8);
  const __m256i minusOne = _mm256_set1_epi32(-1);
  const __m256i wv = _mm256_set1_epi32(static_cast<int>(w)), hv = _mm256_set1_epi32(static_cast<int>(h));
  const __m256i sv = _mm256_set1_epi32(stride);
  for (int32_t k = 0; k < cnt; k += 8) {
    const __m256i u = wholeParts(u0, u1), v = wholeParts(v0, v1);
    __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(u, minusOne), _mm256_cmpgt_epi32(wv, u)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(v, minusOne), _mm256_cmpgt_epi32(hv, v)));
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(v, sv), u);
    if (k + 8 > cnt) {
      // The last one to seven steps: the lanes past them neither fetched
      // nor written.
      const __m256i mask = tailMask(cnt - k);
      const __m256i px =
          _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base), index,
                                      _mm256_and_si256(inside, mask), 4);
      _mm256_maskstore_epi32(reinterpret_cast<int*>(out + k), mask, px);
      break;
    }
    const __m256i px = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base),
                                                   index, inside, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), px);
    u0 = _mm256_add_epi64(u0, du8);
    u1 = _mm256_add_epi64(u1, du8);
    v0 = _mm256_add_epi64(v0, dv8);
    v1 = _mm256_add_epi64(v1, dv8);
  }
}
#endif

void gatherStepped(uint32_t* out, int32_t cnt, Stepped p, const uint32_t* base, uint32_t w, uint32_t h,
                   int32_t stride) {
#if defined(KIT_AVX2_RUNS)
  if (hasAvx2()) {
    gatherSteppedAvx2(out, cnt, p, base, w, h, stride);
    return;
  }
#endif
  gatherSteppedScalar(out, 0, cnt, p, base, w, h, stride);
}

// A rectangle of a picture, already cut to the picture. It is drawn as
// the pixels at (ox, oy) of a cw x ch canvas that is transparent
// elsewhere (the transform places the canvas); a plain picture is its own
// canvas. Source columns and rows are worked out on the canvas and then
// moved by the whole offset, so a picture kept without its transparent
// margins draws the same pixels as its whole canvas.
struct Image {
  const BitmapData* bd = nullptr;
  const uint32_t* px = nullptr;
  int32_t stride = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t ox = 0;
  int32_t oy = 0;
  int32_t cw = 0;
  int32_t ch = 0;
};

// What a drawing works in beside its target: scratch rows and lists, and
// the colour tables it made, kept by transform in two slots: a table of
// slot 0 is in use (by a tile map) while those of slot 1 (its tiles) are
// made, never while another of its own slot is. Objects faded alike share
// one table instead of making it again.
//
// Kept by the thread from one drawing to the next (a game draws the same
// fades frame after frame): no allocation and no table made again per
// drawing, and what it reads stays in the cache. A drawing that started
// inside another (none does today) gets a fresh one.
struct Scratch {
  std::vector<int32_t> cols;  // source column of each target column
  std::vector<uint32_t> row;  // source pixels gathered for one target row
  std::vector<double> xs;     // crossings of a scanline
  std::vector<Point> pts;     // outline points in target pixels
  std::vector<size_t> ends;   // end index of each outline
  static constexpr int kKept = 8;
  struct Kept {
    ColorTransform key[kKept];
    Lut lut[kKept];
    int count = 0;
    int next = 0;
  };
  Kept kept[2];
  bool busy = false;
};

// The thread's scratch while it is free, else one of the drawing's own.
class ScratchLease {
 public:
  ScratchLease() {
    thread_local Scratch shared;
    if (!shared.busy) {
      scratch_ = &shared;
    } else {
      own_ = std::make_unique<Scratch>();
      scratch_ = own_.get();
    }
    scratch_->busy = true;
  }
  ~ScratchLease() { scratch_->busy = false; }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  Scratch& get() { return *scratch_; }

 private:
  Scratch* scratch_ = nullptr;
  std::unique_ptr<Scratch> own_;
};

struct Ctx {
  explicit Ctx(Scratch& s) : cols(s.cols), row(s.row), xs(s.xs), pts(s.pts), ends(s.ends), kept(s.kept) {}
  uint32_t* px = nullptr;
  int32_t w = 0;
  int32_t h = 0;
  bool opaque = false;
  std::vector<int32_t>& cols;
  std::vector<uint32_t>& row;
  std::vector<double>& xs;
  std::vector<Point>& pts;
  std::vector<size_t>& ends;
  Scratch::Kept* kept;
  Lut identityLut;  // for the common untransformed case

  const Lut& lut(const ColorTransform& ct, int slot = 0) {
    if (ct.isIdentity()) return identityLut;
    Scratch::Kept& k = kept[slot];
    for (int i = 0; i < k.count; ++i)
      if (sameTransform(k.key[i], ct)) return k.lut[i];
    const int i = k.count < Scratch::kKept ? k.count++ : k.next;
    k.next = (i + 1) % Scratch::kKept;
    k.key[i] = ct;
    k.lut[i].build(ct);
    return k.lut[i];
  }
  static bool sameTransform(const ColorTransform& a, const ColorTransform& b) {
    return a.alphaMultiplier == b.alphaMultiplier && a.redMultiplier == b.redMultiplier &&
           a.greenMultiplier == b.greenMultiplier && a.blueMultiplier == b.blueMultiplier &&
           a.alphaOffset == b.alphaOffset && a.redOffset == b.redOffset && a.greenOffset == b.greenOffset &&
           a.blueOffset == b.blueOffset;
  }
};

Mode modeOf(const Ctx& ctx, BlendMode b) {
  if (b == BlendMode::MULTIPLY) return MULTIPLY;
  return ctx.opaque ? OVER_OPAQUE : OVER;
}

// ---- pictures ---------------------------------------------------------

// The colour transform of a picture applied to n of its pixels gathered
// into `out`: only the alpha table for an alpha-only transform.
void applyLut(const Lut& lut, uint32_t* px, int32_t n) {
  if (lut.alphaOnly()) {
    const uint8_t* t = lut.table[0];
    for (int32_t k = 0; k < n; ++k) px[k] = (px[k] & 0xFFFFFFu) | static_cast<uint32_t>(t[px[k] >> 24]) << 24;
    return;
  }
  for (int32_t k = 0; k < n; ++k) px[k] = lut.apply(px[k]);
}

// n picture pixels gathered into buf laid over d with the picture's colour
// transform (buf may be changed).
void layGathered(uint32_t* d, uint32_t* buf, int32_t n, const Lut& lut) {
  if (lut.identity) {
    overRun(d, buf, n);
  } else if (const Fade fade = lut.fade(); fade.table != nullptr) {
    fadeRun(d, buf, n, 1, fade);
  } else {
    applyLut(lut, buf, n);
    overRun(d, buf, n);
  }
}

// True when floor(k * (x + i) + t) is floor(k * x + t) + i * k for every
// whole i in the canvas's range, k being 1 or -1: k * x + t lies well
// inside an integer step, so no rounding of the sums can cross a step.
bool stepsEvenly(double k, double x, double t) {
  if (k != 1 && k != -1) return false;
  const double z = k * x + t;
  if (!(std::abs(z) < 1e6)) return false;
  const double f = z - std::floor(z);
  return f > 1e-6 && f < 1 - 1e-6;
}

// The rows of an unscaled picture (mirrored when kBack) into an opaque
// target, plain or faded (fade not null): each row from its first pixel
// that is not transparent to its last, in one run, since short runs cost
// more to walk than to blend, and eight transparent or opaque pixels at a
// time are skipped or copied. A plain row that is one opaque run is copied.
// Source columns uLo to uHi are shown; source column u lands on target
// column x0 + u (x0 - u mirrored).
struct UnscaledRows {
  int32_t uLo = 0;
  int32_t uHi = 0;
  int32_t x0 = 0;
  int32_t j0 = 0;  // target rows j0 to j1 - 1
  int32_t j1 = 0;
  int32_t v0 = 0;  // the source row of target row j0, stepped by dv
  int32_t dv = 1;
  bool rowsEven = true;  // else each row's source row is worked out
  double vScale = 0;     // from the inverse matrix: v = floor(vScale * (j + 0.5) + vOffset)
  double vOffset = 0;
};

template <bool kBack>
void layUnscaledRows(Ctx& ctx, const Image& img, const UnscaledRows& p, const Fade* fade) {
  const BitmapData::RowSpan* const spans = img.bd->rowSpans() + img.y;
  const RowsFn lay = pickRows(kBack, fade);
  Rows rows;
  // Columns counted from the bitmap's corner, as its spans are.
  rows.uLo = p.uLo + img.x;
  rows.uEnd = p.uHi + 1 + img.x;
  rows.x0 = kBack ? p.x0 + img.x : p.x0 - img.x;
  rows.dstride = ctx.w;
  const uint32_t* const src = img.px + static_cast<size_t>(img.y) * img.stride;
  if (!p.rowsEven) {
    rows.count = 1;
    for (int32_t j = p.j0; j < p.j1; ++j) {
      const int32_t v = floorToInt(p.vScale * (j + 0.5) + p.vOffset) - img.oy;
      if (v < 0 || v >= img.h) continue;
      rows.drow = ctx.px + static_cast<size_t>(j) * ctx.w;
      rows.srow = src + static_cast<size_t>(v) * img.stride;
      rows.spans = spans + v;
      lay(rows, fade);
    }
    return;
  }
  // Source row v0 + (j - j0) * dv for target row j: only the rows inside
  // the picture.
  const int32_t jFirst = std::max(p.j0, p.dv > 0 ? p.j0 - p.v0 : p.j0 + p.v0 - img.h + 1);
  const int32_t jEnd = std::min(p.j1, p.dv > 0 ? p.j0 + img.h - p.v0 : p.j0 + p.v0 + 1);
  if (jFirst >= jEnd) return;
  const int32_t v = p.v0 + (jFirst - p.j0) * p.dv;
  rows.drow = ctx.px + static_cast<size_t>(jFirst) * ctx.w;
  rows.srow = src + static_cast<ptrdiff_t>(v) * img.stride;
  rows.sstride = static_cast<ptrdiff_t>(p.dv) * img.stride;
  rows.spans = spans + v;
  rows.spanStep = p.dv;
  rows.count = jEnd - jFirst;
  lay(rows, fade);
}

// Asks for a picture's pixels ahead of a drawing that reads them out of
// order: a turned picture's rows run slanted through it, which the
// processor does not foresee, so each read that misses the cache would wait
// for its own fetch. Asked for all at once, they come in together. A
// picture larger than a few hundred kilobytes is left alone (it would not
// stay in the cache anyway). Always inlined: a function of nothing but
// prefetches counts as one without effects, and its calls would be dropped.
__attribute__((always_inline)) inline void prefetchImage(const Image& img) {
  constexpr size_t kLine = 64;
  constexpr size_t kMostBytes = 256 * 1024;
  const size_t rowBytes = static_cast<size_t>(img.w) * sizeof(uint32_t);
  if (rowBytes * static_cast<size_t>(img.h) > kMostBytes) return;
  const uint32_t* row = img.px + static_cast<size_t>(img.y) * img.stride + img.x;
  // Whole rows of the bitmap lie one after the other: one block.
  const bool block = img.w == img.stride;
  const int32_t rows = block ? 1 : img.h;
  const size_t bytes = block ? rowBytes * static_cast<size_t>(img.h) : rowBytes;
  for (int32_t v = 0; v < rows; ++v, row += img.stride) {
    const char* line = reinterpret_cast<const char*>(row);
    const char* const end = line + bytes;
    for (; line < end; line += kLine) __builtin_prefetch(line, 0, 2);
    __builtin_prefetch(end - 1, 0, 2);  // the last line, when the row starts inside a line
  }
}

template <int M, bool L>
void blitT(Ctx& ctx, const Image& img, const Matrix& m, const Lut& lut, PixelRect clip) {
  const PixelRect area = mappedPixels(m, 0, 0, img.cw, img.ch).intersect(clip);
  if (area.empty()) return;
  Matrix inv;
  if (!m.invertInto(inv)) return;
  const auto pixelAt = [&](uint32_t& d, uint32_t s) {
    if constexpr (L) s = lut.apply(s);
    if ((s >> 24) == 0) return;
    put<M>(d, s);
  };
  // Into an opaque target, pixels are gathered into a row buffer (with
  // their colour transform) and laid with the SIMD run; transparent ones
  // (outside the picture too) leave the target as it is.
  constexpr bool gather = M == OVER_OPAQUE;
  if constexpr (gather) ctx.row.resize(static_cast<size_t>(ctx.w));
  uint32_t* const buf = ctx.row.data();
  if (m.b == 0 && m.c == 0) {
    // Axis-aligned: one source column per target column, one source row
    // per target row.
    const int32_t n = area.x1 - area.x0;
    const bool forward = m.a == 1;
    const bool backward = m.a == -1;
    const Fade fading = L ? lut.fade() : Fade();
    const Fade* const fade = fading.table != nullptr ? &fading : nullptr;
    // Unscaled rows step the source row by one too.
    const bool rowsEven = stepsEvenly(inv.d, area.y0 + 0.5, inv.ty);
    const int32_t v0 = floorToInt(inv.d * (area.y0 + 0.5) + inv.ty) - img.oy;
    const int32_t dv = inv.d > 0 ? 1 : -1;
    int32_t first = -1, last = -1;
    if (stepsEvenly(inv.a, area.x0 + 0.5, inv.tx)) {
      // Unscaled: the source column moves by one with every target column,
      // u0 + i * du at column area.x0 + i, inside the picture from column
      // first to last.
      const int32_t u0 = floorToInt(inv.a * (area.x0 + 0.5) + inv.tx) - img.ox;
      const int32_t du = inv.a > 0 ? 1 : -1;
      first = std::max(0, du > 0 ? -u0 : u0 - (img.w - 1));
      last = std::min(n - 1, du > 0 ? img.w - 1 - u0 : u0);
      if (first > last) return;
      if (gather && (!L || fade != nullptr)) {
        UnscaledRows rows;
        const int32_t uFirst = u0 + first * du, uLast = u0 + last * du;
        rows.uLo = std::min(uFirst, uLast);
        rows.uHi = std::max(uFirst, uLast);
        rows.x0 = area.x0 + first + (du > 0 ? -uFirst : uFirst);
        rows.j0 = area.y0;
        rows.j1 = area.y1;
        rows.v0 = v0;
        rows.dv = dv;
        rows.rowsEven = rowsEven;
        rows.vScale = inv.d;
        rows.vOffset = inv.ty;
        if (du > 0) {
          layUnscaledRows<false>(ctx, img, rows, fade);
        } else {
          layUnscaledRows<true>(ctx, img, rows, fade);
        }
        return;
      }
      ctx.cols.resize(static_cast<size_t>(n));
      for (int32_t i = 0, u = u0; i < n; ++i, u += du) ctx.cols[i] = i >= first && i <= last ? u : -1;
    } else {
      ctx.cols.resize(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) {
        const int32_t u = floorToInt(inv.a * (area.x0 + i + 0.5) + inv.tx) - img.ox;
        const bool ok = u >= 0 && u < img.w;
        ctx.cols[i] = ok ? u : -1;
        if (ok) {
          if (first < 0) first = i;
          last = i;
        }
      }
    }
    if (first < 0) return;
    // The transform's alpha for opaque pixels, when only the alpha changes.
    const bool alphaOnly = !L || lut.alphaOnly();
    const uint32_t opaqueAlpha = L && alphaOnly ? lut.table[0][255] : 255;
    const BitmapData::OpacityRun* runTable = nullptr;
    const uint32_t* runRows = nullptr;
    if (forward || backward) img.bd->opacityRunTable(runTable, runRows);
    for (int32_t j = area.y0; j < area.y1; ++j) {
      const int32_t v = rowsEven ? v0 + (j - area.y0) * dv : floorToInt(inv.d * (j + 0.5) + inv.ty) - img.oy;
      if (v < 0 || v >= img.h) continue;
      const uint32_t* srow = img.px + static_cast<size_t>(img.y + v) * img.stride + img.x;
      uint32_t* drow = ctx.px + static_cast<size_t>(j) * ctx.w + area.x0;
      if (forward || backward) {
        // Unscaled: walk the row's opaque and partly transparent spans.
        const int32_t u0 = ctx.cols[first];
        const int32_t uLo = forward ? u0 : ctx.cols[last];
        const int32_t uHi = forward ? ctx.cols[last] : u0;
        const BitmapData::OpacityRun* rb = runTable + runRows[img.y + v];
        const BitmapData::OpacityRun* re = runTable + runRows[img.y + v + 1];
        const int32_t step = forward ? 1 : -1;
        if (gather && (!L || fade != nullptr)) {
          // The row from its first pixel that is not transparent to its
          // last, in one run: short runs cost more to walk than to blend,
          // and eight transparent or opaque pixels at a time are skipped or
          // copied. A row that is one opaque run is copied.
          if (rb == re) continue;
          const int32_t a = std::max<int32_t>(rb->x - img.x, uLo);
          const int32_t b = std::min<int32_t>((re - 1)->x - img.x + (re - 1)->n, uHi + 1);
          if (a >= b) continue;
          const int32_t cnt = b - a;
          uint32_t* d = drow + first + (forward ? a - u0 : u0 - (b - 1));
          const uint32_t* sp = srow + (forward ? a : b - 1);
          if (L) {
            fadeRun(d, sp, cnt, step, *fade);
          } else if (re - rb == 1 && rb->opaque) {
            if (forward) {
              std::copy(sp, sp + cnt, d);
            } else {
              reverseCopy(d, sp, cnt);
            }
          } else {
            overRun(d, sp, cnt, step);
          }
          continue;
        }
        for (const BitmapData::OpacityRun* r = rb; r != re; ++r) {
          const int32_t a = std::max<int32_t>(r->x - img.x, uLo);
          const int32_t b = std::min<int32_t>(r->x - img.x + r->n, uHi + 1);
          if (a >= b) continue;
          const int32_t cnt = b - a;
          uint32_t* d = drow + first + (forward ? a - u0 : u0 - (b - 1));
          const uint32_t* sp = srow + (forward ? a : b - 1);
          if constexpr (gather) {
            if (r->opaque && alphaOnly) {
              if (opaqueAlpha == 255) {
                if (forward) {
                  std::copy(sp, sp + cnt, d);
                } else {
                  reverseCopy(d, sp, cnt);
                }
              } else if (opaqueAlpha != 0) {
                constRun(d, sp, cnt, step, opaqueAlpha);
              }
              continue;
            }
            if (!L) {
              overRun(d, sp, cnt, step);
              continue;
            }
            if (forward) {
              std::copy(sp, sp + cnt, buf);
            } else {
              reverseCopy(buf, sp, cnt);
            }
            applyLut(lut, buf, cnt);
            overRun(d, buf, cnt);
            continue;
          } else if constexpr (!L && M == OVER) {
            if (r->opaque) {
              for (int32_t k = 0; k < cnt; ++k) d[k] = sp[k * step];
              continue;
            }
          }
          for (int32_t k = 0; k < cnt; ++k) pixelAt(d[k], sp[k * step]);
        }
        continue;
      }
      if constexpr (gather) {
        const int32_t cnt = last - first + 1;
        for (int32_t i = first; i <= last; ++i) {
          const int32_t u = ctx.cols[i];
          buf[i - first] = u >= 0 ? srow[u] : 0;
        }
        layGathered(drow + first, buf, cnt, lut);
        continue;
      }
      if (forward) {
        const uint32_t* s = srow + ctx.cols[first];
        for (int32_t i = first; i <= last; ++i, ++s) pixelAt(drow[i], *s);
      } else {
        for (int32_t i = first; i <= last; ++i) {
          const int32_t u = ctx.cols[i];
          if (u >= 0) pixelAt(drow[i], srow[u]);
        }
      }
    }
    return;
  }
  // Any other transform: per row, the span of target pixels whose centres
  // map inside the picture, then each pixel's nearest source pixel.
  prefetchImage(img);
  for (int32_t j = area.y0; j < area.y1; ++j) {
    const double yc = j + 0.5;
    const double ur = inv.c * yc + inv.tx;
    const double vr = inv.d * yc + inv.ty;
    double lo = area.x0 + 0.5;
    double hi = area.x1 - 0.5;
    bool none = false;
    const auto limit = [&](double k, double base, double size) {
      if (k == 0) {
        if (!(base >= 0 && base < size)) none = true;
        return;
      }
      double a = (0 - base) / k;
      double b = (size - base) / k;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    limit(inv.a, ur - img.ox, img.w);
    limit(inv.b, vr - img.oy, img.h);
    if (none || hi < lo - 1) continue;
    const auto i0 = static_cast<int32_t>(std::max<int64_t>(area.x0, toPixel(std::floor(lo - 0.5)) - 1));
    const auto i1 = static_cast<int32_t>(std::min<int64_t>(area.x1, toPixel(std::ceil(hi - 0.5)) + 2));
    if (i1 <= i0) continue;
    uint32_t* drow = ctx.px + static_cast<size_t>(j) * ctx.w;
    // Source coordinates in 32.32 fixed point, stepped along the row; the
    // span keeps them far inside the integer range.
    const double u0 = inv.a * (i0 + 0.5) + ur, v0 = inv.b * (i0 + 0.5) + vr;
    if (!(std::abs(u0) < 1e9 && std::abs(v0) < 1e9 && std::abs(inv.a) < 1e6 && std::abs(inv.b) < 1e6)) {
      for (int32_t i = i0; i < i1; ++i) {  // coordinates too large to step
        const double x = i + 0.5;
        const int32_t u = floorToInt(inv.a * x + ur) - img.ox;
        const int32_t v = floorToInt(inv.b * x + vr) - img.oy;
        if (u < 0 || v < 0 || u >= img.w || v >= img.h) continue;
        pixelAt(drow[i], img.px[static_cast<size_t>(img.y + v) * img.stride + img.x + u]);
      }
      continue;
    }
    constexpr double kOne = 4294967296.0;
    int64_t fu =
        static_cast<int64_t>(std::floor(u0 * kOne)) - static_cast<int64_t>(img.ox) * (int64_t{1} << 32);
    int64_t fv =
        static_cast<int64_t>(std::floor(v0 * kOne)) - static_cast<int64_t>(img.oy) * (int64_t{1} << 32);
    const auto du = static_cast<int64_t>(std::floor(inv.a * kOne));
    const auto dv = static_cast<int64_t>(std::floor(inv.b * kOne));
    const uint32_t w = static_cast<uint32_t>(img.w), h = static_cast<uint32_t>(img.h);
    const uint32_t* base = img.px + static_cast<size_t>(img.y) * img.stride + img.x;
    if constexpr (gather) {
      const int32_t cnt = i1 - i0;
      gatherStepped(buf, cnt, Stepped{fu, fv, du, dv}, base, w, h, img.stride);
      layGathered(drow + i0, buf, cnt, lut);
      continue;
    }
    for (int32_t i = i0; i < i1; ++i, fu += du, fv += dv) {
      const auto u = static_cast<uint32_t>(static_cast<int32_t>(fu >> 32));
      const auto v = static_cast<uint32_t>(static_cast<int32_t>(fv >> 32));
      if (u >= w || v >= h) continue;
      pixelAt(drow[i], base[static_cast<size_t>(v) * img.stride + u]);
    }
  }
}

void blit(Ctx& ctx, const Image& img, const Matrix& m, const Lut& lut, PixelRect clip, BlendMode blend) {
  if (img.w <= 0 || img.h <= 0) return;
  const bool l = !lut.identity;
  switch (modeOf(ctx, blend)) {
    case OVER_OPAQUE:
      return l ? blitT<OVER_OPAQUE, true>(ctx, img, m, lut, clip)
               : blitT<OVER_OPAQUE, false>(ctx, img, m, lut, clip);
    case OVER:
      return l ? blitT<OVER, true>(ctx, img, m, lut, clip) : blitT<OVER, false>(ctx, img, m, lut, clip);
    case MULTIPLY:
      return l ? blitT<MULTIPLY, true>(ctx, img, m, lut, clip)
               : blitT<MULTIPLY, false>(ctx, img, m, lut, clip);
  }
}

// The part of rectangle (x, y, w, h) of a picture that lies inside it,
// with the offset of that part from the rectangle's corner.
bool imageOf(const BitmapData& bd, int32_t x, int32_t y, int32_t w, int32_t h, Image& img, int32_t& ox,
             int32_t& oy) {
  if (bd.get_width() <= 0) return false;
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + w, bd.get_width()), y1 = std::min(y + h, bd.get_height());
  if (x1 <= x0 || y1 <= y0) return false;
  img.bd = &bd;
  img.px = bd.pixels();
  img.stride = bd.get_width();
  img.x = x0;
  img.y = y0;
  img.w = x1 - x0;
  img.h = y1 - y0;
  img.cw = img.w;
  img.ch = img.h;
  ox = x0 - x;
  oy = y0 - y;
  return true;
}

// ---- vector drawing ---------------------------------------------------

// Paints spans of one fill or line style.
struct Painter {
  Ctx& ctx;
  Mode mode;
  const Lut& lut;
  uint32_t color = 0;  // solid colour after the transform
  const BitmapData* tex = nullptr;
  Matrix texInv;  // target pixel to picture coordinates
  bool repeat = true;

  Painter(Ctx& c, Mode md, const Lut& l, const Graphics::FillStyle& style, const Matrix& contentToTarget)
      : ctx(c), mode(md), lut(l) {
    if (style.bitmap) {
      if (style.bitmap->get_width() <= 0) return;
      Matrix t = style.matrix;
      t.concat(contentToTarget);
      if (!t.invertInto(texInv)) return;
      tex = style.bitmap.get();
      repeat = style.repeat;
    } else {
      color = lut.identity ? style.argb : lut.apply(style.argb);
    }
  }
  bool visible() const { return tex != nullptr || (color >> 24) != 0; }

  uint32_t sample(int32_t i, int32_t j) const {
    const double x = i + 0.5, y = j + 0.5;
    int32_t u = floorToInt(texInv.a * x + texInv.c * y + texInv.tx);
    int32_t v = floorToInt(texInv.b * x + texInv.d * y + texInv.ty);
    const int32_t w = tex->get_width(), h = tex->get_height();
    if (repeat) {
      u %= w;
      v %= h;
      if (u < 0) u += w;
      if (v < 0) v += h;
    } else {
      // Outside the picture its edge pixels continue.
      u = std::clamp(u, 0, w - 1);
      v = std::clamp(v, 0, h - 1);
    }
    const uint32_t s = tex->pixels()[static_cast<size_t>(v) * w + u];
    return lut.identity ? s : lut.apply(s);
  }

  template <int M>
  void spanT(int32_t j, int32_t i0, int32_t i1) {
    uint32_t* row = ctx.px + static_cast<size_t>(j) * ctx.w;
    if (tex == nullptr) {
      if constexpr (M == OVER_OPAQUE) {
        if ((color >> 24) == 255) {
          pixel::fillWords(row + i0, static_cast<size_t>(i1 - i0), color);
        } else {
          colorRun(row + i0, i1 - i0, color);
        }
        return;
      }
      for (int32_t i = i0; i < i1; ++i) put<M>(row[i], color);
      return;
    }
    // Picture coordinates in 32.32 fixed point, stepped along the span
    // (and wrapped for a repeated picture) when they stay in range.
    const double x = i0 + 0.5, y = j + 0.5;
    double u = texInv.a * x + texInv.c * y + texInv.tx;
    double v = texInv.b * x + texInv.d * y + texInv.ty;
    const int32_t w = tex->get_width(), h = tex->get_height();
    const bool steppable =
        std::abs(u) < 1e9 && std::abs(v) < 1e9 && std::abs(texInv.a) < w && std::abs(texInv.b) < h;
    if (!steppable) {
      for (int32_t i = i0; i < i1; ++i) {
        const uint32_t s = sample(i, j);
        if ((s >> 24) != 0) put<M>(row[i], s);
      }
      return;
    }
    if (repeat) {
      u -= std::floor(u / w) * w;
      v -= std::floor(v / h) * h;
    }
    constexpr double kOne = 4294967296.0;
    int64_t fu = static_cast<int64_t>(std::floor(u * kOne));
    int64_t fv = static_cast<int64_t>(std::floor(v * kOne));
    const auto du = static_cast<int64_t>(std::floor(texInv.a * kOne));
    const auto dv = static_cast<int64_t>(std::floor(texInv.b * kOne));
    const int64_t fw = static_cast<int64_t>(w) << 32, fh = static_cast<int64_t>(h) << 32;
    const uint32_t* px = tex->pixels();
    // Into an opaque target the span's picture pixels are gathered and laid
    // with the SIMD run.
    uint32_t* buf = nullptr;
    if constexpr (M == OVER_OPAQUE) {
      ctx.row.resize(static_cast<size_t>(ctx.w));
      buf = ctx.row.data();
      if (repeat && du == (int64_t{1} << 32) && dv == 0) {
        // Repeated at its own size, unturned: the picture's row over and
        // over, copied a piece at a time (the steps below, taken at once).
        if (fu >= fw) fu -= fw;
        if (fu < 0) fu += fw;
        if (fv >= fh) fv -= fh;
        if (fv < 0) fv += fh;
        const uint32_t* trow = px + static_cast<size_t>(fv >> 32) * w;
        const int32_t cnt = i1 - i0;
        for (int32_t k = 0, tu = static_cast<int32_t>(fu >> 32); k < cnt; tu = 0) {
          const int32_t c = std::min(cnt - k, w - tu);
          std::copy(trow + tu, trow + tu + c, buf + k);
          k += c;
        }
        layGathered(row + i0, buf, cnt, lut);
        return;
      }
    }
    for (int32_t i = i0; i < i1; ++i, fu += du, fv += dv) {
      int32_t tu, tv;
      if (repeat) {
        if (fu >= fw) fu -= fw;
        if (fu < 0) fu += fw;
        if (fv >= fh) fv -= fh;
        if (fv < 0) fv += fh;
        tu = static_cast<int32_t>(fu >> 32);
        tv = static_cast<int32_t>(fv >> 32);
      } else {
        tu = std::clamp(static_cast<int32_t>(fu >> 32), 0, w - 1);
        tv = std::clamp(static_cast<int32_t>(fv >> 32), 0, h - 1);
      }
      const uint32_t s = px[static_cast<size_t>(tv) * w + tu];
      if constexpr (M == OVER_OPAQUE) {
        buf[i - i0] = s;
      } else {
        const uint32_t t = lut.identity ? s : lut.apply(s);
        if ((t >> 24) != 0) put<M>(row[i], t);
      }
    }
    if constexpr (M == OVER_OPAQUE) {
      layGathered(row + i0, buf, i1 - i0, lut);
    }
  }
  void span(int32_t j, int32_t i0, int32_t i1) {
    if (i1 <= i0) return;
    switch (mode) {
      case OVER_OPAQUE:
        return spanT<OVER_OPAQUE>(j, i0, i1);
      case OVER:
        return spanT<OVER>(j, i0, i1);
      case MULTIPLY:
        return spanT<MULTIPLY>(j, i0, i1);
    }
  }
  void dot(int32_t i, int32_t j, const PixelRect& clip) {
    if (i < clip.x0 || i >= clip.x1 || j < clip.y0 || j >= clip.y1) return;
    span(j, i, i + 1);
  }
};

// Fills the outlines in ctx.pts / ctx.ends (target pixels) by the
// even-odd rule, pixel centres deciding.
void fillOutlines(Ctx& ctx, Painter& paint, const PixelRect& clip) {
  if (ctx.pts.empty()) return;
  double t = ctx.pts[0].y, b = t, l = ctx.pts[0].x, r = l;
  for (const Point& p : ctx.pts) {
    t = std::min(t, p.y), b = std::max(b, p.y), l = std::min(l, p.x), r = std::max(r, p.x);
  }
  const PixelRect area = pixelsOf(l, t, r, b).intersect(clip);
  if (area.empty()) return;
  for (int32_t j = area.y0; j < area.y1; ++j) {
    const double yc = j + 0.5;
    ctx.xs.clear();
    size_t start = 0;
    for (const size_t end : ctx.ends) {
      for (size_t k = start; k < end; ++k) {
        const Point& p0 = ctx.pts[k];
        const Point& p1 = ctx.pts[k + 1 < end ? k + 1 : start];
        if ((p0.y <= yc) == (p1.y <= yc)) continue;
        ctx.xs.push_back(p0.x + (yc - p0.y) * (p1.x - p0.x) / (p1.y - p0.y));
      }
      start = end;
    }
    std::sort(ctx.xs.begin(), ctx.xs.end());
    for (size_t k = 0; k + 1 < ctx.xs.size(); k += 2) {
      const auto i0 = static_cast<int32_t>(std::max<int64_t>(area.x0, toPixel(std::ceil(ctx.xs[k] - 0.5))));
      const auto i1 =
          static_cast<int32_t>(std::min<int64_t>(area.x1, toPixel(std::ceil(ctx.xs[k + 1] - 0.5))));
      paint.span(j, i0, i1);
    }
  }
}

// A one-pixel line from a to b (target pixels): the pixels under the
// points along it, the end pixel only when `withEnd`.
void thinLine(Painter& paint, const Point& a, const Point& b, bool withEnd, const PixelRect& clip) {
  const auto sane = [](double v) { return v > -1e6 && v < 1e6; };
  if (!sane(a.x) || !sane(a.y) || !sane(b.x) || !sane(b.y)) return;  // also NaN
  const int32_t x0 = floorToInt(a.x), y0 = floorToInt(a.y);
  const int32_t x1 = floorToInt(b.x), y1 = floorToInt(b.y);
  const int64_t dx = std::abs(static_cast<int64_t>(x1) - x0), dy = -std::abs(static_cast<int64_t>(y1) - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy;
  int32_t x = x0, y = y0;
  while (true) {
    const bool atEnd = x == x1 && y == y1;
    if (atEnd && !withEnd) break;
    paint.dot(x, y, clip);
    if (atEnd) break;
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void drawGraphics(Ctx& ctx, const Graphics& g, const Matrix& m, const Lut& lut, const PixelRect& clip,
                  BlendMode blend) {
  const Mode mode = modeOf(ctx, blend);
  const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  for (const Graphics::Item& item : g.items()) {
    if (item.isFill) {
      const Graphics::Fill& f = g.fills()[item.index];
      if (f.contours.empty()) continue;
      Painter paint(ctx, mode, lut, f.style, m);
      if (!paint.visible()) continue;
      if (f.isRect && m.b == 0 && m.c == 0) {
        const PixelRect area =
            mappedPixels(m, f.bounds.x, f.bounds.y, f.bounds.width, f.bounds.height).intersect(clip);
        if (area.empty()) continue;
        for (int32_t j = area.y0; j < area.y1; ++j) paint.span(j, area.x0, area.x1);
        continue;
      }
      ctx.pts.clear();
      ctx.ends.clear();
      for (const auto& c : f.contours) {
        for (const Point& p : c) ctx.pts.push_back(m.transformPoint(p));
        ctx.ends.push_back(ctx.pts.size());
      }
      fillOutlines(ctx, paint, clip);
      continue;
    }
    const Graphics::Stroke& s = g.strokes()[item.index];
    if (s.points.size() < 2) continue;
    Painter paint(ctx, mode, lut, s.style, m);
    if (!paint.visible()) continue;
    const double width = std::max(s.thickness, 1.0) * scale;
    for (size_t k = 1; k < s.points.size(); ++k) {
      const Point a = m.transformPoint(s.points[k - 1]);
      const Point b = m.transformPoint(s.points[k]);
      if (width < 1.5) {
        thinLine(paint, a, b, k + 1 == s.points.size(), clip);
        continue;
      }
      // A wide line is the rectangle around its segment.
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      if (len == 0) continue;
      const double nx = -(b.y - a.y) / len * width / 2, ny = (b.x - a.x) / len * width / 2;
      ctx.pts = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
      ctx.ends = {4};
      fillOutlines(ctx, paint, clip);
    }
  }
}

// ---- tiles ------------------------------------------------------------

void drawTiles(Ctx& ctx, const TileContainer& c, const Tileset* mapSet, const Matrix& m, double alpha,
               bool useAlpha, const ColorTransform& ct, const Lut& baseLut, const PixelRect& clip,
               BlendMode blend) {
  for (const auto& tp : c.tiles()) {
    const Tile& t = *tp;
    if (!t.get_visible()) continue;
    const double a = useAlpha ? alpha * t.get_alpha() : alpha;
    if (a <= 0) continue;
    Matrix tm = t.getFullMatrix();
    tm.concat(m);
    if (t.isContainer()) {
      drawTiles(ctx, static_cast<const TileContainer&>(t), mapSet, tm, a, useAlpha, ct, baseLut, clip, blend);
      continue;
    }
    const Tileset* set = t.get_tileset() ? t.get_tileset().get() : mapSet;
    if (set == nullptr || !set->hasRect(t.get_id()) || !set->get_bitmapData()) continue;
    const Rectangle r = set->getRect(t.get_id());
    Image img;
    int32_t ox = 0, oy = 0;
    if (!imageOf(*set->get_bitmapData(), static_cast<int32_t>(pixel::toInt(r.x)),
                 static_cast<int32_t>(pixel::toInt(r.y)), static_cast<int32_t>(pixel::toInt(r.width)),
                 static_cast<int32_t>(pixel::toInt(r.height)), img, ox, oy))
      continue;
    Matrix im(1, 0, 0, 1, ox, oy);
    im.concat(tm);
    if (a == 1) {
      blit(ctx, img, im, baseLut, clip, blend);
    } else {
      ColorTransform tc = ct;
      tc.alphaMultiplier *= a;
      blit(ctx, img, im, ctx.lut(tc, 1), clip, blend);
    }
  }
}

// ---- the display tree -------------------------------------------------

void drawNode(Ctx& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
              const PixelRect& clip, BlendMode blend) {
  switch (o.kind()) {
    case DisplayKind::BITMAP: {
      const auto& bd = static_cast<const Bitmap&>(o).get_bitmapData();
      if (!bd || bd->get_width() <= 0) break;
      Image img;
      int32_t ox = 0, oy = 0;
      if (imageOf(*bd, 0, 0, bd->get_width(), bd->get_height(), img, ox, oy)) {
        blit(ctx, img, m, ctx.lut(ct), clip, blend);
      }
      break;
    }
    case DisplayKind::TILEMAP: {
      const auto& map = static_cast<const Tilemap&>(o);
      const PixelRect area = mappedPixels(m, 0, 0, map.mapWidth(), map.mapHeight()).intersect(clip);
      if (area.empty()) break;
      drawTiles(ctx, map.root(), map.get_tileset().get(), m, 1, map.get_tileAlphaEnabled(), ct, ctx.lut(ct),
                area, blend);
      break;
    }
    default:
      if (const Graphics* g = o.graphicsOrNull(); g != nullptr && !g->empty())
        drawGraphics(ctx, *g, m, ctx.lut(ct), clip, blend);
      break;
  }
  if (!o.isContainer()) return;
  const auto& kids = static_cast<const DisplayObjectContainer&>(o).children();
  for (size_t ci = 0; ci < kids.size(); ++ci) {
    if (ci + 1 < kids.size()) __builtin_prefetch(kids[ci + 1].get());
    const DisplayObject& child = *kids[ci];
    if (!child.get_visible() || child.get_alpha() <= 0) continue;
    ColorTransform cc = ct;
    const ColorTransform& own = child.get_colorTransform();
    if (!own.isIdentity() || child.get_alpha() != 1) {
      ColorTransform k = own;
      k.alphaMultiplier *= child.get_alpha();
      cc.concat(k);
      if (hidesAll(cc)) continue;
    }
    Matrix cm = child.getFullMatrix();
    cm.concat(m);
    PixelRect cclip = clip;
    if (const auto& sr = child.get_scrollRect()) {
      cclip = cclip.intersect(mappedPixels(cm, sr->x, sr->y, sr->width, sr->height));
      if (cclip.empty()) continue;
    }
    const BlendMode cb = child.get_blendMode() != BlendMode::NORMAL ? child.get_blendMode() : blend;
    if (const auto& bg = child.get_opaqueBackground()) {
      const Rectangle r = child.getRect(&child);
      Graphics::FillStyle fs;
      fs.argb = 0xFF000000u | (*bg & 0xFFFFFF);
      Painter paint(ctx, modeOf(ctx, BlendMode::NORMAL), ctx.identityLut, fs, cm);
      const PixelRect area = mappedPixels(cm, r.x, r.y, r.width, r.height).intersect(cclip);
      for (int32_t j = area.y0; j < area.y1; ++j) paint.span(j, area.x0, area.x1);
    }
    drawNode(ctx, child, cm, cc, cclip, cb);
  }
}

bool targetOf(BitmapData& target, const Rectangle* clipRect, Ctx& ctx, PixelRect& clip) {
  if (target.get_width() <= 0) return false;
  ctx.px = target.pixels();
  ctx.w = target.get_width();
  ctx.h = target.get_height();
  ctx.opaque = !target.get_transparent();
  clip = {0, 0, ctx.w, ctx.h};
  if (clipRect != nullptr) {
    clip = clip.intersect(pixelsOf(clipRect->x, clipRect->y, clipRect->right(), clipRect->bottom()));
  }
  return !clip.empty();
}

}  // namespace

void Renderer::drawObject(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                          const ColorTransform* colorTransform, BlendMode blendMode,
                          const Rectangle* clipRect) {
  ScratchLease scratch;
  Ctx ctx(scratch.get());
  PixelRect clip;
  if (!targetOf(target, clipRect, ctx, clip)) return;
  const ColorTransform ct = colorTransform != nullptr ? *colorTransform : ColorTransform();
  if (hidesAll(ct)) return;
  const BlendMode b = source.get_blendMode() != BlendMode::NORMAL ? source.get_blendMode() : blendMode;
  drawNode(ctx, source, matrix, ct, clip, b);
  target.markChanged();
}

void Renderer::drawBitmap(BitmapData& target, const BitmapData& source, const Matrix& matrix,
                          const ColorTransform* colorTransform, BlendMode blendMode,
                          const Rectangle* clipRect) {
  ScratchLease scratch;
  Ctx ctx(scratch.get());
  PixelRect clip;
  if (!targetOf(target, clipRect, ctx, clip) || source.get_width() <= 0) return;
  const ColorTransform ct = colorTransform != nullptr ? *colorTransform : ColorTransform();
  if (hidesAll(ct)) return;
  // Drawing a picture into itself reads a copy of it.
  std::shared_ptr<BitmapData> copy;
  const BitmapData& src = &source == &target ? *(copy = source.clone()) : source;
  Image img;
  int32_t ox = 0, oy = 0;
  if (imageOf(src, 0, 0, src.get_width(), src.get_height(), img, ox, oy)) {
    blit(ctx, img, matrix, ctx.lut(ct), clip, blendMode);
  }
  target.markChanged();
}

void Renderer::drawBitmapInCanvas(BitmapData& target, const BitmapData& source, int32_t x, int32_t y,
                                  int32_t canvasWidth, int32_t canvasHeight, const Matrix& matrix,
                                  const Rectangle* clipRect) {
  ScratchLease scratch;
  Ctx ctx(scratch.get());
  PixelRect clip;
  if (!targetOf(target, clipRect, ctx, clip) || source.get_width() <= 0) return;
  if (canvasWidth <= 0 || canvasHeight <= 0) return;
  std::shared_ptr<BitmapData> copy;
  const BitmapData& src = &source == &target ? *(copy = source.clone()) : source;
  Image img;
  int32_t ox = 0, oy = 0;
  if (imageOf(src, 0, 0, src.get_width(), src.get_height(), img, ox, oy)) {
    img.ox = x;
    img.oy = y;
    img.cw = canvasWidth;
    img.ch = canvasHeight;
    blit(ctx, img, matrix, ctx.lut(ColorTransform()), clip, BlendMode::NORMAL);
  }
  target.markChanged();
}

void Renderer::set_wideRuns(bool on) {
#if defined(KIT_AVX2_RUNS)
  wideRunsOn = on && kHasAvx2;
#else
  (void)on;
#endif
}

void Renderer::reset() { set_wideRuns(true); }

}  // namespace kit
