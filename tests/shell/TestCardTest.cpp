/*
 * Drives the test card in a headless app with mouse and key input, then checks both its state and
 * the pixels it draws. Each test builds its own app and card, hands the card's game object to the
 * app and steps it before looking. Pointer checks read the window image, the frame checks the
 * smaller canvas. A quit reaches the test through the callback given to the card, which here only
 * sets a flag.
 */
#include <gtest/gtest.h>

#include "kit/BitmapData.h"
#include "kit/Keyboard.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "shell/screen/testcard/TestCard.h"

namespace {

TEST(TestCardTest, PointerFollowsTheMouseAndChangesWhilePressed) {
  kit::HeadlessApp app;
  bool quit = false;
  TestCard card(app.stage(), [&] { quit = true; });
  app.setGameObject(card.gameObject());
  app.step();
  EXPECT_FALSE(app.stage().get_systemCursorVisible());
  // The pointer is hidden until the mouse first moves over the window.
  EXPECT_FALSE(card.pointer()->get_visible());

  struct Case {
    const char* what;
    double x, y;
    bool press;
    uint32_t centre;  // the window pixel under the pointer's middle
  };
  // Row order matters: a row without a press releases or merely moves depending on card.pressed()
  // as the row before left it.
  const Case cases[] = {{"moved", 301, 201, false, 0xFFFFFFFFu},
                        {"pressed", 401, 101, true, 0xFFE03030u},
                        {"released", 401, 101, false, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    if (c.press) {
      app.press(c.x, c.y);
    } else if (card.pressed()) {
      app.release(c.x, c.y);
    } else {
      app.move(c.x, c.y);
    }
    app.step();
    EXPECT_EQ(card.pressed(), c.press) << c.what;
    EXPECT_TRUE(card.pointer()->get_visible()) << c.what;
    // Window units, unscaled: in canvas units 401 would be about 200.
    EXPECT_EQ(card.pointer()->get_x(), c.x) << c.what;
    const auto window = app.renderWindow();
    EXPECT_EQ(window->getPixel32(static_cast<int32_t>(c.x), static_cast<int32_t>(c.y)), c.centre) << c.what;
    // A corner of the pressed square; the cross leaves it uncovered.
    EXPECT_EQ(window->getPixel32(static_cast<int32_t>(c.x) + 8, static_cast<int32_t>(c.y) + 8) == 0xFFE03030u,
              c.press)
        << c.what;
  }
  app.leave();
  EXPECT_FALSE(card.pointer()->get_visible());
}

TEST(TestCardTest, CanvasSpinsAndKeysQuitOrSwitchFullScreen) {
  kit::HeadlessApp app;
  bool quit = false;
  TestCard card(app.stage(), [&] { quit = true; });
  app.setGameObject(card.gameObject());
  const auto spinner = app.find("testCard/spinner");
  app.step(3);
  // Two degrees a step, so three steps give 6.
  EXPECT_EQ(spinner->get_rotation(), 6);
  // The card's white frame marks the canvas edges.
  const auto canvas = app.renderCanvas();
  EXPECT_EQ(canvas->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(canvas->getPixel32(569, 319), 0xFFFFFFFFu);
  // One pixel in from the corner is already background, so the frame is one pixel thick.
  EXPECT_EQ(canvas->getPixel32(1, 1), 0xFF203040u);

  app.typeKey(kit::Keyboard::F11);
  app.step();
  EXPECT_TRUE(app.stage().isFullScreen());
  EXPECT_EQ(app.stage().get_stageWidth(), 1920);
  app.typeKey(kit::Keyboard::F11);
  app.step();
  EXPECT_EQ(app.stage().get_stageWidth(), 1140);
  EXPECT_FALSE(quit);
  app.typeKey(kit::Keyboard::ESCAPE);
  // No step comes between, so the callback must run while the key is handled.
  EXPECT_TRUE(quit);

  card.dispose();
  EXPECT_EQ(app.stage().get_numChildren(), 0);
  EXPECT_TRUE(app.stage().get_systemCursorVisible());
}

}  // namespace
