/*
 * Makes two tinted silhouettes from an entrant's pictures, the whole figure and the head alone,
 * and keeps them in step by passing the clip and the visibility on to both.
 */
#include "booth/furniture/Body.h"

#include <stdexcept>

#include "core/BitmapDataUtil.h"
#include "entrants/Traveler.h"
#include "kit/DisplayObjectContainer.h"

namespace booth {

Body::Body(const Traveler& traveler, uint32_t colour) {
  // Tested left to right, so each pointer is known to be set before the next test reads through
  // it.
  if (!traveler.face || !traveler.face->get_bitmapData() || !traveler.face->get_headOnlyBitmapData())
    throw std::runtime_error("Body needs an entrant with a face");
  const face::Face& face = *traveler.face;
  bodyBitmap = std::make_shared<kit::Bitmap>(BitmapDataUtil::createShadow(*face.get_bitmapData(), colour));
  headBitmap =
      std::make_shared<kit::Bitmap>(BitmapDataUtil::createShadow(*face.get_headOnlyBitmapData(), colour));
}

void Body::addToSprite(kit::DisplayObjectContainer& sprite) const {
  sprite.addChild(bodyBitmap);
  sprite.addChild(headBitmap);
}

// Both get the same rectangle, so the head is clipped as the figure is.
void Body::setScrollRect(const kit::Rectangle& rect) const {
  bodyBitmap->set_scrollRect(rect);
  headBitmap->set_scrollRect(rect);
}

void Body::setVisible(bool visible) const {
  bodyBitmap->set_visible(visible);
  headBitmap->set_visible(visible);
}

}  // namespace booth
