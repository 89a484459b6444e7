#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pxBitmapFont {
class PxTextField;
}

namespace endless {

// Drives one number field of the endless scoreboard: a steady text, and on
// request a two-second blink between two other texts (seven phases, the
// first text four times), after which the steady text shows again. After
// every change it places the field: its left or right edge at the anchor
// (so right-aligned numbers grow to the left) and centred vertically in
// the board's height by the font's ascent. The field belongs to the board.
class FlashingScore {
 public:
  static constexpr int32_t kNumFlashes = 7;
  static constexpr double kFlashDuration = 2;

  FlashingScore(std::shared_ptr<pxBitmapFont::PxTextField> textField, double parentHeight, double anchorX);

  // The steady text; shown at once unless a blink is on.
  const std::optional<std::string>& set_text(const std::string& value);
  const std::optional<std::string>& get_text() const { return text_; }
  // Blinks text0 against text1, or against the steady text of this moment
  // when text1 is none (an empty text1 blinks text0 on and off). A blink
  // started during another restarts the two seconds.
  void flash(const std::string& text0, const std::optional<std::string>& text1 = std::nullopt);
  // Advances a blink by dt seconds; does nothing while steady.
  void update(double dt);
  void align();
  bool get_isFlashing() const { return flashingCountdown > 0; }

  std::shared_ptr<pxBitmapFont::PxTextField> textField;
  std::string flashText0;
  std::string flashText1;
  double flashingCountdown = 0;
  double parentHeight = 0;
  double anchorX = 0;

 private:
  void show(const std::string& value);
  std::optional<std::string> text_;
};

}  // namespace endless
