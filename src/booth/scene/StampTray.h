#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "papers/Approval.h"

namespace kit {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace kit

namespace booth {

// What the booth asks of the stamp tray: the bar that slides out over the
// desk with the approval and denial stamps (and the reason stamp on days
// that have it). The booth builds one per day, puts it on its layers, opens
// and closes it as the visit goes, and takes each imprint the tray reports.
//
// The real tray adapts to this; tests give the booth a fake.
class StampTray {
 public:
  // A stamp came down: its kind, the imprint picture and the stage
  // position (whole pixels) of the imprint's top-left corner. A snapshot
  // names the imprint by its kind's ink id (StampInk::inkIdFor).
  using InkCallback = std::function<void(ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink,
                                         const kit::Point& stagePos)>;

  virtual ~StampTray() = default;

  // The tray sprite goes onto `trayParent` (the booth); its stamp layers
  // into `stampParent`, whose origin is the desk's top-left corner.
  virtual void addToParent(kit::DisplayObjectContainer& trayParent,
                           kit::DisplayObjectContainer& stampParent) = 0;
  virtual bool get_open() const = 0;
  // Returns whether the tray is open after the call (opening may be
  // refused, for example while the tray is disabled).
  virtual bool set_open(bool open) = 0;
  // A disabled tray closes and does not open.
  virtual bool set_enabled(bool enabled) = 0;
  virtual bool set_reasonStampEnabled(bool enabled) = 0;
  virtual void set_whenApplyInk(InkCallback callback) = 0;
  // Called when the tray opens (the booth closes the filer then).
  virtual void set_whenOpened(std::function<void()> callback) = 0;
  // The imprint picture of an ink id, for imprints restored from a
  // snapshot; null for an id the tray does not know.
  virtual std::shared_ptr<kit::BitmapData> getInk(const std::string& inkId) const = 0;
  // Where each stamp's imprint comes down once the tray is open (the
  // reason stamp's only while it is offered), in the coordinates of
  // `space`, whether the tray stands open now or not: a paper lying there
  // is where the player means to stamp it. None for a tray whose stamps
  // have no place over the desk.
  virtual std::vector<kit::Rectangle> inkAreas(const kit::DisplayObject& space) const {
    (void)space;
    return {};
  }
  // Drops the tray's listeners and its display objects; once.
  virtual void dispose() = 0;
};

}  // namespace booth
