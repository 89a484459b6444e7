/*
 * Builds a keypad box and carries one code entry from the first digit to its verdict. The
 * constructor lays everything out once, and show resets the entry state so that the same pad can
 * be opened again. Presses reach button_onClick, which gathers digits in builtCode; the last one
 * starts the "flash" tween, and its final tick in tween_flash reports the verdict. Cancel skips
 * the tween and reports false directly.
 */
#include "shell/screen/title/UnlockConfirm.h"

#include <cmath>

#include "core/BitmapDataUtil.h"
#include "core/StringUtil.h"
#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "ui/Button.h"
#include "ui/Mode.h"
#include "ui/PushButton.h"

namespace screen {

UnlockConfirm::UnlockConfirm(const std::string& message, std::string code_,
                             std::function<void(bool)> whenDone_)
    : whenDone(std::move(whenDone_)), code(std::move(code_)) {
  set_name("unlockConfirm");
  const double boxX = boxBitmap->get_x();
  const double boxY = boxBitmap->get_y();
  const double boxW = boxBitmap->get_width();
  const double boxH = boxBitmap->get_height();
  messageTextField->set_text(message);
  const auto& titleFont = *messageTextField->get_font();
  messageTextField->set_x(boxX +
                          static_cast<int32_t>(std::floor(boxW * 0.5 - messageTextField->finalWidth * 0.5)));
  messageTextField->set_y(boxY + 18 - titleFont.ascent + titleFont.capHeight);

  codeTextField = data::Fonts::get("fixed")->makeTextField();
  codeTextField->set_name("code");
  const auto& fixedFont = *codeTextField->get_font();
  codeTextField->set_x(boxX + 94);
  // The midpoint between the message's bottom edge and the top of the keys, on which the digits'
  // line is centred.
  const double m = 0.5 * (messageTextField->get_y() + messageTextField->finalHeight + boxY + kNumPadTop);
  codeTextField->set_y(static_cast<int32_t>(std::floor(m - 0.5 * fixedFont.ascent)) - fixedFont.ascent +
                       fixedFont.capHeight);
  codeTextField->set_color(0xFFFFFF);
  addChild(codeTextField);

  underscores = std::make_shared<kit::Sprite>();
  underscores->set_name("underscores");
  underscores->set_x(boxX + 92);
  underscores->set_y(codeTextField->get_y() + fixedFont.getFontHeight() + 1);
  kit::Graphics& u = underscores->get_graphics();
  for (size_t k = 0; k < code.size(); ++k) {
    u.beginFill(0xFFFFFF, 1);
    // Underscore k starts at 12 * k and is 9 wide, so four digits would span 45 pixels.
    u.drawRect(12.0 * static_cast<double>(k), 0, 9, 1);
    u.endFill();
  }
  addChild(underscores);

  auto cancel = Util::makePushButton(Lang::text.get("confirm_cancel"), 3);
  cancel->id = "cancel";
  cancel->set_name("cancel");
  cancel->set_x(boxX + static_cast<int32_t>(std::floor(boxW * 0.5 - cancel->get_width() * 0.5)));
  cancel->set_y(boxY + boxH - kPadding - cancel->get_height());
  cancel->whenClick = [this](ui::Button& b) { button_onClick(b); };
  addChild(cancel);
  buttons.push_back(cancel);

  const auto art = Art::getBitmapData("assets/NumpadButton.png");
  // The picture stacks two key faces, normal above pressed, so half its height is one key's
  // height.
  const int32_t half = static_cast<int32_t>(art->get_height() * 0.5);
  const int32_t bw = art->get_width();
  const auto normal = BitmapDataUtil::copy2(*art, 0, 0, bw, half);
  const auto pressed = BitmapDataUtil::copy2(*art, 0, half, bw, half);
  const int32_t left = static_cast<int32_t>(std::floor(0.5 * (boxW - 5 * bw - 4 * kNumpadSpacing)));
  for (int32_t i = 0; i < 10; ++i) {
    // i from 0 to 8 gives 1 to 9, and i = 9 gives 10 % 10 = 0. Digit 8 (i = 7) lands in column 2
    // of row 1, both counted from 0.
    const std::string digit = std::to_string((i + 1) % 10);
    auto button = ui::Button::create();
    button->id = "numpad" + digit;
    button->set_name(*button->id);
    button->whenClick = [this](ui::Button& b) { button_onClick(b); };
    button->addMode("normal", normal, pressed)
        .setText(digit)
        .setTextNormalColor(0xFFFFFF)
        .setTextPressedColor(0xFFFFFF)
        .apply();
    button->set_x(boxX + left + (kNumpadSpacing + bw) * (i % 5));
    button->set_y(boxY + kNumPadTop + (kNumpadSpacing + half) * (i / 5));
    addChild(button);
    buttons.push_back(button);
  }
}

UnlockConfirm::~UnlockConfirm() = default;

void UnlockConfirm::show(kit::DisplayObjectContainer& parent) {
  // A blink still running from an earlier entry would otherwise report on this one.
  Tweener::stop(HandlerKey(this, "flash"));
  builtCode.clear();
  codeTextField->set_text("");
  // A wrong code moved this field and hid the underscores, so both are put back here.
  codeTextField->set_x(boxBitmap->get_x() + 94);
  codeTextField->set_visible(true);
  underscores->set_visible(true);
  for (const auto& button : buttons) button->set_enabled(true);
  parent.addChild(std::static_pointer_cast<kit::Sprite>(shared_from_this()));
}

void UnlockConfirm::button_onClick(ui::Button& button) {
  const std::string id = button.id.value_or("");
  if (id.rfind("numpad", 0) == 0) {
    // Keys stay pressable for a frame after the last digit; nothing more is
    // taken once the code is complete.
    if (builtCode.size() >= code.size()) return;
    // Drops the six letters of "numpad", leaving the digit.
    builtCode += id.substr(6);
    std::string shown;
    for (char c : builtCode) {
      shown += c;
      shown += ' ';
    }
    codeTextField->set_text(StringUtil::trim(shown));
    if (builtCode.size() == code.size()) {
      if (builtCode != code) {
        // The verdict stands alone on the code's line, centred in the box:
        // not on the places of the digits.
        codeTextField->set_text(Lang::text.get("endless_wrongcode"));
        codeTextField->set_x(boxBitmap->get_x() +
                             std::floor(boxBitmap->get_width() * 0.5 - codeTextField->finalWidth * 0.5));
        underscores->set_visible(false);
      }
      // Cancel is disabled too, so it cannot report a second result during the blink.
      for (const auto& b : buttons) b->set_enabled(false);
      Tweener::tween(
          HandlerKey(this, "flash"), [this](double t) { tween_flash(t); }, 3.0);
    }
  } else if (id == "cancel") {
    // The handler may drop the last reference to the pad or dispose it, which clears whenDone;
    // holding self and a copy of the handler keeps both alive until close has run.
    const auto self = shared_from_this();
    const auto handler = whenDone;
    if (handler) handler(false);
    close();
  }
}

void UnlockConfirm::tween_flash(double t) {
  // The fraction of 5 * t gives five blinks of 0.6 s, shown for the first half of each: t = 0.15
  // gives 0.75, hidden, while t = 1 gives 0 and ends visible.
  const double f = 5 * t - std::floor(5 * t);
  codeTextField->set_visible(f < 0.5);
  if (t < 1) return;
  const auto self = shared_from_this();
  const bool right = builtCode == code;
  const auto handler = whenDone;
  if (handler) handler(right);
  // With no handler to take over, even a right code closes the pad.
  if (!handler || !right) close();
}

void UnlockConfirm::close() {
  // Does nothing when the handler has already taken the pad off its parent.
  if (auto* parent = get_parent()) parent->removeChild(*this);
}

void UnlockConfirm::dispose() {
  // The tween's callback holds a bare this and uses codeTextField, so it is stopped before the
  // field goes.
  Tweener::stop(HandlerKey(this, "flash"));
  if (codeTextField) codeTextField->destroy();
  codeTextField.reset();
  whenDone = nullptr;
  Confirm::dispose();
}

}  // namespace screen
