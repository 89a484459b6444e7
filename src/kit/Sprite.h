#pragma once

#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"

namespace kit {

// A container with its own vector drawing below its children.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite() : DisplayObjectContainer(DisplayKind::SPRITE) {}

  Graphics& get_graphics() { return graphics_; }
  const Graphics& get_graphics() const { return graphics_; }
  // A sprite with both on asks for the hand pointer.
  bool get_buttonMode() const { return buttonMode_; }
  void set_buttonMode(bool v) { buttonMode_ = v; }
  bool get_useHandCursor() const { return useHandCursor_; }
  void set_useHandCursor(bool v) { useHandCursor_ = v; }

  bool hitTestContent(const Point& local, HitMode mode) const override;
  bool contentRect(Rectangle& out, bool withStrokes) const override;
  const Graphics* graphicsOrNull() const override { return &graphics_; }

 protected:
  explicit Sprite(DisplayKind kind) : DisplayObjectContainer(kind) {}

 private:
  Graphics graphics_;
  bool buttonMode_ = false;
  bool useHandCursor_ = true;
};

}  // namespace kit
