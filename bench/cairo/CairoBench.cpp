// Our renderer against cairo on the busy 570 x 320 frame: cairo draws the
// same display tree (the same pictures, matrices, alphas, scroll
// rectangles, tiles and fill outlines) with nearest-neighbour sampling and
// without antialiasing, into an opaque canvas cleared to black, as ours
// does. The two are timed frame by frame in turn (in the thread's own
// running time), so that a busy machine slows both alike, and the median of
// the per-frame ratios is reported
// ("cairo/ours": how many times faster ours is). One run per kind of
// drawing shows where the difference comes from.
//
// Only built when cairo is found (bench/run installs libcairo2-dev).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Tilemap.h"
#include "support/BusyScene.h"

namespace {

using namespace kit;

cairo_matrix_t cairoMatrix(const Matrix& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return c;
}

// The scene's pictures as premultiplied cairo surfaces, made once.
class Surfaces {
 public:
  ~Surfaces() {
    for (auto& [bd, s] : surfaces_) cairo_surface_destroy(s);
  }
  cairo_surface_t* of(const BitmapData& bd) {
    if (const auto it = surfaces_.find(&bd); it != surfaces_.end()) return it->second;
    const int w = bd.get_width(), h = bd.get_height();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < w; ++x) {
        const uint32_t p = bd.getPixel32(x, y), a = p >> 24;
        const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
        row[x] = a << 24 | pre((p >> 16) & 0xFF) << 16 | pre((p >> 8) & 0xFF) << 8 | pre(p & 0xFF);
      }
    }
    cairo_surface_mark_dirty(s);
    surfaces_[&bd] = s;
    return s;
  }

 private:
  std::map<const BitmapData*, cairo_surface_t*> surfaces_;
};

void paintPicture(cairo_t* cr, cairo_surface_t* s, double alpha) {
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  if (alpha < 1) {
    cairo_paint_with_alpha(cr, alpha);
  } else {
    cairo_paint(cr);
  }
}

void drawTiles(cairo_t* cr, Surfaces& surfaces, const TileContainer& c, const Tileset& set, const Matrix& m) {
  cairo_surface_t* sheet = surfaces.of(*set.get_bitmapData());
  for (const auto& tp : c.tiles()) {
    const Tile& t = *tp;
    if (!t.get_visible()) continue;
    Matrix tm = t.getFullMatrix();
    tm.concat(m);
    if (t.isContainer()) {
      drawTiles(cr, surfaces, static_cast<const TileContainer&>(t), set, tm);
      continue;
    }
    const Rectangle r = set.getRect(t.get_id());
    const cairo_matrix_t cm = cairoMatrix(tm);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, sheet, -r.x, -r.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, r.width, r.height);
    cairo_fill(cr);
  }
}

void drawGraphics(cairo_t* cr, Surfaces& surfaces, const Graphics& g) {
  for (const Graphics::Item& item : g.items()) {
    if (!item.isFill) continue;  // the scene has no lines
    const Graphics::Fill& f = g.fills()[item.index];
    for (const auto& contour : f.contours) {
      if (contour.empty()) continue;
      cairo_move_to(cr, contour[0].x, contour[0].y);
      for (size_t k = 1; k < contour.size(); ++k) cairo_line_to(cr, contour[k].x, contour[k].y);
      cairo_close_path(cr);
    }
    if (f.style.bitmap) {
      cairo_pattern_t* p = cairo_pattern_create_for_surface(surfaces.of(*f.style.bitmap));
      cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
      cairo_pattern_set_extend(p, f.style.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
      cairo_matrix_t pm = cairoMatrix(f.style.matrix);
      cairo_matrix_invert(&pm);
      cairo_pattern_set_matrix(p, &pm);
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
    } else {
      const uint32_t c = f.style.argb;
      cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                            (c >> 24) / 255.0);
    }
    cairo_fill(cr);
  }
}

