// The fast test booth: its layout, the visit protocol behind its buttons,
// and whole days of our story walked through it. What a careful inspector
// does with each entrant is the referee's word (support/Referee.h), read
// from the screen's engine as the inspector sees the desk; the day log must
// then say "OK" for every visit played right and name the fault of every
// planted mistake, with the day's citations to match.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Days.h"
#include "data/PaperDefs.h"
#include "devtools/FastBooth.h"
#include "devtools/FastBoothFacts.h"
#include "devtools/FastBoothFixture.h"
#include "devtools/FastBoothLog.h"
#include "devtools/FastBoothMenu.h"
#include "devtools/FastBoothStatus.h"
#include "devtools/FastBoothTraveler.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "papers/PaperDef.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "support/DayDriver.h"
#include "support/Referee.h"

namespace {

using referee::Decision;
using test::FastBooth;
using test::FastBoothTraveler;

class FastBoothDayTest : public FastBoothTest {
 protected:
  void open(int32_t dayNumber) {
    if (booth) root->removeChild(*booth);
    day = DayTables::getDay(dayNumber);
    ASSERT_TRUE(day);
    booth = std::make_shared<FastBooth>(host, day);
    root->addChild(booth);
  }

  booth::BoothEngine& engine() { return *booth->engine; }
  booth::Env& env() { return *booth->engine->env; }
  std::vector<std::string> buttons() { return FastBoothTraveler::getButtonNames(engine()); }
  bool offers(const std::string& name) {
    const auto all = buttons();
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  // A click on the entrant row's button, as the player makes it.
  void press(const std::string& name) { app->clickOn("root/fastBooth/traveler/" + name); }
  // Frames until the entrant has said and handed over everything.
  void settle() {
    for (int32_t i = 0; i < 500 && engine().getOpQueHasItems(); ++i) booth->onEnterFrame();
    booth->onEnterFrame();
  }
  std::vector<std::string> desk() {
    std::vector<std::string> ids;
    for (const auto& paper : engine().engineRerivi) {
      if (!FastBoothTraveler::isFiled(engine(), paper->idWithIndex)) ids.push_back(paper->idWithIndex);
    }
    return ids;
  }
  referee::Verdict verdict() {
    return referee::verdict(DayDriver::refereeDayOf(*day), DayDriver::readEntrantOf(engine(), desk()));
  }
  // The day log's newest line about the entrant, with its colour.
  std::pair<std::string, uint32_t> lineAbout(const std::string& id) {
    const auto& lines = booth->dayLog->lines;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      const std::string& text = (*it)->get_text();
      if (text.rfind(id + " - ", 0) == 0 || text.rfind("* " + id + " - ", 0) == 0) {
        return {text, static_cast<uint32_t>((*it)->get_color())};
      }
    }
    return {"", 0};
  }

  struct Played {
    std::string id;
    Decision said = Decision::NONE;
    bool wrong = false;
    std::string expected;
    uint32_t expectedColor = 0;
    std::string line;
    uint32_t color = 0;
    int32_t newCitations = 0;
  };

  // One visit with the buttons only: ask about what the referee finds
  // wrong, keep the passport when the day's rule says so, then the
  // referee's decision, or its opposite for a planted mistake.
  Played playVisit(bool wrong) {
    settle();
    Played p;
    p.id = env().traveler->specId;
    const int32_t citationsBefore = day->get_numCitations();
    referee::Verdict v = verdict();
    if (!v.questions.empty() && offers("INTERROGATE")) {
      press("INTERROGATE");
      settle();
      v = verdict();
    }
    p.said = v.decision;
    if (v.keepPassport && offers("FILE Passport")) press("FILE Passport");
    const std::string citeText = StringUtil::replaceAll(env().getCiteText(), "\n", " / ");
    std::string button;
    switch (v.decision) {
      case Decision::APPROVE:
        button = wrong ? "DENY" : "APPROVE";
        break;
      case Decision::DENY:
        button = wrong ? "APPROVE" : "DENY";
        break;
      case Decision::DETAIN:
        button = wrong ? "APPROVE" : "DETAIN";
        break;
      case Decision::NONE:
        button = "LEAVE";
        wrong = false;
        break;
    }
    p.wrong = wrong;
    EXPECT_TRUE(offers(button)) << p.id << " on day " << day->id << ": no " << button << " among "
                                << StringUtil::join(buttons(), ", ");
    if (!offers(button)) return p;
    const int32_t n = engine().numTravelers;
    const bool counted = n <= day->minTravelers;
    p.expected = (n == day->minTravelers ? "* " : "") + p.id + (wrong ? " - " + citeText : " - OK");
    p.expectedColor = wrong ? (counted ? 0xFF0000u : 0xC00000u) : (counted ? 0xFFFFFFu : 0xC0C0C0u);
    press(button);
    std::tie(p.line, p.color) = lineAbout(p.id);
    p.newCitations = day->get_numCitations() - citationsBefore;
    return p;
  }

