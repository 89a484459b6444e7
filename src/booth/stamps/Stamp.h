#pragma once

#include <functional>
#include <memory>
#include <string>

#include "calendar/Gregorian.h"
#include "core/IDisposable.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Point.h"
#include "kit/Sprite.h"
#include "papers/Approval.h"

namespace kit {
class BitmapData;
}

namespace booth {

// One rubber stamp of the stamp tray: a handle over a head, which a press
// brings down onto the desk and lifts again. Where the head touches it
// reports its imprint: the ink picture of its kind with the day's date
// printed on it, and the stage position of the picture's top-left corner.
//
// The name picks the pictures, the ink and the travel:
//
//   name       handle                     head                          ink
//   "Reason"   assets/ReasonStampTop.png  assets/ReasonStampBot.png     assets/InkReason.png
//   any other  assets/StampTop.png        assets/StampBot<name>.png     assets/Ink<name>.png
//
// The date is printed in the player's long date format, in the font,
// colour and place of the ink definition whose id is the name in lower
// case (the "ink" elements of the document file); a name without one
// prints no date.
//
// States "up" (the rest) and "down". A press goes to "down" unless already
// there: the body comes down, then the handle ("stamp-down" at a tenth of
// the way); at 60 % of the way the imprint is reported; a second after the
// stamp has landed it goes "up": the handle rises, then the body
// ("stamp-up"). Positions are rounded to whole pixels as they move.
//
// The tray places the stamp in its bar (x), sets whenApplyInk and presses
// it; y belongs to the state machine.
class Stamp : public kit::Sprite, public IPropTarget, public IDisposable {
 public:
  // The imprint: what it means, its picture (the same object with every
  // imprint, owned by the stamp) and its top-left corner in stage pixels,
  // whole numbers.
  using InkCallback =
      std::function<void(ApprovalType, const std::shared_ptr<kit::BitmapData>&, const kit::Point&)>;

  static constexpr const char* kReasonName = "Reason";
  static constexpr double kUpSeconds = 0.2;
  static constexpr double kDownSeconds = 0.1;
  static constexpr double kHoldSeconds = 1.0;
  // The part of the way down at which the head touches.
  static constexpr double kInkProgress = 0.6;

  // Throws the asset pack's error for a missing picture and "Font not
  // found: " + id when the ink names a font that has no definition.
  Stamp(const std::string& name, ApprovalType approvalType, const altdate::Gregorian& date);
  static std::shared_ptr<Stamp> create(const std::string& name, ApprovalType approvalType,
                                       const altdate::Gregorian& date);
  ~Stamp() override;

  Stater stater;
  InkCallback whenApplyInk;
  // The handle.
  std::shared_ptr<kit::Bitmap> topBitmap;
  // The head.
  std::shared_ptr<kit::Bitmap> botBitmap;
  std::shared_ptr<kit::BitmapData> inkBitmapData;
  ApprovalType approvalType = ApprovalType::NONE;
  double idleY = 0;
  double pushY = 0;
  double topPushOffsetY = 0;
  double botOffsetY = 0;

  // The ink's id: the name in lower case ("approved", "denied",
  // "reason"), under which desk items keep its imprints.
  const std::string& get_inkId() const { return inkId_; }
  bool isDown() const { return stater.isInState("down"); }
  // Goes down unless it is down already (a press while it returns goes
  // down again from where it is).
  void press();
  // Reports one imprint through whenApplyInk (nothing without one).
  void applyInk();
  // The imprint's top-left corner, pressed, in the coordinates of the
  // stamp's parent.
  kit::Point inkCorner() const;

  // "y" and "handleY" (the handle's y), rounded to whole pixels, and the
  // display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // Takes the machine off the per-frame list and lets go of the callback
  // and the ink (the picture itself is left to those who printed it).
  void dispose() override;

 private:
  std::string inkId_;
};

}  // namespace booth
