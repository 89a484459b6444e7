#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "border/BorderPan.h"
#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "data/Feature.h"
#include "kit/Bitmap.h"
#include "kit/MouseEvent.h"

namespace {

using border::Person;
using border::RifleButton;
using border::RifleState;

class BorderSnipingTest : public bordertest::BorderSceneTest {
 public:
  // A sniping day, the inspector in the booth, the rifles out and the
  // street set up: where every walker stands (feet), still.
  void snipingDay() {
    day->featureFlags |= featureBit(Feature::SNIPING);
    day->attackResult = AttackResult::NONE();
    // A fresh street each time: no sound of the last one still playing.
    Speaker::stopAll(false);
    makeBorder();
    run(2.1);
    border->set_snipingEnabled(true);
    run(0.6);
    // The rest of the line well away, south-west.
    for (size_t i = 2; i < border->get_waitingLine().people.size(); ++i)
      place(*border->get_waitingLine().people[i], {20, 100});
    place(*border->get_waitingLine().people[0], {50, 50});
    place(*border->get_waitingLine().people[1], {70, 50});
    border->get_waitingLine().people[1]->prefix = "Target0";
    place(*border->get_leavingPeople()[1], {250, 90});
    border->get_runner()->setPath("runforit");
    place(*border->get_runner(), {350, 90});
    place(border->guard(2), {300, 50});
    place(border->guard(3), {300, 50});
    Person& enemy = border->makeEnemy("enemy0");
    enemy.setPath("off-east");
    place(enemy, {450, 60});
    Person& bike = border->makeEnemy("bike0");
    bike.setPath("bike-parked");
    place(bike, {500, 60});
    sounds();
  }
  static void place(Person& person, kit::Point feet) {
    person.pathMode = border::PathMode::IDLE;
    person.set_pos(feet);
  }
  RifleButton& rifle(bool tranq) {
    return tranq ? border->get_tranqRifleButton() : border->get_killRifleButton();
  }
  uint32_t pixel(int x, int y) {
    return border::BorderPeer::backgroundBitmap(*border)->get_bitmapData()->getPixel32(x, y);
  }
};

TEST_F(BorderSnipingTest, TheRiflesComeOnlyOnSnipingDays) {
  // No sniping that day: nothing changes.
  makeBorder();
  EXPECT_FALSE(border->set_snipingEnabled(true));
  EXPECT_FALSE(border->get_snipingEnabled());
  EXPECT_EQ(day->attackResult, AttackResult::NONE());
  run(0.6);
  EXPECT_EQ(border->get_tranqRifleButton().get_state(), RifleState::OFF);
  EXPECT_EQ(border->get_killRifleButton().get_state(), RifleState::OFF);
  border->dispose();

  // A sniping day: the tranquilliser rifle drops in at once, the other
  // 0.5 s later; doing nothing is recorded.
  day->featureFlags |= featureBit(Feature::SNIPING);
  makeBorder();
  EXPECT_TRUE(border->set_snipingEnabled(true));
  EXPECT_EQ(day->attackResult, AttackResult::FAILED_DIDNOTHING());
  EXPECT_EQ(border->get_tranqRifleButton().get_state(), RifleState::LOCKED);
  EXPECT_EQ(border->get_killRifleButton().get_state(), RifleState::OFF);
  run(0.55);
  EXPECT_EQ(border->get_killRifleButton().get_state(), RifleState::LOCKED);
  EXPECT_FALSE(border->set_snipingEnabled(false));
  EXPECT_EQ(border->get_tranqRifleButton().get_state(), RifleState::OFF);
  // A later "off" keeps what was recorded.
  EXPECT_EQ(day->attackResult, AttackResult::FAILED_DIDNOTHING());
}

// Shots at a table of points of the street, each with a fresh street.
TEST_F(BorderSnipingTest, AShotHitsWhatIsUnderTheCrossHair) {
  struct Row {
    const char* name;
    bool tranq;
    kit::Point at;
    AttackResult result;
    std::vector<std::string> hit;  // "walker:path" for every walker hit
    const char* state;
  };
  const std::vector<Row> rows = {
      {"nobody", false, {600, 20}, AttackResult::FAILED_FIREDGUN(), {}, "ready-to-call"},
      {"the street's far corner", true, {720, 103}, AttackResult::FAILED_FIREDGUN(), {}, "ready-to-call"},
      {"a traveller in the line",
       true,
       {50, 45},
       AttackResult::HIT_INNOCENT(true),
       {"line0:tranq"},
       "ready-to-call"},
      {"the target in the line",
       true,
       {70, 40},
       AttackResult::HIT_TARGET(true),
       {"line1:tranq"},
       "ready-to-call"},
      {"a traveller leaving",
       false,
       {251, 80},
       AttackResult::HIT_INNOCENT(false),
       {"leaving:shot"},
       "ready-to-call"},
      {"the runner", true, {350, 85}, AttackResult::SOLVED(), {"runner:tranq"}, "waiting-to-fade-to-night"},
      {"two guards on one spot",
       false,
       {300, 40},
       AttackResult::HIT_GUARD(false),
       {"guard2:shot"},
       "ready-to-call"},
      {"an attacker", false, {452, 60}, AttackResult::SOLVED(), {"enemy0:shot"}, "ready-to-call"},
      {"a parked bike", true, {500, 55}, AttackResult::SOLVED(), {"bike0:bike-explode"}, "ready-to-call"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    snipingDay();
    // The runner alone on the street: a hit on him ends the attack.
    if (std::string(row.name) == "the runner") border::BorderPeer::enemies(*border).clear();
    border->rifleButton_onClick(rifle(row.tranq));
    sounds();
    border->snipe(row.at);
    EXPECT_EQ(day->attackResult, row.result);
    std::vector<std::string> hit;
    const auto& line = border->get_waitingLine().people;
    for (size_t i = 0; i < 2; ++i) {
      if (line[i]->isDead) hit.push_back("line" + std::to_string(i) + ":" + line[i]->get_pathId());
    }
    for (const auto& p : border->get_people()) {
      if (p->isDead) hit.push_back(p->id + ":" + p->get_pathId());
    }
    EXPECT_EQ(hit, row.hit);
    EXPECT_EQ(rifle(row.tranq).get_numBullets(), row.tranq ? 2 : 1);
    const std::vector<std::string> heard = sounds();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], row.tranq ? "border-tranqshot" : "border-gunshot");
    EXPECT_TRUE(border->hasPanicked());
    EXPECT_EQ(border->get_whiteFlashTime(), border->get_clock().get_time());
    frame();
    EXPECT_EQ(state(), row.state);
    border->dispose();
  }
}

