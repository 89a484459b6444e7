// A screen's first build loads what it needs (sounds, fonts) ahead, one
// piece a frame of the fade to black, after its pictures; and every change
// decodes ahead the pictures the screen took when it was built last.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "support/FakeHost.h"

namespace {

TEST(ScreenWarmUpTest, OnePieceAFrameOnceForEachScreenAndAFaultyPieceDoesNotStopTheRest) {
  kit::Sprite host;
  std::vector<std::string> done;
  std::vector<std::string> asked;
  screen::ScreenManager::Hooks hooks;
  hooks.warmUpsOf = [&](const std::string& name) {
    asked.push_back(name);
    return std::vector<std::function<bool()>>{
        [&] {
          done.push_back(name + " sound");
          return false;
        },
        []() -> bool { throw std::runtime_error("no such font"); },
        [&] {
          done.push_back(name + " font");
          return false;
        },
    };
  };
  screen::ScreenManager screens(host, hooks);
  screens.setTargetScreenName("day");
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
  screens.setTargetScreenName("night");
  screens.decodeAheadStep();
  EXPECT_EQ(asked, (std::vector<std::string>{"day", "night"}));
  EXPECT_EQ(done, (std::vector<std::string>{"day sound", "day font", "night sound"}));
}

// A piece with more to do (a long sound read a piece a frame) is called
// again each frame until it says it is done, then the next piece runs; a
// piece that fails is not called again.
TEST(ScreenWarmUpTest, APieceWithMoreToDoRunsAgainTheNextFrame) {
  kit::Sprite host;
  std::vector<std::string> done;
  int soundPieces = 0;
  int faults = 0;
  screen::ScreenManager::Hooks hooks;
  hooks.warmUpsOf = [&](const std::string&) {
    return std::vector<std::function<bool()>>{
        [&] {
          done.push_back("sound piece");
          return ++soundPieces < 3;
        },
        [&]() -> bool {
          ++faults;
          throw std::runtime_error("unreadable");
        },
        [&] {
          done.push_back("font");
          return false;
        },
    };
  };
  screen::ScreenManager screens(host, hooks);
  screens.setTargetScreenName("day");
  const std::vector<size_t> doneAfterEachFrame = {1, 2, 3, 3, 4, 4};
  for (size_t expected : doneAfterEachFrame) {
    screens.decodeAheadStep();
    EXPECT_EQ(done.size(), expected);
  }
  EXPECT_EQ(done, (std::vector<std::string>{"sound piece", "sound piece", "sound piece", "font"}));
  EXPECT_EQ(faults, 1);
}

// The pictures decoded ahead for a change are all those the screen took
// at its last build: those taken from what was decoded ahead as well as
// those it decoded itself, a picture asked for twice twice, so that no
// change after the first decodes a picture in the frame that builds the
// screen; one decoded ahead and not taken drops off the list.
TEST(ScreenWarmUpTest, EveryChangeDecodesAheadAllThePicturesTheScreenTookLastTime) {
  const char* const key = "Test-key-of-art!";
  const std::vector<uint8_t> png = kit::BitmapData::create(2, 2, true, 0xFF336699u)->encodePng();
  Art::loadBytes(
      Art::pack({{"assets/Back.png", png}, {"assets/Desk.png", png}, {"assets/Unused.png", png}}, key),
      "Art.dat", key);
  kit::Sprite host;
  FakeHost screenHost;
  screen::ScreenManager::Hooks hooks;
  hooks.largePicturesOf = [](const std::string&) {
    return std::vector<std::string>{"assets/Back.png", "assets/Unused.png"};
  };
  hooks.make = [&](const std::string&) {
    Art::getBitmapData("assets/Back.png");
    Art::getBitmapData("assets/Desk.png");
    Art::getBitmapData("assets/Back.png");
    return std::make_shared<screen::GameScreen>(screenHost);
  };
  screen::ScreenManager screens(host, hooks);
  const std::vector<std::vector<std::string>> listAfterEachBuild = {
      {"assets/Back.png", "assets/Desk.png", "assets/Back.png"},
      {"assets/Back.png", "assets/Desk.png", "assets/Back.png"},
      {"assets/Back.png", "assets/Desk.png", "assets/Back.png"},
  };
  for (size_t build = 0; build < listAfterEachBuild.size(); ++build) {
    SCOPED_TRACE("build " + std::to_string(build + 1));
    screens.fadeTo("day", false);
    for (int frame = 0; frame < 5; ++frame) screens.decodeAheadStep();
    screens.buildTarget();
    EXPECT_EQ(screens.picturesAheadOf("day"), listAfterEachBuild[build]);
  }
  screens.dispose();
  Art::reset();
}

}  // namespace
