// A screen's first build loads what it needs (sounds, fonts) ahead, one
// piece a frame of the fade to black, after its pictures.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Sprite.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"

namespace {

TEST(ScreenWarmUpTest, OnePieceAFrameOnlyBeforeTheFirstBuildAndAFaultyPieceDoesNotStopTheRest) {
  kit::Sprite host;
  std::vector<std::string> done;
  std::vector<std::string> asked;
  screen::ScreenManager::Hooks hooks;
  hooks.make = [](const std::string&) { return std::make_shared<screen::GameScreen>(); };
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
  screens.buildTarget();
  // The next change to the same screen finds everything loaded.
  screens.decodeAheadStep();
  EXPECT_EQ(asked, std::vector<std::string>{"day"});
  EXPECT_EQ(done.size(), 2u);
}

}  // namespace
