// The fullest night of every day of the story, in English and in German,
// as the night screen draws it on the wide canvas: every line its events
// can say, the attack at its longest, who died and who is very sick, the
// after-hours warning, and a budget with fines, envelopes, medicine for
// everyone sick, the commendation and every line the events add. Read from
// the drawn pixels: the report's words, rows, check boxes, rule and total
// keep a pixel of wall between them and whatever else is drawn (the
// window and its sill, the calendar's leaf with the day, the shoebox with
// its keepsakes, the family's corner, the sleep button) and end above the
// floor, scrolled or not; and no message ends with a word alone on its
// last line. build/night-fullest-sheet.png shows night 24 in both
// languages and the fullest night that fits without scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/Days.h"
#include "data/Facts.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "night/Budget.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "night/MustPay.h"
#include "night/NightDisplay.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/night/NightScreen.h"
#include "support/FakeHost.h"
#include "support/StoryNights.h"
#include "ui/RevealTextField.h"
#include "ui/ScrollWindow.h"

namespace screen {
namespace {

using Strings = std::vector<std::string>;

class NightFitTest : public nighttest::NightDisplay {
 protected:
  void SetUp() override {
    NightDisplay::SetUp();
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  }

  // The story's own tables in the language of `code` ("en": the pack's).
  static void loadLanguage(const std::string& code) {
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    data::Facts::load();
    data::PaperDefs::loadAll();
    data::Days::loadTable();
    data::Nights::load();
  }

  // A family at its hardest: the niece at home, the uncle died last night,
  // the wife and the grandmother very sick, the son and the niece sick.
  static void hardFamily() {
    freshGame();
    setFacts({{"Night/HaveNiece", "1"},
              {"Night/uncle", "sick=3 justDied=true"},
              {"Night/wife", "sick=4"},
              {"Night/mil", "sick=3"},
              {"Night/son", "sick=1"},
              {"Night/niece", "sick=1"}});
  }

  // The night of day `n` at its fullest, on the screen, everything shown.
  std::shared_ptr<NightScreen> fullestNight(const support::StoryNights& nights, int32_t n) {
    // (Told before the family is set: the attack's telling is found on
    // game states of its own.)
    const support::StoryNights::Night fullest = nights.night(n);
    hardFamily();
    const auto day = DayTables::getDay(n);
    // Sixteen entrants, four of them cited (the last two fined), one after
    // six, and an envelope on the desk.
    day->numMadeTravelers = 16;
    day->numProcessedTravelersPaid = 11;
    day->numProcessedTravelersUnpaid = 1;
    for (int i = 0; i < 4; ++i) day->addCitation("x");
    day->bribeMoney = 10;
    day->nightEventIds.clear();
    // The night tells the attack and the day's events itself (they are
    // the fullest's); of what it says unasked it keeps the after-hours
    // warning, who died and who is sick.
    const Attack attack = day->attack;
    day->attack = Attack::NONE;
    auto family = std::make_unique<night::Family>(day->getSummary());
    day->attack = attack;
    const Strings dayMessages = [&] {
      Strings out;
      for (const std::string& id : data::Days::getNightMessages(n)) out.push_back(Lang::text.get(id));
      return out;
    }();
    Strings own;
    for (const std::string& line : family->messages)
      if (std::find(dayMessages.begin(), dayMessages.end(), line) == dayMessages.end()) own.push_back(line);
    EXPECT_EQ(own.size(), 3u) << "after six, who died, who is very sick: " << testing::PrintToString(own);
    Strings messages = fullest.messages;
    messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(fullest.eventsAt), own.begin(), own.end());
    family->messages = messages;
    for (const auto& row : fullest.rows) {
      if (row.mode == "MUSTPAY")
        family->budget.addLine(row.name, row.cost, night::MustPay::YES);
      else if (row.mode == "NO")
        family->budget.addLine(row.name, row.cost, night::MustPay::OPTIONAL_DEFAULTNO);
      else
        family->budget.addLine(row.name, row.cost);
    }
    auto made = std::make_shared<NightScreen>(host, day, std::move(family));
    root->addChild(made);
    NightScreenPeer::stater(*made)->go("on", true);
    return made;
  }

  // The report's own parts: the messages, the budget (rows, boxes, rule,
  // total), and the window a long report scrolls in.
  static std::set<const kit::DisplayObject*> reportParts(const NightScreen& night) {
    std::set<const kit::DisplayObject*> parts;
    for (const auto& field : NightScreenPeer::messageTextFields(night)) parts.insert(field.get());
    parts.insert(NightScreenPeer::budgetSprite(night).get());
    if (const auto& window = NightScreenPeer::scrollWindow(night)) parts.insert(window.get());
    return parts;
  }

  // The screen drawn with only the report's parts, or with everything but
  // them.
  static std::shared_ptr<kit::BitmapData> drawn(NightScreen& night, bool report) {
    const std::set<const kit::DisplayObject*> parts = reportParts(night);
    std::vector<std::pair<kit::DisplayObject*, bool>> shown;
    for (int32_t i = 0; i < night.get_numChildren(); ++i) {
      const auto child = night.getChildAt(i);
      shown.emplace_back(child.get(), child->get_visible());
      if ((parts.count(child.get()) != 0) != report) child->set_visible(false);
    }
    auto out = kit::BitmapData::create(570, 320, true, 0);
    out->draw(night);
    for (const auto& [child, visible] : shown) child->set_visible(visible);
    return out;
  }