  std::shared_ptr<Day> day;
  std::shared_ptr<FastBooth> booth;
};

TEST_F(FastBoothDayTest, TheScreenIsLaidOutInTwoColumnsUnderTheMenu) {
  open(1);
  struct Where {
    std::shared_ptr<kit::DisplayObject> object;
    double x;
    double y;
  };
  const Where where[] = {
      {booth->menu, 0, 0},          {booth->status, 0, 310},         {booth->speechLog, 0, 10},
      {booth->dividers[0], 0, 114}, {booth->travelerSprite, 0, 119}, {booth->dividers[1], 0, 214},
      {booth->deskSprite, 0, 219},  {booth->dividers[2], 283, 14},   {booth->dayLog, 289, 10},
      {booth->facts, 289, 10},
  };
  for (const Where& w : where) {
    EXPECT_EQ(w.object->get_x(), w.x) << w.object->get_name();
    EXPECT_EQ(w.object->get_y(), w.y) << w.object->get_name();
  }
  EXPECT_EQ(booth->dividers[0]->get_width(), 281);
  EXPECT_EQ(booth->dividers[2]->get_height(), 292);
  EXPECT_EQ(booth->speechLog->size.x, 281);
  EXPECT_EQ(booth->dayLog->size.y, 292);
  EXPECT_EQ(booth->facts->targetWidth, 281);
  EXPECT_FALSE(booth->dayLog->get_visible());
  EXPECT_TRUE(booth->facts->get_visible());
  // The menu stays on top of every new entrant row.
  EXPECT_EQ(booth->getChildAt(booth->get_numChildren() - 1), booth->menu);
  booth->updateTravelerSprite();
  EXPECT_EQ(booth->getChildAt(booth->get_numChildren() - 1), booth->menu);
  // The tabs and their lists.
  for (const char* tab : {"DAYS", "TRAVELERS", "RERIVI", "HISTORY", "FACTS"}) {
    EXPECT_NE(booth->menu->getChildByName(tab), nullptr) << tab;
  }
  const auto& dayItems = booth->menu->panelSprites.at("DAYS")->children();
  ASSERT_EQ(static_cast<int32_t>(dayItems.size()), data::Days::getNumDays());
  EXPECT_EQ(dayItems[0]->get_name(), "DAYS;Day 1");
  EXPECT_EQ(booth->menu->panelSprites.at("RERIVI")->get_numChildren(),
            static_cast<int32_t>(data::PaperDefs::get_defs().size()));
  for (const auto& item : booth->menu->panelSprites.at("TRAVELERS")->children()) {
    EXPECT_EQ(item->get_name().find("_APPEARANCE"), std::string::npos);
    EXPECT_NE(item->get_name(), "TRAVELERS;DEFAULT");
  }
  // Pixels: the divider lines and the status bar's top line.
  auto picture = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  picture->draw(*root);
  EXPECT_EQ(picture->getPixel32(100, 114), 0xFF404040u);
  EXPECT_EQ(picture->getPixel32(283, 200), 0xFF404040u);
  EXPECT_EQ(picture->getPixel32(400, 310), 0xFF404040u);
}

TEST_F(FastBoothDayTest, TheFirstEntrantComesAtOnceAfterOnlyTheSeparatorLine) {
  open(1);
  ASSERT_FALSE(booth->speechLog->lines.empty());
  EXPECT_EQ(booth->speechLog->lines[0]->get_text(), "------------");
  EXPECT_EQ(booth->speechLog->lines[0]->get_color(), 0x8080FF);
  EXPECT_TRUE(booth->dayLog->lines.empty());
  ASSERT_TRUE(env().traveler);
  EXPECT_EQ(env().traveler->specId, "BOSS_MOSTEK");
  EXPECT_EQ(engine().numTravelers, 1);
  EXPECT_TRUE(env().traveler->enteredBefore6PM);
  // The inspector's lines grey, the entrant's white (the commandant is
  // not greeted).
  open(2);
  settle();
  bool inspector = false;
  bool entrant = false;
  for (const auto& line : booth->speechLog->lines) {
    inspector = inspector || line->get_color() == 0x808080;
    entrant = entrant || line->get_color() == 0xFFFFFF;
  }
  EXPECT_TRUE(inspector);
  EXPECT_TRUE(entrant);
}

// Each day of the first week: the referee's play through the buttons earns
// no citation and every line says OK; the visit that reaches the day's
// minimum is starred and those after it are drawn darker.
class FastBoothWeekTest : public FastBoothDayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FastBoothWeekTest, TheRefereesPlayIsLoggedOkForEveryVisit) {
  open(GetParam());
  std::map<Decision, int32_t> decisions;
  for (int32_t i = 0; i < 40; ++i) {
    const Played p = playVisit(false);
    ASSERT_FALSE(p.expected.empty());
    EXPECT_EQ(p.line, p.expected) << "visit " << i;
    EXPECT_EQ(p.color, p.expectedColor) << p.line;
    EXPECT_EQ(p.newCitations, 0) << p.line;
    ++decisions[p.said];
  }
  EXPECT_EQ(day->get_numCitations(), 0);
  EXPECT_GT(decisions[Decision::APPROVE], 0);
  EXPECT_GT(decisions[Decision::DENY], 0);
  const auto text = [this](const char* name) {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(booth->status->getChildByName(name))
        ->get_text();
  };
  EXPECT_EQ(text("processedPaid"), std::to_string(day->numProcessedTravelersPaid));
  EXPECT_EQ(text("citations"), "0");
  EXPECT_EQ(text("salary"), std::to_string(test::FastBoothStatus::earnings(*day)));
}

