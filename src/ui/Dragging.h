#pragma once

#include <memory>

#include "kit/Point.h"

namespace booth {

class DeskItem;

// One desk item being dragged: the booth keeps these by pointer id from the
// press on the item until the release, and hands the pointer's stage
// position to the item's drag update every frame.
class Dragging {
 public:
  Dragging(std::shared_ptr<DeskItem> deskItem_, const kit::Point& stageMouse_)
      : deskItem(std::move(deskItem_)), stageMouse(stageMouse_) {}

  std::shared_ptr<DeskItem> deskItem;
  // The pointer in stage coordinates, updated while it moves.
  kit::Point stageMouse;
};

}  // namespace booth
