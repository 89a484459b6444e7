/*
 * Shows a steady number in a text field and, for two seconds after flash, alternates two other
 * texts in its place. flashingCountdown decides which: exactly 0 means steady, above 0 means
 * blinking. A blink moves on and ends only through update, which has to be given the elapsed time.
 */
#include "endless/FlashingScore.h"

#include <cmath>
#include <utility>

#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"

namespace endless {

FlashingScore::FlashingScore(std::shared_ptr<pxBitmapFont::PxTextField> textField_, double parentHeight_,
                             double anchorX_)
    : textField(std::move(textField_)), parentHeight(parentHeight_), anchorX(anchorX_) {}

const std::optional<std::string>& FlashingScore::set_text(const std::string& value) {
  text_ = value;
  if (flashingCountdown == 0) {
    show(value);
    align();
  }
  return text_;
}

void FlashingScore::flash(const std::string& text0, const std::optional<std::string>& text1) {
  flashText0 = text0;
  flashText1 = text1 ? *text1 : text_.value_or(std::string());
  flashingCountdown = kFlashDuration;
  show(flashText0);
  align();
}

void FlashingScore::update(double dt) {
  if (!(flashingCountdown > 0)) return;
  flashingCountdown -= dt;
  if (flashingCountdown <= 0) {
    flashingCountdown = 0;
    show(text_.value_or(std::string()));
  } else {
    // Maps the countdown onto three and a half cycles. With 1.6 s left, 1.6 / 2 * 7 * 0.5 = 2.8,
    // so the phase is 0.8 and flashText1 shows.
    const double phase = std::fmod(flashingCountdown / kFlashDuration * kNumFlashes * 0.5, 1.0);
    show(phase < 0.5 ? flashText0 : flashText1);
  }
  align();
}

void FlashingScore::align() {
  const int32_t alignment = textField->get_alignment();
  if (alignment == pxBitmapFont::PxTextAlign::LEFT) {
    textField->set_x(anchorX);
  } else if (alignment == pxBitmapFont::PxTextAlign::RIGHT) {
    // finalWidth follows the text, so show has to run before align.
    textField->set_x(anchorX - textField->finalWidth);
  }
  const int32_t ascent = textField->get_font() ? textField->get_font()->ascent : 0;
  textField->set_y(std::floor(parentHeight * 0.5 - ascent * 0.5));
}

void FlashingScore::show(const std::string& value) { textField->set_text(value); }

}  // namespace endless
