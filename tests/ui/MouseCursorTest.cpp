#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "ui/Button.h"
#include "ui/MouseCursor.h"
#include "ui/UiFixture.h"

using kit::Point;
using ui::MouseCursor;

namespace {

// A sprite with a filled square, clickable or not.
std::shared_ptr<kit::Sprite> cursorBox(double x, double y, double size, bool clickable) {
  auto s = std::make_shared<kit::Sprite>();
  s->get_graphics().beginFill(0x808080);
  s->get_graphics().drawRect(0, 0, size, size);
  s->get_graphics().endFill();
  s->set_x(x);
  s->set_y(y);
  s->set_buttonMode(clickable);
  s->set_useHandCursor(clickable);
  return s;
}

// The border scene's kind of object: it asks for its own pointer over its
// left half.
class Asking : public kit::Sprite, public ui::MouseCursorTarget {
 public:
  std::optional<std::string> getCursorAssetName(const Point& local) override {
    ++asked;
    lastLocal = local;
    if (local.x < 10) return std::string("assets/CursorMagnify.png");
    return std::nullopt;
  }
  int asked = 0;
  Point lastLocal;
};

class Console : public kit::Sprite, public ui::IConsoleStrip {};

class MouseCursorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    stage = std::make_shared<kit::Stage>(400, 300);
    game = std::make_shared<kit::Sprite>();
    stage->addChild(game);
    cursor = MouseCursor::create(stage);
    stage->addChild(cursor);
  }

  void TearDown() override {
    cursor->dispose();
    cursor.reset();
    game.reset();
    stage.reset();
    UiTest::TearDown();
  }

  // Moves the mouse, runs a frame and names the picture shown.
  std::string at(double x, double y) {
    stage->injectMouseMove(x, y);
    stage->dispatchEnterFrame();
    std::vector<std::string> shown;
    for (const auto& child : cursor->children()) {
      if (!child->get_visible()) continue;
      if (child == cursor->arrowBitmap)
        shown.push_back("arrow");
      else if (child == cursor->handBitmap)
        shown.push_back("hand");
      else
        shown.push_back("custom");
    }
    return shown.size() == 1 ? shown[0] : "several";
  }

  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> game;
  std::shared_ptr<MouseCursor> cursor;
};

TEST_F(MouseCursorTest, ShowsTheArrowTheHandOrTheTargetsOwnPointer) {
  EXPECT_EQ(MouseCursor::get_instance(), cursor.get());
  EXPECT_FALSE(cursor->get_mouseEnabled());
  EXPECT_FALSE(cursor->get_mouseChildren());
  EXPECT_EQ(cursor->getChildAt(0), cursor->handBitmap);
  EXPECT_EQ(cursor->getChildAt(1), cursor->arrowBitmap);
  EXPECT_EQ(cursor->handBitmap->get_x(), -6);
  EXPECT_EQ(cursor->arrowBitmap->get_y(), -1);

  // Nothing under the pointer: the arrow, at the rounded position.
  EXPECT_EQ(at(5.4, 6.6), "arrow");
  EXPECT_EQ(cursor->get_x(), 5);
  EXPECT_EQ(cursor->get_y(), 7);

  // A button: the hand while enabled, the arrow while disabled.
  auto button = ui::Button::create();
  button->addMode("normal", kit::BitmapData::create(40, 20, true, 0xFF00FF00));
  button->set_x(100);
  game->addChild(button);
  EXPECT_EQ(at(110, 10), "hand");
  button->set_enabled(false);
  EXPECT_EQ(at(110, 10), "arrow");

  // A picture in a clickable sprite counts as its sprite.
  auto holder = cursorBox(200, 0, 0, true);
  holder->addChild(std::make_shared<kit::Bitmap>(kit::BitmapData::create(20, 20, true, 0xFFFFFFFF)));
  game->addChild(holder);
  EXPECT_EQ(at(205, 5), "hand");

  // A clickable sprite in a hidden container is no candidate: the one below
  // decides.
  game->addChild(cursorBox(0, 100, 50, false));
  auto hidden = std::make_shared<kit::Sprite>();
  hidden->addChild(cursorBox(0, 100, 50, true));
  game->addChild(hidden);
  hidden->set_visible(false);
  EXPECT_EQ(at(10, 110), "arrow");
  hidden->set_visible(true);
  EXPECT_EQ(at(10, 110), "hand");

  // A target with a wish of its own: one picture made per asset and reused,
  // centred on the hot spot; asked with the pointer in its coordinates.
  auto asking = std::make_shared<Asking>();
  asking->get_graphics().beginFill(0x404040);
  asking->get_graphics().drawRect(0, 0, 20, 20);
  asking->get_graphics().endFill();
  asking->set_x(300);
  asking->set_y(200);
  asking->set_buttonMode(true);
  game->addChild(asking);
  EXPECT_EQ(at(303, 204), "custom");
  EXPECT_EQ(asking->lastLocal.x, 3);
  EXPECT_EQ(asking->lastLocal.y, 4);
  ASSERT_EQ(cursor->customBitmaps.size(), 1u);
  const auto custom = cursor->customBitmaps.at("assets/CursorMagnify.png");
  EXPECT_EQ(custom->get_x(), -4);
  EXPECT_EQ(custom->get_y(), -3);
  EXPECT_EQ(cursor->getChildAt(2), custom);
  EXPECT_EQ(at(304, 204), "custom");
  EXPECT_EQ(cursor->customBitmaps.size(), 1u);
  EXPECT_EQ(cursor->get_numChildren(), 3);
  // No wish: the hand rule applies (button mode on, hand cursor by default).
  EXPECT_EQ(at(315, 204), "hand");
  // A child of the asking sprite asks its ancestor.
  asking->addChild(cursorBox(0, 0, 5, false));
  EXPECT_EQ(at(302, 202), "custom");
}

