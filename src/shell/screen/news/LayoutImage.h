#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/Rectangle.h"

namespace kit {
class BitmapData;
}

namespace screen {

// Where the morning newspaper's five articles go: a small picture, one of
// six picked by the day, with an area of one key colour per article. Ten
// picture pixels make one of the page's four columns, one pixel one of its
// 26 lines. Only red, green and blue are compared (alpha is ignored); any
// other colour is ignored.
class LayoutImage {
 public:
  static constexpr int32_t kNumPictures = 6;
  static constexpr int32_t kPixelsPerColumn = 10;
  // The key colours, in the order of the articles they place.
  static constexpr uint32_t kKeys[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};

  // "assets/NewsLayout" + (day mod 6) + ".png".
  static std::string picturePath(int32_t dayNumber);

  // The layout of that day's picture from the asset pack (its error when
  // the picture is missing).
  explicit LayoutImage(int32_t dayNumber);
  // The layout of a picture.
  explicit LayoutImage(const kit::BitmapData& picture);

  // Five rectangles, one per key colour in key order: x and width in
  // columns (rounded, halves up), y and height in lines. A key the picture
  // lacks gives an empty rectangle (noted in `problems`).
  std::vector<kit::Rectangle> rects;
  // What the picture lacks, one line per key colour.
  std::vector<std::string> problems;

 private:
  void read(const kit::BitmapData& picture, const std::string& name);
};

}  // namespace screen