// Whatever else it hits, a shot that hits an innocent counts as that.
TEST_F(BorderSnipingTest, TheWorstHitOfAShotCounts) {
  snipingDay();
  place(*border->get_leavingPeople()[2], {452, 62});
  border->rifleButton_onClick(rifle(false));
  border->snipe({452, 58});
  EXPECT_EQ(day->attackResult, AttackResult::HIT_INNOCENT(false));
  EXPECT_TRUE(border->get_enemies()[0]->isDead);
  EXPECT_TRUE(border->get_leavingPeople()[2]->isDead);
  // A later clean hit does not make it better.
  border->snipe({500, 55});
  EXPECT_EQ(day->attackResult, AttackResult::HIT_INNOCENT(false));
  // The tranquilliser hits a guard after the kill rifle's innocent: the
  // guard outranks.
  border->rifleButton_onClick(rifle(true));
  border->snipe({300, 45});
  EXPECT_EQ(day->attackResult, AttackResult::HIT_GUARD(true));
}

// Shots that are not fired: off the street, without a chosen rifle, out of
// bullets. No sound, no hole, no result, no panic.
TEST_F(BorderSnipingTest, ShotsThatAreNotFiredChangeNothing) {
  struct Row {
    const char* name;
    std::function<void(BorderSnipingTest&)> setup;
    kit::Point at;
  };
  const std::vector<Row> rows = {
      {"right of the street",
       [](BorderSnipingTest& t) { t.border->rifleButton_onClick(t.rifle(true)); },
       {721, 50}},
      {"left of it", [](BorderSnipingTest& t) { t.border->rifleButton_onClick(t.rifle(true)); }, {-1, 50}},
      {"below it", [](BorderSnipingTest& t) { t.border->rifleButton_onClick(t.rifle(true)); }, {50, 104}},
      {"no rifle chosen", [](BorderSnipingTest&) {}, {50, 45}},
      {"no bullets left",
       [](BorderSnipingTest& t) {
         t.border->rifleButton_onClick(t.rifle(true));
         t.rifle(true).set_numBullets(0);
       },
       {50, 45}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    snipingDay();
    row.setup(*this);
    sounds();
    const int bullets = rifle(true).get_numBullets();
    border->snipe(row.at);
    EXPECT_EQ(day->attackResult, AttackResult::FAILED_DIDNOTHING());
    EXPECT_EQ(rifle(true).get_numBullets(), bullets);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(border->hasPanicked());
    EXPECT_FALSE(border->get_waitingLine().people[0]->isDead);
    EXPECT_EQ(border->get_whiteFlashTime(), 0);
    border->dispose();
  }
}

// The tranquilliser rifle holds 3 darts, the other 2 cartridges; holes stay
// in the street and take the four cells in turn before any repeats.
TEST_F(BorderSnipingTest, BulletsRunOutAndHolesStay) {
  snipingDay();
  for (bool tranq : {true, false}) {
    border->rifleButton_onClick(rifle(tranq));
    const int shots = tranq ? 3 : 2;
    for (int i = 0; i < shots + 1; ++i) {
      sounds();
      border->snipe({600, 20});
      EXPECT_EQ(sounds().empty(), i == shots) << i;
    }
    EXPECT_EQ(rifle(tranq).get_numBullets(), 0);
  }

  border->resetLeavingPeopleAndEnemies();
  EXPECT_EQ(rifle(true).get_numBullets(), 3);
  EXPECT_EQ(rifle(false).get_numBullets(), 2);
  border->dispose();

  snipingDay();
  border->rifleButton_onClick(rifle(true));
  std::set<uint32_t> cells;
  for (int i = 0; i < 4; ++i) {
    rifle(true).set_numBullets(3);
    // The hole's top-left corner is 4 pixels up and left of the shot.
    border->snipe({400.7 + 20 * i, 30.2});
    const uint32_t c = pixel(396 + 20 * i, 26);
    EXPECT_EQ(pixel(403 + 20 * i, 33), c);
    EXPECT_NE(pixel(404 + 20 * i, 34), c);
    EXPECT_TRUE(std::count(std::begin(bordertest::kHoleColours), std::end(bordertest::kHoleColours), c) == 1);
    cells.insert(c);
  }
  EXPECT_EQ(cells.size(), 4u);
}

// While sniping, a press on the street is a shot at that point of the art
// (through the pan) and starts no drag; the pointer is the chosen rifle's
// scope over the street only.
TEST_F(BorderSnipingTest, PressesShootAndThePointerIsTheScope) {
  snipingDay();
  EXPECT_EQ(border->getCursorAssetName({100, 50}), std::nullopt);
  border->rifleButton_onClick(rifle(true));
  EXPECT_EQ(border->getCursorAssetName({100, 50}), "assets/CursorScopeTranq.png");
  EXPECT_EQ(border->getCursorAssetName({100, 104}), std::nullopt);
  rifle(false).set_selected(true);
  EXPECT_EQ(border->getCursorAssetName({100, 50}), "assets/CursorScopeKill.png");
  EXPECT_EQ(border->getSelectedRifleButton(), &rifle(false));
  border->rifleButton_onClick(rifle(true));
  EXPECT_FALSE(rifle(false).get_selected());

  border->get_pan().pan.x = 40;
  frame();
  place(*border->get_leavingPeople()[3], {140, 60});
  kit::MouseEvent press(kit::MouseEvent::MOUSE_DOWN);
  press.stageX = 100;
  press.stageY = 55;
  EXPECT_TRUE(border->handleMouseDown(press));
  EXPECT_EQ(border->get_leavingPeople()[3]->get_pathId(), "tranq");

  // Sniping off: presses are the street's own, the pointer the ordinary one.
  border->set_snipingEnabled(false);
  EXPECT_FALSE(border->handleMouseDown(press));
  EXPECT_EQ(border->getCursorAssetName({100, 50}), std::nullopt);
}

// The development shortcut sends every attacker and the runner to sleep.
TEST_F(BorderSnipingTest, SnipingEveryAttackerAtOnce) {
  snipingDay();
  border::BorderPeer::enemies(*border).pop_back();
  border->debugSnipeAll();
  EXPECT_EQ(border->get_enemies()[0]->get_pathId(), "tranq");
  EXPECT_EQ(border->get_runner()->get_pathId(), "tranq");
  EXPECT_EQ(day->attackResult, AttackResult::SOLVED());
  EXPECT_TRUE(rifle(true).get_selected());
  EXPECT_EQ(rifle(true).get_numBullets(), 1);
  EXPECT_FALSE(border->checkSniped({100, 100}, border->guard(2)));
  EXPECT_TRUE(border->checkSniped({300, 45}, border->guard(2), "guard2-grenaded"));
  EXPECT_EQ(border->guard(2).get_pathId(), "guard2-grenaded");
}

}  // namespace
