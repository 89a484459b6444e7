// A screen's first build loads what it needs (sounds, fonts) ahead, one
// piece a frame of the fade to black, after its pictures.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Sprite.h"
#include "shell/screen/ScreenManager.h"

namespace {

TEST(ScreenWarmUpTest, OnePieceAFrameOnceForEachScreenAndAFaultyPieceDoesNotStopTheRest) {
  kit::Sprite host;
  std::vector<std::string> done;
  std::vector<std::string> asked;
  screen::ScreenManager::Hooks hooks;
  hooks.warmUpsOf = [&](const std::string& name) {
    asked.push_back(name);
    return std::vector<std::function<void()>>{
        [&] { done.push_back(name + " sound"); },
        [] { throw std::runtime_error("no such font"); },
        [&] { done.push_back(name + " font"); },
    };
  };
  screen::ScreenManager screens(host, hooks);
  screens.targetScreenName = "day";
  const std::vector<std::vector<std::string>> afterEachFrame = {
      {"day sound"}, {"day sound"}, {"day sound", "day font"}, {"day sound", "day font"}};
  for (const auto& expected : afterEachFrame) {
    screens.decodeAheadStep();
    EXPECT_EQ(done, expected);
  }
  // The next change to the same screen finds everything loaded; another
  // screen loads its own.
  screens.decodeAheadStep();
  EXPECT_EQ(asked, std::vector<std::string>{"day"});
  screens.targetScreenName = "night";
  screens.decodeAheadStep();
  EXPECT_EQ(asked, (std::vector<std::string>{"day", "night"}));
  EXPECT_EQ(done, (std::vector<std::string>{"day sound", "day font", "night sound"}));
}

}  // namespace