  // Where the report's pixels touch anything else drawn, or run onto the
  // floor: "x,y" of the first few. The wall is the colours of the strip
  // between the shoebox and the budget, from the top of the shoebox down
  // to the floor.
  static Strings clashes(NightScreen& night) {
    const auto report = drawn(night, true);
    const auto rest = drawn(night, false);
    std::set<uint32_t> wall;
    for (int32_t y = 60; y < 290; ++y)
      for (int32_t x = 120; x < 175; ++x) wall.insert(rest->getPixel32(x, y));
    EXPECT_LE(wall.size(), 4u) << "the wall between the shoebox and the budget is not bare";
    const auto other = [&](int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= 570 || y >= 320) return false;
      return wall.count(rest->getPixel32(x, y)) == 0;
    };
    Strings out;
    for (int32_t y = 0; y < 320 && out.size() < 5; ++y)
      for (int32_t x = 0; x < 570 && out.size() < 5; ++x) {
        if ((report->getPixel32(x, y) >> 24) == 0) continue;
        bool near = false;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) near = near || other(x + dx, y + dy);
        if (near) out.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    return out;
  }

  FakeHost host;
};

TEST_F(NightFitTest, EveryDaysFullestNightKeepsOffTheRoomAndTheFloor) {
  // Night 24 in English and German, and the night of most lines that fits
  // without scrolling.
  auto sheet = kit::BitmapData::create(1140, 1920, false, 0xFF000000u);
  size_t mostLines = 0;
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_FATAL_FAILURE(loadLanguage(code));
    const support::StoryNights nights;
    for (int32_t n = 1; n <= data::Days::getNumDays(); ++n) {
      SCOPED_TRACE("night " + std::to_string(n));
      const auto night = fullestNight(nights, n);
      const auto& window = NightScreenPeer::scrollWindow(*night);
      EXPECT_EQ(clashes(*night), Strings{}) << (window ? "scrolled to its end" : "");
      // A scrolled report, at its top too.
      if (window) {
        window->setScroll(0);
        EXPECT_EQ(clashes(*night), Strings{}) << "scrolled to its top";
        window->scrollToEnd();
      }
      const size_t lines = NightScreenPeer::messageTextFields(*night).size();
      if (n == 24) {
        const kit::Matrix at(2, 0, 0, 2, 0, code == "en" ? 0 : 640);
        sheet->draw(*night, &at);
      }
      if (!window && lines > mostLines) {
        mostLines = lines;
        const kit::Matrix at(2, 0, 0, 2, 0, 1280);
        sheet->draw(*night, &at);
      }
      root->removeChild(*night);
      night->disposeGameScreen();
    }
  }
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/night-fullest-sheet.png", sheet->encodePng());
}

// A message of the report never ends with a word alone on its last line
// (the line above lends it a word): read from the lines the night screen
// shows, on night 21 as a player meets it before the niece has come (the
// winter market, Vojta's chestnuts) and on every day's fullest night, in
// English and in German.
TEST_F(NightFitTest, NoMessageEndsWithAWordAlone) {
  // The lines that hold one word, with the line above them.
  const auto alone = [](const NightScreen& night) {
    Strings out;
    const auto& fields = NightScreenPeer::messageTextFields(night);
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string text = fields[i]->get_text();
      if (text.find(' ') == std::string::npos)
        out.push_back((i > 0 ? fields[i - 1]->get_text() : std::string()) + " / " + text);
    }
    return out;
  };
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_FATAL_FAILURE(loadLanguage(code));
    {
      SCOPED_TRACE("night 21 without the niece");
      freshGame();
      const auto day = DayTables::getDay(21);
      day->numMadeTravelers = 8;
      day->numProcessedTravelersPaid = 8;
      auto night =
          std::make_shared<NightScreen>(host, day, std::make_unique<night::Family>(day->getSummary()));
      root->addChild(night);
      NightScreenPeer::stater(*night)->go("on", true);
      std::string shown;
      for (const auto& field : NightScreenPeer::messageTextFields(*night)) shown += field->get_text() + " / ";
      EXPECT_NE(shown.find(code == "en" ? "wants chestnuts." : "will Kastanien."), std::string::npos)
          << shown;
      EXPECT_EQ(alone(*night), Strings{}) << shown;
      root->removeChild(*night);
      night->disposeGameScreen();
    }
    const support::StoryNights nights;
    for (int32_t n = 1; n <= data::Days::getNumDays(); ++n) {
      SCOPED_TRACE("night " + std::to_string(n));
      const auto night = fullestNight(nights, n);
      EXPECT_EQ(alone(*night), Strings{});
      root->removeChild(*night);
      night->disposeGameScreen();
    }
  }
}

}  // namespace
}  // namespace screen
