// The search curtain: its halves, and a search's timeline at the game's 60
// steps a second, with the rustle, the two flashes, the print at 8 s and
// the reopening at 10 s; the figure's colour behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/Curtain.h"
#include "booth/furniture/FurnitureFixture.h"
#include "booth/furniture/TravelerSprite.h"
#include "data/Contraband.h"
#include "kit/BitmapData.h"

namespace booth {
namespace {

class CurtainTest : public FurnitureTest {
 protected:
  void SetUp() override {
    FurnitureTest::SetUp();
    figure = TravelerSprite::create(178);
    curtain = Curtain::create(figure);
  }

  // Steps until `done` holds, at most `limit`; the number of steps taken.
  static int stepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return n;
      steps(1);
    }
    return -1;
  }

  std::shared_ptr<TravelerSprite> figure;
  std::shared_ptr<Curtain> curtain;
};

TEST_F(CurtainTest, IsOpenAndUnseenAfterConstruction) {
  EXPECT_EQ(sounds(), std::vector<std::string>{"curtain-open"});
  EXPECT_TRUE(curtain->isOpen());
  EXPECT_TRUE(curtain->get_open());
  EXPECT_DOUBLE_EQ(curtain->get_openT(), 1);
  EXPECT_FALSE(curtain->leftBitmap->get_visible());
  EXPECT_FALSE(curtain->rightBitmap->get_visible());
  EXPECT_FALSE(curtain->flashBitmap->get_visible());
  EXPECT_DOUBLE_EQ(figure->get_bodyLightT(), 1);
  EXPECT_EQ(curtain->get_x(), Layout::current().wall.x);
  EXPECT_EQ(curtain->get_y(), Layout::current().wall.y);
  // Bottom to top: the halves of the picture, then the white seam strip.
  ASSERT_EQ(curtain->get_numChildren(), 3);
  EXPECT_EQ(curtain->getChildAt(0), curtain->leftBitmap);
  EXPECT_EQ(curtain->getChildAt(1), curtain->rightBitmap);
  EXPECT_EQ(curtain->getChildAt(2), curtain->flashBitmap);
  EXPECT_EQ(curtain->leftBitmap->get_bitmapData()->get_width(), 89);
  EXPECT_EQ(curtain->leftBitmap->get_bitmapData()->getPixel32(88, 50), kCurtainLeft);
  EXPECT_EQ(curtain->rightBitmap->get_bitmapData()->getPixel32(0, 50), kCurtainRight);
  EXPECT_EQ(curtain->flashBitmap->getBounds(curtain.get()), kit::Rectangle(88, 0, 2, 107));
  EXPECT_EQ(std::string(Contraband::ALLTYPES), "gun-knife-bomb-drugs");
}

TEST_F(CurtainTest, HalfOpenEachHalfCoversAQuarter) {
  curtain->set_openT(0.5);
  EXPECT_TRUE(curtain->leftBitmap->get_visible());
  EXPECT_EQ(curtain->leftBitmap->getBounds(curtain.get()), kit::Rectangle(0, 0, 44.5, 107));
  EXPECT_EQ(curtain->rightBitmap->getBounds(curtain.get()), kit::Rectangle(133.5, 0, 44.5, 107));
  curtain->set_openT(0);
  EXPECT_EQ(curtain->leftBitmap->getBounds(curtain.get()), kit::Rectangle(0, 0, 89, 107));
  EXPECT_EQ(curtain->rightBitmap->getBounds(curtain.get()), kit::Rectangle(89, 0, 89, 107));
}

