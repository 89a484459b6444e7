/*
 * Holds what a button needs to draw one of its looks; apply() hands the button only this look's
 * name, not the Mode itself, and overlays become children of the button as they are registered.
 */
#include "ui/Mode.h"

#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "ui/Button.h"

namespace ui {

Mode::Mode(Button* button_, std::string name_, std::shared_ptr<kit::Bitmap> normal,
           std::shared_ptr<kit::Bitmap> pressed)
    : name(std::move(name_)),
      normalBitmap(std::move(normal)),
      pressedBitmap(std::move(pressed)),
      button(button_) {}

Mode& Mode::setText(const std::optional<std::string>& value) {
  text = value;
  return *this;
}

Mode& Mode::setTextNormalColor(int32_t color) {
  textNormalColor = color;
  return *this;
}

Mode& Mode::setTextPressedColor(int32_t color) {
  textPressedColor = color;
  return *this;
}

Mode& Mode::setTextAlign(int32_t code) {
  textAlign = code;
  return *this;
}

Mode& Mode::addOverlay(const std::shared_ptr<kit::DisplayObject>& overlay) {
  if (!overlays) overlays.emplace();
  overlays->push_back(overlay);
  // The parent check lets several looks share one overlay: the second call only lists it again,
  // leaving its depth and visibility alone.
  if (overlay->get_parent() != button) {
    overlay->set_visible(false);
    button->addChild(overlay);
  }
  return *this;
}

Mode& Mode::apply() {
  button->set_mode(name);
  return *this;
}

void Mode::dispose() {
  // When both pointers name the same bitmap, the second call just clears it again.
  if (normalBitmap) normalBitmap->set_bitmapData(nullptr);
  if (pressedBitmap) pressedBitmap->set_bitmapData(nullptr);
}

}  // namespace ui
