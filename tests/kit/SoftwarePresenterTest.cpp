// Presenting in software: the window's pixels as App::renderWindow draws
// them, and of each frame only what changed written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "kit/SoftwarePresenter.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"

namespace {

using kit::SoftwarePresenter;

// A canvas picture whose every pixel differs from its neighbours.
std::shared_ptr<kit::BitmapData> knownCanvas() {
  auto b = kit::BitmapData::create(570, 320, false, 0);
  for (int32_t y = 0; y < 320; ++y)
    for (int32_t x = 0; x < 570; ++x)
      b->setPixel32(x, y,
                    0xFF000000u | static_cast<uint32_t>(x % 251 + 1) << 16 |
                        static_cast<uint32_t>(y % 241 + 1) << 8 | static_cast<uint32_t>((x + y) % 200 + 20));
  return b;
}

// A window's pixels with a pitch wider than the window, the margin
// marked so that a write outside the window shows.
struct Window {
  Window(int32_t w, int32_t h)
      : width(w), height(h), pitch(w + 7), pixels(static_cast<size_t>(pitch) * h, 0x12345678u) {}
  SoftwarePresenter::Target target() { return {pixels.data(), width, height, pitch}; }
  // The first pixel that differs from the software picture, or "".
  std::string differenceFrom(const kit::BitmapData& want) const {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < pitch; ++x) {
        const uint32_t got = pixels[static_cast<size_t>(y) * pitch + x];
        const uint32_t expected = x < width ? want.getPixel32(x, y) : 0x12345678u;
        if ((got | (x < width ? 0xFF000000u : 0)) != expected)
          return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(got) +
                 " instead of " + std::to_string(expected);
      }
    }
    return "";
  }
  int32_t width, height, pitch;
  std::vector<uint32_t> pixels;
};

int64_t area(const std::vector<SoftwarePresenter::Rect>& rects) {
  int64_t a = 0;
  for (const auto& r : rects) a += static_cast<int64_t>(r.width) * r.height;
  return a;
}

class SoftwarePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = knownCanvas();
    game->addChild(std::make_shared<kit::Bitmap>(canvas));
    app.stage().addChild(game);
    app.setGameObject(game);
    // A pointer drawn at window resolution, above the canvas.
    pointer->get_graphics().beginFill(0xFF0000, 0.5);
    pointer->get_graphics().drawRect(-4, -3, 9, 7);
    pointer->get_graphics().endFill();
    pointer->set_x(17);
    pointer->set_y(11);
    app.stage().addChild(pointer);
  }

  kit::HeadlessApp app;
  std::shared_ptr<kit::BitmapData> canvas;
  std::shared_ptr<kit::Sprite> game = std::make_shared<kit::Sprite>();
  std::shared_ptr<kit::Sprite> pointer = std::make_shared<kit::Sprite>();
  SoftwarePresenter presenter;
};

