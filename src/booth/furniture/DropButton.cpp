/*
 * Cuts one picture into its three looks, writes the label on each, and hands place and
 * clickability to a two-state machine. A call to set_dropped only picks the state. The machine
 * then writes "enabled" and "y" through setProp, while stepFlash swaps the looks during "on".
 */
#include "booth/furniture/DropButton.h"

#include <cmath>

#include "core/BitmapDataUtil.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/Speaker.h"

namespace booth {

DropButton::DropButton(const std::string& path, const std::string& label, double labelX) {
  const auto picture = Art::getBitmapData(path);
  const double w = picture->get_width();
  const auto font = label.empty() ? nullptr : data::Fonts::get(kLabelFont)->get_font();
  const auto row = [&](int32_t i) {
    auto look = BitmapDataUtil::copy(*picture, kit::Rectangle(0, i * kRowHeight, w, kRowHeight));
    if (font) {
      const int32_t colors[] = {kLabelColor, kLabelFlashColor, kLabelPressedColor};
      // render places the line's top, so the space above the capitals is taken off. With an ascent
      // of 9 and capitals 7 high, a capY of 10 gives 8, and the capitals start at 10.
      const double capY = kLabelCapY + (i == 2 ? 1 : 0);
      font->render(*look, label, colors[i], 1, labelX, capY - (font->ascent - font->capHeight), 0);
    }
    return look;
  };
  const auto pressed = row(2);
  addMode("normal", row(0), pressed);
  addMode("flash", row(1), pressed);

  // Withdrawn, the button stops taking clicks at once rather than at the
  // end of its lift: a click that lands on a leaving button would ask for
  // an action no longer offered.
  stater.addState("off")
      .setInterpDuration(kMoveSeconds)
      .addTarget(this, {{"enabled", Interp::STEP(false, 0)},
                        {"y", Interp::BOUNCEBACK(static_cast<double>(-kRowHeight), 0.1, 1)}});
  stater.addState("on")
      .setInterpDuration(kMoveSeconds)
      .addTarget(this, {{"enabled", Interp::STEP(true, 0)}, {"y", Interp::BOUNCEBACK(0.0, 0.1, 1)}})
      .addFunc(TimedFunc::ENTER, [] { Speaker::play("button-drop"); })
      .addFunc(TimedFunc::STEP, [this] { stepFlash(); });
  // Both states must exist by now. The button starts out lifted, with no visible move.
  stater.go("off", true);
}

std::shared_ptr<DropButton> DropButton::create(const std::string& path, const std::string& label,
                                               double labelX) {
  return std::make_shared<DropButton>(path, label, labelX);
}

bool DropButton::set_dropped(bool value) {
  stater.go(value ? "on" : "off");
  return value;
}

void DropButton::stepFlash() {
  // At 0.6 s the remainder is 0.1, the normal look; at 0.9 s it is 0.4, the flash look. Exactly
  // 0.25 still counts as normal.
  const std::string want = std::fmod(stater.get_stateTime(), 0.5) > 0.25 ? "flash" : "normal";
  if (get_mode() != want) set_mode(want);
}

void DropButton::dispose() {
  // The machine's functions hold a bare `this`, so it is stopped before the base class lets go of
  // the button's parts.
  stater.dispose();
  ui::Button::dispose();
}

PropValue DropButton::getProp(const std::string& name) const {
  if (name == "enabled") return get_enabled();
  return DisplayProps::get(*this, name);
}

void DropButton::setProp(const std::string& name, const PropValue& value) {
  if (name == "enabled") {
    set_enabled(value.asBool());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

}  // namespace booth
