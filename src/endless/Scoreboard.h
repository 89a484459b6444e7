#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IDisposable.h"
#include "endless/FlashingScore.h"
#include "kit/Sprite.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace endless {

class Endless;
struct Notification;

// The score panel over the checkpoint during an endless run: the style's
// icon, the clock (time left, never below 00:00, or time elapsed), the
// multiplier (only for styles without a time limit) and the total, each of
// which blinks when it changes. The border scene makes it for the day's
// run, places it and steps it every frame; the run tells it of scores,
// time and the end through its one listener, which the panel takes at
// construction and gives back on dispose (unless another took it since).
class Scoreboard : public kit::Sprite, public IDisposable {
 public:
  static constexpr double kIconX = 33.0;
  static constexpr double kClockRight = 91.0;
  static constexpr double kExtraLeft = 102.0;
  static constexpr double kScoreRight = 177.0;
  static constexpr int32_t kTextColor = 0xB5B5B5;
  static constexpr const char* kBackgroundPath = "assets/EndlessScore.png";

  // Throws "Font not found: fixed" without that font.
  explicit Scoreboard(std::shared_ptr<Endless> endless);
  ~Scoreboard() override;

  std::shared_ptr<Endless> endless;
  std::shared_ptr<pxBitmapFont::PxTextField> totalTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> extraTextField;
  std::shared_ptr<pxBitmapFont::PxTextField> clockTextField;
  std::unique_ptr<FlashingScore> totalFlashingScore;
  std::unique_ptr<FlashingScore> extraFlashingScore;
  std::unique_ptr<FlashingScore> clockFlashingScore;
  int32_t curScoreScale = 0;

  void onEnterFrame();
  void endless_onNotifyScoreboard(const Notification& notification);
  void dispose() override;

  // "+5", "+0", "-25".
  static std::string toSignedString(int32_t n);

 private:
  std::shared_ptr<pxBitmapFont::PxTextField> makeField(int32_t alignment);
};

}  // namespace endless