TEST_F(SoftwarePresenterTest, TheWindowShowsWhatTheSoftwarePictureShowsAtEveryPlacement) {
  struct Case {
    std::string name;
    int32_t w, h;
    bool automatic;
    double x, y, scale;
  };
  const Case cases[] = {
      {"twice, filling the window", 1140, 640, true, 0, 0, 0},
      {"twice, with black margins", 1280, 800, true, 0, 0, 0},
      {"once, centred", 800, 600, true, 0, 0, 0},
      {"three times", 1800, 1000, true, 0, 0, 0},
      {"half off the window", 900, 500, false, -313, -77, 2},
      {"at a scale of 1.5", 1000, 600, false, 3, 5, 1.5},
      {"at an odd place", 1300, 700, false, 61, 33, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.setAutoPlacement(c.automatic);
    app.resize(c.w, c.h);
    if (!c.automatic) {
      game->set_x(c.x);
      game->set_y(c.y);
      game->set_scaleX(c.scale);
      game->set_scaleY(c.scale);
    }
    Window window(c.w, c.h);
    const auto& written = presenter.present(app, window.target());
    ASSERT_EQ(written.size(), 1u);  // painted whole: a new window
    EXPECT_EQ(written[0], (SoftwarePresenter::Rect{0, 0, c.w, c.h}));
    EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
    // Nothing changed: only the pointer is drawn again, over what was
    // under it (at a scale that is no whole number, over whole rows).
    EXPECT_LT(area(presenter.present(app, window.target())), c.w * c.h / 50);
    EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
  }
}

TEST_F(SoftwarePresenterTest, OnlyWhatChangedIsWrittenAndShown) {
  app.resize(1280, 800);  // scale 2 at (70, 80)
  Window window(1280, 800);
  presenter.present(app, window.target());
  // Scribbled over, the window is put right only where the frame changed;
  // what did not change is left alone.
  const auto scribble = [&] {
    for (int32_t y = 0; y < window.height; ++y)
      std::fill_n(window.pixels.begin() + static_cast<ptrdiff_t>(y) * window.pitch, window.width,
                  0xFF00FF00u);
  };

  scribble();
  canvas->setPixel32(100, 50, 0xFF000000u);
  canvas->setPixel32(105, 51, 0xFFFFFFFFu);
  auto written = presenter.present(app, window.target());
  // The changed canvas rows 50 and 51, columns 100 to 105, and the
  // pointer, which is drawn every frame over what it was drawn on.
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], (SoftwarePresenter::Rect{13, 8, 9, 7}));  // where the pointer was
  EXPECT_EQ(written[1], (SoftwarePresenter::Rect{70 + 200, 80 + 100, 12, 4}));
  EXPECT_EQ(written[2], (SoftwarePresenter::Rect{13, 8, 9, 7}));  // the pointer
  const auto want = app.renderWindow();
  for (const auto& r : written) {
    for (int32_t y = r.y; y < r.y + r.height; ++y)
      for (int32_t x = r.x; x < r.x + r.width; ++x)
        ASSERT_EQ(window.pixels[static_cast<size_t>(y) * window.pitch + x] | 0xFF000000u,
                  want->getPixel32(x, y))
            << x << "," << y;
  }
  EXPECT_EQ(window.pixels[static_cast<size_t>(400) * window.pitch + 400], 0xFF00FF00u);

  // The pointer moves over the canvas: black where it was, then the canvas
  // there again, then the pointer where it is.
  presenter.invalidate();
  presenter.present(app, window.target());
  pointer->set_x(300);
  pointer->set_y(300);
  written = presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
  EXPECT_LT(area(written), 2000);
  pointer->set_x(310);
  written = presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
  EXPECT_LT(area(written), 3000);

  // The game object moves: the old place turns black.
  app.setAutoPlacement(false);
  game->set_x(10);
  written = presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
  // Hidden: only black and the pointer are left.
  game->set_visible(false);
  presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
}

// A window that starts black (cleared by the display server, its pixels
// fresh and zero): of the first frame only what is not black is written,
// and the rest of the pixels are never touched.
TEST_F(SoftwarePresenterTest, AWindowThatStartsBlackGetsOnlyWhatIsNotBlack) {
  canvas->fillRect(canvas->get_rect(), 0xFF000000u);
  canvas->fillRect(kit::Rectangle(10, 300, 40, 2), 0xFF336699u);  // a line near the bottom
  app.resize(1280, 800);                                          // scale 2 at (70, 80)
  Window window(1280, 800);
  for (int32_t y = 0; y < window.height; ++y)
    std::fill_n(window.pixels.begin() + static_cast<ptrdiff_t>(y) * window.pitch, window.width, 0u);
  presenter.startBlank();
  const auto& written = presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
  // The two canvas rows of the line, twice as high on the window, and the
  // pointer.
  EXPECT_LE(area(written), (40 * 2) * (2 * 2) + 2 * 9 * 7) << written.size() << " rectangles";
  EXPECT_EQ(window.pixels[static_cast<size_t>(400) * window.pitch + 400], 0u) << "a black pixel was written";
  // Later frames go on from there.
  canvas->setPixel32(0, 0, 0xFFFFFFFFu);
  presenter.present(app, window.target());
  EXPECT_EQ(window.differenceFrom(*app.renderWindow()), "");
}

}  // namespace
