// The flashing number fields and the endless scoreboard, with the game's
// own fonts and pictures; writes build/endless-scoreboard-sheet.png.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/FlashingScore.h"
#include "endless/Scoreboard.h"
#include "entrants/Endless.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"

namespace {

using endless::Endless;
using endless::FlashingScore;
using endless::Notification;
using endless::Scoreboard;

// Drives runs and boards on a clock of the test's own, so that blinks and times come out the same
// on every machine. The time source reads ms from the fixture object, which is why each test's
// SetUp sets it anew.
class EndlessPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setTimeSource([this] { return ms; });
    support::loadGamePack();
    loc::Importer::init();
  }

  std::shared_ptr<pxBitmapFont::PxTextField> field(int32_t alignment) {
    auto f = data::Fonts::get("fixed")->makeTextField();
    f->set_alignment(alignment);
    return f;
  }

  // A limit of 0 makes a run without one, whose clock counts up. With rising the multiplier goes
  // from x1 at the start to x4 at 600 s; without it the default scale stays.
  std::shared_ptr<Endless> makeRun(double timeLimit, bool rising = false) {
    auto style = std::make_shared<endless::Style>();
    style->id = "shift";
    style->iconAssetName = "EndlessIconShift.png";
    style->timeLimit = timeLimit;
    if (rising) {
      style->scoreScale.scale0 = 1;
      style->scoreScale.scale1 = 4;
      style->scoreScale.time1 = 600;
    }
    endless::Action process;
    process.id = "process";
    process.scoreDelta = 100;
    style->actions["process"] = process;
    endless::Action mistake;
    mistake.id = "mistake";
    mistake.scoreDelta = -25;
    // Costs the player 30 s. In a run without a limit this moves the elapsed time forward, though
    // the board announces it as "-30".
    mistake.timeDelta = -30;
    style->actions["mistake"] = mistake;
    return std::make_shared<Endless>(std::make_shared<endless::Course>("post", "First Post", 1), style);
  }

  // Frames of the run and its board, `step` ms each.
  void frames(Endless& run, Scoreboard& board, int32_t count, int32_t step = 100) {
    for (int32_t i = 0; i < count; ++i) {
      // Time moves first, then the run, then the board, so the board shows the state the run
      // reached in this same frame.
      ms += step;
      run.onEnterFrame();
      board.onEnterFrame();
    }
  }

  int32_t ms = 1000;
};

TEST_F(EndlessPanelTest, AFlashBlinksSevenPhasesThenShowsTheSteadyText) {
  // The field is centred in a height of 22, and 177 is the anchor its right edge keeps to.
  FlashingScore score(field(pxBitmapFont::PxTextAlign::RIGHT), 22, 177);
  score.set_text("100");
  score.flash("+25", "");
  score.set_text("125");  // during the blink: shown when it ends
  EXPECT_EQ(score.textField->get_text(), "+25");
  // Remaining time after each step, and what shows then.
  // Remaining time after each step, and what shows then: 2/7 s a phase,
  // the first text four times, the second three.
  const struct {
    double remaining;
    const char* shown;
  } phases[] = {{1.8, "+25"}, {1.6, ""}, {1.3, "+25"}, {1.0, ""},
                {0.7, "+25"}, {0.4, ""}, {0.1, "+25"}, {0, "125"}};
  double left = FlashingScore::kFlashDuration;
  for (const auto& p : phases) {
    SCOPED_TRACE(p.remaining);
    // update takes the time that has passed, not the time left, so each step is the difference
    // between two rows. At 1.6 s left, 0.4 s are gone: past the first 2/7 s, so the second text
    // shows.
    score.update(left - p.remaining);
    left = p.remaining;
    EXPECT_EQ(score.textField->get_text(), p.shown);
  }
  EXPECT_FALSE(score.get_isFlashing());
  // Right-aligned: the right edge stays at the anchor; centred on 22 rows.
  EXPECT_EQ(score.textField->get_x() + score.textField->finalWidth, 177);
  const int32_t ascent = score.textField->get_font()->ascent;
  // Half of the 22 rows less half the ascent, rounded down to a whole pixel: an ascent of 9 would
  // give 6.5 and so 6.
  EXPECT_EQ(score.textField->get_y(), std::floor(11 - ascent * 0.5));
}

