#pragma once

#include <memory>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Point.h"

namespace booth {

// A page's inner picture with its marker pixels painted over, and where each
// of its marks stands, in the order of the page's marks (pixels of the
// picture).
struct BitmapDataAndMarkPositions {
  std::shared_ptr<kit::BitmapData> bitmapData;
  std::vector<kit::Point> markPositions;
};

}  // namespace booth
