/*
 * Draws small pictures, sprites, shapes and tile maps into BitmapData targets a few pixels wide
 * and compares the resulting ARGB values exactly. Where a test has a table of cases, its loop
 * makes a fresh target per case, so no pixels carry over, and prints the case name on failure. Two
 * rules explain the expected values: a target pixel shows what lies under its centre, and draw
 * ignores the position, alpha, visibility and scroll rectangle of the object passed to it. Objects
 * whose own properties matter are therefore hung below a plain root sprite. Renderer::set_wideRuns
 * is the one setting shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Tilemap.h"
#include "support/PixelRows.h"

namespace kit {
using Rows = PixelRows;

namespace {

constexpr uint32_t _ = 0x00000000;  // untouched transparent target pixel

}  // namespace

TEST(Renderer, DrawsPicturesThroughEveryKindOfMatrix) {
  const auto src = numberedPicture(3, 2);  // 00 01 02 / 10 11 12
  struct Case {
    const char* name;
    Matrix m;
    Rows want;  // a 5 x 4 target
  };
  const uint32_t A = 0xFF000000;
  // Each expected grid follows from taking a target pixel's centre back through the matrix. Moved
  // by 0.5, the centre 0.5 maps to source 0.0, which still belongs to pixel 0; moved by 0.51 it
  // maps to -0.01, outside, so the picture starts one pixel later. Scaled down by half, the centre
  // (0.5, 0.5) maps to (1, 1), pixel 11, and the next centre maps to 3, past the picture's width.
  // Scaled by 1.5 downwards, the centres 0.5, 1.5 and 2.5 map to 0.33, 1 and 1.67, so row 1
  // appears twice.
  const Case cases[] = {
      {"moved",
       Matrix(1, 0, 0, 1, 1, 1),
       {{_, _, _, _, _},
        {_, A | 0x00, A | 0x01, A | 0x02, _},
        {_, A | 0x10, A | 0x11, A | 0x12, _},
        {_, _, _, _, _}}},
      {"half a pixel keeps the place",
       Matrix(1, 0, 0, 1, 0.5, 0.5),
       {{A | 0x00, A | 0x01, A | 0x02, _, _},
        {A | 0x10, A | 0x11, A | 0x12, _, _},
        {_, _, _, _, _},
        {_, _, _, _, _}}},
      {"just over half moves on",
       Matrix(1, 0, 0, 1, 0.51, 0),
       {{_, A | 0x00, A | 0x01, A | 0x02, _},
        {_, A | 0x10, A | 0x11, A | 0x12, _},
        {_, _, _, _, _},
        {_, _, _, _, _}}},
      {"mirrored",
       Matrix(-1, 0, 0, 1, 3, 0),
       {{A | 0x02, A | 0x01, A | 0x00, _, _},
        {A | 0x12, A | 0x11, A | 0x10, _, _},
        {_, _, _, _, _},
        {_, _, _, _, _}}},
      {"flipped",
       Matrix(1, 0, 0, -1, 0, 2),
       {{A | 0x10, A | 0x11, A | 0x12, _, _},
        {A | 0x00, A | 0x01, A | 0x02, _, _},
        {_, _, _, _, _},
        {_, _, _, _, _}}},
      {"quarter turn",
       Matrix(0, 1, -1, 0, 2, 0),
       {{A | 0x10, A | 0x00, _, _, _},
        {A | 0x11, A | 0x01, _, _, _},
        {A | 0x12, A | 0x02, _, _, _},
        {_, _, _, _, _}}},
      {"half turn",
       Matrix(-1, 0, 0, -1, 4, 3),
       {{_, _, _, _, _},
        {_, A | 0x12, A | 0x11, A | 0x10, _},
        {_, A | 0x02, A | 0x01, A | 0x00, _},
        {_, _, _, _, _}}},
      {"scaled up",
       Matrix(2, 0, 0, 1.5, 0, 0),
       {{A | 0x00, A | 0x00, A | 0x01, A | 0x01, A | 0x02},
        {A | 0x10, A | 0x10, A | 0x11, A | 0x11, A | 0x12},
        {A | 0x10, A | 0x10, A | 0x11, A | 0x11, A | 0x12},
        {_, _, _, _, _}}},
      {"scaled down picks the pixel under each centre",
       Matrix(0.5, 0, 0, 0.5, 0, 0),
       {{A | 0x11, _, _, _, _}, {_, _, _, _, _}, {_, _, _, _, _}, {_, _, _, _, _}}},
      {"sheared",
       Matrix(1, 0, 1, 1, 0, 0),
       {{A | 0x00, A | 0x01, A | 0x02, _, _},
        {_, A | 0x10, A | 0x11, A | 0x12, _},
        {_, _, _, _, _},
        {_, _, _, _, _}}},
  };
  for (const Case& c : cases) {
    BitmapData target(5, 4, true, 0);
    target.draw(*src, &c.m);
    EXPECT_EQ(pixelRows(target), c.want) << c.name;
  }
}

TEST(Renderer, PixelatedQuarterTurnCoversEveryPixel) {
  // A 10 x 4 picture turned a quarter about its centre into a 4 x 10 one,
  // through a matrix built with the rotation in radians.
  const auto src = numberedPicture(10, 4);
  Matrix m;
  // The order matters: the picture's centre (5, 2) goes to the origin, the turn happens there, and
  // the result is moved to the centre (2, 5) of the target.
  m.translate(-5, -2);
  // Pi / 2 has no exact double, so a cosine taken of it is about 6e-17 instead of 0. The edge rows
  // and columns must survive such tiny errors in the matrix.
  m.rotate(90 * std::numbers::pi / 180);
  m.translate(2, 5);
  BitmapData target(4, 10, true, 0);
  target.draw(*src, &m);
  // The turn takes (x, y) to (-y, x), so the source centre (u + 0.5, v + 0.5) lands on (3.5 - v, u
  // + 0.5), which is pixel (3 - v, u). Source pixel (0, 0), for example, ends up at (3, 0), the
  // top right corner.
  for (int u = 0; u < 10; ++u)
    for (int v = 0; v < 4; ++v)
      EXPECT_EQ(target.getPixel32(3 - v, u), src->getPixel32(u, v)) << u << "," << v;
}

TEST(Renderer, BlendsWithAlphaThroughNestedObjects) {
  struct Case {
    const char* name;
    double outerAlpha, innerAlpha;
    uint32_t picture, target;
    bool transparentTarget;
    uint32_t want;
  };
  // Alphas multiply down the tree and the product is cut to a whole number: 0.5 * 0.5 * 255 =
  // 63.75 gives 63, so white keeps 255 - 63 = 192 = C0 in green and blue. On a transparent target
  // the result is stored with its colour not multiplied by alpha. Half red over half blue has
  // alpha 128 + 128 * 127 / 255, about 192 = C0, and its red is 128 * 255 / 192, about 170 = AA.
  const Case cases[] = {
      {"opaque over white", 1, 1, 0xFFFF0000, 0xFFFFFFFF, false, 0xFFFF0000},
      {"half and half: a quarter", 0.5, 0.5, 0xFFFF0000, 0xFFFFFFFF, false, 0xFFFFC0C0},        // alpha 63
      {"picture alpha times object alpha", 0.5, 1, 0x80FF0000, 0xFF0000FF, false, 0xFF4000BF},  // alpha 64
      {"over a transparent target", 1, 0.5, 0xFF00FF00, 0x00000000, true, 0x7F00FF00},
      {"over half blue", 1, 1, 0x80FF0000, 0x800000FF, true, 0xC0AA0055},
      {"invisible alpha", 0, 1, 0xFFFF0000, 0xFFFFFFFF, false, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto pic = std::make_shared<Bitmap>(BitmapData::create(1, 1, true, c.picture));
    outer->set_alpha(c.outerAlpha);
    inner->set_alpha(c.innerAlpha);
    outer->addChild(inner);
    inner->addChild(pic);
    // The extra root is needed because draw skips the alpha of the object it is given. Drawing
    // outer directly would lose outerAlpha.
    auto root = std::make_shared<Sprite>();
    root->addChild(outer);
    BitmapData target(1, 1, c.transparentTarget, c.target);
    target.draw(*root);
    EXPECT_EQ(target.getPixel32(0, 0), c.want) << c.name;
  }
}

TEST(Renderer, ColorTransformsMultiplyAndBlendModes) {
  const auto pic = BitmapData::create(1, 1, true, 0xFFFF8000);
  struct Case {
    const char* name;
    ColorTransform ct;
    BlendMode blend;
    uint32_t target;
    uint32_t want;
  };
  // Multiply works per channel: 80 over grey 80 is 128 * 128 / 255, about 64 = 40. In the offset
  // case red is halved, 255 to 7F, green stays 80, and blue goes from 0 to 64 = 40. An alpha
  // multiplier of 0.5 gives alpha 127, so red becomes 7F and the blue below keeps 128 = 80.
  const Case cases[] = {
      {"multiply over grey", ColorTransform(), BlendMode::MULTIPLY, 0xFF808080, 0xFF804000},
      {"multiply over white keeps the colour", ColorTransform(), BlendMode::MULTIPLY, 0xFFFFFFFF, 0xFFFF8000},
      {"multiply over black", ColorTransform(), BlendMode::MULTIPLY, 0xFF000000, 0xFF000000},
      {"channels scaled and offset", ColorTransform(0.5, 1, 1, 1, 0, 0, 64, 0), BlendMode::NORMAL, 0xFF000000,
       0xFF7F8040},
      {"silhouette colour",
       [] {
         ColorTransform t;
         // Setting a colour makes the source's own red, green and blue drop out: the FF8000 pixel
         // comes out as exactly 123456.
         t.set_color(0x123456);
         return t;
       }(),
       BlendMode::NORMAL, 0xFF000000, 0xFF123456},
      {"alpha multiplier", ColorTransform(1, 1, 1, 0.5), BlendMode::NORMAL, 0xFF0000FF, 0xFF7F4080},
  };
  for (const Case& c : cases) {
    BitmapData target(1, 1, false, c.target);
    target.draw(*pic, nullptr, &c.ct, c.blend);
    EXPECT_EQ(target.getPixel32(0, 0), c.want) << c.name;
  }
  // A child's own blend mode applies to it.
  auto root = std::make_shared<Sprite>();
  auto b = std::make_shared<Bitmap>(pic);
  b->set_blendMode(BlendMode::MULTIPLY);
  root->addChild(b);
  // Same picture and grey as the first case, so a blend mode set on the child must give the same
  // pixel as one passed to draw.
  BitmapData target(1, 1, false, 0xFF808080);
  target.draw(*root);
  EXPECT_EQ(target.getPixel32(0, 0), 0xFF804000u);
}

TEST(Renderer, ClipRectanglesAndScrollRectsCutAndOffset) {
  const auto src = numberedPicture(4, 4);
  const uint32_t A = 0xFF000000;
  {
    BitmapData target(4, 4, true, 0);
    // A clip only cuts: pixel 11 stays at (1, 1). The scroll rectangle further down also shifts
    // what it shows.
    const Rectangle clip(1, 1, 2, 2);
    target.draw(*src, nullptr, nullptr, BlendMode::NORMAL, &clip);
    // The parentheses around Rows keep the commas inside its braces from being read as separators
    // of the macro's arguments.
    EXPECT_EQ(pixelRows(target),
              (Rows{{_, _, _, _}, {_, A | 0x11, A | 0x12, _}, {_, A | 0x21, A | 0x22, _}, {_, _, _, _}}));
  }
  {
    // A scroll rectangle (1, 2, 2, 2) of a sprite at (1, 0): the window's
    // top-left source pixel (1, 2) lands on the sprite's origin.
    auto root = std::make_shared<Sprite>();
    auto view = std::make_shared<Sprite>();
    view->set_x(1);
    view->set_scrollRect(Rectangle(1, 2, 2, 2));
    view->addChild(std::make_shared<Bitmap>(src));
    root->addChild(view);
    BitmapData target(4, 4, true, 0);
    target.draw(*root);
    EXPECT_EQ(pixelRows(target),
              (Rows{{_, A | 0x21, A | 0x22, _}, {_, A | 0x31, A | 0x32, _}, {_, _, _, _}, {_, _, _, _}}));
    // Nested: an inner window at the top-left of the outer one, showing
    // its own content from (0, 1), cut by both windows.
    auto inner = std::make_shared<Sprite>();
    // The position (1, 2) equals the top-left of the outer window, so the inner window starts at
    // target (1, 0). It shows one column from source row 1 on: 10, then 20. The outer window is
    // two rows high and cuts the remaining rows, although the inner one would allow five.
    inner->set_x(1);
    inner->set_y(2);
    inner->set_scrollRect(Rectangle(0, 1, 1, 5));
    // removeChildAt hands back the bitmap, which moves from the outer sprite to the inner one. It
    // is still at index 0 because inner is added to view only afterwards.
    inner->addChild(view->removeChildAt(0));
    view->addChild(inner);
    BitmapData nested(4, 4, true, 0);
    nested.draw(*root);
    EXPECT_EQ(pixelRows(nested),
              (Rows{{_, A | 0x10, _, _}, {_, A | 0x20, _, _}, {_, _, _, _}, {_, _, _, _}}));
  }
}

TEST(Renderer, TheSourceOwnTransformIsNotAppliedButItsChildrenAre) {
  auto root = std::make_shared<Sprite>();
  // Each of these four settings would spoil the result if it were applied: the child would be
  // moved off the target, faded, hidden or cut away.
  root->set_x(100);
  root->set_alpha(0.1);
  root->set_visible(false);
  root->set_scrollRect(Rectangle(5, 5, 1, 1));
  auto pic = std::make_shared<Bitmap>(BitmapData::create(1, 1, true, 0xFF00FF00));
  pic->set_x(2);
  pic->set_rotation(90);  // turns about its origin: covers x 1 ... 2
  root->addChild(pic);
  // Wide enough to cover the whole target and added last, so it would paint over the green pixel
  // if its own visibility were ignored.
  auto hidden = std::make_shared<Bitmap>(BitmapData::create(4, 1, true, 0xFFFF0000));
  hidden->set_visible(false);
  root->addChild(hidden);
  BitmapData target(3, 1, true, 0);
  target.draw(*root);
  EXPECT_EQ(pixelRows(target), (Rows{{_, 0xFF00FF00, _}}));
}

TEST(Renderer, VectorFillsAndLines) {
  const uint32_t R = 0xFFFF0000, G = 0xFF00FF00;
  struct Case {
    const char* name;
    std::function<void(Graphics&)> draw;
    Rows want;  // a 5 x 3 target
  };
  // The two pixels that are not set stay transparent, so gaps in a picture fill show the untouched
  // target.
  auto checker = BitmapData::create(2, 2, true, 0);
  checker->setPixel32(0, 0, G);
  checker->setPixel32(1, 1, G);
  const Case cases[] = {
      {"rectangle",
       [](Graphics& g) {
         g.beginFill(0xFF0000);
         g.drawRect(1, 0, 3, 2);
         g.endFill();
       },
       {{_, R, R, R, _}, {_, R, R, R, _}, {_, _, _, _, _}}},
      {"fractional rectangle takes the pixels whose centres it covers",
       [](Graphics& g) {
         g.beginFill(0xFF0000);
         // Covers x from 0.6 to 2.6 and y from 0.4 to 1.6. The centres 1.5 and 2.5 lie inside and
         // 0.5 does not, so columns 1 and 2 are filled; downwards both 0.5 and 1.5 lie inside.
         g.drawRect(0.6, 0.4, 2, 1.2);
         g.endFill();
       },
       {{_, R, R, _, _}, {_, R, R, _, _}, {_, _, _, _, _}}},
      {"half alpha fill",
       [](Graphics& g) {
         // A fill alpha of 0.5 becomes 80, that is 127.5 rounded up, whereas the alpha of an
         // object is cut down to 7F.
         g.beginFill(0xFF0000, 0.5);
         g.drawRect(0, 0, 1, 1);
         g.endFill();
       },
       {{0x80FF0000, _, _, _, _}, {_, _, _, _, _}, {_, _, _, _, _}}},
      {"repeated picture fill keeps its phase",
       [&](Graphics& g) {
         g.beginBitmapFill(checker, nullptr, true, false);
         g.drawRect(0, 0, 5, 3);
         g.endFill();
       },
       {{G, _, G, _, G}, {_, G, _, G, _}, {G, _, G, _, G}}},
      {"picture fill moved by its matrix",
       [&](Graphics& g) {
         // Column 1 of the target shows column 0 of the checker. Column 0 looks up column -1,
         // which wraps round to column 1 and is transparent in the top row.
         const Matrix m(1, 0, 0, 1, 1, 0);
         g.beginBitmapFill(checker, &m, true, false);
         g.drawRect(0, 0, 5, 1);
         g.endFill();
       },
       {{_, G, _, G, _}, {_, _, _, _, _}, {_, _, _, _, _}}},
      {"picture fill without repeat continues its edges",
       [&](Graphics& g) {
         // Positions past the picture take its nearest edge pixel. In row 0 that is the
         // transparent (1, 0), in row 1 the green (1, 1), and row 2 repeats row 1.
         g.beginBitmapFill(checker, nullptr, false, false);
         g.drawRect(0, 0, 5, 3);
         g.endFill();
       },
       {{G, _, _, _, _}, {_, G, G, G, G}, {_, G, G, G, G}}},
      {"one-pixel line with both ends",
       [](Graphics& g) {
         g.lineStyle(1, 0xFF0000);
         g.moveTo(0, 1);
         g.lineTo(3, 1);
       },
       {{_, _, _, _, _}, {R, R, R, R, _}, {_, _, _, _, _}}},
      {"a corner is drawn once",
       [](Graphics& g) {
         // A thickness of 0 still draws a line one pixel wide. The half alpha reveals double
         // drawing: a corner painted twice would have alpha C0 instead of 80.
         g.lineStyle(0, 0xFF0000, 0.5);
         g.moveTo(0, 0);
         g.lineTo(2, 0);
         g.lineTo(2, 2);
       },
       {{0x80FF0000, 0x80FF0000, 0x80FF0000, _, _}, {_, _, 0x80FF0000, _, _}, {_, _, 0x80FF0000, _, _}}},
      {"diagonal line",
       [](Graphics& g) {
         g.lineStyle(1, 0xFF0000);
         g.moveTo(0.5, 0.5);
         g.lineTo(2.5, 2.5);
       },
       {{R, _, _, _, _}, {_, R, _, _, _}, {_, _, R, _, _}}},
      {"picture line",
       [&](Graphics& g) {
         // The thickness comes from this call, while the colour 0 gives way to the checker's
         // pixels; the transparent ones leave gaps, not black.
         g.lineStyle(1, 0);
         g.lineBitmapStyle(checker);
         g.moveTo(0, 0);
         g.lineTo(4, 0);
       },
       {{G, _, G, _, G}, {_, _, _, _, _}, {_, _, _, _, _}}},
      {"rounded rectangle cuts its corners",
       [](Graphics& g) {
         g.beginFill(0xFF0000);
         g.drawRoundRect(0, 0, 5, 3, 4);
         g.endFill();
       },
       {{_, R, R, R, _}, {R, R, R, R, R}, {_, R, R, R, _}}},
      {"outline drawn by lineTo is filled",
       [](Graphics& g) {
         g.beginFill(0x00FF00);
         g.moveTo(0, 0);
         g.lineTo(3, 0);
         // No line leads back to the start, so the fill has to close the outline itself. The
         // slanted edge is x + y = 3. The centre (1.5, 0.5) lies inside it; (2.5, 0.5) and (1.5,
         // 1.5) lie exactly on it and are not filled.
         g.lineTo(0, 3);
         g.endFill();
       },
       {{G, G, _, _, _}, {G, _, _, _, _}, {_, _, _, _, _}}},
      {"cleared drawing shows nothing",
       [](Graphics& g) {
         g.beginFill(0xFF0000);
         g.drawRect(0, 0, 5, 3);
         g.clear();
       },
       {{_, _, _, _, _}, {_, _, _, _, _}, {_, _, _, _, _}}},
  };
  for (const Case& c : cases) {
    auto shape = std::make_shared<Shape>();
    // The lambda only records commands in the shape's graphics; pixels appear when the shape is
    // drawn below. A new shape per case keeps earlier commands out.
    c.draw(shape->get_graphics());
    BitmapData target(5, 3, true, 0);
    target.draw(*shape);
    EXPECT_EQ(pixelRows(target), c.want) << c.name;
  }
}

TEST(Renderer, TilesMirroredTurnedAndFaded) {
  // A sheet of two 2 x 1 tiles: id 0 = pixels 00 01, id 1 = pixels 02 03.
  const auto sheet = numberedPicture(4, 1);
  auto set = std::make_shared<Tileset>(sheet);
  // Ids are given in the order the rectangles are added, so this one is 0 and the tiles in the
  // cases, made with id 1, show pixels 02 and 03.
  set->addRect(Rectangle(0, 0, 2, 1));
  set->addRect(Rectangle(2, 0, 2, 1));
  set->addRect(Rectangle(3, 0, 4, 1));  // reaches outside the sheet
  const uint32_t A = 0xFF000000;
  struct Case {
    const char* name;
    std::function<void(Tile&)> setup;
    std::vector<uint32_t> want;  // a 6 x 1 target
  };
  const Case cases[] = {
      {"plain", [](Tile& t) { t.set_x(1); }, {_, A | 2, A | 3, _, _, _}},
      {"mirrored about its origin",
       [](Tile& t) {
         // With the origin at 1 and a scale of -1, a point x of the tile lands on 3 - (x - 1) = 4
         // - x. The tile covers 2 to 4, with pixel 03 at 2 and 02 at 3.
         t.set_originX(1);
         t.set_x(3);
         t.set_scaleX(-1);
       },
       {_, _, A | 3, A | 2, _, _}},
      {"hidden", [](Tile& t) { t.set_visible(false); }, {_, _, _, _, _, _}},
      {"faded", [](Tile& t) { t.set_alpha(0.5); }, {0x7F000002, 0x7F000003, _, _, _, _}},
      {"unknown id", [](Tile& t) { t.set_id(9); }, {_, _, _, _, _, _}},
      {"rectangle cut to the sheet", [](Tile& t) { t.set_id(2); }, {A | 3, _, _, _, _, _}},
      {"clipped by the map's size", [](Tile& t) { t.set_x(4); }, {_, _, _, _, A | 2, _}},
  };
  for (const Case& c : cases) {
    // The map is one pixel narrower than the target. A tile at x = 4 therefore loses its second
    // pixel to the map's edge, and the last target pixel stays empty.
    Tilemap map(5, 1, set);
    auto group = std::make_shared<TileContainer>();
    auto tile = std::make_shared<Tile>(1);
    group->addTile(tile);
    map.addTile(group);
    // The tile is already in the map when it is changed, so drawing must pick up changes made
    // after adding.
    c.setup(*tile);
    BitmapData target(6, 1, true, 0);
    target.draw(map);
    EXPECT_EQ(pixelRows(target)[0], c.want) << c.name;
  }
}

TEST(Renderer, APictureKeptWithoutItsMarginsDrawsAsItsWholeCanvas) {
  // A 23 x 17 canvas drawn only in the box from (5, 4) to (16, 13): opaque
  // and half transparent pixels with holes; the box alone is kept and drawn
  // at its place. Every transform, clip and kind of target must give the
  // same pixels as drawing the whole canvas.
  constexpr int kW = 23, kH = 17, kLeft = 5, kTop = 4, kRight = 16, kBottom = 13;
  auto whole = BitmapData::create(kW, kH, true, 0);
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) {
      const int n = x * 7 + y * 13;
      // Holes are left only inside the box. Pixel (10, 5) gives n = 135 and is skipped; (5, 5)
      // gives 100 but lies on the left edge and is drawn. With its whole border drawn, the box is
      // exactly the used part of the canvas.
      if (n % 5 == 0 && x != kLeft && y != kTop && x != kRight - 1 && y != kBottom - 1) continue;
      const uint32_t alpha = n % 3 == 0 ? 0x80000000u : 0xFF000000u;
      // The colour holds the pixel's own position, so a wrong pixel tells where it came from. For
      // (5, 4), n = 87 divides by 3, which gives 80000405.
      whole->setPixel32(x, y, alpha | static_cast<uint32_t>(y << 8 | x));
    }
  auto box = BitmapData::create(kRight - kLeft, kBottom - kTop, true, 0);
  box->copyPixels(*whole, Rectangle(kLeft, kTop, kRight - kLeft, kBottom - kTop), Point(0, 0));
  struct Case {
    const char* name;
    Matrix m;
  };
  const Case cases[] = {
      {"in place", Matrix(1, 0, 0, 1, 0, 0)},
      {"moved by whole pixels", Matrix(1, 0, 0, 1, 3, -2)},
      {"moved by half a pixel", Matrix(1, 0, 0, 1, 0.5, 0.5)},
      {"moved by a third", Matrix(1, 0, 0, 1, 1.0 / 3, -2.0 / 3)},
      {"stretched across a little", Matrix(1.047, 0, 0, 1, -0.37, 1)},
      {"narrowed a little", Matrix(0.93, 0, 0, 1, 2.21, 0)},
      {"stretched down", Matrix(1, 0, 0, 1.19, 0, -1.7)},
      {"scaled both ways", Matrix(1.5, 0, 0, 0.75, -3.25, 2.5)},
      {"mirrored", Matrix(-1, 0, 0, 1, 24, 0)},
      {"mirrored and stretched", Matrix(-1.03, 0, 0, 1, 25.1, 0.5)},
      {"flipped", Matrix(1, 0, 0, -1, 0, 18)},
      {"quarter turn", Matrix(0, 1, -1, 0, 20, 1)},
      {"turned", Matrix(0.95, 0.31, -0.31, 0.95, 4, -3)},
      {"sheared", Matrix(1, 0, 0.4, 1, -2, 0)},
  };
  // A typed null pointer: a bare nullptr beside &clip would leave the list in the loop below
  // without a single element type.
  const Rectangle* noClip = nullptr;
  const Rectangle clip(7, 5, 9, 6);
  for (const bool wide : {true, false}) {
    // Both pictures of a comparison are drawn under the same setting; results of the two settings
    // are not compared with each other.
    Renderer::set_wideRuns(wide);
    for (const Case& c : cases)
      for (const bool opaqueTarget : {false, true})
        for (const Rectangle* within : {noClip, &clip}) {
          SCOPED_TRACE(std::string(c.name) + (opaqueTarget ? ", opaque target" : "") +
                       (within != nullptr ? ", clipped" : "") + (wide ? "" : ", narrow runs"));
          // The ground is coloured, so half transparent pixels have something to blend with and a
          // hole that is painted by mistake shows up.
          BitmapData drawnWhole(26, 20, !opaqueTarget, 0xFF203040);
          BitmapData drawnBox(26, 20, !opaqueTarget, 0xFF203040);
          drawnWhole.draw(*whole, &c.m, nullptr, BlendMode::NORMAL, within);
          // The matrix is the one used for the whole canvas, so it maps canvas positions. The
          // box's place is passed separately, not added to the matrix.
          drawnBox.drawInCanvas(*box, kLeft, kTop, kW, kH, c.m, within);
          EXPECT_EQ(pixelRows(drawnBox), pixelRows(drawnWhole));
        }
  }
  // The loop ends with the setting off. It belongs to Renderer, not to a target, so later tests in
  // the same process would inherit it.
  Renderer::set_wideRuns(true);
}

TEST(Renderer, DrawingIntoItselfReadsTheOldPicture) {
  auto bd = numberedPicture(3, 1);
  const Matrix m(1, 0, 0, 1, 1, 0);
  // Source and target are the same pixels, moved right by one. Copying from left to right without
  // keeping the old row would smear pixel 00 over all three places.
  bd->draw(*bd, &m);
  EXPECT_EQ(pixelRows(*bd)[0], (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000001}));
}

TEST(Renderer, NothingIsWrittenOutsideTheTarget) {
  const auto src = numberedPicture(8, 8);
  const double inf = std::numeric_limits<double>::infinity();
  // Covers offsets and scales far beyond 32-bit integers, a matrix of zeros that has no inverse,
  // and NaN and infinite entries. Converting such values to pixel positions without limiting them
  // first would be undefined.
  const Matrix matrices[] = {Matrix(1, 0, 0, 1, -1e12, 5),  Matrix(1e9, 0, 0, 1e9, 0, 0),
                             Matrix(0, 0, 0, 0, 1, 1),      Matrix(std::nan(""), 0, 0, 1, 0, 0),
                             Matrix(1, 0, 0, 1, inf, -inf), Matrix(0.7, 0.7, -0.7, 0.7, 3, -4),
                             Matrix(-3, 0, 0, -3, 2, 2)};
  // One clip reaches past every side of the target, one has a negative width, and one starts at
  // NaN.
  const Rectangle clips[] = {{-5, -5, 100, 100}, {2, 2, -1, 3}, {std::nan(""), 0, 5, 5}};
  for (const Matrix& m : matrices) {
    for (const Rectangle& c : clips) {
      BitmapData target(3, 3, true, 0);
      target.draw(*src, &m, nullptr, BlendMode::NORMAL, &c);
      auto shape = std::make_shared<Shape>();
      shape->get_graphics().beginBitmapFill(src, &m);
      shape->get_graphics().drawRect(-1e6, -1e6, 2e6, 2e6);
      shape->get_graphics().lineStyle(1, 0xFF);
      // The line's end uses the matrix's offset, so it can be 1e12 away or infinite, and the
      // matrix is then applied once more when the shape is drawn.
      shape->get_graphics().lineTo(m.tx, m.ty);
      target.draw(*shape, &m, nullptr, BlendMode::MULTIPLY, &c);
      // No pixel is compared here; the case passes when the draws return and the target has kept
      // its size.
      EXPECT_EQ(target.get_width(), 3);
    }
  }
}

}  // namespace kit
