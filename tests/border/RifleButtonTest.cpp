#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "border/BorderSceneFixture.h"
#include "border/RifleButton.h"
#include "kit/Bitmap.h"
#include "kit/Shape.h"
#include "kit/Stage.h"

namespace {

using border::RifleButton;
using border::RifleState;

// One rifle alone on a stage, with the border tests' pictures: the rifle
// 60 wide, the lock 10 wide, bullets 4 x 6; the canvas is 570 wide.
class RifleButtonTest : public bordertest::BorderSceneTest {
 public:
  void make(const std::string& name = "Tranq", int32_t bullets = 3) {
    stage = std::make_shared<kit::Stage>(570, 320);
    button = std::make_shared<RifleButton>(booth, name, "border-tranqshot", bullets);
    button->set_y(113);
    stage->addChild(button);
    button->whenClick = [this](RifleButton&) { ++clicks; };
    key = std::make_shared<kit::Shape>();
    key->set_name("KeyTranq");
    booth.dragging = key;
    booth.draggingId = "KeyTranq";
    sounds();
  }
  void tick(double seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      gameClock.update();
      Tweener::stepAll(gameClock);
      Stater::stepAll(gameClock.get_dt());
    }
  }
  std::vector<bool> lock() {
    return {button->lockNoKeyBitmap->get_visible(), button->lockInsertedKeyBitmap->get_visible(),
            button->lockTurnedKeyBitmap->get_visible()};
  }
  std::vector<bool> bullets() {
    std::vector<bool> out;
    for (const auto& b : button->bulletBitmaps) out.push_back(b->get_visible());
    return out;
  }
  void TearDown() override {
    if (button) button->dispose();
    button.reset();
    BorderSceneTest::TearDown();
  }
  std::shared_ptr<RifleButton> button;
  std::shared_ptr<kit::Shape> key;
  int clicks = 0;
};

TEST_F(RifleButtonTest, ItStartsOutOfSightWithTheEmptyLockAndEveryBullet) {
  make();
  EXPECT_EQ(button->get_state(), RifleState::OFF);
  EXPECT_FALSE(button->get_visible());
  EXPECT_EQ(button->get_x(), 570);
  EXPECT_EQ(lock(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(button->get_selected());
  EXPECT_TRUE(button->rifleNormalBitmap->get_visible());
  EXPECT_FALSE(button->rifleSelectBitmap->get_visible());
  EXPECT_EQ(button->lockWidth, 10);
  EXPECT_EQ(button->rifleNormalBitmap->get_x(), 10);
  // Three bullets centred on 20 pixels into the rifle, 2 apart, standing on row 63.
  ASSERT_EQ(button->bulletBitmaps.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(button->bulletBitmaps[i]->get_x(), 23 + 6 * i);
    EXPECT_EQ(button->bulletBitmaps[i]->get_y(), 57);
  }
  EXPECT_EQ(bullets(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(button->isTranq);
  EXPECT_EQ(button->shotAnim, "tranq");
  EXPECT_EQ(button->scopeAssetName, "assets/CursorScopeTranq.png");
  EXPECT_EQ(button->keyDeskItemId, "KeyTranq");

  button->dispose();
  make("Kill", 2);
  EXPECT_FALSE(button->isTranq);
  EXPECT_EQ(button->shotAnim, "shot");
  EXPECT_EQ(button->keyDeskItemId, "KeyKill");
}

TEST_F(RifleButtonTest, TheBulletsShownFollowTheCount) {
  struct Row {
    int32_t n;
    std::vector<bool> shown;
  };
  const std::vector<Row> rows = {
      {3, {true, true, true}},     {1, {true, false, false}}, {0, {false, false, false}},
      {-2, {false, false, false}}, {7, {true, true, true}},
  };
  make();
  for (const Row& row : rows) {
    EXPECT_EQ(button->set_numBullets(row.n), row.n);
    EXPECT_EQ(bullets(), row.shown) << row.n;
  }
}

// Locked, the key dragged from the desk opens it: over the lock it shows in
// the lock (the desk item hidden), away again it goes back to the desk;
// let go over the lock it turns, and 0.5 s later the rifle slides out.
TEST_F(RifleButtonTest, TheKeyOpensTheLock) {
  make();
  button->set_state(RifleState::LOCKED);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"button-drop"}));
  EXPECT_TRUE(button->get_visible());
  tick(0.3);
  EXPECT_EQ(button->get_x(), 560);

  // Over the lock and off it again: the key goes back on the desk.
  stage->injectMouseMove(565, 150);
  EXPECT_EQ(lock(), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(key->get_visible());
  stage->injectMouseMove(400, 150);
  EXPECT_EQ(lock(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(key->get_visible());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"rifle-keyinsert", "rifle-keyinsert"}));

  // Let go away from the lock: nothing opens.
  stage->injectMouseMove(565, 150);
  stage->injectMouseUp(565, 250);
  EXPECT_EQ(button->get_state(), RifleState::LOCKED);

  // Let go over it: the key turns and stays in.
  stage->injectMouseMove(400, 150);
  stage->injectMouseMove(565, 150);
  sounds();
  stage->injectMouseUp(565, 150);
  EXPECT_EQ(button->get_state(), RifleState::UNLOCKING);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"rifle-unlock"}));
  EXPECT_EQ(lock(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(key->get_visible());
  tick(0.45);
  EXPECT_EQ(button->get_state(), RifleState::UNLOCKING);
  tick(0.1);
  EXPECT_EQ(button->get_state(), RifleState::UNLOCKED);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"booth-intro"}));
  tick(1.05);
  EXPECT_NEAR(button->get_x(), 570 - 70, 0.001);
  // Off the lock now, moving the pointer about asks the desk nothing.
  booth.calls.clear();
  stage->injectMouseMove(520, 150);
  stage->injectMouseMove(565, 150);
  EXPECT_TRUE(booth.calls.empty());
}

