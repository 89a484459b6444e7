#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "shell/screen/GameScreen.h"

namespace kit {
class Bitmap;
class Sprite;
}  // namespace kit

namespace screen {

class Menu;

// The credits ("credit"): under the header the tall credits picture scrolls
// up at 15 pixels a second in an endless loop, resting 4 s each time its
// top reaches the resting line; "back" leads to the title. Song "Victory".
class CreditScreen : public GameScreen {
 public:
  static constexpr double kStopWait = 4;
  static constexpr int32_t kStopY = 80;
  static constexpr double kSpeed = 15;

  explicit CreditScreen(ScreenHost& host);
  ~CreditScreen() override;

  std::shared_ptr<kit::Bitmap> bitmap;
  std::shared_ptr<kit::Sprite> scroller;
  Clock clock;
  std::shared_ptr<Menu> menu;
  double stopCountdown = 0;
  double scrollerY = 0;

  void onEnterFrame() override;
  void menu_onClick(const std::string& id);
  void listMembers(MemberDisposal& members) override;
};

}  // namespace screen
