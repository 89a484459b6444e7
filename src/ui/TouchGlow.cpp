/*
 * Lends out a small fixed set of highlight frames and takes them back by id. createGlow offers the
 * rectangle to each glow in turn until one accepts, and the id it returns is what destroyGlow
 * needs later. One counter serves all glows, so an id kept after its glow was freed does not match
 * the glow's next use.
 */
#include "ui/TouchGlow.h"

#include <cmath>

#include "kit/BitmapData.h"
#include "media/Art.h"
#include "ui/FrameBitmapData.h"

namespace ui {

namespace {

int32_t& idCounter() {
  static int32_t counter = 0;
  return counter;
}

}  // namespace

TouchGlow::TouchGlow(std::shared_ptr<const FrameBitmapData> frameBitmapData_)
    : FrameSprite(std::move(frameBitmapData_)) {
  set_mouseEnabled(false);
  set_mouseChildren(false);
  set_visible(false);
}

bool TouchGlow::set(const kit::Rectangle& rect) {
  if (id >= 0) return false;
  id = idCounter()++;
  // A 20 x 10 rect at (100, 50) grows to 28 x 18 at (96, 46), then widens to 32 x 32 at (94, 39).
  kit::Rectangle r(rect.x - 4, rect.y - 4, rect.width + 8, rect.height + 8);
  if (r.width < 32) {
    r.x = std::floor(r.x - (32 - r.width) / 2);
    r.width = 32;
  }
  if (r.height < 32) {
    r.y = std::floor(r.y - (32 - r.height) / 2);
    r.height = 32;
  }
  set_frameSize(kit::Point(r.width, r.height));
  set_x(r.x);
  set_y(r.y);
  set_visible(true);
  return true;
}

void TouchGlow::clear() {
  id = -1;
  set_visible(false);
}

int32_t TouchGlow::get_idCounter() { return idCounter(); }

// Call this with no glow in use: glows keep their ids, and a repeated id would make destroyGlow
// free both.
void TouchGlow::reset() { idCounter() = 0; }

TouchGlows::TouchGlows() {
  set_visible(false);
  set_mouseEnabled(false);
  set_mouseChildren(false);
  const auto image = Art::getBitmapData("assets/TouchGlow.png");
  const auto frame = std::make_shared<const FrameBitmapData>(*image, kit::Rectangle(15, 15, 2, 2));
  for (auto& glow : glows) {
    glow = std::make_shared<TouchGlow>(frame);
    addChild(glow);
  }
}

int32_t TouchGlows::createGlow(const kit::Rectangle& rect) {
  for (const auto& glow : glows) {
    if (glow->set(rect)) {
      set_visible(true);
      return glow->id;
    }
  }
  return -1;
}

void TouchGlows::destroyGlow(int32_t id) {
  // Free glows carry -1 too, and createGlow returns it on failure, so such a result can be passed
  // here.
  if (id < 0) return;
  bool inUse = false;
  for (const auto& glow : glows) {
    if (glow->id == id) glow->clear();
    // Read after the clear above, so the glow just freed no longer counts.
    inUse = inUse || glow->id >= 0;
  }
  if (!inUse) set_visible(false);
}

void TouchGlows::destroyAll() {
  for (const auto& glow : glows) glow->clear();
  set_visible(false);
}

}  // namespace ui
