#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/MouseCapture.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace kit {
class DisplayObject;
}

namespace booth {

class IInspectBooth;
class MagnifierGlass;

// The inspect mode's magnifier on touch layouts: a press on the target
// (the inspect overlay) selects nothing at once; a glass follows the
// finger and shows what lies under it enlarged, and the release reports a
// corrected stage point (whenMouseUp), at which inspect mode then picks.
// Two glasses serve two fingers; a third press while both are in use is
// ignored.
//
// Each glass keeps the id of the pointer that drags it, so moves and
// releases of one finger never move or end the other finger's glass.
class Magnifier : public kit::Sprite {
 public:
  // Throws the asset pack's error for a missing picture. `target` must
  // outlive the magnifier (the inspect mode owns both).
  Magnifier(IInspectBooth& booth, kit::DisplayObject& target,
            const std::vector<std::weak_ptr<kit::DisplayObject>>& hideDisplayObjects,
            std::function<void(const kit::Point&)> whenMouseUp);
  ~Magnifier() override;

  std::unique_ptr<MouseCapture> mouseCapture;
  std::function<void(const kit::Point&)> whenMouseUp;
  std::shared_ptr<MagnifierGlass> glass0;
  std::shared_ptr<MagnifierGlass> glass1;
  std::vector<std::shared_ptr<MagnifierGlass>> glasses;

  void target_onMouseDown(kit::MouseEvent& event);
  void target_onMouseDrag(kit::MouseEvent& event);
  void target_onMouseUp(kit::MouseEvent& event);

  // The same by pointer id and stage point.
  void pointerDown(int32_t pointerId, const kit::Point& stagePoint);
  void pointerDrag(int32_t pointerId, const kit::Point& stagePoint);
  void pointerUp(int32_t pointerId, const kit::Point& stagePoint);

  // Ends the pointer capture and drops the callback.
  void dispose();
};

}  // namespace booth