// Without a second text the steady text is copied when the flash begins. "04:09", set during the
// blink, waits until the end and does not enter the blink.
TEST_F(EndlessPanelTest, AFlashWithoutASecondTextBlinksAgainstTheSteadyTextOfItsStart) {
  FlashingScore clock(field(pxBitmapFont::PxTextAlign::LEFT), 22, 102);
  clock.set_text("04:10");
  clock.flash("-30");
  clock.set_text("04:09");
  clock.update(0.5);  // 1.5 s left: phase 0.625, the second text
  EXPECT_EQ(clock.textField->get_text(), "04:10");
  EXPECT_EQ(clock.textField->get_x(), 102);  // left-aligned: the left edge
  // More than the 1.5 s that are left: an overlong step simply ends the flash.
  clock.update(2);
  EXPECT_EQ(clock.textField->get_text(), "04:09");
  // While steady an update touches nothing.
  clock.textField->set_x(5);
  clock.update(1);
  EXPECT_EQ(clock.textField->get_x(), 5);
}

TEST_F(EndlessPanelTest, TheBoardCountsDownATimedRunAndNeverBelowZero) {
  auto run = makeRun(300);
  Scoreboard board(run);
  EXPECT_EQ(board.clockTextField->get_text(), "00:00");
  EXPECT_EQ(board.totalTextField->get_text(), "0");
  EXPECT_FALSE(board.extraTextField->get_visible());
  board.onEnterFrame();  // before start the run's clock stands at 0
  EXPECT_EQ(board.clockTextField->get_text(), "05:00");
  run->start();
  // Ten frames of 100 ms make one second, so 299 of the 300 s remain.
  frames(*run, board, 10);
  EXPECT_EQ(board.clockTextField->get_text(), "04:59");
  // One second past the limit, which would be -1 s left. The board has to hold this at 00:00.
  run->clock.setTime(301);
  frames(*run, board, 1);
  // The end is queued: the clock blinks against its steady text.
  EXPECT_EQ(board.clockFlashingScore->get_text(), "00:00");
  // 21 frames are 2.1 s, just longer than the 2 s of a flash, so the steady text is back. The same
  // count is used for this below.
  frames(*run, board, 21);
  EXPECT_EQ(board.clockTextField->get_text(), "00:00");
  EXPECT_EQ(board.clockTextField->get_x() + board.clockTextField->finalWidth, Scoreboard::kClockRight);
}

TEST_F(EndlessPanelTest, TheBoardShowsScoresTimeAndTheMultiplierAsTheyChange) {
  auto run = makeRun(0, true);
  Scoreboard board(run);
  EXPECT_TRUE(board.extraTextField->get_visible());
  run->start();
  frames(*run, board, 1);
  // The first frame always blinks the multiplier (it starts at 0).
  EXPECT_EQ(board.curScoreScale, 1);
  EXPECT_TRUE(board.extraFlashingScore->get_isFlashing());
  EXPECT_EQ(board.extraFlashingScore->get_text(), "+1");
  // With the frame before, 2.6 s have now passed, which shows as 00:02.
  frames(*run, board, 25);
  EXPECT_FALSE(board.extraFlashingScore->get_isFlashing());
  EXPECT_EQ(board.extraTextField->get_text(), "+1");
  EXPECT_EQ(board.clockTextField->get_text(), "00:02");

  run->handleAction("process");
  // The flashing score's own text is the steady one, already the new total, while the field
  // beneath it shows the change as it blinks.
  EXPECT_EQ(board.totalFlashingScore->get_text(), "100");
  EXPECT_EQ(board.totalTextField->get_text(), "+100");
  // Comes while the first blink is still running and replaces it at once, while the totals go on
  // adding up: 100 - 25 = 75.
  run->handleAction("mistake");  // -25 and 30 s later on the clock
  EXPECT_EQ(board.totalFlashingScore->get_text(), "75");
  EXPECT_EQ(board.totalTextField->get_text(), "-25");
  EXPECT_EQ(board.clockTextField->get_text(), "-30");
  frames(*run, board, 21);
  EXPECT_EQ(board.totalTextField->get_text(), "75");
  // 2.6 s so far, 30 s for the mistake and 2.1 s of frames make 34.7 s.
  EXPECT_EQ(board.clockTextField->get_text(), "00:34");

  // x2 from 200 s: one blink; no blink while it stays.
  run->clock.setTime(200);
  frames(*run, board, 1);
  EXPECT_EQ(board.extraFlashingScore->get_text(), "+2");
  EXPECT_TRUE(board.extraFlashingScore->get_isFlashing());
  frames(*run, board, 21);
  EXPECT_FALSE(board.extraFlashingScore->get_isFlashing());

  // The end starts all three fields blinking together, and the total begins with its blank phase.
  run->queEnd();
  EXPECT_TRUE(board.totalFlashingScore->get_isFlashing());
  EXPECT_TRUE(board.clockFlashingScore->get_isFlashing());
  EXPECT_TRUE(board.extraFlashingScore->get_isFlashing());
  EXPECT_EQ(board.totalTextField->get_text(), "");

  EXPECT_EQ(Scoreboard::toSignedString(0), "+0");
  EXPECT_EQ(Scoreboard::toSignedString(5), "+5");
  EXPECT_EQ(Scoreboard::toSignedString(-25), "-25");
}

