// Day 16's shutter played by hand through the real day screen, every press
// a pointer event on the switch: the friendly guard's visit opens the
// window by itself, and a player who presses the switch while the window
// still shows it down (as on every morning, to open it) sees it open, not
// shut; once the guard has gone he shuts it, and calls the next entrant,
// who says nothing, nor is greeted, until the window shows the shutter up.
// What the window shows is read from the drawn pixels: the share of the
// window the slats cover. build/shutter-by-hand-sheet.png shows the window
// at each step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/BoothFixture.h"
#include "booth/furniture/Shutter.h"
#include "border/Border.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "media/PxTextField.h"
#include "shell/DayGameFixture.h"
#include "support/DayPlayer.h"
#include "support/SheetRow.h"
#include "ui/Layout.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace {

class ShutterByHandTest : public DayGameTest {
 protected:
  // The booth's window as drawn.
  static std::shared_ptr<kit::BitmapData> window(booth::Booth& b) {
    const kit::Rectangle& wall = Layout::current().wall;
    auto picture = kit::BitmapData::create(int32_t(wall.width), int32_t(wall.height), false, 0xFF000000);
    picture->draw(b, nullptr, nullptr, kit::BlendMode::NORMAL, &wall);
    return picture;
  }
  // How much of the window the shutter's slats cover as drawn (the lines
  // said over them aside): the share of its pixels that change when the
  // slats are taken away. Down, they differ from what is behind them in
  // three pixels of four.
  static double slatsCover(booth::Booth& b) {
    booth::Shutter& shutter = booth::BoothPeer::shutter(b);
    kit::DisplayObject& speech = *booth::BoothPeer::layer(b, "speech");
    speech.set_visible(false);
    const auto with = window(b);
    for (const auto& slat : shutter.shutterBitmaps) slat->set_visible(false);
    const auto without = window(b);
    for (const auto& slat : shutter.shutterBitmaps) slat->set_visible(true);
    speech.set_visible(true);
    int32_t covered = 0;
    for (int32_t y = 0; y < with->get_height(); ++y)
      for (int32_t x = 0; x < with->get_width(); ++x)
        covered += with->getPixel32(x, y) != without->getPixel32(x, y);
    return double(covered) / (with->get_width() * with->get_height());
  }
  // The lines the speech column shows.
  static std::set<std::string> linesShown(booth::Booth& b) {
    std::set<std::string> out;
    for (const auto& bubble : b.get_speechChat().bubbles)
      if (bubble->get_visible() && bubble->get_alpha() > 0) out.insert(bubble->textField->get_text());
    return out;
  }
  static bool atRest(booth::Booth& b) { return booth::BoothPeer::shutter(b).stater.interpCountdown == 0; }
  void press(DayPlayer& p) {
    p.click(DayPlayer::middleOf(*booth::BoothPeer::layer(p.booth(), "shutter switch")));
  }

  std::vector<std::shared_ptr<kit::BitmapData>> sheet;
};

TEST_F(ShutterByHandTest, TheSwitchActsOnTheShutterAsShownAndAnEntrantWaitsForIt) {
  startDay(16, 7316, {"FRIENDLY_GUARD_DRUNIK", "WALKIN", "WALKIN"});
  DayPlayer p(*game, *app);
  booth::Shutter& shutter = booth::BoothPeer::shutter(p.booth());
  // The guard comes to the window on his own; the shutter is down.
  ASSERT_TRUE(p.until([&] { return p.state() == "entering"; }, 60 * 30)) << p.state();
  EXPECT_GT(slatsCover(p.booth()), 0.7);
  // His visit opens the window by itself: the slats start to go up.
  ASSERT_TRUE(p.until([&] { return shutter.get_open(); }, 60 * 30)) << "the guard's visit opens the shutter";
  ASSERT_GT(slatsCover(p.booth()), 0.5) << "the window still shows the shutter down";
  sheet.push_back(window(p.booth()));
  // The player presses the switch, to open the shutter he sees down.
  press(p);
  ASSERT_TRUE(p.until([&] { return atRest(p.booth()); }, 60 * 3));
  p.until([] { return false; }, 10);
  sheet.push_back(window(p.booth()));
  EXPECT_LT(slatsCover(p.booth()), 0.02) << "the press shut the shutter the player saw down";

  // The guard says his piece and goes.
  ASSERT_TRUE(p.until(
      [&] { return p.state() == "empty" && p.border().get_stater().isInState("ready-to-call"); }, 60 * 60))
      << p.state();
  ASSERT_LT(slatsCover(p.booth()), 0.02) << "the window stayed open";
  // The player shuts the shutter he sees up.
  press(p);
  ASSERT_TRUE(p.until([&] { return atRest(p.booth()); }, 60 * 3));
  p.until([] { return false; }, 10);
  sheet.push_back(window(p.booth()));
  ASSERT_GT(slatsCover(p.booth()), 0.7) << "the press shuts the shutter the player sees up";

  // He calls the next entrant with the shutter down: nothing is said at the
  // window until it shows the shutter up.
  const std::set<std::string> before = linesShown(p.booth());
  p.click(DayPlayer::middleOf(p.border().get_outerBoothButton()));
  std::set<std::string> said;
  bool sheeted = false;
  for (int32_t f = 0; f < 60 * 25 && p.state() != "done"; ++f) {
    game->step();
    const double cover = slatsCover(p.booth());
    for (const std::string& line : linesShown(p.booth())) {
      if (before.count(line) || said.count(line)) continue;
      said.insert(line);
      EXPECT_LT(cover, 0.02) << "\"" << line << "\" said with " << int(cover * 100)
                             << " % of the window behind the shutter";
    }
    if (!sheeted && shutter.get_open() && cover > 0.2 && cover < 0.5) {
      sheet.push_back(window(p.booth()));
      sheeted = true;
    }
  }
  EXPECT_FALSE(said.empty()) << "the entrant spoke once the shutter was up";
  EXPECT_EQ(p.state(), "working");
  sheet.push_back(window(p.booth()));

  const int32_t w = int32_t(Layout::current().wall.width), h = int32_t(Layout::current().wall.height);
  support::writeSheetRow(sheet, w, h, "shutter-by-hand-sheet.png");
}

}  // namespace
