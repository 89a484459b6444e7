/*
 * Gives a tile map its bounds and its hit tests. A point must first lie in the fixed rectangle,
 * which is enough for the mouse; other modes go down the tile tree, carrying the point into each
 * tile's own coordinates until a pixel that is not fully transparent is found.
 */
#include "kit/Tilemap.h"

#include <cmath>

namespace kit {

Tilemap::Tilemap(int32_t width, int32_t height, std::shared_ptr<Tileset> tileset, bool smoothing)
    : DisplayObject(DisplayKind::TILEMAP),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      tileset_(std::move(tileset)),
      smoothing_(smoothing),
      root_(std::make_shared<TileContainer>()) {}

bool Tilemap::contentRect(Rectangle& out, bool /*withStrokes*/) const {
  out = Rectangle(0, 0, width_, height_);
  return true;
}

namespace {

bool hitTile(const TileContainer& c, const Tileset* mapSet, const Point& p) {
  const auto& tiles = c.tiles();
  for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
    const Tile& t = **it;
    if (!t.get_visible()) continue;
    Matrix inv = t.getFullMatrix();
    const double det = inv.a * inv.d - inv.b * inv.c;
    // A tile scaled to zero has no inverse matrix, so it cannot be hit.
    if (det == 0 || !std::isfinite(det)) continue;
    inv.invert();
    const Point local = inv.transformPoint(p);
    if (t.isContainer()) {
      if (hitTile(static_cast<const TileContainer&>(t), mapSet, local)) return true;
      continue;
    }
    const Tileset* set = t.get_tileset() ? t.get_tileset().get() : mapSet;
    if (set == nullptr || !set->hasRect(t.get_id()) || !set->get_bitmapData()) continue;
    const Rectangle r = set->getRect(t.get_id());
    // Written as a negated test so that NaN coordinates are rejected too.
    if (!(local.x >= 0 && local.y >= 0 && local.x < std::trunc(r.width) && local.y < std::trunc(r.height)))
      continue;
    // Shifts the point into the sheet: a rectangle at x 32 and local x 5.7 read pixel column 37.
    const auto x = static_cast<int32_t>(std::trunc(r.x) + std::floor(local.x));
    const auto y = static_cast<int32_t>(std::trunc(r.y) + std::floor(local.y));
    if ((set->get_bitmapData()->getPixel32(x, y) >> 24) != 0) return true;
  }
  return false;
}

}  // namespace

bool Tilemap::hitTestContent(const Point& local, HitMode mode) const {
  if (!(local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_)) return false;
  if (mode == HitMode::MOUSE) return true;
  return hitTile(*root_, tileset_.get(), local);
}

}  // namespace kit