TEST_F(EndlessPanelTest, DisposingGivesBackOnlyItsOwnListener) {
  auto run = makeRun(300);
  {
    Scoreboard board(run);
    // The board's constructor takes the run's single listener slot, and dispose empties it again.
    ASSERT_TRUE(run->whenNotifyScoreboard);
    board.dispose();
    EXPECT_FALSE(run->whenNotifyScoreboard);
  }
  Scoreboard board(run);
  int other = 0;
  // Takes the slot over from the second board. Its dispose must see that the listener is no longer
  // its own and leave it in place.
  run->whenNotifyScoreboard = [&other](const Notification&) { ++other; };
  board.dispose();
  ASSERT_TRUE(run->whenNotifyScoreboard);
  run->start();
  run->handleAction("process");
  // Starting the run sends no notification to this listener, and the one action sends exactly one.
  EXPECT_EQ(other, 1);
}

TEST_F(EndlessPanelTest, WithoutTheFixedFontTheBoardIsNotBuiltAndTheRunKeepsNoListener) {
  // Leaves "regular" as the only font, so the board's request for "fixed" throws inside its
  // constructor.
  data::Fonts::loadText("<fonts><font id=\"regular\" file=\"regular\"/></fonts>", "Fonts.xml");
  auto run = makeRun(300);
  try {
    Scoreboard board(run);
    FAIL() << "built";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Font not found: fixed");
  }
  // A listener registered before the failure would refer to a board that was never completed, so
  // the run's slot must still be empty.
  EXPECT_FALSE(run->whenNotifyScoreboard);
}

// The board of each of our styles over a run, at 3x, in its moments.
TEST_F(EndlessPanelTest, SheetOfTheBoard) {
  const int32_t scale = 3;
  // Six rows of a 22-high board at 3x, each 66 pixels plus a gap of 10, with a margin of 10
  // around: 578 by 466 pixels.
  auto sheet = kit::BitmapData::create(186 * scale + 20, 6 * (22 * scale + 10) + 10, false, 0xFF45474F);
  int32_t row = 0;
  const auto snap = [&](Scoreboard& board) {
    kit::Matrix m;
    // Scaled first and moved second, so the offsets are sheet pixels and are not tripled: row 0
    // starts at 10 and row 1 at 86.
    m.scale(scale, scale);
    m.translate(10, 10 + row * (22 * scale + 10));
    sheet->draw(board, &m);
    ++row;
  };
  struct Moment {
    const char* icon;
    double limit;
    bool rising;
    int32_t actions;
    double at;
  };
  for (const Moment& moment :
       {Moment{"EndlessIconShift.png", 600, false, 0, 0}, Moment{"EndlessIconShift.png", 600, false, 3, 125},
        Moment{"EndlessIconClean.png", 0, true, 5, 412},
        Moment{"EndlessIconBorrowed.png", 120, false, 1, 60}}) {
    auto run = makeRun(moment.limit, moment.rising);
    // The run holds its style as const, but makeRun created the object as non-const, so writing
    // through the cast is allowed. It is done before the board is built from the run.
    std::const_pointer_cast<endless::Style>(run->style)->iconAssetName = moment.icon;
    Scoreboard board(run);
    run->start();
    run->clock.setTime(moment.at);
    for (int32_t i = 0; i < moment.actions; ++i) run->handleAction("process");
    // 2.5 s, long enough for the blinks of the actions and of the multiplier to finish before the
    // picture is taken.
    frames(*run, board, 25);
    snap(board);
  }
  // A blink caught mid-way, and the end.
  auto run = makeRun(0, true);
  Scoreboard board(run);
  run->start();
  frames(*run, board, 30);
  run->handleAction("mistake");
  snap(board);
  run->queEnd();
  // 0.3 s is just past the first phase of 2/7 s, so the picture shows the second text of the
  // closing blink.
  frames(*run, board, 3);
  snap(board);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/endless-scoreboard-sheet.png", sheet->encodePng());
  // Four moments and two blinks fill the sheet. A row more or less no longer fits the height
  // chosen above.
  EXPECT_EQ(row, 6);
}

}  // namespace
