#pragma once

#include <optional>
#include <vector>

#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "ui/DockPointEntry.h"

namespace booth {

// The fixed slot of a desk item that stays in the booth all day (the rule
// book, the bulletin, the transcript): where it rests, from which side it
// enters, where it may be dragged while outside the desk, and how a released
// item finds its way back. The layout builds one per item id; positions are
// in the coordinates of the booth layer that holds the desk items. A dock
// point never changes after construction.
class DockPoint {
 public:
  // One step of the way home.
  struct ReturnHome {
    double x = 0;
    double y = 0;
    // The drop speed, pixels per call; the caller keeps it between calls.
    double dropVel = 0;
    // True only on the call whose drop passes into the slot.
    bool landed = false;
  };

  // Note the argument order (home, clamp, clip) differs from the fields'.
  DockPoint(DockPointEntry entry, const kit::Rectangle& home, const kit::Rectangle& clamp,
            const std::optional<kit::Rectangle>& clip = std::nullopt);

  DockPointEntry entry;
  // The docked item's resting rectangle: its top-left corner is the item's
  // position when docked, its size the dragged item's size.
  kit::Rectangle home;
  // The clip of the item's outer picture outside the desk; none: the booth's
  // outer area.
  std::optional<kit::Rectangle> clip;
  // The area a dragged docked item stays inside.
  kit::Rectangle clamp;
  // Boundary lengths kept for the desk's outline of the dock; empty and 0
  // at construction.
  std::vector<double> boundarySegLens;
  double boundaryLen = 0;

  // Where a grabbed item is lifted to: home's corner 6 pixels out of the slot
  // on the entry side.
  kit::Point get_toasterPos() const;
  // Clamps the centre of a dragged item in place and returns the same point:
  // pushed against the slot's side of the clamp area within the slot's span,
  // the item snaps onto the slot's centre line.
  kit::Point& clampDrag(kit::Point& centre) const;
  // One frame of the way back to the slot: back out to the entry side, slide
  // sideways above the slot, drop in. `dt` is the frame time (the first two
  // phases move 500 pixels a second); the drop moves `dropVel` pixels per
  // call, at least 1, growing by `dropAccel` each call; the call whose drop
  // reaches or passes the slot puts the item on it and reports the landing.
  std::optional<ReturnHome> returnHome(double x, double y, double dt, double dropVel, double dropAccel) const;
};

}  // namespace booth
