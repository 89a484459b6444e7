#pragma once

#include <array>
#include <memory>

#include "kit/Bitmap.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace ui {

class FrameBitmapData;

// A sprite showing a nine-slice frame as nine scaled bitmap children, laid
// out for its frameSize. Several sprites may share one frame source.
class FrameSprite : public kit::Sprite {
 public:
  // Shows the frame at its source picture's size.
  explicit FrameSprite(std::shared_ptr<const FrameBitmapData> frameBitmapData);

  // The outer size shown: the size last set, raised to the frame's minimum.
  const kit::Point& get_frameSize() const { return frameSize_; }
  // Lays the nine pieces out for that outer size and returns the size shown.
  const kit::Point& set_frameSize(const kit::Point& size);

  // One child per piece, in piece order.
  std::array<std::shared_ptr<kit::Bitmap>, 9> pieceBitmaps;
  std::shared_ptr<const FrameBitmapData> frameBitmapData;

 private:
  kit::Point frameSize_;
};

}  // namespace ui
