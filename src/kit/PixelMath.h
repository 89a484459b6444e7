#pragma once

// Small pixel helpers shared by the bitmap operations and the renderer.
// Pixels are straight (not premultiplied) 0xAARRGGBB words.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace kit::pixel {

inline uint32_t alpha(uint32_t p) { return p >> 24; }
inline uint32_t red(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t green(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t blue(uint32_t p) { return p & 0xFF; }
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// x / 255 rounded to nearest, for x up to 255 * 255 * 255.
inline uint32_t div255(uint32_t x) { return (x + 127) / 255; }

// Source over an opaque destination; the result is opaque. Each channel
// is div255(s * sa + d * (255 - sa)); red and blue are worked out
// together in one 64-bit word (t + 128 + ((t + 128) >> 8)) >> 8 being
// div255(t) for every t up to 255 * 255.
inline uint32_t overOpaque(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d | 0xFF000000u;
  const uint32_t ia = 255 - sa;
  const uint64_t srb = (static_cast<uint64_t>(red(s)) << 32) | blue(s);
  const uint64_t drb = (static_cast<uint64_t>(red(d)) << 32) | blue(d);
  const uint64_t t = srb * sa + drb * ia + 0x0000008000000080ull;
  const uint64_t u = t + ((t >> 8) & 0x000000FF000000FFull);
  const uint32_t tg = green(s) * sa + green(d) * ia + 128;
  const uint32_t g = (tg + (tg >> 8)) >> 8;
  return 0xFF000000u | (static_cast<uint32_t>(u >> 40) & 0xFF) << 16 | g << 8 |
         (static_cast<uint32_t>(u >> 8) & 0xFF);
}

// Source over destination for straight colours: the result's alpha is
// sa + da (1 - sa) and its colour the alpha-weighted mix, each rounded.
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  const uint32_t da = d >> 24;
  if (da == 255) return overOpaque(s, d);
  if (da == 0) return s;
  const uint32_t dw = da * (255 - sa);  // destination weight, scaled by 255
  const uint32_t sw = sa * 255;         // source weight, scaled by 255
  const uint32_t total = sw + dw;       // result alpha, scaled by 255
  const uint32_t half = total / 2;
  const uint32_t r = (red(s) * sw + red(d) * dw + half) / total;
  const uint32_t g = (green(s) * sw + green(d) * dw + half) / total;
  const uint32_t b = (blue(s) * sw + blue(d) * dw + half) / total;
  return pack(div255(total), r, g, b);
}

// Multiply blending: where the destination is opaque each source channel
// becomes s * d / 255; over transparent destination pixels the source
// keeps its colour in proportion; the result is then laid source-over.
inline uint32_t multiply(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return d;
  const uint32_t da = d >> 24;
  const auto mix = [da](uint32_t sc, uint32_t dc) {
    const uint32_t m = div255(sc * dc);
    return div255(sc * (255 - da) + m * da);
  };
  const uint32_t src = pack(sa, mix(red(s), red(d)), mix(green(s), green(d)), mix(blue(s), blue(d)));
  return over(src, d);
}

// Sets n words to v. The C library's wide-character fill is vectorised; a
// plain loop over 32-bit words is not, and is many times slower.
inline void fillWords(uint32_t* p, size_t n, uint32_t v) {
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(v), n);
  } else {
    std::fill(p, p + n, v);
  }
}

// Fills the w x h rectangle at (x, y) of rows `stride` words long with v.
inline void fill(uint32_t* px, int64_t stride, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t v) {
  if (w <= 0 || h <= 0) return;
  uint32_t* first = px + y * stride + x;
  if (w == stride) {
    fillWords(first, static_cast<size_t>(w * h), v);  // whole rows: one block
    return;
  }
  for (int64_t j = 0; j < h; ++j) fillWords(first + j * stride, static_cast<size_t>(w), v);
}

// floor(v) as an integer, without a library call; -1 (outside any
// picture) for values beyond the integer range and NaN.
inline int32_t floorToInt(double v) {
  if (!(v >= -2e9 && v <= 2e9)) return -1;
  const auto t = static_cast<int32_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

// A double turned into an integer the way the bitmap operations read
// rectangle and point coordinates: truncated towards zero, NaN as 0, and
// held inside a range that cannot overflow later arithmetic.
inline int64_t toInt(double v) {
  if (!(v == v)) return 0;
  if (v > 1e12) return static_cast<int64_t>(1e12);
  if (v < -1e12) return static_cast<int64_t>(-1e12);
  return static_cast<int64_t>(v);
}

}  // namespace kit::pixel
