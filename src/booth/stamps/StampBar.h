#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/stamps/RemoveChildDisposer.h"
#include "booth/stamps/Stamp.h"
#include "calendar/Gregorian.h"
#include "core/EventDisposer.h"
#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace kit {
class DisplayObject;
class DisplayObjectContainer;
class MouseEvent;
}  // namespace kit

namespace booth {

class DropButton;

// The stamp tray at the right edge of the desk: the main bar with the
// approval and denial stamps, which slides in from the desk's right edge
// when the tray opens and shows only its left 10 pixels when closed, and
// the reason bar with the reason stamp, which hangs down from the desk's
// top edge beside it while the reason stamp is offered (with the reason
// button standing in its place while the tray is closed).
//
// A press on a bar presses the stamp under it (a shape test: the approval
// stamp first, then the denial and the reason stamp); a press on a bar
// outside every stamp opens or closes the tray. The tray knows nothing of
// documents: each stamp reports its imprint through whenApplyInk and the
// owner prints it (StampInk finds the document that takes it).
//
// Beside the main bar, just past the canvas's right edge, the tray keeps a
// margin area 300 x 63 pixels on the game root: on a window wider than the
// canvas a press in the margin level with the main bar opens or closes the
// tray, as long as nothing lies over the bar's visible end (isClickable).
// The tray owns that area: dispose() takes it off the game root, and so
// does the tray's destruction when its owner forgot to dispose it.
//
// How the booth uses it:
//
//   stampBar = std::make_shared<StampBar>(day.date, gameRoot);
//   stampBar->addToParent(boothLayer, deskLayer);   // desk layer: origin at
//                                                   // the desk's top-left
//   stampBar->set_whenApplyInk([this](ApprovalType type, auto ink, kit::Point at) {
//     ... StampInk::land(getSortedRerivi(), type, ink, at, ...) ...
//   });
//   stampBar->set_open(false); stampBar->set_enabled(...);
//   stampBar->set_reasonStampEnabled(...);          // the engine's DENIALREASON
//   stampBar->dispose();                            // with the booth
//
// Sounds: "stampbar-open", "stampbar-close", "stamp-down", "stamp-up".
class StampBar : public IPropTarget, public IDisposableAuto {
 public:
  static constexpr double kOpenSeconds = 0.75;
  static constexpr double kCloseSeconds = 0.6;
  static constexpr double kReasonSeconds = 0.6;
  // The closed main bar's visible end.
  static constexpr double kClosedShowWidth = 10;
  static constexpr double kMarginWidth = 300;
  static constexpr double kMarginHeight = 63;
  // Stamps' places in their bars.
  static constexpr double kApprovedX = 160;
  static constexpr double kDeniedX = 40;
  static constexpr double kReasonX = 10;

  // `date`: the day's, printed by every stamp. `gameRoot`: the game's root
  // container (canvas pixels), which receives the margin area; may be
  // null (no margin area is placed). Throws the stamps' errors (a missing
  // picture, a missing font).
  StampBar(const altdate::Gregorian& date, std::shared_ptr<kit::DisplayObjectContainer> gameRoot);
  ~StampBar() override;
  StampBar(const StampBar&) = delete;
  StampBar& operator=(const StampBar&) = delete;

  // Fields in the order in which they are let go.
  bool enabled = true;
  bool reasonStampEnabled = false;
  // Called every time the main bar starts to open; may be unset.
  std::function<void()> whenOpened;
  EventDisposer eventDisposer;
  Stater approveDenyStater;
  std::shared_ptr<kit::Sprite> approveDenySprite;
  std::shared_ptr<Stamp> approvedStamp;
  std::shared_ptr<Stamp> deniedStamp;
  Stater reasonStater;
  std::shared_ptr<kit::Sprite> reasonSprite;
  std::shared_ptr<Stamp> reasonStamp;
  std::shared_ptr<DropButton> reasonButton;
  std::shared_ptr<kit::Bitmap> extensionBitmap;
  std::shared_ptr<kit::Sprite> extensionSprite;
  std::shared_ptr<RemoveChildDisposer> extensionRemoveChildDisposer;

  // Adds the main bar to `approveDenyParent` (the booth scene's own layer,
  // booth coordinates), then the reason bar and the reason button to
  // `reasonParent` (the desk layer, whose origin is the desk's top-left
  // corner).
  void addToParent(kit::DisplayObjectContainer& approveDenyParent, kit::DisplayObjectContainer& reasonParent);

  // True from the moment the main bar is told to open.
  bool get_open() const;
  // Opens (refused while disabled) or closes; a request for the present
  // state does nothing. Returns whether it is open afterwards.
  bool set_open(bool value);
  bool get_enabled() const { return enabled; }
  // A disabled tray closes and cannot be opened.
  bool set_enabled(bool value);
  bool get_reasonStampEnabled() const { return reasonStampEnabled; }
  // Offers the reason stamp (its bar follows the main bar; on a closed
  // tray the reason button drops into view) or withdraws it.
  bool set_reasonStampEnabled(bool value);
  // Sets the imprint callback of all three stamps.
  const Stamp::InkCallback& set_whenApplyInk(const Stamp::InkCallback& callback);
  // Whether the margin area may open or close the tray now: enabled, and
  // the topmost visible object at the main bar's point (2, 2) belongs to
  // the main bar.
  bool isClickable() const;
  // The stamp whose ink id (StampInk::inkIdFor) is given, or null.
  std::shared_ptr<Stamp> findStamp(const std::string& inkId) const;
  // The imprint picture of that ink, or null: a desk item's ink lookup.
  std::shared_ptr<kit::BitmapData> findInk(const std::string& inkId) const;
  // Where the approval and the denial stamp (and the reason stamp while it
  // is offered) print once their bars stand open, in the coordinates of
  // `space`, wherever the bars are now; a bar not yet on a parent prints
  // nowhere.
  std::vector<kit::Rectangle> inkAreas(const kit::DisplayObject& space) const;

  // A bar: the top picture and the stamps (clickable), the bottom picture
  // (not clickable) and the middle picture (clickable) over the stamps.
  static std::shared_ptr<kit::Sprite> makeBarSprite(const std::string& top, const std::string& mid,
                                                    const std::string& bottom,
                                                    const std::vector<std::shared_ptr<Stamp>>& stamps);
  // Whether `parent` is among the ancestors of `object` (not the object
  // itself).
  static bool hasParent(const kit::DisplayObject* object, const kit::DisplayObject* parent);

  // Handlers.
  void barSprite_mouseDown(kit::MouseEvent& event);
  void barExtensionSprite_mouseDown(kit::MouseEvent& event);
  void barExtensionSprite_mouseMove(kit::MouseEvent& event);
  void reasonButton_onClick();
  void stage_onResize();

  // Lets go of everything: listeners, machines, stamps, pictures, and the
  // margin area on the game root. Safe to call twice.
  void dispose();
  // "mainX" (the main bar's x) and "reasonY" (the reason bar's y), rounded
  // to whole pixels, for the state machines.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  void listMembers(MemberDisposal& members) override;

 private:
  double mainBarWidth_ = 0;
  double reasonBarHeight_ = 0;
};

}  // namespace booth
