#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Bitmap;
class DisplayObject;
}  // namespace kit

namespace ui {

class Button;

// One named look of a button: its picture for the normal and the pressed
// state, an optional label with its two colours and alignment, and extra
// display objects shown only while this look is current. The setters only
// store their value and return the mode for chaining; the look changes when
// it is next applied, usually by ending the chain with apply().
class Mode {
 public:
  Mode(Button* button, std::string name, std::shared_ptr<kit::Bitmap> normalBitmap,
       std::shared_ptr<kit::Bitmap> pressedBitmap);

  std::string name;
  // The label; none: this look shows no label.
  std::optional<std::string> text;
  int32_t textNormalColor = 0;
  int32_t textPressedColor = 0;
  // 1 left, 2 right, 3 centre.
  int32_t textAlign = 3;
  // Children of the button. pressedBitmap is normalBitmap itself when no
  // pressed picture was given.
  std::shared_ptr<kit::Bitmap> normalBitmap;
  std::shared_ptr<kit::Bitmap> pressedBitmap;
  // Made on the first addOverlay.
  std::optional<std::vector<std::shared_ptr<kit::DisplayObject>>> overlays;
  // The owning button; it outlives its modes.
  Button* button;

  Mode& setText(const std::optional<std::string>& value);
  Mode& setTextNormalColor(int32_t color);
  Mode& setTextPressedColor(int32_t color);
  Mode& setTextAlign(int32_t code);
  // An object that is not yet the button's child is hidden and added as the
  // button's top child; one that is keeps its place and visibility until
  // the look is next applied.
  Mode& addOverlay(const std::shared_ptr<kit::DisplayObject>& overlay);
  // Makes this look current and applies it.
  Mode& apply();
  // Lets go of the pictures (the caller's bitmap data is left alone).
  void dispose();
};

}  // namespace ui
