#pragma once

#include <memory>

#include "shell/screen/GameScreen.h"

class TestCard;
class TestCardMedia;

namespace screen {

// A development screen: the test card (colour bars, tiles, shapes, a
// turning arrow, the game's fonts, the song "Theme" and the button sounds)
// as a screen of the game. The game starts on it while it has no title
// screen. Escape quits, F11 switches full screen.
class TestCardScreen : public GameScreen {
 public:
  explicit TestCardScreen(ScreenHost& host);
  ~TestCardScreen() override;

  void onKeyDown(kit::KeyboardEvent& event) override;
  void disposeGameScreen() override;

 private:
  std::unique_ptr<TestCard> card_;
  std::unique_ptr<TestCardMedia> media_;
};

}  // namespace screen
