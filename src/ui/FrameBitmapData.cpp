/*
 * Cuts a picture into nine pieces and draws them back at another size, with getPieceRects
 * supplying the layout for both jobs. The constructor asks it for the layout at the source's own
 * size, which gives the cutting rectangles, and drawIntoBitmapData asks for the target size and
 * scales each stored piece to its new rectangle. Both rely on the same piece order, so an index
 * means the same piece throughout.
 */
#include "ui/FrameBitmapData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Num.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"

namespace ui {

FrameBitmapData::FrameBitmapData(const kit::BitmapData& bitmapData, const kit::Rectangle& rect)
    : scale9Rect(rect), fullSize(bitmapData.get_width(), bitmapData.get_height()) {
  const kit::Rectangle& m = scale9Rect;
  // The negated comparisons also reject NaN, which a plain `<= 0` test would let through.
  if (!(m.width > 0) || !(m.height > 0)) throw std::runtime_error("Invalid frame size: " + m.toString());
  if (!(m.x >= 0) || !(m.y >= 0) || !(m.right() <= fullSize.x) || !(m.bottom() <= fullSize.y)) {
    throw std::runtime_error("Frame centre " + m.toString() + " lies outside its " +
                             std::to_string(bitmapData.get_width()) + " x " +
                             std::to_string(bitmapData.get_height()) + " picture");
  }
  const PieceRects rects = getPieceRects(fullSize);
  for (size_t i = 0; i < rects.size(); ++i) {
    const int32_t w = Num::truncToInt(rects[i].width);
    const int32_t h = Num::truncToInt(rects[i].height);
    // An empty piece stays null at its index, so the later pieces keep their places.
    if (w < 1 || h < 1) continue;
    auto piece = kit::BitmapData::create(w, h, true, 0x00000000);
    piece->copyPixels(bitmapData, rects[i], {0, 0});
    pieceBitmapDatas[i] = std::move(piece);
  }
}

kit::Point FrameBitmapData::getMinimumSize(const kit::Point& size) const {
  return {std::max(size.x, std::max(left(), right())), std::max(size.y, std::max(top(), bottom()))};
}

FrameBitmapData::PieceRects FrameBitmapData::getPieceRects(const kit::Point& requested) const {
  const kit::Point s = getMinimumSize(requested);
  // Column and row edges. A size below the sum of the two borders leaves no
  // middle and shares the size between the borders by their widths, in
  // whole pixels.
  const auto edges = [](double near, double far, double size, double(&e)[4]) {
    // With borders 10 and 12, a size of 100 gives edges 0, 10, 88, 100. A size of 16 is squeezed:
    // floor(160 / 22) = 7, so the columns are 7, 0 and 9 wide. The division is never by zero,
    // because squeezing needs near + far above a size that is itself at least 0.
    const bool squeezed = size < near + far;
    e[0] = 0;
    e[1] = squeezed ? std::floor(size * near / (near + far)) : near;
    e[2] = squeezed ? e[1] : size - far;
    e[3] = size;
  };
  double x[4], y[4];
  edges(left(), right(), s.x, x);
  edges(top(), bottom(), s.y, y);
  PieceRects out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = {x[c], y[r], x[c + 1] - x[c], y[r + 1] - y[r]};
  return out;
}

kit::Rectangle FrameBitmapData::getExpandedForFrame(const kit::Rectangle& rect) const {
  return {rect.x - left(), rect.y - top(), rect.width + left() + right(), rect.height + top() + bottom()};
}

void FrameBitmapData::drawIntoBitmapData(kit::BitmapData& target, const kit::Rectangle& rect,
                                         bool expand) const {
  const kit::Rectangle area = expand ? getExpandedForFrame(rect) : rect;
  const PieceRects rects = getPieceRects({area.width, area.height});
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto& piece = pieceBitmapDatas[i];
    const kit::Rectangle& r = rects[i];
    if (!piece || !(r.width > 0) || !(r.height > 0)) continue;
    // Scales from the piece's real pixel size, so a centre 8 pixels wide that must fill 78 is
    // stretched 9.75 times.
    const kit::Matrix m(r.width / piece->get_width(), 0, 0, r.height / piece->get_height(), r.x + area.x,
                        r.y + area.y);
    target.draw(*piece, &m);
  }
}

}  // namespace ui
