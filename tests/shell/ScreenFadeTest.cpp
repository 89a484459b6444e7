// Changes of screen: a fade to black, then the screen asked for is built
// once, whatever else is asked while the fade runs.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Stater.h"
#include "kit/Memory.h"
#include "kit/Sprite.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenManager.h"
#include "support/FakeHost.h"

namespace {

using Strings = std::vector<std::string>;

// A screen that leaves much of the heap free when it goes, as the day does.
class DayLike : public screen::GameScreen {
 public:
  using GameScreen::GameScreen;
  bool leavesHolesInHeap() const override { return true; }
};

// The screens' machine on a bare host, writing down each screen it builds,
// the title shown.
class ScreenFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::ScreenManager::Hooks hooks;
    hooks.make = [this](const std::string& name) {
      built.push_back(name);
      auto made = name == "day" ? std::make_shared<DayLike>(screenHost)
                                : std::make_shared<screen::GameScreen>(screenHost);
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
    hooks.freeInHeap = [this] { return heapHoles; };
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
  // The heap's free memory between blocks in use, as the manager reads it.
  size_t heapHoles = size_t{20} << 20;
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
    EXPECT_EQ(screens->screenName(), "news");
    EXPECT_TRUE(screens->stater().isInState("on"));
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
    EXPECT_EQ(screens->screenName(), "day");
    EXPECT_TRUE(screens->stater().isInState("on"));
    screens->fadeTo("title", true);
    frames(2);
  }
}

// A change takes the screen it leaves down once the cover is wholly black,
// before anything of the next screen is loaded ahead: the two are never
// alive together, and taking down is a frame's work of its own (loading
// ahead starts the frame after). Until the next is built the name stays
// the old one and no screen is current; nothing of the old one is on the
// host.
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
    ASSERT_EQ(screens->screenName(), "day");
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
        if (!seenDown) {
          EXPECT_TRUE(loadedAhead.empty()) << "the frame that took it down, " << frame;
        }
        seenDown = true;
        EXPECT_EQ(screens->get_fade(), 1) << "frame " << frame;
        EXPECT_EQ(screens->gameScreen(), nullptr);
        EXPECT_EQ(screens->screenName(), "day");
      } else {
        EXPECT_TRUE(loadedAhead.empty()) << "frame " << frame;
      }
    }
    EXPECT_TRUE(seenDown);
    EXPECT_FALSE(loadedAhead.empty());
    EXPECT_FALSE(leftAliveWhenLoading);
    EXPECT_EQ(built, Strings{c.target});
    EXPECT_EQ(screens->screenName(), c.target);
    ASSERT_NE(screens->gameScreen(), nullptr);
    EXPECT_EQ(screens->gameScreen()->get_parent(), &host);
    frames(10);
    EXPECT_TRUE(screens->stater().isInState("on"));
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

// The heap's free pages go back once a day is over and the screen after
// it is on: not during the fade (the build has just used many of them),
// not again on later frames, and not when other screens change. (The
// heap holds 20 MB free between blocks in use: more than a day fills
// again.)
TEST_F(ScreenFadeTest, FreeMemoryGoesBackOnceTheScreenAfterADayIsOn) {
  Clock clock;
  const auto played = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.update(0.1);
      screens->onEnterFrame(clock);
    }
  };
  const uint64_t before = kit::freeMemoryGivenBack();
  const auto givenBack = [&] { return kit::freeMemoryGivenBack() - before; };
  screens->fadeTo("news", false);
  played(30);
  screens->fadeTo("day", false);
  played(30);
  EXPECT_EQ(givenBack(), 0u) << "the news and the day built";
  screens->fadeTo("night", false);
  int fading = 0;
  for (int i = 0; i < 40 && !screens->fadedIn(); ++i) {
    played(1);
    if (!screens->fadedIn()) {
      ++fading;
      EXPECT_EQ(givenBack(), 0u) << "during the change, frame " << i;
    }
  }
  EXPECT_GT(fading, 5);
  ASSERT_TRUE(screens->fadedIn());
  EXPECT_EQ(built.back(), "night");
  EXPECT_EQ(givenBack(), 1u) << "once the night is on";
  played(30);
  screens->fadeTo("news", false);
  played(30);
  EXPECT_EQ(givenBack(), 1u) << "the night left and the news on";
  // A day built over a day (a snapshot resumed) gives nothing back; a day
  // cut short (back to the title at once) does.
  screens->fadeTo("day", true);
  played(10);
  screens->fadeTo("day", true);
  played(10);
  EXPECT_EQ(givenBack(), 1u) << "a day over a day";
  screens->fadeTo("title", true);
  played(10);
  EXPECT_EQ(givenBack(), 2u);
  EXPECT_EQ(built, (Strings{"news", "day", "night", "news", "day", "day", "title"}));
}

// A day that leaves no more holes in the heap than a day of the story
// (3-6.5 MB) gives nothing back: the next day would only fault the pages
// in again. One that leaves more than twice that gives them back.
TEST_F(ScreenFadeTest, FreeMemoryGoesBackOnlyWhenADayLeftMoreHolesThanTheNextFillsAgain) {
  Clock clock;
  const auto played = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.update(0.1);
      screens->onEnterFrame(clock);
    }
  };
  const uint64_t before = kit::freeMemoryGivenBack();
  const auto givenBack = [&] { return kit::freeMemoryGivenBack() - before; };
  struct Case {
    size_t holes;
    uint64_t givenBack;
  };
  for (const Case c : {Case{size_t{6} << 20, 0}, Case{size_t{12} << 20, 0}, Case{(size_t{12} << 20) + 1, 1},
                       Case{size_t{64} << 20, 2}}) {
    heapHoles = c.holes;
    screens->fadeTo("day", false);
    played(30);
    screens->fadeTo("night", false);
    played(30);
    ASSERT_TRUE(screens->fadedIn());
    EXPECT_EQ(givenBack(), c.givenBack) << c.holes << " bytes of holes";
  }
}

}  // namespace
