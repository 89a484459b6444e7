#pragma once

#include <array>
#include <memory>

#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {
class BitmapData;
}

namespace ui {

// A nine-slice frame: a small source picture cut along two vertical and two
// horizontal lines into nine pieces, so that it stretches to any size. The
// corners keep their size, the edges stretch along one axis and the centre
// rectangle along both. The pieces are cut once, so a frame of any size
// costs only nine scaled draws. Never changes after construction.
//
// With the centre rectangle M of the W x H source, the borders are
// L = M.x, T = M.y, R = W - M.right and B = H - M.bottom.
class FrameBitmapData {
 public:
  using PieceRects = std::array<kit::Rectangle, 9>;

  // Cuts the pieces. Throws "Invalid frame size: " + M's text form when M's
  // width or height is not above 0, and "Frame centre <M> lies outside its
  // W x H picture" when M does not lie inside the source.
  FrameBitmapData(const kit::BitmapData& bitmapData, const kit::Rectangle& scale9Rect);

  // Top-left, top, top-right, left, centre, right, bottom-left, bottom,
  // bottom-right. A piece with no pixels (a border of width 0) is null.
  std::array<std::shared_ptr<kit::BitmapData>, 9> pieceBitmapDatas;
  kit::Rectangle scale9Rect;
  // (W, H) of the source.
  kit::Point fullSize;

  // `size` raised to the smallest frame: on each axis the larger of its two
  // borders.
  kit::Point getMinimumSize(const kit::Point& size) const;
  // Where the nine pieces go in a frame of outer size `size` (first raised
  // to the minimum), in piece order, relative to the frame's top-left
  // corner. Below the sum of the two borders the middle gets width (or
  // height) 0 and the two borders share the size by their widths, so no
  // width is ever negative. `size` itself is not changed.
  PieceRects getPieceRects(const kit::Point& size) const;
  // rect grown by the borders: the outer area of a frame around rect.
  kit::Rectangle getExpandedForFrame(const kit::Rectangle& rect) const;
  // Draws the frame into target: around rect (expand true, rect is the
  // content area) or along it (expand false, rect is the outer area).
  void drawIntoBitmapData(kit::BitmapData& target, const kit::Rectangle& rect, bool expand = true) const;

 private:
  double left() const { return scale9Rect.x; }
  double top() const { return scale9Rect.y; }
  double right() const { return fullSize.x - scale9Rect.right(); }
  double bottom() const { return fullSize.y - scale9Rect.bottom(); }
};

}  // namespace ui
