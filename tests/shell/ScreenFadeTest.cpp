// Changes of screen: a fade to black, then the screen asked for is built
// once, whatever else is asked while the fade runs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Stater.h"
#include "kit/Sprite.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "support/FakeHost.h"

namespace {

using Strings = std::vector<std::string>;

// The screens' machine on a bare host, writing down each screen it builds,
// the title shown.
class ScreenFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::ScreenManager::Hooks hooks;
    hooks.make = [this](const std::string& name) {
      built.push_back(name);
      auto made = std::make_shared<screen::GameScreen>(screenHost);
      last = made;
      return made;
    };
    hooks.warmUpsOf = [this](const std::string& name) {
      return std::vector<std::function<bool()>>{[this, name] {
        loadedAhead.push_back(name);
        leftAliveWhenLoading = !left.expired();
        return false;
      }};
    };
    screens = std::make_unique<screen::ScreenManager>(host, hooks);
    screens->fadeTo("title", true);
    frames(2);
    built.clear();
  }
  void TearDown() override { screens.reset(); }

  // `n` frames of a tenth of a second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(0.1);
  }

  kit::Sprite host;
  FakeHost screenHost;
  Strings built;
  std::unique_ptr<screen::ScreenManager> screens;
  // The screen built last; the one a change leaves (set by the test).
  std::weak_ptr<screen::GameScreen> last;
  std::weak_ptr<screen::GameScreen> left;
  // The screens whose warm-ups ran, and whether the screen left was still
  // alive when the last of them ran.
  Strings loadedAhead;
  bool leftAliveWhenLoading = false;
};

// A player who clicks a button twice (or two parts of the game that ask
// for the same screen) starts one fade: the screen is built once, when
// the fade has gone to black, and nothing is built while it runs.
TEST_F(ScreenFadeTest, TheSameScreenAskedForAgainDuringItsFadeIsBuiltOnce) {
  struct Case {
    const char* name;
    int framesBetween;
  };
  const Case cases[] = {{"at once", 0}, {"while it darkens", 1}, {"while it is black", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    built.clear();
    screens->fadeTo("news", false);
    frames(c.framesBetween);
    screens->fadeTo("news", false);
    EXPECT_EQ(built, Strings{});
    frames(30);
    EXPECT_EQ(built, Strings{"news"});
    EXPECT_EQ(screens->screenName, "news");
    EXPECT_TRUE(screens->stater.isInState("on"));
    // Back to the title for the next case.
    screens->fadeTo("title", true);
    frames(2);
  }
}

// Another screen asked for during a fade is the one the fade ends on, and
// the only one built: the screen first asked for is never made (a player
// on the night screen who clicks sleep, then the main menu, waits for the
// title alone).
TEST_F(ScreenFadeTest, AnotherScreenAskedForDuringAFadeIsTheOnlyOneBuilt) {
  struct Case {
    const char* name;
    int framesBetween;
    bool instant;
    bool flash;
  };
  const Case cases[] = {
      {"at once", 0, false, false},
      {"while it darkens", 1, false, false},
      {"while it is black", 5, false, false},
      {"cut to at once", 0, true, false},
      {"cut to while it darkens", 1, true, false},
      {"cut to while it is black", 5, true, false},
      {"flashed to while it darkens", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    built.clear();
    screens->fadeTo("news", false);
    frames(c.framesBetween);
    if (c.flash) {
      screens->flashTo("day", 0.2);
    } else {
      screens->fadeTo("day", c.instant);
    }
    frames(40);
    EXPECT_EQ(built, Strings{"day"});
    EXPECT_EQ(screens->screenName, "day");
    EXPECT_TRUE(screens->stater.isInState("on"));
    screens->fadeTo("title", true);
    frames(2);
  }
}

// A change takes the screen it leaves down once the cover is wholly black,
// before anything of the next screen is loaded ahead: the two are never
// alive together. Until the next is built the name stays the old one and
// no screen is current; nothing of the old one is on the host.
TEST_F(ScreenFadeTest, TheScreenLeftIsTakenDownUnderTheBlackCoverBeforeTheNextIsLoadedAhead) {
  struct Case {
    const char* name;
    std::function<void(screen::ScreenManager&)> change;
    // The screen built at the end; asked for after this many frames
    // when the change went first to another (else -1).
    const char* target;
    int retargetAfter;
  };
  const Case cases[] = {
      {"fade", [](screen::ScreenManager& s) { s.fadeTo("night", false); }, "night", -1},
      {"flash", [](screen::ScreenManager& s) { s.flashTo("news", 0.2); }, "news", -1},
      {"fade turned to another screen while black", [](screen::ScreenManager& s) { s.fadeTo("end", false); },
       "credits", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens->fadeTo("day", true);
    frames(2);
    ASSERT_EQ(screens->screenName, "day");
    left = last;
    built.clear();
    loadedAhead.clear();
    c.change(*screens);
    bool seenDown = false;
    for (int frame = 1; frame <= 60 && built.empty(); ++frame) {
      if (frame == c.retargetAfter) screens->fadeTo(c.target, false);
      frames(1);
      if (!built.empty()) break;
      if (left.expired()) {
        seenDown = true;
        EXPECT_EQ(screens->get_fade(), 1) << "frame " << frame;
        EXPECT_EQ(screens->gameScreen, nullptr);
        EXPECT_EQ(screens->screenName, "day");
      } else {
        EXPECT_TRUE(loadedAhead.empty()) << "frame " << frame;
      }
    }
    EXPECT_TRUE(seenDown);
    EXPECT_FALSE(loadedAhead.empty());
    EXPECT_FALSE(leftAliveWhenLoading);
    EXPECT_EQ(built, Strings{c.target});
    EXPECT_EQ(screens->screenName, c.target);
    ASSERT_NE(screens->gameScreen, nullptr);
    EXPECT_EQ(screens->gameScreen->get_parent(), &host);
    frames(10);
    EXPECT_TRUE(screens->stater.isInState("on"));
  }
}

// A fade that has built its screen is over: the next change builds anew.
TEST_F(ScreenFadeTest, ChangesOneAfterAnotherEachBuildTheirScreen) {
  screens->fadeTo("news", false);
  frames(30);
  screens->fadeTo("day", false);
  frames(30);
  screens->fadeTo("night", true);
  frames(2);
  EXPECT_EQ(built, (Strings{"news", "day", "night"}));
}

}  // namespace
