#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Shape.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "support/ErrorOf.h"
#include "ui/Button.h"
#include "ui/UiFixture.h"

using kit::BitmapData;
using ui::Button;

namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    fresh();
  }

  // A new stage with a new button at (10, 10) that counts its clicks.
  void fresh() {
    clicks = 0;
    pressedDuringClick = true;
    stage = std::make_shared<kit::Stage>(200, 100);
    button = Button::create();
    button->set_x(10);
    button->set_y(10);
    button->whenClick = [this](Button& b) {
      ++clicks;
      pressedDuringClick = b.pressed;
    };
    stage->addChild(button);
  }

  void TearDown() override {
    stage.reset();
    button.reset();
    UiTest::TearDown();
  }

  // Which picture the button shows: "up", "down", "none" or "several".
  std::string look() const {
    std::vector<std::string> shown;
    for (const auto& child : button->children()) {
      if (!child->get_visible() || child->kind() != kit::DisplayKind::BITMAP) continue;
      const auto& data = static_cast<kit::Bitmap&>(*child).get_bitmapData();
      shown.push_back(data == up ? "up" : data == down ? "down" : data == other ? "other" : "?");
    }
    if (shown.empty()) return "none";
    return shown.size() == 1 ? shown[0] : "several";
  }

  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<Button> button;
  std::shared_ptr<BitmapData> up = BitmapData::create(60, 20, true, 0xFF556855);
  std::shared_ptr<BitmapData> down = BitmapData::create(60, 20, true, 0xFF334433);
  std::shared_ptr<BitmapData> other = BitmapData::create(30, 10, true, 0xFFCC2E2E);
  int clicks = 0;
  bool pressedDuringClick = true;
};

TEST_F(ButtonTest, FollowsThePointerFromPressToRelease) {
  // Each step: the pointer's action at a point, then the look, the sounds
  // started and the clicks so far.
  struct Step {
    char action;  // m move, d down, u up, E enable, D disable
    double x, y;
    const char* look;
    std::vector<std::string> sounds;
    int clicks;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"a click",
       {{'m', 20, 20, "up", none, 0},
        {'d', 20, 20, "down", {"button-down"}, 0},
        {'u', 20, 20, "up", {"button-up"}, 1}}},
      {"press, drag out, release outside",
       {{'d', 20, 20, "down", {"button-down"}, 0},
        {'m', 150, 80, "up", none, 0},
        {'u', 150, 80, "up", none, 0}}},
      {"press, drag out and back in, release on the button",
       {{'d', 20, 20, "down", {"button-down"}, 0},
        {'m', 150, 80, "up", none, 0},
        {'m', 30, 15, "down", none, 0},
        {'u', 30, 15, "up", {"button-up"}, 1}}},
      {"no hover look without a press", {{'m', 20, 20, "up", none, 0}, {'m', 150, 80, "up", none, 0}}},
      {"pressed elsewhere, released on the button",
       {{'d', 150, 80, "up", none, 0}, {'u', 20, 20, "up", none, 0}}},
      {"disabled: no sound, no look, no click",
       {{'D', 0, 0, "up", none, 0}, {'d', 20, 20, "up", none, 0}, {'u', 20, 20, "up", none, 0}}},
      {"disabled while held: the release still restores the look",
       {{'d', 20, 20, "down", {"button-down"}, 0},
        {'D', 0, 0, "down", none, 0},
        {'u', 20, 20, "up", none, 0}}},
      {"enabled again",
       {{'D', 0, 0, "up", none, 0},
        {'E', 0, 0, "up", none, 0},
        {'d', 20, 20, "down", {"button-down"}, 0},
        {'u', 20, 20, "up", {"button-up"}, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    button->addMode("normal", up, down).setText("OK").apply();
    sounds();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i) + " " + s.action);
      switch (s.action) {
        case 'm':
          stage->injectMouseMove(s.x, s.y);
          break;
        case 'd':
          stage->injectMouseDown(s.x, s.y);
          break;
        case 'u':
          stage->injectMouseUp(s.x, s.y);
          break;
        case 'E':
          button->set_enabled(true);
          break;
        case 'D':
          button->set_enabled(false);
          break;
      }
      EXPECT_EQ(look(), s.look);
      EXPECT_EQ(sounds(), s.sounds);
      EXPECT_EQ(clicks, s.clicks);
    }
    // The click is reported after the release restored the normal look.
    if (clicks > 0) {
      EXPECT_FALSE(pressedDuringClick);
    }
    // The hand pointer only while enabled.
    EXPECT_EQ(button->get_buttonMode(), button->get_enabled());
    EXPECT_EQ(button->get_useHandCursor(), button->get_enabled());
  }
}

