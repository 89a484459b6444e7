#pragma once

#include <cstdint>
#include <memory>

#include "kit/Bitmap.h"
#include "kit/Rectangle.h"

namespace kit {
class DisplayObjectContainer;
}

namespace booth {

class Traveler;

// Two one-colour silhouettes of an entrant: the whole figure (head and
// shoulders) and the head alone, each the entrant's own picture with every
// pixel in the colour and the picture's transparency kept. The entrant
// figure in the window lays one pair below its colour picture (the dark
// shape that walks) and one above it (what the closed shutter lets show).
class Body {
 public:
  // Throws "Body needs an entrant with a face" when there is none.
  Body(const Traveler& traveler, uint32_t colour);

  std::shared_ptr<kit::Bitmap> bodyBitmap;
  std::shared_ptr<kit::Bitmap> headBitmap;

  // Adds the whole figure, then the head, on top of the container's children.
  void addToSprite(kit::DisplayObjectContainer& sprite) const;
  void setScrollRect(const kit::Rectangle& rect) const;
  void setVisible(bool visible) const;
};

}  // namespace booth
