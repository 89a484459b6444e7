#pragma once

#include <cstdint>
#include <string>

#include "kit/Point.h"

namespace booth {

// The ink of a stamp: the font, place and colour of the date it prints on
// its imprint. Read from the "ink" elements of the document file.
struct InkDef {
  std::string id;
  // A font id of the fonts file.
  std::string dateFont;
  // Where the date's text field stands on the imprint picture.
  kit::Point datePos;
  // 0xRRGGBB.
  int32_t dateColor = 0;
};

}  // namespace booth
