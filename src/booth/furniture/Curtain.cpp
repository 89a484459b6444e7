/*
 * Draws a curtain as two halves that shrink towards the sides, and runs the photograph behind it
 * as a timed sequence. One number, openT, places both halves: 0 is closed, 1 is open. The "open"
 * and "closed" states move it through setProp, and "closed" also times the sounds, two flashes and
 * the print handler before it hands over to "open". The flashes share flashStartStateTime, where 0
 * means that none is fading.
 */
#include "booth/furniture/Curtain.h"

#include <cmath>

#include "booth/furniture/TravelerSprite.h"
#include "core/BitmapDataUtil.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace booth {

Curtain::Curtain(std::shared_ptr<TravelerSprite> travelerSprite_)
    : travelerSprite(std::move(travelerSprite_)) {
  set_x(Layout::current().wall.x);
  set_y(Layout::current().wall.y);
  const auto picture = Art::getBitmapData("assets/Curtain.png");
  const double w = picture->get_width();
  const double h = picture->get_height();
  // Each half is a bitmap of its own, so that it can be scaled about its own left edge.
  leftBitmap = std::make_shared<kit::Bitmap>(BitmapDataUtil::copy(*picture, kit::Rectangle(0, 0, w / 2, h)));
  rightBitmap =
      std::make_shared<kit::Bitmap>(BitmapDataUtil::copy(*picture, kit::Rectangle(w / 2, 0, w / 2, h)));
  addChild(leftBitmap);
  addChild(rightBitmap);
  flashBitmap = Util::makeFillBitmap(2, static_cast<int32_t>(h), 0xFFFFFF);
  // Two pixels wide and one pixel back from the seam: with a left half 50 wide it covers columns
  // 49 and 50, one on each half.
  flashBitmap->set_x(std::floor(leftBitmap->get_width() - 1));
  flashBitmap->set_visible(false);
  addChild(flashBitmap);

  ::State& open = stater.addState("open")
                      .setInterpDuration(kMoveSeconds)
                      .addTarget(this, {{"openT", Interp::POW(1.0, 1.5)}})
                      .addFunc(TimedFunc::ENTER, [] { Speaker::play("curtain-open"); });
  ::State& closed = stater.addState("closed")
                        .setInterpDuration(kMoveSeconds)
                        .addTarget(this, {{"openT", Interp::POW(0.0, 1.5)}})
                        .addFunc(TimedFunc::ENTER,
                                 [this] {
                                   Speaker::play("curtain-open");
                                   // A flash still fading from before a new close
                                   // must not light the seam of the new one.
                                   flashStartStateTime = 0;
                                 })
                        .addFunc(TimedFunc::AT_STEP(kShuffleTime), [] { Speaker::play("clothes-shuffle"); })
                        .addFunc(TimedFunc::AT_STEP(kFirstFlashTime), [this] { flash(); })
                        .addFunc(TimedFunc::AT_STEP(kSecondFlashTime), [this] { flash(); })
                        .addFunc(TimedFunc::AT_STEP(kPrintTime),
                                 [this] {
                                   // A copy: the booth's handler may close again.
                                   const auto print = whenPrint;
                                   // close may be given an empty function, and calling one would
                                   // throw.
                                   if (print) print();
                                 })
                        // After the flashes, so that the seam lights in the
                        // step its flash is heard.
                        .addFunc(TimedFunc::STEP, [this] { stepFlashFade(); })
                        .setDuration(kClosedSeconds, "open");
  // The entrant goes dark in the first half of the closing and comes back
  // in colour in the second half of the opening.
  if (travelerSprite) {
    // A curtain without a figure runs the same sequence, only with no light to change.
    open.addTarget(travelerSprite, {{"bodyLightT", Interp::LINEAR(1.0).seg(0.5, 1)}});
    closed.addTarget(travelerSprite, {{"bodyLightT", Interp::LINEAR(0.0).seg(0, 0.5)}});
  }
  // Started last, since set_openT uses all three bitmaps without testing them.
  stater.go("open", true);
}

std::shared_ptr<Curtain> Curtain::create(std::shared_ptr<TravelerSprite> travelerSprite) {
  return std::make_shared<Curtain>(std::move(travelerSprite));
}

// The handler is stored before the state changes, as the closed state reads it when the print time
// comes. A new close replaces a handler that has not run yet.
void Curtain::close(std::function<void()> print) {
  whenPrint = std::move(print);
  stater.go("closed");
}

void Curtain::flash() {
  Speaker::play("camera-flash");
  // The second flash overwrites the first one's time, so the fade starts again from full. A flash
  // at state time 0 would count as none.
  flashStartStateTime = stater.get_stateTime();
}

bool Curtain::set_open(bool flag) {
  // Asking for what already holds leaves the state machine alone, so the sound and the movement do
  // not start over.
  if (flag == isOpen()) return flag;
  stater.go(flag ? "open" : "closed");
  return flag;
}

double Curtain::set_openT(double t) {
  openT_ = t;
  const double lw = leftBitmap->get_bitmapData()->get_width();
  const double rw = rightBitmap->get_bitmapData()->get_width();
  leftBitmap->set_scaleX(1 - t);
  // The right half shrinks towards its own left edge, so it is moved by what it loses to keep its
  // outer edge still. With halves 50 wide and t at 0.25, it starts at 62.5, is 37.5 wide and still
  // ends at 100.
  rightBitmap->set_x(lw + rw * t);
  rightBitmap->set_scaleX(1 - t);
  // At 1 the halves have no width left, so they are hidden.
  leftBitmap->set_visible(t < 1);
  rightBitmap->set_visible(t < 1);
  // Each move hides the strip; stepFlashFade shows it again while a flash is fading.
  flashBitmap->set_visible(false);
  return t;
}

void Curtain::stepFlashFade() {
  if (flashStartStateTime == 0) return;
  // Falls from 1 to 0 over one unit of state time, so 0.25 after the flash the strip has an alpha
  // of 0.75.
  const double a = Util::lerpScale(stater.get_stateTime() - flashStartStateTime, 0, 1, 1, 0);
  if (a > 0) {
    flashBitmap->set_alpha(a);
    flashBitmap->set_visible(true);
  } else {
    // Marks the fade as over, so later steps return at once.
    flashStartStateTime = 0;
    flashBitmap->set_visible(false);
  }
}

// openT is the curtain's own property, so it is answered here before the common display ones.
// setProp must know the same name, or the states could not both read and move it.
PropValue Curtain::getProp(const std::string& name) const {
  if (name == "openT") return openT_;
  return DisplayProps::get(*this, name);
}

void Curtain::setProp(const std::string& name, const PropValue& value) {
  if (name == "openT") {
    set_openT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

// The figure belongs to the booth, which lets it go itself.
void Curtain::listMembers(MemberDisposal& members) {
  // Clearing the handler also releases whatever it captured.
  whenPrint = nullptr;
  members.member("leftBitmap", leftBitmap);
  members.member("rightBitmap", rightBitmap);
  members.member("flashBitmap", flashBitmap);
  members.member("stater", stater);
  travelerSprite.reset();
}

}  // namespace booth