TEST_F(CurtainTest, ASearchsTimelineWithThePrintAtEightSeconds) {
  sounds();
  int prints = 0;
  curtain->close([&] { ++prints; });
  EXPECT_FALSE(curtain->isOpen());  // at once, before the halves meet
  EXPECT_EQ(sounds(), std::vector<std::string>{"curtain-open"});
  // The closing: openT along progress^1.5, the colour gone in its first half.
  struct Row {
    int step;
    double openT;
    double light;
  };
  const Row closing[] = {
      {0, 1, 1}, {1, 1, 1}, {7, 1 - std::pow(0.2, 1.5), 0.6}, {16, 1 - std::pow(0.5, 1.5), 0}, {31, 0, 0}};
  int done = 0;
  for (const Row& row : closing) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_NEAR(curtain->get_openT(), row.openT, 1e-9);
    EXPECT_NEAR(figure->get_bodyLightT(), row.light, 1e-9);
    EXPECT_EQ(curtain->leftBitmap->get_visible(), curtain->get_openT() < 1);
    EXPECT_EQ(curtain->rightBitmap->get_visible(), curtain->get_openT() < 1);
  }
  steps(1);
  EXPECT_TRUE(curtain->leftBitmap->get_visible());
  EXPECT_DOUBLE_EQ(curtain->get_openT(), 0);
  EXPECT_TRUE(sounds().empty());

  // What happens after the halves have met, in seconds of the closed
  // state's clock, which starts when they meet: each event comes at the
  // first step at which that clock has reached its time (the reopening at
  // the step after), about that many seconds of 60 steps after the halves
  // met.
  struct Event {
    double seconds;
    std::vector<std::string> sounds;
    int prints;
    bool seamLit;
  };
  const Event events[] = {
      {1.0, {"clothes-shuffle"}, 0, false}, {4.0, {"camera-flash"}, 0, true},
      {6.0, {"camera-flash"}, 0, true},     {8.0, {}, 1, false},
      {10.0, {"curtain-open"}, 1, false},
  };
  int elapsed = 1;  // steps since the halves met
  for (const Event& e : events) {
    SCOPED_TRACE("event at " + std::to_string(e.seconds) + " s");
    std::vector<std::string> heard;
    const int printsBefore = prints;
    int seen = -1;
    double clockBefore = 0;
    for (int n = 0; n < 700 && seen < 0; ++n) {
      clockBefore = curtain->stater.get_stateTime();
      steps(1);
      ++elapsed;
      heard = sounds();
      if (!heard.empty() || prints != printsBefore) seen = elapsed;
    }
    ASSERT_GE(seen, 0);
    if (e.seconds < 10) {
      EXPECT_GE(curtain->stater.get_stateTime(), e.seconds);
      EXPECT_LT(clockBefore, e.seconds);
    } else {
      EXPECT_GE(clockBefore, e.seconds);
    }
    EXPECT_NEAR(seen / 60.0, e.seconds, 2.0 / 60 + 1e-9);
    EXPECT_EQ(heard, e.sounds);
    EXPECT_EQ(prints, e.prints);
    EXPECT_EQ(curtain->flashBitmap->get_visible(), e.seamLit);
    if (e.seamLit) {
      EXPECT_DOUBLE_EQ(curtain->flashBitmap->get_alpha(), 1);
      // Faded out within the second, before the next flash.
      steps(30);
      elapsed += 30;
      EXPECT_TRUE(curtain->flashBitmap->get_visible());
      EXPECT_NEAR(curtain->flashBitmap->get_alpha(), 0.5, 1.0 / 60 + 1e-9);
      steps(31);
      elapsed += 31;
      EXPECT_FALSE(curtain->flashBitmap->get_visible());
      EXPECT_DOUBLE_EQ(curtain->flashStartStateTime, 0);
    }
    if (e.seconds < 10) {
      EXPECT_FALSE(curtain->isOpen());
    }
  }
  // Opening again: true from its start, the colour back in its second half.
  EXPECT_TRUE(curtain->isOpen());
  const Row opening[] = {{0, 0, 0}, {16, std::pow(0.5, 1.5), 0}, {25, std::pow(0.8, 1.5), 0.6}, {31, 1, 1}};
  done = 0;
  for (const Row& row : opening) {
    SCOPED_TRACE("opening, step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_NEAR(curtain->get_openT(), row.openT, 1e-9);
    EXPECT_NEAR(figure->get_bodyLightT(), row.light, 1e-9);
  }
  steps(2);
  EXPECT_FALSE(curtain->leftBitmap->get_visible());
  EXPECT_DOUBLE_EQ(figure->get_bodyLightT(), 1);
  steps(1200);
  EXPECT_EQ(prints, 1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(CurtainTest, OpeningClosingAndClosingAgainMidSearch) {
  int first = 0, second = 0;
  const auto metAt = [&] { return stepUntil([&] { return curtain->get_openT() == 0; }); };
  // Opened during the closed period: at once, and a print not yet due
  // never comes.
  curtain->close([&] { ++first; });
  metAt();
  steps(60 * 5);
  sounds();
  EXPECT_TRUE(curtain->set_open(true));
  EXPECT_TRUE(curtain->isOpen());
  EXPECT_EQ(sounds(), std::vector<std::string>{"curtain-open"});
  EXPECT_TRUE(curtain->set_open(true));  // open already: nothing
  EXPECT_TRUE(sounds().empty());
  steps(60 * 12);
  EXPECT_EQ(first, 0);

  // Closed without a new callback: the one left from before is called.
  EXPECT_FALSE(curtain->set_open(false));
  EXPECT_FALSE(curtain->isOpen());
  EXPECT_NEAR(stepUntil([&] { return first == 1; }), 31 + 480, 2);
  EXPECT_FALSE(curtain->set_open(false));  // closed already: nothing
  steps(200);

  // Closed again while closed, just after a flash: the closed clock starts
  // over (no lit seam left over), the flashes and the print come again and
  // the reopening is later.
  curtain->close([&] { ++second; });
  stepUntil([&] { return curtain->flashBitmap->get_visible(); });
  sounds();
  steps(10);
  curtain->close([&] { ++second; });
  EXPECT_EQ(sounds(), std::vector<std::string>{"curtain-open"});
  EXPECT_FALSE(curtain->flashBitmap->get_visible());
  steps(31 + 62);
  EXPECT_FALSE(curtain->flashBitmap->get_visible());
  EXPECT_EQ(sounds(), std::vector<std::string>{"clothes-shuffle"});
  const int toPrint = stepUntil([&] { return second == 1; });
  EXPECT_NEAR(toPrint, 418, 2);
  EXPECT_FALSE(curtain->isOpen());
  EXPECT_NEAR(stepUntil([&] { return curtain->isOpen(); }), 120, 2);
  EXPECT_EQ(first, 1);

  // Without a callback the curtain still opens after 10 s.
  curtain->close(nullptr);
  EXPECT_NEAR(stepUntil([&] { return curtain->isOpen(); }), 31 + 600, 2);
}

}  // namespace
}  // namespace booth
