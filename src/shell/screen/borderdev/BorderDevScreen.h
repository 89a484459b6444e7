#pragma once

#include <array>
#include <memory>
#include <string>

#include "shell/screen/GameScreen.h"

class Day;

namespace border {
class Border;
class BorderCam;
}  // namespace border

namespace screen {

class DevBooth;

// A development screen: the border scene of a day on its own, above its two
// camera monitors, with a stand-in booth that takes each traveller in for a
// few seconds and sends him out west or east. A player who does not click
// the booth has the next traveller called for him, so the street keeps
// moving. Reached only with the development switch "screen borderdev [day]"
// (the day of the story's table, else "Game/Day"). Escape quits.
class BorderDevScreen : public GameScreen {
 public:
  BorderDevScreen(ScreenHost& host, int32_t dayNumber = 0);
  ~BorderDevScreen() override;

  void onEnterFrame() override;
  void onKeyDown(kit::KeyboardEvent& event) override;
  void disposeGameScreen() override;

  std::shared_ptr<Day> day;
  std::shared_ptr<border::Border> border;
  std::array<std::shared_ptr<border::BorderCam>, 2> cams;

 private:
  std::unique_ptr<DevBooth> booth_;
  int32_t frame_ = 0;
  double readySince_ = -1;
};

}  // namespace screen