TEST_F(ButtonTest, ALookWithoutAPressedPictureOnlyRecoloursTheLabel) {
  button->addMode("normal", up).setText("OK").setTextNormalColor(0x556855).apply();
  EXPECT_EQ(button->curMode->pressedBitmap, button->curMode->normalBitmap);
  EXPECT_EQ(button->textField->get_color(), 0x556855);
  stage->injectMouseDown(20, 20);
  EXPECT_EQ(look(), "up");
  EXPECT_EQ(button->textField->get_color(), 0);  // the pressed colour, black unless set
  stage->injectMouseUp(20, 20);
  EXPECT_EQ(button->textField->get_color(), 0x556855);
}

TEST_F(ButtonTest, PlacesTheLabelByItsAlignment) {
  // The block font sets "abcde" 20 pixels wide and 5 high on a 60 x 20 picture.
  struct Case {
    int align;
    double x;
  };
  for (const Case& c : {Case{2, 38}, Case{3, 20}, Case{1, 2}, Case{7, 0}}) {
    SCOPED_TRACE(c.align);
    auto b = Button::create();
    b->addMode("normal", up).setText("abcde").setTextAlign(c.align).apply();
    ASSERT_EQ(b->textField->finalWidth, 20);
    EXPECT_EQ(b->textField->get_x(), c.x);
    EXPECT_EQ(b->textField->get_y(), 7);  // floor(10 - 2.5)
    EXPECT_TRUE(b->textField->get_visible());
  }
  // Without a picture the label sits at x 2 whatever its alignment.
  auto bare = Button::create();
  bare->addMode("normal", nullptr).setText("abcde").setTextAlign(3).apply();
  EXPECT_EQ(bare->textField->get_x(), 2);
}

TEST_F(ButtonTest, SwitchesLooksByName) {
  EXPECT_EQ(button->get_mode(), "");
  button->addMode("normal", up, down).setText("abcde").setTextAlign(3);
  button->addMode("flash", other).setText("abcde").setTextAlign(1);
  // The first look stays current; the second's pictures stay hidden.
  EXPECT_EQ(button->get_mode(), "normal");
  EXPECT_EQ(look(), "up");
  // Label made by the first application with a text.
  button->set_mode("normal");
  ASSERT_TRUE(button->textField);
  EXPECT_EQ(button->textField->get_x(), 20);
  // The same label text on another picture and alignment keeps its place.
  button->set_mode("flash");
  EXPECT_EQ(look(), "other");
  EXPECT_EQ(button->textField->get_x(), 20);
  // A changed text is placed again.
  button->findMode("flash")->setText("ab").apply();
  EXPECT_EQ(button->textField->get_x(), 2);
  // An unknown name changes nothing.
  button->set_mode("nothing");
  EXPECT_EQ(button->get_mode(), "flash");
  // A look without text hides the label, which keeps its text.
  button->addMode("plain", up).setText(std::nullopt).apply();
  EXPECT_FALSE(button->textField->get_visible());
  EXPECT_EQ(button->textField->get_text(), "ab");
  button->cycleMode();
  EXPECT_EQ(button->get_mode(), "normal");
  button->cycleMode();
  EXPECT_EQ(button->get_mode(), "flash");
  EXPECT_EQ(button->findMode("nothing"), nullptr);
  // The pictures lie below everything added before them, pressed below normal.
  EXPECT_EQ(button->getChildIndex(*button->findMode("plain")->normalBitmap), 0);
  EXPECT_EQ(button->getChildIndex(*button->findMode("normal")->pressedBitmap), 2);
  EXPECT_EQ(button->getChildIndex(*button->findMode("normal")->normalBitmap), 3);
}

