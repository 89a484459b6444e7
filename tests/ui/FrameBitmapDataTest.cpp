/*
 * Checks a picture cut into nine pieces around a centre rectangle and laid out again at other
 * sizes: corners keep their size, edges and centre stretch. The placement is first compared as
 * text, then pixel by pixel after drawing into a bitmap. The sprite version shows the same pieces
 * as nine scaled children, and its drawing has to match the bitmap version exactly. Pieces are
 * numbered row by row, so index 4 is the centre in each of these views.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "support/ErrorOf.h"
#include "support/PixelRows.h"
#include "ui/FrameBitmapData.h"
#include "ui/FrameSprite.h"

using kit::BitmapData;
using kit::Point;
using kit::Rectangle;
using ui::FrameBitmapData;
using ui::FrameSprite;

namespace {

// Puts a space after each rectangle, the last one included, so the expected strings have to end
// with one as well.
std::string rectsText(const FrameBitmapData::PieceRects& rects) {
  std::string out;
  for (const Rectangle& r : rects) out += r.toString() + " ";
  return out;
}

}  // namespace

TEST(FrameBitmapData, CutsNinePiecesAlongTheCentreRectangle) {
  const auto source = numberedPicture(12, 12);
  const FrameBitmapData frame(*source, {4, 4, 4, 4});
  EXPECT_EQ(frame.fullSize, Point(12, 12));
  // i % 3 is the column and i / 3 the row: piece 5 is column 2, row 1, and starts at (8, 4) in the
  // source.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const auto& piece = frame.pieceBitmapDatas[i];
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->get_width(), 4);
    EXPECT_EQ(piece->get_height(), 4);
    // Its top-left pixel is the source's at the piece's corner.
    EXPECT_EQ(piece->getPixel32(0, 0), source->getPixel32((i % 3) * 4, (i / 3) * 4));
    // The opposite corner is checked too, so a piece cut with the right origin but shifted or
    // scaled content would be noticed.
    EXPECT_EQ(piece->getPixel32(3, 3), source->getPixel32((i % 3) * 4 + 3, (i / 3) * 4 + 3));
  }
}

TEST(FrameBitmapData, PlacesThePiecesForAnySize) {
  struct Case {
    const char* name;
    int w, h;
    Rectangle centre;
    Point size;
    std::string expected;
  };
  // In the first row the borders take 4 + 4, which leaves the middle 30 - 8 = 22 wide and 20 - 8 =
  // 12 high. When the size is smaller than both borders together, they share it in proportion,
  // rounded down for the first, and the second takes the rest: 7 x 3 / 10 gives 2 and 5, 3 x 2 / 5
  // gives 1 and 2. The pieces therefore always meet and fill the size.
  const Case cases[] = {
      {"stretched",
       12,
       12,
       {4, 4, 4, 4},
       {30, 20},
       "(x=0, y=0, w=4, h=4) (x=4, y=0, w=22, h=4) (x=26, y=0, w=4, h=4) "
       "(x=0, y=4, w=4, h=12) (x=4, y=4, w=22, h=12) (x=26, y=4, w=4, h=12) "
       "(x=0, y=16, w=4, h=4) (x=4, y=16, w=22, h=4) (x=26, y=16, w=4, h=4) "},
      // Raised to the larger border (4 x 4), then shared between the two
      // borders: never a negative width.
      {"below the minimum",
       12,
       12,
       {4, 4, 4, 4},
       {2, 2},
       "(x=0, y=0, w=2, h=2) (x=2, y=0, w=0, h=2) (x=2, y=0, w=2, h=2) "
       "(x=0, y=2, w=2, h=0) (x=2, y=2, w=0, h=0) (x=2, y=2, w=2, h=0) "
       "(x=0, y=2, w=2, h=2) (x=2, y=2, w=0, h=2) (x=2, y=2, w=2, h=2) "},
      // Borders L 3, R 7, T 2, B 3: the minimum is (7, 3), shared 2 : 5 and 1 : 2.
      {"asymmetric at its minimum",
       20,
       10,
       {3, 2, 10, 5},
       {0, 0},
       "(x=0, y=0, w=2, h=1) (x=2, y=0, w=0, h=1) (x=2, y=0, w=5, h=1) "
       "(x=0, y=1, w=2, h=0) (x=2, y=1, w=0, h=0) (x=2, y=1, w=5, h=0) "
       "(x=0, y=1, w=2, h=2) (x=2, y=1, w=0, h=2) (x=2, y=1, w=5, h=2) "},
      {"asymmetric at the sum of its borders",
       20,
       10,
       {3, 2, 10, 5},
       {10, 5},
       "(x=0, y=0, w=3, h=2) (x=3, y=0, w=0, h=2) (x=3, y=0, w=7, h=2) "
       "(x=0, y=2, w=3, h=0) (x=3, y=2, w=0, h=0) (x=3, y=2, w=7, h=0) "
       "(x=0, y=2, w=3, h=3) (x=3, y=2, w=0, h=3) (x=3, y=2, w=7, h=3) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameBitmapData frame(*numberedPicture(c.w, c.h), c.centre);
    const Point size = c.size;
    EXPECT_EQ(rectsText(frame.getPieceRects(size)), c.expected);
    EXPECT_EQ(size, c.size);  // the caller's point is left alone
  }
  const FrameBitmapData asymmetric(*numberedPicture(20, 10), {3, 2, 10, 5});
  // The minimum is the larger of the two opposite borders, not their sum: the right one of 7 and
  // the bottom one of 3.
  EXPECT_EQ(asymmetric.getMinimumSize({0, 0}), Point(7, 3));
  // Each axis is raised on its own; the width of 8 is enough and stays, the height of 1 becomes 3.
  EXPECT_EQ(asymmetric.getMinimumSize({8, 1}), Point(8, 3));
}

TEST(FrameBitmapData, GrowsAContentAreaByTheBorders) {
  const FrameBitmapData frame(*numberedPicture(12, 12), {4, 4, 4, 4});
  const Rectangle content(10, 10, 20, 8);
  // The area moves out by the left and top borders and grows by both borders on each axis: 10 - 4
  // = 6, 20 + 8 = 28 and 8 + 8 = 16.
  EXPECT_EQ(frame.getExpandedForFrame(content), Rectangle(6, 6, 28, 16));
  EXPECT_EQ(content, Rectangle(10, 10, 20, 8));
  const FrameBitmapData asymmetric(*numberedPicture(20, 10), {3, 2, 10, 5});
  // With unequal borders the origin moves by 3 and 2, while the size grows by 3 + 7 and 2 + 3.
  EXPECT_EQ(asymmetric.getExpandedForFrame({0, 0, 1, 1}), Rectangle(-3, -2, 11, 6));
}

TEST(FrameBitmapData, RefusesACentreThatIsEmptyOrOutsideThePicture) {
  const auto source = numberedPicture(12, 12);
  // A width or height of zero or less is refused as a size. Otherwise the centre has to lie within
  // the picture on both axes: 10 + 4 = 14 and 4 + 9 = 13 both pass the edge at 12.
  const std::vector<std::pair<Rectangle, std::string>> cases = {
      {{4, 4, 0, 4}, "Invalid frame size: (x=4, y=4, w=0, h=4)"},
      {{4, 4, 4, -1}, "Invalid frame size: (x=4, y=4, w=4, h=-1)"},
      {{10, 4, 4, 4}, "Frame centre (x=10, y=4, w=4, h=4) lies outside its 12 x 12 picture"},
      {{-1, 4, 4, 4}, "Frame centre (x=-1, y=4, w=4, h=4) lies outside its 12 x 12 picture"},
      {{4, 4, 4, 9}, "Frame centre (x=4, y=4, w=4, h=9) lies outside its 12 x 12 picture"},
  };
  for (const auto& [centre, error] : cases) {
    SCOPED_TRACE(error);
    // The centre is captured under a name of its own because C++17 does not let a lambda capture a
    // structured binding directly.
    EXPECT_EQ(errorOf([&, &centre = centre] { FrameBitmapData(*source, centre); }), error);
  }
  // The whole picture as the centre: no borders, only the centre piece.
  const FrameBitmapData all(*source, {0, 0, 12, 12});
  // A piece without any area has no bitmap, so code that walks the nine pieces has to expect null
  // pointers.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(all.pieceBitmapDatas[i] != nullptr, i == 4) << i;
}

TEST(FrameBitmapData, DrawsItsFramePixelExact) {
  // A 6 x 6 source with 2-pixel borders. Each case lists which source
  // column and row every drawn pixel shows.
  const auto source = numberedPicture(6, 6);
  const FrameBitmapData frame(*source, {2, 2, 2, 2});
  struct Case {
    const char* name;
    Rectangle rect;
    bool expand;
    int targetW, targetH;
    // A pair of lists is enough because columns and rows stretch independently: the pixel at (x,
    // y) comes from source column cols[x] and row rows[y].
    std::vector<int> cols, rows;  // source column of each target column, -1 untouched
  };
  // At width 8 the borders take 4, so the two centre columns are drawn twice each: 2, 2, 3, 3. At
  // height 7 three rows remain for two, and the middle one shows the later row: 2, 3, 3. In the
  // last case the borders share 3 pixels as 1 and 2, so the left one is squeezed to its column 1
  // and the right one keeps 4 and 5.
  const Case cases[] = {
      {"its own size", {0, 0, 6, 6}, false, 6, 6, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {"stretched along its outer edge",
       {1, 1, 8, 7},
       false,
       10,
       9,
       {-1, 0, 1, 2, 2, 3, 3, 4, 5, -1},
       {-1, 0, 1, 2, 3, 3, 4, 5, -1}},
      {"around a content area", {2, 2, 2, 1}, true, 7, 6, {0, 1, 2, 3, 4, 5, -1}, {0, 1, 3, 4, 5, -1}},
      {"below the sum of its borders", {0, 0, 3, 3}, false, 3, 3, {1, 4, 5}, {1, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = BitmapData::create(c.targetW, c.targetH, true, 0);
    // With expand set, the rectangle is the content area and the frame is drawn around it: {2, 2,
    // 2, 1} covers {0, 0, 6, 5}.
    frame.drawIntoBitmapData(*target, c.rect, c.expand);
    PixelRows expected(c.targetH);
    for (int y = 0; y < c.targetH; ++y)
      for (int x = 0; x < c.targetW; ++x)
        expected[y].push_back(c.cols[x] < 0 || c.rows[y] < 0 ? 0 : source->getPixel32(c.cols[x], c.rows[y]));
    EXPECT_EQ(pixelRows(*target), expected);
  }
}

TEST(FrameSprite, ShowsTheFrameAtItsSourceSizeThenAtAnySize) {
  const auto source = numberedPicture(6, 6);
  const auto frame = std::make_shared<FrameBitmapData>(*source, Rectangle(2, 2, 2, 2));
  FrameSprite sprite(frame);
  ASSERT_EQ(sprite.get_numChildren(), 9);
  EXPECT_EQ(sprite.get_frameSize(), Point(6, 6));
  for (int i = 0; i < 9; ++i) {
    // At the source size no piece may be scaled, so a new sprite looks like the picture it was cut
    // from.
    EXPECT_EQ(sprite.pieceBitmaps[i]->get_scaleX(), 1);
    EXPECT_EQ(sprite.pieceBitmaps[i]->get_scaleY(), 1);
    EXPECT_EQ(sprite.getChildAt(i), sprite.pieceBitmaps[i]);
  }
  const Point wanted(8, 7);
  sprite.set_frameSize(wanted);
  // Drawn, the sprite looks exactly like the frame drawn into a picture.
  auto viaSprite = BitmapData::create(8, 7, true, 0);
  viaSprite->draw(sprite);
  auto viaFrame = BitmapData::create(8, 7, true, 0);
  frame->drawIntoBitmapData(*viaFrame, {0, 0, 8, 7}, false);
  EXPECT_EQ(pixelRows(*viaSprite), pixelRows(*viaFrame));
  EXPECT_EQ(sprite.pieceBitmaps[4]->get_x(), 2);
  // The centre piece is 2 x 2 and has to cover 8 - 4 = 4 by 7 - 4 = 3 pixels, hence the scales 2
  // and 1.5.
  EXPECT_EQ(sprite.pieceBitmaps[4]->get_scaleX(), 2);
  EXPECT_EQ(sprite.pieceBitmaps[4]->get_scaleY(), 1.5);
  // Too small: the sprite shows its minimum, the caller's point is left alone.
  const Point tiny(1, 1);
  // The result is the size really used, raised to the border width of 2, so a caller that lays
  // things out around the sprite should go by it and not by the size it asked for.
  EXPECT_EQ(sprite.set_frameSize(tiny), Point(2, 2));
  EXPECT_EQ(tiny, Point(1, 1));
  // The borders use up the whole minimum size, which leaves the centre no width; its scale becomes
  // exactly 0 and not negative.
  EXPECT_EQ(sprite.pieceBitmaps[4]->get_scaleX(), 0);
}
