// The console under the window: its read-outs (date, entrant count,
// weight), the bolt lamp's flashing, and the clock's hands at several hours
// and in overtime, pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/ConsoleClock.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/FurnitureFixture.h"
#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "media/PxTextField.h"
#include "support/ChangeLayout.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

class ConsoleTest : public FurnitureTest {
 protected:
  // The clock's face as rows of text: '#' the hand colour, '+' the pale
  // hands of a dark face, 'o' the pin, '.' clear, '?' anything else.
  static std::vector<std::string> face(const ConsoleClock& clock) {
    const auto& picture = *clock.faceBitmap->get_bitmapData();
    std::vector<std::string> rows;
    for (int32_t y = 0; y < picture.get_height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < picture.get_width(); ++x) {
        const uint32_t p = picture.getPixel32(x, y);
        row += p == ConsoleClock::kHandColor       ? '#'
               : p == ConsoleClock::kDarkHandColor ? '+'
               : p == 0xFFCC2E2E                   ? 'o'
               : (p >> 24) == 0                    ? '.'
                                                   : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(ConsoleTest, ShowsTheDateTheCountAndTheWeight) {
  auto console = ConsoleSprite::create();
  // Over the documents on the wide canvas: the picture drawn over them,
  // centred in the console's width.
  EXPECT_TRUE(Layout::current().consoleWidgetsOverPaper);
  EXPECT_EQ(console->backgroundBitmap->get_bitmapData()->get_width(), 170);
  EXPECT_DOUBLE_EQ(console->backgroundBitmap->get_x(), 4);
  EXPECT_DOUBLE_EQ(console->backgroundBitmap->get_y(), 0);
  ASSERT_EQ(console->get_numChildren(), 6);
  EXPECT_EQ(console->getChildAt(0), console->backgroundBitmap);
  EXPECT_EQ(console->getChildAt(1), console->consoleClock);
  EXPECT_EQ(console->getChildAt(2), console->transcriptBoltBitmap);
  EXPECT_EQ(console->getChildAt(3), console->dateTextField);
  EXPECT_EQ(console->getChildAt(4), console->travelerCountTextField);
  EXPECT_EQ(console->getChildAt(5), console->weightTextField);
  EXPECT_FALSE(console->get_mouseEnabled());
  EXPECT_FALSE(console->get_mouseChildren());
  EXPECT_EQ(console->consoleClock->get_x(), 9);
  EXPECT_EQ(console->consoleClock->get_y(), 21);
  EXPECT_EQ(console->transcriptBoltBitmap->get_x(), 85);
  EXPECT_EQ(console->transcriptBoltBitmap->get_y(), 31);
  EXPECT_FALSE(console->transcriptBoltBitmap->get_visible());

  // The block font's ascent and capital height are both 5: the date's and
  // the weight's points are baselines, the count's the digits' top.
  const auto& date = *console->dateTextField;
  EXPECT_EQ(date.get_text(), "");
  EXPECT_EQ(date.get_color(), ConsoleSprite::kDarkColor);
  EXPECT_DOUBLE_EQ(date.get_x(), 4);
  EXPECT_DOUBLE_EQ(date.get_y(), 43);
  altdate::Gregorian day;
  day.set(true, nullptr, 1982, 10, 23);  // the story's first day
  console->set_date(day);
  EXPECT_EQ(date.get_text(), "82.11.23");
  altdate::DateSettings::set("%d.%m.%y", "%d.%m.%Y");
  console->set_date(day);
  EXPECT_EQ(date.get_text(), "23.11.82");

  const auto& count = *console->travelerCountTextField;
  EXPECT_EQ(count.get_text(), "00");
  EXPECT_EQ(count.get_color(), ConsoleSprite::kMedColor);
  EXPECT_DOUBLE_EQ(count.get_x(), 86);
  EXPECT_DOUBLE_EQ(count.get_y(), 42);
  const std::pair<int32_t, const char*> counts[] = {
      {0, "00"}, {5, "05"}, {12, "12"}, {100, "100"}, {123, "123"}};
  for (const auto& [n, text] : counts) {
    SCOPED_TRACE(n);
    EXPECT_EQ(console->set_travelerCount(n), n);
    EXPECT_EQ(count.get_text(), text);
  }

  auto& weight = *console->weightTextField;
  EXPECT_EQ(weight.get_text(), "---");  // left-aligned at the point until the first weight
  EXPECT_DOUBLE_EQ(weight.get_x(), 164);
  EXPECT_DOUBLE_EQ(weight.get_y(), 29);
  EXPECT_EQ(weight.get_color(), ConsoleSprite::kDarkColor);
  struct Case {
    const char* given;
    const char* shown;
  };
  const Case weights[] = {{"72kg", "72"}, {"104kg", "104"}, {"", ""}, {"58 kg", "58 "}, {"kg9kg", "9"}};
  for (const Case& c : weights) {
    SCOPED_TRACE(c.given);
    console->set_weight(c.given);
    EXPECT_EQ(weight.get_text(), c.shown);
    EXPECT_DOUBLE_EQ(weight.get_x(), 164 - weight.finalWidth);  // right-aligned
    EXPECT_EQ(console->weight, c.given);
  }
  // The same text again changes nothing.
  weight.set_text("zz");
  console->set_weight("kg9kg");
  EXPECT_EQ(weight.get_text(), "zz");
  console->set_weight("72kg");
  EXPECT_EQ(weight.get_text(), "72");

  console->set_hour(9.5);
  EXPECT_DOUBLE_EQ(console->get_hour(), 9.5);
  EXPECT_DOUBLE_EQ(console->consoleClock->get_hour(), 9.5);
}

TEST_F(ConsoleTest, TheOtherPictureUnderTheDocumentsAndTheDigitsFont) {
  support::changeLayout([&](Layout& l) { l.consoleWidgetsOverPaper = false; });
  auto console = ConsoleSprite::create();
  EXPECT_EQ(console->backgroundBitmap->get_bitmapData()->get_width(), 178);
  EXPECT_DOUBLE_EQ(console->backgroundBitmap->get_x(), 0);
  data::Fonts::reset();
  data::Fonts::loadText("<fonts><font id='regular' file='block'/></fonts>");
  EXPECT_EQ(errorOf([] { ConsoleSprite sprite; }), "Font not found: digits");
}

TEST_F(ConsoleTest, TheBoltFlashesFiveTimesInTwoSecondsAndARepeatStartsOver) {
  auto console = ConsoleSprite::create();
  const auto& bolt = *console->transcriptBoltBitmap;
  console->flashTranscriptBolt();
  // Steps after the call, and whether the lamp is lit: dark in the first
  // half of each 0.4 s, lit in the second, dark again after 2 s.
  struct Row {
    int step;
    bool lit;
  };
  const Row rows[] = {{0, false}, {1, false}, {8, false},  {16, true},  {23, true},   {29, false},
                      {40, true}, {64, true}, {74, false}, {120, true}, {122, false}, {200, false}};
  int done = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_EQ(bolt.get_visible(), row.lit);
  }
  EXPECT_TRUE(console->stater.isInState("idle"));

  // A second line a second later: flashing until 2 s after it.
  console->flashTranscriptBolt();
  steps(60);
  console->flashTranscriptBolt();
  steps(119);
  EXPECT_TRUE(console->stater.isInState("flashBolt"));
  steps(1);
  EXPECT_TRUE(bolt.get_visible());
  steps(2);
  EXPECT_FALSE(bolt.get_visible());
  EXPECT_TRUE(console->stater.isInState("idle"));
}

TEST_F(ConsoleTest, TheClocksHandsAtSeveralHoursAndItsDarkOvertime) {
  auto clock = ConsoleClock::create();
  EXPECT_EQ(clock->faceBitmap->get_bitmapData()->get_width(), 16);
  EXPECT_EQ(clock->faceBitmap->get_bitmapData()->get_height(), 16);
  EXPECT_EQ(clock->handBitmapData->get_width(), 32);
  EXPECT_EQ(clock->handBitmapData->get_height(), 16);
  const std::vector<std::string> blank(16, std::string(16, '.'));
  EXPECT_EQ(face(*clock), blank);  // until the first hour

  struct Case {
    double hour;
    std::vector<std::string> face;
  };
  // Overtime turns the dial over: dark, its rounded corners kept, the hands
  // pale on it.
  const std::vector<std::string> kDarkSix = {
      "..#####+######..", ".######+#######.", "#######+########", "#######+########",
      "#######+########", "#######+########", "#######+########", "#######oo#######",
      "#######oo#######", "#######++#######", "#######++#######", "#######++#######",
      "#######++#######", "#######++#######", ".##############.", "..############.."};
  const Case cases[] = {
      // The shift's start: the minute hand up, the hour hand down.
      {6.0,
       {".......#........", ".......#........", ".......#........", ".......#........", ".......#........",
        ".......#........", ".......#........", ".......oo.......", ".......oo.......", ".......##.......",
        ".......##.......", ".......##.......", ".......##.......", ".......##.......", "................",
        "................"}},
      // A quarter past nine: the minute hand at 3, the hour hand a little past 9.
      {9.25,
       {"................", "................", "................", "................", "................",
        "................", "..##............", "..#####oo#######", "....###oo.......", "................",
        "................", "................", "................", "................", "................",
        "................"}},
      // Noon: both up, the hour hand shorter and thicker.
      {12.0,
       {".......#........", ".......#........", ".......##.......", ".......##.......", ".......##.......",
        ".......##.......", ".......##.......", ".......oo.......", ".......oo.......", "................",
        "................", "................", "................", "................", "................",
        "................"}},
      // A quarter to four: the minute hand at 9, the hour hand near 4.
      {15.75,
       {"................", "................", "................", "................", "................",
        "................", "................", "#######oo.......", ".......oo###....", ".........#####..",
        "...........##...", "................", "................", "................", "................",
        "................"}},
      // Half past four: overtime looms, but on the half hour the face is clear.
      {16.5,
       {"................", "................", "................", "................", "................",
        "................", "................", ".......oo.......", ".......oo#......", ".......####.....",
        ".......#.###....", ".......#..###...", ".......#...#....", ".......#........", ".......#........",
        ".......#........"}},
      // Overtime: dark for the last quarter of every 3-minute step after
      // 16:00 (16.04 x 20 = 320.8), dark for good from 18:00; the time
      // still reads.
      {16.04,
       {"..#######+####..", ".########+#####.", "#########+######", "#########+######", "########+#######",
        "########+#######", "########+#######", "#######oo#######", "#######oo++#####", "#########+++####",
        "##########+++###", "############+###", "################", "################", ".##############.",
        "..############.."}},
      {18.0, kDarkSix},
      // Half past seven: the minute hand down, the hour hand between 7 and 8.
      {19.5,
       {"..############..", ".##############.", "################", "################", "################",
        "################", "################", "#######oo#######", "######+oo#######", "#####+++########",
        "####++++########", "###+++#+########", "####+##+########", "#######+########", ".######+#######.",
        "..#####+######.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    clock->set_hour(c.hour);
    EXPECT_DOUBLE_EQ(clock->get_hour(), c.hour);
    EXPECT_EQ(face(*clock), c.face);
    EXPECT_EQ(ConsoleClock::isDark(c.hour), c.face[0][2] == '#');
  }
}

}  // namespace
}  // namespace booth
