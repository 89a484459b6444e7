/*
 * Builds a stamp from a head and a handle picture, prints the date into its imprint and runs each
 * press as a cycle of two states. press() starts "down", which lowers the stamp, reports the
 * imprint through whenApplyInk on the way and then leads back to "up". The state machine moves the
 * parts through setProp, which puts them on whole pixels.
 */
#include "booth/stamps/Stamp.h"

#include <cmath>

#include "calendar/DateSettings.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/StringUtil.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "papers/InkDef.h"

namespace booth {

namespace {

// Halves round upward, below zero too: -11.5 becomes -11, while -11.6 becomes -12.
double wholePixel(double v) { return std::floor(v + 0.5); }

// The travel of each kind of stamp: rest, pressed, the handle's push and
// the head's place under the handle.
struct StampTravel {
  double idleY;
  double pushY;
  double topPushOffsetY;
  double botOffsetY;
};
// Both kinds travel 15 pixels, from -19 to -4 and from 24 to 39. The head's place counts from the
// stamp's own origin, so a pressed decision stamp has its head at -4 + 20 = 16 in the parent.
constexpr StampTravel kDecisionTravel{-19, -4, 10, 20};
constexpr StampTravel kReasonTravel{24, 39, 6, 2};

}  // namespace

Stamp::Stamp(const std::string& name, ApprovalType type, const altdate::Gregorian& date)
    : approvalType(type), inkId_(StringUtil::toLowerAscii(name)) {
  const bool reason = name == kReasonName;
  const StampTravel travel = reason ? kReasonTravel : kDecisionTravel;
  // These must be set before the states below are built, since building them reads the values.
  idleY = travel.idleY;
  pushY = travel.pushY;
  topPushOffsetY = travel.topPushOffsetY;
  botOffsetY = travel.botOffsetY;

  topBitmap = std::make_shared<kit::Bitmap>(
      Art::getBitmapData(reason ? "assets/ReasonStampTop.png" : "assets/StampTop.png"));
  botBitmap = std::make_shared<kit::Bitmap>(
      Art::getBitmapData(reason ? "assets/ReasonStampBot.png" : "assets/StampBot" + name + ".png"));
  topBitmap->set_x(std::floor((botBitmap->get_width() - topBitmap->get_width()) * 0.5));

  inkBitmapData = Art::getBitmapData("assets/Ink" + name + ".png");
  // An ink id without a definition leaves the imprint undated.
  if (const auto ink = data::PaperDefs::getInkDef(inkId_)) {
    const auto field = data::Fonts::get(ink->dateFont)->makeTextField();
    field->set_color(ink->dateColor);
    field->set_text(altdate::DateSettings::format(date));
    kit::Sprite printed;
    field->drawText(printed.get_graphics(), 0, 0);
    const kit::Matrix at(1, 0, 0, 1, ink->datePos.x, ink->datePos.y);
    inkBitmapData->draw(printed, &at);
  }

  addChild(botBitmap);
  addChild(topBitmap);
  botBitmap->set_y(botOffsetY);

  // Rising mirrors the press: the handle returns in the first half, then the whole stamp lifts in
  // the second.
  stater.addState("up")
      .setInterpDuration(kUpSeconds)
      .addTarget(this,
                 {{"handleY", Interp::LINEAR(0.0).seg(0, 0.5)}, {"y", Interp::LINEAR(idleY).seg(0.5, 1)}})
      .addFunc(TimedFunc::AT_INTERP(0.2), [] { Speaker::play("stamp-up"); });
  stater.addState("down")
      .setInterpDuration(kDownSeconds)
      .addTarget(this, {{"y", Interp::LINEAR(pushY).seg(0, 0.5)},
                        {"handleY", Interp::LINEAR(topPushOffsetY).seg(0.5, 1)}})
      .addFunc(TimedFunc::AT_INTERP(0.1), [] { Speaker::play("stamp-down"); })
      .addFunc(TimedFunc::AT_INTERP(kInkProgress), [this] { applyInk(); })
      .setDuration(kHoldSeconds, "up");

  set_buttonMode(true);
  set_useHandCursor(true);
  stater.go("up", true);
}

std::shared_ptr<Stamp> Stamp::create(const std::string& name, ApprovalType type,
                                     const altdate::Gregorian& date) {
  return std::make_shared<Stamp>(name, type, date);
}

Stamp::~Stamp() { stater.dispose(); }

void Stamp::press() {
  // A press while the stamp is down is ignored, so it cannot restart the motion.
  if (stater.isInState("down")) return;
  stater.go("down");
}

kit::Point Stamp::inkCorner() const {
  const double headHeight = botBitmap ? botBitmap->get_height() : 0;
  const double inkHeight = inkBitmapData ? inkBitmapData->get_height() : 0;
  // Uses pushY, not the current y, so the result is the pressed place at any moment. The imprint's
  // bottom edge meets the head's: with a head 40 high and ink 30 high, a decision stamp gives 20 -
  // 4 + 40 - 30 = 26, and both end at 56.
  return kit::Point(get_x() + 2, botOffsetY + pushY + headHeight - inkHeight);
}

void Stamp::applyInk() {
  if (!whenApplyInk) return;
  kit::Point at = inkCorner();
  // The corner is in the parent's coordinates, so the parent converts it, not the stamp.
  if (const kit::DisplayObjectContainer* parent = get_parent()) at = parent->localToGlobal(at);
  whenApplyInk(approvalType, inkBitmapData, kit::Point(std::floor(at.x), std::floor(at.y)));
}

PropValue Stamp::getProp(const std::string& name) const {
  if (name == "handleY") return topBitmap ? topBitmap->get_y() : 0.0;
  return DisplayProps::get(*this, name);
}

void Stamp::setProp(const std::string& name, const PropValue& value) {
  if (name == "handleY") {
    if (topBitmap) topBitmap->set_y(wholePixel(value.asNumber()));
  } else if (name == "y") {
    set_y(wholePixel(value.asNumber()));
  } else {
    DisplayProps::set(*this, name, value);
  }
}

void Stamp::dispose() {
  stater.dispose();
  whenApplyInk = nullptr;
  inkBitmapData.reset();
}

}  // namespace booth