TEST_F(RifleButtonTest, OnlyItsOwnKeyOpensIt) {
  struct Row {
    const char* rifle;
    const char* keyId;
    bool opens;
  };
  const std::vector<Row> rows = {
      {"Tranq", "KeyTranq", true}, {"Tranq", "KeyKill", false}, {"Kill", "KeyTranq", false},
      {"Tranq", "Stamp", false},   {"Kill", "KeyKill", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.rifle) + " " + row.keyId);
    make(row.rifle, 2);
    booth.draggingId = row.keyId;
    button->set_state(RifleState::LOCKED);
    tick(0.3);
    stage->injectMouseMove(565, 150);
    stage->injectMouseUp(565, 150);
    EXPECT_EQ(button->get_state(), row.opens ? RifleState::UNLOCKING : RifleState::LOCKED);
    EXPECT_EQ(key->get_visible(), !row.opens);
    stage->injectMouseMove(300, 150);
    button->dispose();
  }
}

// Open: a press on the rifle chooses it (once), a press on the lock folds
// it back, a press anywhere on the folded rifle brings it out again.
TEST_F(RifleButtonTest, PressesChooseFoldAndOpen) {
  make();
  booth.dragging = nullptr;
  // Off, locked, turning: presses do nothing.
  for (RifleState s : {RifleState::OFF, RifleState::LOCKED, RifleState::UNLOCKING}) {
    button->set_state(s);
    tick(0.3);
    stage->injectMouseDown(565, 150);
    stage->injectMouseUp(565, 150);
    EXPECT_EQ(button->get_state(), s == RifleState::UNLOCKING ? RifleState::UNLOCKING : s);
  }
  tick(0.5);
  tick(1.05);
  ASSERT_EQ(button->get_state(), RifleState::UNLOCKED);
  EXPECT_NEAR(button->get_x(), 500, 0.001);
  EXPECT_EQ(clicks, 0);

  stage->injectMouseDown(540, 150);
  EXPECT_EQ(clicks, 1);
  button->set_selected(true);
  stage->injectMouseDown(540, 150);
  EXPECT_EQ(clicks, 1);

  // The lock end (x 500..510) folds it.
  sounds();
  stage->injectMouseDown(505, 150);
  EXPECT_EQ(button->get_state(), RifleState::DOCKED);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"booth-intro"}));
  tick(1.05);
  EXPECT_NEAR(button->get_x(), 560, 0.001);
  stage->injectMouseDown(565, 190);
  EXPECT_EQ(button->get_state(), RifleState::UNLOCKED);
  tick(1.05);
  EXPECT_NEAR(button->get_x(), 500, 0.001);

  // Switched off, it slides out of sight and is hidden at the end.
  button->set_state(RifleState::OFF);
  tick(0.4);
  EXPECT_TRUE(button->get_visible());
  tick(0.15);
  EXPECT_FALSE(button->get_visible());
  EXPECT_NEAR(button->get_x(), 570, 0.001);
  EXPECT_EQ(lock(), (std::vector<bool>{true, false, false}));
}

// Choosing swaps the picture at once and kicks the rifle 10 pixels right,
// easing back over 0.5 s.
TEST_F(RifleButtonTest, ChoosingKicksTheRifle) {
  make();
  button->set_state(RifleState::UNLOCKED);
  tick(1.1);
  sounds();
  button->set_selected(true);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"rifle-cock"}));
  EXPECT_FALSE(button->rifleNormalBitmap->get_visible());
  EXPECT_TRUE(button->rifleSelectBitmap->get_visible());
  tick(1.0 / 60);
  EXPECT_EQ(button->get_x(), 510);
  tick(0.25);
  EXPECT_NEAR(button->get_x(), 500 + 10 * 0.25, 0.8);
  tick(0.3);
  EXPECT_EQ(button->get_x(), 500);
  button->set_selected(false);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(button->rifleNormalBitmap->get_visible());
}

}  // namespace
