/*
 * Moves a drawer between two heights and tells where the documents filed in it belong. A press or
 * a call picks a state, the machine runs openT, and set_openT turns that into y. The states'
 * functions also keep shut_ and call the owner's handlers. Slots are not stored: getLocalSlotPos
 * counts them anew from the stacking order of the drawer's siblings, so a restacked document gets
 * another slot.
 */
#include "booth/furniture/Filer.h"

#include <cmath>

#include "booth/furniture/IFilerItem.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/MouseEvent.h"
#include "media/Art.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace booth {

Filer::Filer(const std::string& label) {
  backBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Filer.png"));
  addChild(backBitmap);
  if (Layout::current().useFilerBigHandle) {
    // Set before the heights, the label's place and the slots, which all add it.
    shiftY = 5;
    backBitmap->set_y(5);
    bigHandleBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/FilerBigHandle.png"));
    addChild(bigHandleBitmap);
  }
  // With the big handle this is 13: the picture starts 5 pixels down, so 8 pixels of it still
  // stand above the base line.
  closedHeight = shiftY + 8;
  openHeight = shiftY + backBitmap->get_bitmapData()->get_height();
  eventDisposer.addMouse(*this, kit::MouseEvent::MOUSE_DOWN, HandlerKey(this, "this_onMouseDown"),
                         [this](kit::MouseEvent&) { this_onMouseDown(); });

  // The rule's words on the label's paper, in the first type they fit in
  // there, centred on the pixels they draw.
  const double paperX = kLabelPaper[0], paperY = shiftY + kLabelPaper[1];
  const double paperW = kLabelPaper[2], paperH = kLabelPaper[3];
  kit::Rectangle ink;
  // If the words fit in neither type, the field of the last one tried stays in use.
  for (const char* font : {"regular", "small_tight"}) {
    labelTextField = data::Fonts::get(font)->makeTextField();
    labelTextField->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
    labelTextField->set_color(kLabelColor);
    labelTextField->set_multiLine(true);
    labelTextField->set_lineSpacing(-1);
    labelTextField->setWidth(kLabelPaper[2]);
    labelTextField->set_wordWrap(true);
    labelTextField->set_text(label);
    const auto& picture = labelTextField->get_bitmapData();
    // Bounds of the pixels whose alpha is not 0. Without a picture the empty rectangle counts as
    // fitting, so the first type is kept.
    ink = picture ? picture->getColorBoundsRect(0xFF000000, 0, false) : kit::Rectangle();
    if (ink.width <= paperW && ink.height <= paperH) break;
  }
  // The field is shifted back by the empty margin before its ink. For ink 72 wide starting at 20,
  // the ink belongs at 6 + 20 = 26, so the field goes to x = 6.
  labelTextField->set_x(std::floor(paperX + (paperW - ink.width) / 2) - ink.x);
  labelTextField->set_y(std::floor(paperY + (paperH - ink.height) / 2) - ink.y);
  addChild(labelTextField);
  set_buttonMode(true);

  stater.addState("closed")
      .setInterpDuration(0.5)
      .addTarget(this, {{"openT", Interp::BOUNCEBACK(0.0, 0.1, 1)}})
      .addFunc(TimedFunc::ENTER,
               [this] {
                 shut_ = false;
                 Speaker::play("filer-close");
               })
      .addFunc(TimedFunc::AT_INTERP(1), [this] {
        // Set only at the end of the slide, so a drawer reopened midway never counted as shut.
        shut_ = true;
        const auto handler = whenShut;
        if (handler) handler();
      });
  stater.addState("open")
      .setInterpDuration(0.5)
      .addTarget(this, {{"openT", Interp::INVPOW(1.0, 3)}})
      .addFunc(TimedFunc::ENTER, [this] {
        shut_ = false;
        Speaker::play("filer-open");
        // A copy: the handler may replace itself.
        const auto handler = whenOpened;
        if (handler) handler();
      });
  // Comes after the heights are known, because the state's target reaches set_openT, which reads
  // them.
  stater.go("closed", true);
}

std::shared_ptr<Filer> Filer::create(const std::string& label) { return std::make_shared<Filer>(label); }

void Filer::openIfClosed() {
  // Entering a state again would replay its sound and slide, hence the check.
  if (stater.isInState("closed")) stater.go("open");
}

void Filer::closeIfOpen() {
  if (stater.isInState("open")) stater.go("closed");
}

void Filer::this_onMouseDown() { stater.go(stater.isInState("open") ? "closed" : "open"); }

double Filer::set_openT(double t) {
  openT_ = t;
  // A smaller y is higher up. With a base line of 300 and heights of 8 and 180, y runs from 292 to
  // 120 and is 206 halfway.
  set_y(Util::lerp(Layout::current().filer.y - closedHeight, Layout::current().filer.y - openHeight, t));
  return t;
}

kit::Point Filer::getLocalSlotPos(const kit::DisplayObject& item) const {
  int32_t count = 0;
  if (const kit::DisplayObjectContainer* parent = get_parent()) {
    const int32_t start = parent->getChildIndex(*this) + 1;
    int32_t end = parent->get_numChildren();
    if (item.get_parent() == parent) {
      const int32_t at = parent->getChildIndex(item);
      // Counting stops below the item, so it never counts itself. With the drawer at index 2,
      // filed items at 3 and 5, an unfiled one at 4 and the item at 6, the count is 2 and the slot
      // lies at shiftY + 40.
      if (at >= start) end = at;
    }
    for (int32_t i = start; i < end; ++i) {
      const auto child = parent->getChildAt(i);
      const auto* filed = dynamic_cast<const IFilerItem*>(child.get());
      if (filed != nullptr && filed->get_isInFiler()) ++count;
    }
  }
  return {kSlotX, shiftY + kFirstSlotY + kSlotSpacing * count};
}

kit::Point Filer::localToParent(const kit::Point& point) const {
  const kit::DisplayObjectContainer* parent = get_parent();
  if (parent == nullptr) return getFullMatrix().transformPoint(point);
  return parent->globalToLocal(localToGlobal(point));
}

PropValue Filer::getProp(const std::string& name) const {
  if (name == "openT") return openT_;
  return DisplayProps::get(*this, name);
}

void Filer::setProp(const std::string& name, const PropValue& value) {
  if (name == "openT") {
    set_openT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

void Filer::listMembers(MemberDisposal& members) {
  // Cleared first, so that nothing in the teardown calls back into the owner, and whatever the
  // handlers captured is released.
  whenOpened = nullptr;
  whenShut = nullptr;
  members.member("eventDisposer", eventDisposer);
  members.member("stater", stater);
  members.member("backBitmap", backBitmap);
  members.member("bigHandleBitmap", bigHandleBitmap);
  members.member("labelTextField", labelTextField);
}

}  // namespace booth