TEST_F(ButtonTest, OverlaysShowOnlyWithTheirLook) {
  button->addMode("normal", up);
  auto& flash = button->addMode("flash", other);
  auto star = std::make_shared<kit::Shape>();
  flash.addOverlay(star);
  EXPECT_EQ(star->get_parent(), button.get());
  EXPECT_FALSE(star->get_visible());
  flash.apply();
  EXPECT_TRUE(star->get_visible());
  button->set_mode("normal");
  EXPECT_FALSE(star->get_visible());
  // Added to the current look without applying: hidden until the next application.
  auto dot = std::make_shared<kit::Shape>();
  button->curMode->addOverlay(dot);
  EXPECT_FALSE(dot->get_visible());
  button->applyCurMode();
  EXPECT_TRUE(dot->get_visible());
}

TEST_F(ButtonTest, AMissingFontFailsWhenALabelIsFirstShown) {
  auto b = Button::create("nope");
  b->addMode("normal", up);
  EXPECT_EQ(errorOf([&] { b->curMode->setText("OK").apply(); }), "Font not found: nope");
}

TEST_F(ButtonTest, DisposeLetsGoOfEverything) {
  button->addMode("normal", up, down).setText("OK").apply();
  stage->injectMouseDown(20, 20);
  sounds();
  const auto label = button->textField;
  const auto normalBitmap = button->curMode->normalBitmap;
  button->dispose();
  EXPECT_EQ(button->get_numChildren(), 0);
  EXPECT_FALSE(button->textField);
  EXPECT_FALSE(label->get_bitmapData());
  EXPECT_FALSE(normalBitmap->get_bitmapData());
  EXPECT_TRUE(up->get_width() == 60 && !up->isDisposed());  // the caller's picture stays
  EXPECT_FALSE(button->whenClick);
  EXPECT_TRUE(button->modes.empty());
  EXPECT_EQ(button->get_mode(), "");
  // No listener is left: no sound, no click.
  stage->injectMouseUp(20, 20);
  stage->injectMouseDown(20, 20);
  stage->injectMouseUp(20, 20);
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(button->hasEventListener(kit::MouseEvent::CLICK));
  EXPECT_FALSE(stage->hasEventListener(kit::MouseEvent::MOUSE_UP));
  EXPECT_EQ(errorOf([&] { button->addMode("again", up); }), "Button is disposed");
}

TEST_F(ButtonTest, AHandlerThatDisposesItsButtonLivesUntilItReturns) {
  // What the handler holds tells whether it was destroyed while running.
  struct Held {
    bool* destroyed;
    ~Held() { *destroyed = true; }
  };
  bool destroyed = false;
  bool destroyedDuringCall = true;
  std::shared_ptr<Held> held(new Held{&destroyed});
  button->addMode("normal", up).apply();
  button->whenClick = [held, &destroyed, &destroyedDuringCall](Button& b) {
    b.dispose();
    destroyedDuringCall = destroyed;
  };
  held.reset();
  stage->injectMouseDown(20, 20);
  stage->injectMouseUp(20, 20);
  EXPECT_FALSE(destroyedDuringCall);
  EXPECT_TRUE(destroyed);  // let go once the handler returned
}

TEST_F(ButtonTest, AButtonRemovedWhileHeldLeavesNothingOnTheStage) {
  button->addMode("normal", up).apply();
  stage->injectMouseDown(20, 20);
  EXPECT_TRUE(stage->hasEventListener(kit::MouseEvent::MOUSE_UP));
  stage->removeChild(*button);
  button.reset();
  EXPECT_FALSE(stage->hasEventListener(kit::MouseEvent::MOUSE_UP));
  stage->injectMouseUp(20, 20);
}

}  // namespace
