/*
 * Switches a button between looks and tracks a press. Changes of look or pressed state end in
 * applyCurMode, which works out from curMode and pressed what is visible. A press adds temporary
 * listeners for over, out and the stage's release, and the release removes them; the click is a
 * separate event that runs whenClick. The first addMode must come before presses register, since
 * it installs the press listener.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"

namespace ui {

Button::Button(const std::string& fontName_) : fontName(fontName_.empty() ? "ui_large" : fontName_) {
  set_buttonMode(true);
  set_useHandCursor(true);
  set_mouseChildren(false);
  // The button's own listeners die with it, so they may hold `this`.
  clickHandle_ = addEventListener(kit::MouseEvent::CLICK, [this](kit::Event&) { this_onMouseClick(); });
}

// The release listener sits on the stage, not on the button, so it would otherwise remain there
// after the button is gone.
Button::~Button() { removeHoldListeners(); }

std::shared_ptr<Button> Button::create(const std::string& fontName) {
  return std::make_shared<Button>(fontName);
}

std::string Button::get_mode() const { return curMode ? curMode->name : ""; }

// The name is returned even when no look has it. If several looks share it, the first added wins.
std::string Button::set_mode(const std::string& name) {
  for (const auto& mode : modes) {
    if (mode->name == name) {
      curMode = mode;
      applyCurMode();
      break;
    }
  }
  return name;
}

bool Button::set_enabled(bool value) {
  enabled_ = value;
  set_buttonMode(value);
  set_useHandCursor(value);
  return value;
}

Mode& Button::addMode(const std::string& name, const std::shared_ptr<kit::BitmapData>& normalBitmapData,
                      const std::shared_ptr<kit::BitmapData>& pressedBitmapData) {
  if (disposed_) throw std::runtime_error("Button is disposed");
  auto normal = std::make_shared<kit::Bitmap>(normalBitmapData);
  // Without a pressed picture both states share one bitmap, so it is added as a child only once
  // below.
  auto pressedImage = pressedBitmapData ? std::make_shared<kit::Bitmap>(pressedBitmapData) : normal;
  normal->set_visible(false);
  pressedImage->set_visible(false);
  auto mode = std::make_shared<Mode>(this, name, normal, pressedImage);
  modes.push_back(mode);
  addChildAt(normal, 0);
  if (pressedImage != normal) addChildAt(pressedImage, 0);
  // True for the first look only, as curMode then stays set until dispose; this keeps the press
  // listener from being added twice.
  if (!curMode) {
    for (const auto& m : modes) {
      if (m->name == name) {
        curMode = m;
        break;
      }
    }
    applyCurMode();
    downHandle_ = addEventListener(kit::MouseEvent::MOUSE_DOWN, [this](kit::Event&) { this_onMouseDown(); });
  }
  return *mode;
}

Mode* Button::findMode(const std::string& name) const {
  for (const auto& mode : modes)
    if (mode->name == name) return mode.get();
  return nullptr;
}

void Button::cycleMode() {
  if (modes.empty()) return;
  size_t next = 0;
  if (curMode) {
    const auto it = std::find(modes.begin(), modes.end(), curMode);
    // With three looks and the last one current, (2 + 1) % 3 gives 0. With no current look, next
    // stays 0.
    if (it != modes.end()) next = (static_cast<size_t>(it - modes.begin()) + 1) % modes.size();
  }
  set_mode(modes[next]->name);
}

void Button::applyCurMode() {
  if (!curMode) return;
  const Mode& mode = *curMode;
  const std::shared_ptr<kit::Bitmap>& shown = pressed ? mode.pressedBitmap : mode.normalBitmap;
  // This pass also hides the label, which is a child too; it is shown again at the end if the look
  // has text.
  for (const auto& child : children()) {
    bool visible = child == shown;
    if (!visible && mode.overlays)
      visible = std::find(mode.overlays->begin(), mode.overlays->end(), child) != mode.overlays->end();
    child->set_visible(visible);
  }
  if (!mode.text) {
    if (textField) textField->set_visible(false);
    return;
  }
  if (!textField) {
    textField = data::Fonts::get(fontName)->makeTextField();
    textField->set_visible(false);
    addChild(textField);
  }
  // The label is laid out only when its words change. Pressing and releasing therefore just
  // recolours it, without measuring again.
  if (labelText_ != mode.text) {
    labelText_ = mode.text;
    textField->set_text(*mode.text);
    // Without a picture there is nothing to align against, so the label starts at the left inset
    // of 2.
    const bool noPicture = !shown->get_bitmapData();
    const double w = shown->get_width(), h = shown->get_height();
    if (noPicture || mode.textAlign == 1) {
      textField->set_x(2);
    } else if (mode.textAlign == 3) {
      // For a picture 60 wide and a label 25 wide, 30 - 12.5 = 17.5 is floored to 17, which keeps
      // the bitmap font on whole pixels. Right alignment would give 60 - 25 - 2 = 33.
      textField->set_x(std::floor(w * 0.5 - textField->finalWidth * 0.5));
    } else if (mode.textAlign == 2) {
      textField->set_x(w - textField->finalWidth - 2);
    }
    textField->set_y(std::floor(h * 0.5 - textField->finalHeight * 0.5));
  }
  textField->set_color(pressed ? mode.textPressedColor : mode.textNormalColor);
  textField->set_visible(true);
}

void Button::dispose() {
  removeEventListener(clickHandle_);
  removeEventListener(downHandle_);
  removeHoldListeners();
  whenClick = nullptr;
  for (const auto& mode : modes) mode->dispose();
  modes.clear();
  // With no current look applyCurMode returns at once, so a mouse handler that still runs after
  // dispose does not touch the released children.
  curMode = nullptr;
  removeChildren();
  if (textField) textField->destroy();
  textField = nullptr;
  labelText_.reset();
  disposed_ = true;
}

void Button::this_onMouseDown() {
  if (!enabled_) return;
  pressed = true;
  applyCurMode();
  Speaker::play("button-down");
  // A second press may arrive without a release in between. Clearing first matters because the
  // handles below are overwritten, and the earlier listeners could then no longer be removed.
  removeHoldListeners();
  // The stage outlives a press, the button may not: the stage's listener
  // holds the button weakly.
  if (kit::Stage* stage = get_stage()) {
    std::weak_ptr<kit::DisplayObject> weak = weak_from_this();
    stageUpHandle_ = stage->addEventListener(kit::MouseEvent::MOUSE_UP, [weak](kit::Event&) {
      if (const auto self = weak.lock()) static_cast<Button&>(*self).this_onMouseUp();
    });
  }
  overHandle_ = addEventListener(kit::MouseEvent::MOUSE_OVER, [this](kit::Event&) { this_onMouseOver(); });
  outHandle_ = addEventListener(kit::MouseEvent::MOUSE_OUT, [this](kit::Event&) { this_onMouseLeave(); });
}

// Attached only during a hold, so the pointer coming back over the button means it is pressed
// again.
void Button::this_onMouseOver() {
  pressed = true;
  applyCurMode();
}

// Only the look changes; the hold listeners stay, so the press resumes if the pointer returns
// before the release.
void Button::this_onMouseLeave() {
  pressed = false;
  applyCurMode();
}

// Does not test enabled_, so a button disabled in mid-press still returns to its normal picture
// and drops its listeners.
void Button::this_onMouseUp() {
  pressed = false;
  applyCurMode();
  removeHoldListeners();
}

void Button::this_onMouseClick() {
  if (!enabled_) return;
  Speaker::play("button-up");
  // A handler may dispose its own button, which drops whenClick: call a copy
  // so that the handler and what it holds live until it returns.
  const auto handler = whenClick;
  if (handler) handler(*this);
}

// Also runs when nothing is held, as on the first press or at destruction. The stage listener is
// removed through its own handle because the button is not its dispatcher; resetting all three
// marks the hold as over.
void Button::removeHoldListeners() {
  stageUpHandle_.remove();
  removeEventListener(overHandle_);
  removeEventListener(outHandle_);
  stageUpHandle_ = {};
  overHandle_ = {};
  outHandle_ = {};
}

}  // namespace ui
