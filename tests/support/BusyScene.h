#pragma once

// The busy frame that the renderer is measured and pinned on: a full-size
// background, 150 pictures of 20 to 120 pixels with alpha (15 turned, 15
// mirrored, 10 under scroll rectangles, every seventh faded), a tile map of
// 60 tiles (every third mirrored) and 20 vector fills (plain, translucent,
// rounded and repeated-picture ones), for the 570 x 320 canvas. The
// benchmark and the golden-frame test draw the same scene.

#include <cstdint>
#include <memory>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Tilemap.h"

namespace busy {

// A small repeatable random source.
struct Lcg {
  uint32_t s = 12345;
  uint32_t next() { return s = s * 1664525u + 1013904223u; }
  int range(int lo, int hi) { return lo + static_cast<int>(next() >> 8) % (hi - lo + 1); }
};

// A pixel-art picture: an opaque blob with a transparent surround, a
// half-transparent rim and some colour noise.
inline std::shared_ptr<kit::BitmapData> sprite(Lcg& rng, int w, int h) {
  auto bd = kit::BitmapData::create(w, h, true, 0);
  const double cx = w / 2.0, cy = h / 2.0;
  const uint32_t base = rng.next() & 0xFFFFFF;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
      const double d = dx * dx + dy * dy;
      if (d > 1) continue;
      const uint32_t a = d > 0.85 ? 0x80 : 0xFF;
      bd->setPixel32(x, y, (a << 24) | (base ^ ((x * 7 + y * 13) & 0x1F)));
    }
  }
  return bd;
}

inline std::shared_ptr<kit::Sprite> scene() {
  using namespace kit;
  Lcg rng;
  auto root = std::make_shared<Sprite>();
  auto bg = BitmapData::create(570, 320, false, 0);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 570; ++x) bg->setPixel32(x, y, 0xFF000000u | ((x * 3) << 8) | (y & 0xFF));
  root->addChild(std::make_shared<Bitmap>(bg));

  // Tiles: a 256 x 64 sheet of 16 x 32 frames, 60 tiles, every third mirrored.
  auto sheetPixels = sprite(rng, 256, 64);
  auto set = std::make_shared<Tileset>(sheetPixels);
  for (int i = 0; i < 32; ++i) set->addRect(Rectangle((i % 16) * 16, (i / 16) * 32, 16, 32));
  auto map = std::make_shared<Tilemap>(570, 320, set);
  for (int i = 0; i < 60; ++i) {
    // The row is drawn before the column: a function's arguments are
    // evaluated in an order each compiler picks, so two draws in one call
    // would place the tiles differently under another compiler.
    const int row = rng.range(0, 300);
    const int column = rng.range(0, 560);
    auto t = std::make_shared<Tile>(i % 32, column, row);
    t->set_originX(8);
    t->set_originY(16);
    if (i % 3 == 0) t->set_scaleX(-1);
    map->addTile(t);
  }
  root->addChild(map);

  for (int i = 0; i < 150; ++i) {
    const int w = rng.range(20, 120), h = rng.range(20, 120);
    auto pic = std::make_shared<Bitmap>(sprite(rng, w, h));
    std::shared_ptr<DisplayObject> obj = pic;
    if (i < 10) {
      // Under a scroll rectangle showing part of the picture.
      auto view = std::make_shared<Sprite>();
      view->set_scrollRect(Rectangle(w / 4, h / 4, w / 2 + 5, h / 2 + 5));
      view->addChild(pic);
      obj = view;
    }
    obj->set_x(rng.range(-20, 560));
    obj->set_y(rng.range(-20, 310));
    if (i >= 10 && i < 25) obj->set_rotation(rng.range(1, 359));
    if (i >= 25 && i < 40) obj->set_scaleX(-1);
    if (i % 7 == 0) obj->set_alpha(0.5 + (i % 5) * 0.1);
    root->addChild(obj);
  }

  auto fills = std::make_shared<Sprite>();
  auto tex = sprite(rng, 8, 8);
  for (int i = 0; i < 20; ++i) {
    Graphics& g = fills->get_graphics();
    if (i % 4 == 0) {
      g.beginBitmapFill(tex);
    } else {
      g.beginFill(rng.next() & 0xFFFFFF, i % 3 == 0 ? 0.5 : 1);
    }
    const int x = rng.range(0, 500), y = rng.range(0, 280), w = rng.range(10, 60), h = rng.range(10, 40);
    if (i % 5 == 1) {
      g.drawRoundRect(x, y, w, h, 10);
    } else {
      g.drawRect(x, y, w, h);
    }
    g.endFill();
  }
  root->addChild(fills);
  return root;
}

}  // namespace busy