void drawNode(cairo_t* cr, Surfaces& surfaces, const DisplayObject& o, const Matrix& m, double alpha) {
  const cairo_matrix_t cm = cairoMatrix(m);
  cairo_set_matrix(cr, &cm);
  switch (o.kind()) {
    case DisplayKind::BITMAP:
      paintPicture(cr, surfaces.of(*static_cast<const Bitmap&>(o).get_bitmapData()), alpha);
      break;
    case DisplayKind::TILEMAP: {
      const auto& map = static_cast<const Tilemap&>(o);
      drawTiles(cr, surfaces, map.root(), *map.get_tileset(), m);
      break;
    }
    default:
      if (const Graphics* g = o.graphicsOrNull(); g != nullptr) drawGraphics(cr, surfaces, *g);
      break;
  }
  if (!o.isContainer()) return;
  for (const auto& cp : static_cast<const DisplayObjectContainer&>(o).children()) {
    const DisplayObject& child = *cp;
    if (!child.get_visible() || child.get_alpha() <= 0) continue;
    Matrix cmx = child.getFullMatrix();
    cmx.concat(m);
    cairo_save(cr);
    if (const auto& sr = child.get_scrollRect()) {
      const cairo_matrix_t sm = cairoMatrix(cmx);
      cairo_set_matrix(cr, &sm);
      cairo_rectangle(cr, sr->x, sr->y, sr->width, sr->height);
      cairo_clip(cr);
    }
    drawNode(cr, surfaces, child, cmx, alpha * child.get_alpha());
    cairo_restore(cr);
  }
}

struct CairoCanvas {
  CairoCanvas() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 570, 320);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
  ~CairoCanvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void draw(Surfaces& surfaces, const DisplayObject& scene) {
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawNode(cr, surfaces, scene, Matrix(), 1);
    cairo_surface_flush(surface);
  }
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

// Which of the scene's objects a run draws. The root's children are the
// background, the tile map, 150 pictures (0-9 scrolled, 10-24 turned,
// 25-39 mirrored, every seventh faded) and the fills.
enum Kind { ALL, BACKGROUND, TILES, PLAIN, FADED, TURNED, MIRRORED, SCROLLED, FILLS };

bool shown(Kind kind, size_t child) {
  if (kind == ALL) return true;
  if (child == 0) return kind == BACKGROUND;
  if (child == 1) return kind == TILES;
  if (child == 152) return kind == FILLS;
  const size_t i = child - 2;
  if (i % 7 == 0) return kind == FADED;
  if (i < 10) return kind == SCROLLED;
  if (i < 25) return kind == TURNED;
  if (i < 40) return kind == MIRRORED;
  return kind == PLAIN;
}

// The time this thread has run: a frame is not charged for the time the
// (shared, busy) machine gave to other programs.
double threadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_BusySceneOursAgainstCairo(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  static const char* const names[] = {"all",    "background", "tiles",    "plain pictures", "faded pictures",
                                      "turned", "mirrored",   "scrolled", "fills"};
  state.SetLabel(names[kind]);
  const auto scene = busy::scene();
  const auto& children = scene->children();
  for (size_t i = 0; i < children.size(); ++i) children[i]->set_visible(shown(kind, i));
  BitmapData canvas(570, 320, false, 0);
  Surfaces surfaces;
  CairoCanvas cairo;
  // Once each before timing: the renderer's summaries and cairo's surfaces.
  canvas.fillRect(canvas.get_rect(), 0xFF000000u);
  canvas.draw(*scene);
  cairo.draw(surfaces, *scene);
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    const double t0 = threadMicroseconds();
    canvas.fillRect(canvas.get_rect(), 0xFF000000u);
    canvas.draw(*scene);
    benchmark::DoNotOptimize(canvas.pixels());
    const double t1 = threadMicroseconds();
    cairo.draw(surfaces, *scene);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(cairo.surface));
    const double t2 = threadMicroseconds();
    ours.push_back(t1 - t0);
    theirs.push_back(t2 - t1);
    ratios.push_back((t2 - t1) / std::max(t1 - t0, 1e-3));
  }
  state.counters["ours_us"] = median(ours);
  state.counters["cairo_us"] = median(theirs);
  state.counters["cairo/ours"] = median(ratios);
  if (kind == ALL) {
    // cairo's frame, to see that it draws the same scene.
    cairo_surface_write_to_png(cairo.surface, CHECKPOINT_BUILD_DIR "/busy-scene-cairo.png");
  }
}
BENCHMARK(BM_BusySceneOursAgainstCairo)
    ->ArgName("kind")
    ->DenseRange(ALL, FILLS)
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
