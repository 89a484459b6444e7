/*
 * A display object whose whole content is one vector drawing that it owns, open to editing through
 * get_graphics and reachable through the base class by graphicsOrNull.
 */
#pragma once

#include "kit/DisplayObject.h"
#include "kit/Graphics.h"

namespace kit {

// A vector drawing without children.
class Shape : public DisplayObject {
 public:
  Shape() : DisplayObject(DisplayKind::SHAPE) {}

  Graphics& get_graphics() { return graphics_; }
  const Graphics& get_graphics() const { return graphics_; }

  bool hitTestContent(const Point& local, HitMode mode) const override;
  bool contentRect(Rectangle& out, bool withStrokes) const override;
  const Graphics* graphicsOrNull() const override { return &graphics_; }

 private:
  Graphics graphics_;
};

}  // namespace kit
