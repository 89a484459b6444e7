#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "ui/FrameSprite.h"

namespace ui {

class FrameBitmapData;

// A glowing frame around the hit area of a document just pressed on a
// touch screen. Free (id -1, hidden) or in use (shown, with an id that no
// glow of this run had before). It lets the pointer through.
class TouchGlow : public FrameSprite {
 public:
  explicit TouchGlow(std::shared_ptr<const FrameBitmapData> frameBitmapData);

  int32_t id = -1;

  // Takes a free glow into use around rect (grown by 4 a side, at least
  // 32 x 32, centred) and gives it the next id; false, changing nothing,
  // when it is in use. rect is not changed.
  bool set(const kit::Rectangle& rect);
  // Frees the glow and hides it.
  void clear();

  // The id the next glow taken into use receives; ids only grow.
  static int32_t get_idCounter();
  // The counter back to 0 (for tests).
  static void reset();
};

// The layer of touch glows: a pool of three, handed out by id. Visible
// exactly when one of them is in use. It lets the pointer through.
class TouchGlows : public kit::Sprite {
 public:
  // Throws the asset pack's error without "assets/TouchGlow.png".
  TouchGlows();

  std::array<std::shared_ptr<TouchGlow>, 3> glows;

  // The first free glow takes the rectangle: its id, or -1 when all three
  // are in use (nothing changes then).
  int32_t createGlow(const kit::Rectangle& rect);
  // Frees the glow with that id; a negative id does nothing. Hides the
  // layer when no glow is in use any more.
  void destroyGlow(int32_t id);
  void destroyAll();
};

}  // namespace ui