TEST_P(FastBoothWeekTest, EachPlantedMistakeIsLoggedWithWhatWasWrongAndOneCitation) {
  open(GetParam());
  int32_t planted = 0;
  for (int32_t i = 0; i < 40; ++i) {
    const Played p = playVisit(i % 2 == 1);
    ASSERT_FALSE(p.expected.empty());
    EXPECT_EQ(p.line, p.expected) << "visit " << i;
    EXPECT_EQ(p.color, p.expectedColor) << p.line;
    EXPECT_EQ(p.newCitations, p.wrong ? 1 : 0) << p.line;
    planted += p.wrong ? 1 : 0;
  }
  EXPECT_GT(planted, 10);
  EXPECT_EQ(day->get_numCitations(), planted);
}

// build/fastbooth-sheet.png: the fast booth on day 4 after a few visits,
// with the facts (top), and with the history and the entrants' list open
// (bottom), at twice the canvas size.
TEST_F(FastBoothDayTest, WritesTheFastBoothSheet) {
  open(4);
  for (int32_t i = 0; i < 5; ++i) playVisit(i == 3);
  settle();
  passTime(3);
  booth->facts->update();
  constexpr int32_t kGap = 8;
  auto sheet = kit::BitmapData::create(1140, 640 * 2 + kGap, false, 0xFF50545Cu);
  auto page = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  page->draw(*root);
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  sheet->draw(*page, &twice);
  app->clickOn("root/fastBooth/menu/HISTORY");
  app->clickOn("root/fastBooth/menu/TRAVELERS");
  page->fillRect(page->get_rect(), 0xFF000000u);
  page->draw(*root);
  const kit::Matrix below(2, 0, 0, 2, 0, 640 + kGap);
  sheet->draw(*page, &below);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/fastbooth-sheet.png", sheet->encodePng());
  EXPECT_TRUE(booth->dayLog->get_visible());
  EXPECT_TRUE(booth->menu->panelSprites.at("TRAVELERS")->get_visible());
}

INSTANTIATE_TEST_SUITE_P(FirstWeek, FastBoothWeekTest, ::testing::Range(1, 8));

}  // namespace
