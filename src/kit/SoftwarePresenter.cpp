/*
 * Puts the app's canvas and overlay layers into a window's pixel buffer, rewriting the parts that
 * may have changed, and reports the rectangles written. present blacks out stale places, then goes
 * through the layers in order. The canvas is drawn into drawn_ and compared with shown_, the
 * picture of the frame before, and changed rows are scaled into the window. Overlays are drawn
 * anew each frame over a copy of the pixels beneath them. All this relies on the target still
 * holding the last frame's pixels.
 */
#include "kit/SoftwarePresenter.h"

#include <algorithm>
#include <cstring>

#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "kit/PixelMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

namespace {

using Rect = SoftwarePresenter::Rect;
using Target = SoftwarePresenter::Target;

constexpr uint32_t kBlack = 0xFF000000u;

// Clips to the target. A rectangle wholly outside comes back empty, which callers tell by its
// width alone; one at x = -5 with width 20 becomes x = 0, width 15.
Rect cut(const Rect& r, const Target& t) {
  const int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int32_t x1 = std::min(r.x + r.width, t.width), y1 = std::min(r.y + r.height, t.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Does no clipping, so r must already lie inside the target. The pitch counts pixels, not bytes.
void fillBlack(const Target& t, const Rect& r) {
  for (int32_t j = r.y; j < r.y + r.height; ++j)
    pixel::fillWords(t.pixels + static_cast<size_t>(j) * t.pitch + r.x, static_cast<size_t>(r.width), kBlack);
}

// dst[i] = src[(i - x) / k] for the window columns i in [i0, i1), each at
// or right of x: a canvas row widened k times.
void widenRow(uint32_t* dst, const uint32_t* src, int32_t i0, int32_t i1, int32_t x, int32_t k) {
  if (k == 1) {
    std::memcpy(dst + i0, src + (i0 - x), static_cast<size_t>(i1 - i0) * 4);
    return;
  }
  int32_t i = i0;
  // Finishes a canvas pixel that the left edge cuts through, so the loops below start on a whole
  // block. With x = 0, k = 3 and i0 = 4, columns 4 and 5 take src[1] and s starts at src[2].
  for (; i < i1 && (i - x) % k != 0; ++i) dst[i] = src[(i - x) / k];
  const uint32_t* s = src + (i - x) / k;
  if (k == 2) {
#if defined(__SSE2__)
    // Four canvas pixels a b c d become eight window pixels: the low unpack gives a a b b, the
    // high one c c d d.
    for (; i + 8 <= i1; i += 8, s += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi32(v, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; i + 2 <= i1; i += 2, ++s) dst[i] = dst[i + 1] = *s;
  } else {
    for (; i + k <= i1; i += k, ++s) std::fill(dst + i, dst + i + k, *s);
  }
  // The right edge may cut the last block, so what is left of it is filled one column at a time.
  for (; i < i1; ++i) dst[i] = src[(i - x) / k];
}

}  // namespace

SoftwarePresenter::SoftwarePresenter() = default;
SoftwarePresenter::~SoftwarePresenter() = default;

// A full redraw adds the window before anything else, so looking at the first entry is enough.
// Other rectangles are not merged and may overlap.
void SoftwarePresenter::add(const Rect& r, const Target& t) {
  // Once the whole window is written, that is all there is to show.
  if (!written_.empty() && written_[0] == Rect{0, 0, t.width, t.height}) return;
  const Rect c = cut(r, t);
  if (c.width > 0) written_.push_back(c);
}

// The returned list is the presenter's own and is emptied by the next call. An unusable target
// returns before the flags change, so a pending full redraw waits for the next usable one.
const std::vector<Rect>& SoftwarePresenter::present(const App& app, const Target& t) {
  written_.clear();
  if (t.pixels == nullptr || t.width <= 0 || t.height <= 0) return written_;
  const Rect window{0, 0, t.width, t.height};
  bool all = whole_ || t.pixels != last_.pixels || t.width != last_.width || t.height != last_.height ||
             t.pitch != last_.pitch;
  const bool blankStart = blank_;
  if (blank_) {
    // What the target shows is known: black, as an empty frame shows it.
    blank_ = false;
    all = false;
    lastOverlays_.clear();
    const int32_t cw = app.config().canvasWidth, ch = app.config().canvasHeight;
    // With a black picture as the last frame, drawCanvas finds only the rows that differ from
    // black.
    shown_ = BitmapData::create(cw, ch, false, kBlack);
  }
  if (all) {
    fillBlack(t, window);
    add(window, t);
  }
  const std::vector<App::Layer> layers = app.layers();
  // Points into layers, which does not change afterwards; the loop below recognises the canvas by
  // this address.
  const App::Layer* canvas = nullptr;
  for (const App::Layer& layer : layers)
    if (layer.canvas) canvas = &layer;
  const Rect canvasRect = canvas ? Rect{canvas->x, canvas->y, canvas->width, canvas->height} : Rect{};
  // Otherwise the canvas would seem to have moved and would be drawn whole.
  if (blankStart) lastCanvas_ = canvasRect;
  // Where overlays were last frame, and where the canvas was when it has
  // moved, are black again; the canvas is drawn anew over those places
  // and under the overlays that lie below it.
  std::vector<Rect> damaged;
  if (!all) {
    // Besides clearing the old overlay, this makes sure that drawOverlay later copies a background
    // without last frame's overlay in it.
    for (const Rect& r : lastOverlays_) {
      const Rect c = cut(r, t);
      if (c.width == 0) continue;
      fillBlack(t, c);
      add(c, t);
      damaged.push_back(c);
    }
    // The old place need not go into damaged, since canvasAll has a moved canvas drawn whole.
    if (!(lastCanvas_ == canvasRect)) {
      const Rect c = cut(lastCanvas_, t);
      if (c.width > 0) {
        fillBlack(t, c);
        add(c, t);
      }
    }
  }
  const bool canvasAll = all || !(lastCanvas_ == canvasRect);
  lastOverlays_.clear();
  bool belowCanvas = canvas != nullptr;
  for (const App::Layer& layer : layers) {
    if (&layer == canvas) {
      belowCanvas = false;
      drawCanvas(app, layer, t, canvasAll, damaged);
      continue;
    }
    const Rect r{layer.x, layer.y, layer.width, layer.height};
    // This overlay is about to paint over canvas pixels, so the canvas must be redrawn there even
    // if its picture is unchanged.
    if (belowCanvas && overlaps(r, canvasRect)) damaged.push_back(cut(r, t));
    drawOverlay(app, layer, t);
    lastOverlays_.push_back(r);
  }
  // With no last picture, drawCanvas draws everything once a canvas comes back.
  if (canvas == nullptr) shown_.reset();
  lastCanvas_ = canvasRect;
  last_ = t;
  whole_ = false;
  return written_;
}

// Finds the canvas rows and columns that differ from the last frame, adds those under `damaged`,
// whose window pixels were overwritten, and writes them scaled into the window. `all` skips the
// comparison. The swap at the end makes this picture the next frame's reference.
void SoftwarePresenter::drawCanvas(const App& app, const App::Layer& layer, const Target& t, bool all,
                                   const std::vector<Rect>& damaged) {
  const int32_t cw = app.config().canvasWidth, ch = app.config().canvasHeight;
  if (!drawn_ || drawn_->get_width() != cw || drawn_->get_height() != ch)
    drawn_ = BitmapData::create(cw, ch, false, kBlack);
  if (shown_ && (shown_->get_width() != cw || shown_->get_height() != ch)) shown_.reset();
  app.drawCanvas(*drawn_);
  if (!shown_) all = true;

  // The window pixels the canvas covers and the canvas pixel each shows,
  // worked out as the renderer places a picture (App::renderWindow).
  const Matrix m(static_cast<double>(layer.width) / cw, 0, 0, static_cast<double>(layer.height) / ch, layer.x,
                 layer.y);
  Matrix inv;
  if (!m.invertInto(inv)) return;
  // A window pixel belongs to the canvas when its centre does: an edge at 2.5 starts at pixel 2,
  // one at 2.6 at pixel 3. The clamp keeps the cast within int32_t.
  const auto edge = [](double v) { return static_cast<int32_t>(std::clamp(std::ceil(v - 0.5), -1e9, 1e9)); };
  const int32_t ax0 = std::max(edge(m.tx), 0), ax1 = std::min(edge(m.a * cw + m.tx), t.width);
  const int32_t ay0 = std::max(edge(m.ty), 0), ay1 = std::min(edge(m.d * ch + m.ty), t.height);
  if (ax1 <= ax0 || ay1 <= ay0) {
    // No canvas pixel shows, but the next comparison must still be with this frame.
    std::swap(drawn_, shown_);
    return;
  }
  // A whole-number scale k maps window column i to canvas column
  // (i - x) / k; anything else goes through the column table.
  const int32_t k = layer.width / cw;
  // A 320 x 240 canvas in a 960 x 720 layer gives k = 3; in a 960 x 700 layer the height fails the
  // test.
  bool whole = k >= 1 && layer.width == cw * k && layer.height == ch * k;
  cols_.resize(static_cast<size_t>(ax1 - ax0));
  for (int32_t i = ax0; i < ax1; ++i) {
    // The canvas column under the pixel's centre, or -1 if it falls outside. The whole-number path
    // is kept only while it agrees with the matrix, so both paths pick the same pixels.
    const int32_t u = pixel::floorToInt(inv.a * (i + 0.5) + inv.tx);
    cols_[i - ax0] = u >= 0 && u < cw ? u : -1;
    if (whole && u != (i - layer.x) / k) whole = false;
  }
  const auto rowOf = [&](int32_t j) { return pixel::floorToInt(inv.d * (j + 0.5) + inv.ty); };
  if (whole) {
    for (int32_t j = ay0; j < ay1 && whole; ++j) whole = rowOf(j) == (j - layer.y) / k;
  }

  // The canvas rows to show, each with the columns [c0, c1) that changed.
  std::vector<std::pair<int32_t, int32_t>> changed(static_cast<size_t>(ch), {0, 0});
  for (int32_t v = 0; v < ch; ++v) {
    if (all) {
      changed[v] = {0, cw};
      continue;
    }
    const uint32_t* a = drawn_->pixels() + static_cast<size_t>(v) * cw;
    const uint32_t* b = shown_->pixels() + static_cast<size_t>(v) * cw;
    if (std::memcmp(a, b, static_cast<size_t>(cw) * 4) == 0) continue;
    // memcmp has found a difference, so both scans stop inside the row. Changes at columns 10 and
    // 14 give the span 10 to 15, its end excluded.
    int32_t c0 = 0, c1 = cw;
    while (a[c0] == b[c0]) ++c0;
    while (a[c1 - 1] == b[c1 - 1]) --c1;
    changed[v] = {c0, c1};
  }
  for (const Rect& d : damaged) {
    if (!overlaps(d, Rect{ax0, ay0, ax1 - ax0, ay1 - ay0})) continue;
    // Looks up the first and last damaged window rows, then adds one for an excluded end. At
    // double scale from y = 0, window rows 3 to 6 give canvas rows 1 to 3.
    const int32_t v0 = std::max(rowOf(std::max(d.y, ay0)), 0);
    const int32_t v1 = std::min(rowOf(std::min(d.y + d.height, ay1) - 1) + 1, ch);
    int32_t c0 = 0, c1 = cw;
    // Only the whole-number path narrows columns; the table path writes full rows.
    if (whole) {
      c0 = std::clamp((std::max(d.x, ax0) - layer.x) / k, 0, cw);
      c1 = std::clamp((std::min(d.x + d.width, ax1) - 1 - layer.x) / k + 1, 0, cw);
    }
    for (int32_t v = v0; v < v1; ++v) {
      auto& c = changed[v];
      // An unchanged row holds {0, 0}, which must be replaced, not merged, or the span would
      // stretch back to column 0.
      c = c.first < c.second ? std::pair{std::min(c.first, c0), std::max(c.second, c1)} : std::pair{c0, c1};
    }
  }

  // Bands of neighbouring changed rows, drawn and shown as one rectangle.
  const uint32_t* src = drawn_->pixels();
  int32_t v = 0;
  while (v < ch) {
    if (changed[v].first >= changed[v].second) {
      ++v;
      continue;
    }
    const int32_t band0 = v;
    // The band takes the joint span of its rows: 10 to 15 and 40 to 50 give 10 to 50. Unchanged
    // columns in between are simply written again.
    int32_t c0 = changed[v].first, c1 = changed[v].second;
    while (v < ch && changed[v].first < changed[v].second) {
      c0 = std::min(c0, changed[v].first);
      c1 = std::max(c1, changed[v].second);
      ++v;
    }
    if (whole) {
      const int32_t i0 = std::max(ax0, layer.x + c0 * k), i1 = std::min(ax1, layer.x + c1 * k);
      const int32_t j0 = std::max(ay0, layer.y + band0 * k), j1 = std::min(ay1, layer.y + v * k);
      if (i1 <= i0 || j1 <= j0) continue;
      for (int32_t row = band0; row < v; ++row) {
        const int32_t r0 = std::max(j0, layer.y + row * k), r1 = std::min(j1, layer.y + (row + 1) * k);
        if (r1 <= r0) continue;
        // Each canvas row is widened once, into its first visible window row, then copied to the
        // others it covers.
        uint32_t* first = t.pixels + static_cast<size_t>(r0) * t.pitch;
        widenRow(first, src + static_cast<size_t>(row) * cw, i0, i1, layer.x, k);
        for (int32_t j = r0 + 1; j < r1; ++j)
          std::memcpy(t.pixels + static_cast<size_t>(j) * t.pitch + i0, first + i0,
                      static_cast<size_t>(i1 - i0) * 4);
      }
      add({i0, j0, i1 - i0, j1 - j0}, t);
      continue;
    }
    // The limits start crossed, so a band that no window row samples, as can happen when the
    // canvas is shrunk, reports nothing.
    int32_t j0 = ay1, j1 = ay0;
    for (int32_t j = ay0; j < ay1; ++j) {
      const int32_t r = rowOf(j);
      if (r < band0 || r >= v) continue;
      j0 = std::min(j0, j);
      j1 = std::max(j1, j + 1);
      const uint32_t* s = src + static_cast<size_t>(r) * cw;
      uint32_t* d = t.pixels + static_cast<size_t>(j) * t.pitch;
      for (int32_t i = ax0; i < ax1; ++i)
        if (cols_[i - ax0] >= 0) d[i] = s[cols_[i - ax0]];
    }
    if (j1 > j0) add({ax0, j0, ax1 - ax0, j1 - j0}, t);
  }
  std::swap(drawn_, shown_);
}

void SoftwarePresenter::drawOverlay(const App& app, const App::Layer& layer, const Target& t) {
  const Rect r = cut({layer.x, layer.y, layer.width, layer.height}, t);
  // A layer cut at its left or top is skipped, because the scratch copy starts at the layer's own
  // corner.
  if (r.width == 0 || r.x != layer.x || r.y != layer.y) return;  // layers lie inside the window
  // The scratch bitmap only grows, so overlays of different sizes can share it; rows are therefore
  // stepped by its width, not the overlay's.
  if (!under_ || under_->get_width() < r.width || under_->get_height() < r.height) {
    under_ = BitmapData::create(std::max(r.width, under_ ? under_->get_width() : 0),
                                std::max(r.height, under_ ? under_->get_height() : 0), false, kBlack);
  }
  // The overlay is drawn over a copy of what lies under it, as onto the
  // window itself, and the copy put back.
  const int32_t uw = under_->get_width();
  for (int32_t j = 0; j < r.height; ++j) {
    const uint32_t* w = t.pixels + static_cast<size_t>(r.y + j) * t.pitch + r.x;
    uint32_t* u = under_->pixels() + static_cast<size_t>(j) * uw;
    // Sets full alpha whatever the target holds in that byte, as the scratch bitmap is an opaque
    // one.
    for (int32_t i = 0; i < r.width; ++i) u[i] = w[i] | kBlack;
  }
  // The pixels were written through a raw pointer, so the bitmap has to be told before it is drawn
  // on.
  under_->markChanged();
  app.drawOverlayOnto(layer, *under_);
  for (int32_t j = 0; j < r.height; ++j)
    std::memcpy(t.pixels + static_cast<size_t>(r.y + j) * t.pitch + r.x,
                under_->pixels() + static_cast<size_t>(j) * uw, static_cast<size_t>(r.width) * 4);
  add(r, t);
}

}  // namespace kit