TEST_F(MouseCursorTest, TheConsoleStripGivesWayToWhatLiesBelow) {
  auto below = cursorBox(0, 0, 50, true);
  game->addChild(below);
  auto console = std::make_shared<Console>();
  console->get_graphics().beginFill(0x202020);
  console->get_graphics().drawRect(0, 0, 100, 20);
  console->get_graphics().endFill();
  game->addChild(console);
  EXPECT_EQ(MouseCursor::findClickTarget({10, 10}, stage.get()), below);
  EXPECT_EQ(at(10, 10), "hand");
  // Over the strip alone: the strip.
  EXPECT_EQ(MouseCursor::findClickTarget({80, 10}, stage.get()), console);
  EXPECT_EQ(at(80, 10), "arrow");
}

TEST_F(MouseCursorTest, FindsTheTopmostVisibleObject) {
  EXPECT_EQ(at(200, 200), "arrow");  // the cursor out of the way
  auto back = cursorBox(0, 0, 50, false);
  auto front = cursorBox(10, 10, 50, false);
  game->addChild(back);
  game->addChild(front);
  EXPECT_EQ(MouseCursor::findClickTarget({20, 20}, stage.get()), front);
  EXPECT_EQ(MouseCursor::findClickTarget({5, 5}, stage.get()), back);
  EXPECT_EQ(MouseCursor::findClickTarget({390, 290}, stage.get()), nullptr);
  front->set_visible(false);
  EXPECT_EQ(MouseCursor::findClickTarget({20, 20}, stage.get()), back);
  // The cursor's own picture is found too, when it shows there.
  EXPECT_EQ(at(200, 200), "arrow");
  EXPECT_EQ(MouseCursor::findClickTarget({202, 202}, stage.get()), cursor);

  // Depths: later children first; a child before its own container; the
  // same object or separate trees compare equal.
  auto inner = cursorBox(0, 0, 5, false);
  back->addChild(inner);
  EXPECT_EQ(MouseCursor::compareDepths(*front, *back), -1);
  EXPECT_EQ(MouseCursor::compareDepths(*back, *front), 1);
  EXPECT_EQ(MouseCursor::compareDepths(*inner, *back), -1);
  EXPECT_EQ(MouseCursor::compareDepths(*back, *inner), 1);
  EXPECT_EQ(MouseCursor::compareDepths(*inner, *front), 1);
  EXPECT_EQ(MouseCursor::compareDepths(*cursor, *inner), -1);
  EXPECT_EQ(MouseCursor::compareDepths(*inner, *inner), 0);
  auto loose = cursorBox(0, 0, 5, false);
  EXPECT_EQ(MouseCursor::compareDepths(*loose, *inner), 0);
  EXPECT_TRUE(MouseCursor::isVisible(*inner));
  back->set_visible(false);
  EXPECT_FALSE(MouseCursor::isVisible(*inner));
  EXPECT_FALSE(MouseCursor::hasHandCursor(nullptr));
}

TEST_F(MouseCursorTest, HidesTheSystemPointerOnlyWhileItShows) {
  EXPECT_EQ(at(10, 10), "arrow");
  EXPECT_FALSE(stage->get_systemCursorVisible());
  cursor->set_visible(false);
  at(10, 10);
  EXPECT_TRUE(stage->get_systemCursorVisible());
  cursor->set_visible(true);
  at(10, 10);
  EXPECT_FALSE(stage->get_systemCursorVisible());
  stage->removeChild(*cursor);
  at(10, 10);
  EXPECT_TRUE(stage->get_systemCursorVisible());
  stage->addChild(cursor);
  at(10, 10);
  EXPECT_FALSE(stage->get_systemCursorVisible());
  // Disposed: the system pointer is back, the cursor stays where it was and
  // is no longer the instance.
  cursor->dispose();
  EXPECT_TRUE(stage->get_systemCursorVisible());
  EXPECT_EQ(MouseCursor::get_instance(), nullptr);
  at(50, 50);
  EXPECT_EQ(cursor->get_x(), 10);
  EXPECT_TRUE(stage->get_systemCursorVisible());
}

}  // namespace
