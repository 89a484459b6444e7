#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/screen/Confirm.h"

namespace kit {
class DisplayObjectContainer;
}
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
}

namespace screen {

// The number pad that asks for the code opening endless mode: a message,
// one underscore per digit of the code, the digits typed so far, ten digit
// keys in two rows (1 to 5, 6 to 9 and 0) and a cancel button, over a veil
// that takes every press. Once as many digits as the code has are typed,
// every key is disabled, the result (the digits, or the wrong-code text)
// blinks for 3 s and whenDone gets whether the code was right; a wrong
// code closes the pad, a right one leaves it for the screen's fade. The
// veil, the box and the message are those of the question box.
class UnlockConfirm : public Confirm {
 public:
  static constexpr double kPadding = 15;
  static constexpr double kNumpadSpacing = 3;
  static constexpr int32_t kNumPadTop = 100;

  UnlockConfirm(const std::string& message, std::string code, std::function<void(bool)> whenDone);
  ~UnlockConfirm() override;

  // (buttons: the cancel button first, then the digits 1 to 9 and 0.)
  std::shared_ptr<pxBitmapFont::PxTextField> codeTextField;
  std::shared_ptr<kit::Sprite> underscores;
  std::function<void(bool)> whenDone;
  std::string code;
  std::string builtCode;

  // A fresh entry with every key enabled, on top of `parent`.
  void show(kit::DisplayObjectContainer& parent);
  void button_onClick(ui::Button& button);
  // One frame of the result's blinking, t from 0 to 1.
  void tween_flash(double t);
  void dispose() override;

 private:
  void close();
};

}  // namespace screen
