#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "booth/inspect/MagnifierTouchHit.h"
#include "core/Clock.h"
#include "kit/Bitmap.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace kit {
class BitmapData;
class DisplayObject;
}  // namespace kit
namespace ui {
class FrameSprite;
}

namespace booth {

class IInspectBooth;

// One glass of the inspect magnifier, for one finger. While the finger
// drags over the booth it frames the selectable inspectable under it and
// shows that piece of the booth enlarged twice, 10 pixels above the
// finger; over nothing selectable it hides. It remembers the inspectables
// it passed (newest first, at most 10) so that a finger that slides off a
// field while lifting still picks the field it rested on.
//
// It lies in the booth's coordinates and never takes the pointer itself.
class MagnifierGlass : public kit::Sprite {
 public:
  static constexpr const char* kHighlightPath = "assets/MagnifierHighlight.png";
  static constexpr const char* kHighlightMaskPath = "assets/MagnifierHighlightMask.png";
  // What the mask frame paints where the enlarged copy stays transparent.
  static constexpr uint32_t kMaskKeyColor = 0xFFFF0000;
  static constexpr int32_t kZoomWidth = 200;
  static constexpr int32_t kZoomHeight = 20;
  static constexpr double kZoomScale = 2;
  static constexpr size_t kMaxHits = 10;
  // A finger that reached another inspectable this short a time before
  // lifting counts as still on the previous one.
  static constexpr double kLiftOffSeconds = 0.1;

  // Throws the asset pack's error for a missing picture. Starts hidden and
  // free.
  MagnifierGlass(IInspectBooth& booth,
                 const std::vector<std::weak_ptr<kit::DisplayObject>>& hideDisplayObjects, int32_t index);

  // Hidden while the enlarged copy is drawn: the inspect mode's own
  // pictures, this glass's copy and the other glass.
  std::vector<std::weak_ptr<kit::DisplayObject>> hideDisplayObjects;
  // The pointer dragging the glass; -1 while the glass is free.
  int32_t touchPointId = -1;
  IInspectBooth* booth = nullptr;
  std::shared_ptr<ui::FrameSprite> highlightSprite;
  std::shared_ptr<ui::FrameSprite> highlightMaskSprite;
  Clock clock;
  std::vector<MagnifierTouchHit> hits;
  std::shared_ptr<kit::Bitmap> zoomBitmap;
  std::shared_ptr<kit::BitmapData> zoomBitmapData;
  int32_t index = 0;

  bool get_inUse() const { return touchPointId != -1; }

  // A drag of this pointer starts at the stage point: the hit list is
  // emptied and the first step runs.
  void startCustomDrag(int32_t pointerId, const kit::Point& stagePoint);
  // One step of the drag with the finger at the stage point.
  void updateCustomDrag(const kit::Point& stageMouse);
  // The last step, then the glass is free again. Returns the point to pick
  // at: the lift-off point, or the last point on the inspectable the finger
  // rested on when it moved on less than kLiftOffSeconds before lifting.
  kit::Point endCustomDragAndGetStageMouse(const kit::Point& stageMouse);

 private:
  void captureZoom(const kit::Rectangle& rect, const kit::Point& finger);
  void addHit(const kit::Point& stageMouse, const std::optional<Inspectable>& inspectable);
};

}  // namespace booth
