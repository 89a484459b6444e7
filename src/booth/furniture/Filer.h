#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/EventDisposer.h"
#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace booth {

// The filer: the drawer that slides up from the lower edge of the desk on
// days with the filing rule. Documents dropped on it are filed in a column
// of slots 10 pixels apart; its front carries the day's confiscation rule.
// A press on it opens or closes it.
//
// The booth adds it to the desk layer (the parent of the desk items), sets
// its x to Layout::current().filer.x and leaves y to the state machine: closed it
// stands 8 pixels above its base line Layout::current().filer.y (its handle shows),
// open the full height of "assets/Filer.png". States "closed" (0.5 s, one
// small bounce, "filer-close") and "open" (0.5 s, fast then slow,
// "filer-open", then whenOpened). With the tall layout's big handle
// (Layout::current().useFilerBigHandle) everything stands 5 pixels lower under the
// handle picture.
class Filer : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  static constexpr int32_t kLabelColor = 0x352D29;
  // The paper of the label on the drawer's front, inside its bevel with a
  // pixel of air, in the drawer picture's pixels: the rule's words are
  // drawn there, centred, in the regular type, or in the small one when
  // they need more room (x, y, width, height).
  static constexpr int32_t kLabelPaper[4] = {6, 142, 112, 29};
  static constexpr double kSlotX = 3;
  static constexpr double kFirstSlotY = 20;
  static constexpr double kSlotSpacing = 10;

  // `label` is the text on the drawer's front. Throws "Font not found:
  // regular" without that font, and the asset pack's error without the
  // pictures. Starts closed (its sound plays).
  explicit Filer(const std::string& label);
  static std::shared_ptr<Filer> create(const std::string& label);

  // Called each time the drawer starts opening.
  std::function<void()> whenOpened;
  // Called each time the drawer comes to rest closed.
  std::function<void()> whenShut;
  std::shared_ptr<kit::Bitmap> backBitmap;
  // Only with the tall layout's big handle.
  std::shared_ptr<kit::Bitmap> bigHandleBitmap;
  EventDisposer eventDisposer;
  Stater stater;
  double openHeight = 0;
  double closedHeight = 0;
  double shiftY = 0;
  std::shared_ptr<pxBitmapFont::PxTextField> labelTextField;

  // Whether the drawer is open or opening.
  bool get_open() const { return stater.isInState("open"); }
  // Whether the drawer is at rest closed: not open, not on its way.
  bool isShut() const { return shut_; }
  void openIfClosed();
  void closeIfOpen();
  // A press on the drawer: closes an open one, opens a closed one (also
  // midway, reversing from where it is).
  void this_onMouseDown();
  double get_openT() const { return openT_; }
  // y from its closed to its open place for t from 0 to 1.
  double set_openT(double t);

  // The slot of a filed item, in the drawer's own coordinates: (3, shiftY +
  // 20 + 10 n), n being the number of filed items (IFilerItem) stacked
  // between the drawer and the item among the drawer's siblings; all those
  // above the drawer when the item is not a sibling or lies below it.
  // Siblings that are not filer items are not counted.
  kit::Point getLocalSlotPos(const kit::DisplayObject& item) const;
  // A point of the drawer's coordinates in its parent's, through the
  // stage's (the drawer's own transform when it has no parent).
  kit::Point localToParent(const kit::Point& point) const;

  // "openT" and the display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // The listener, the machine, the pictures and the label.
  void listMembers(MemberDisposal& members) override;

 private:
  double openT_ = 0;
  bool shut_ = false;
};

}  // namespace booth
