/*
 * Turns a day's small picture into page areas by finding the bounds of each key colour and scaling
 * them across to columns.
 */
#include "shell/screen/news/LayoutImage.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/Num.h"
#include "core/Trace.h"
#include "entrants/News.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace screen {

// The newspaper chooses a story for each area of a page.
static_assert(std::size(LayoutImage::kKeys) == News::kPageAreas);

// Day 8 gives picture 2; day -1 leaves a remainder of -1, which becomes 5.
std::string LayoutImage::picturePath(int32_t dayNumber) {
  // The remainder is kept non-negative, so that any day has a picture.
  const int32_t k = ((dayNumber % kNumPictures) + kNumPictures) % kNumPictures;
  return "assets/NewsLayout" + Num::formatInt(k) + ".png";
}

LayoutImage::LayoutImage(int32_t dayNumber) {
  const std::string path = picturePath(dayNumber);
  read(*Art::getBitmapData(path), path);
}

LayoutImage::LayoutImage(const kit::BitmapData& picture) { read(picture, "the layout picture"); }

void LayoutImage::read(const kit::BitmapData& picture, const std::string& name) {
  for (const uint32_t key : kKeys) {
    kit::Rectangle r = picture.getColorBoundsRect(0xFFFFFF, key, true);
    if (r.width <= 0 || r.height <= 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(key));
      problems.push_back(name + " has no area of the key colour 0x" + hex);
      Trace::warn(problems.back());
      // The empty rectangle holds the key's place, so later areas keep the index of their article.
      rects.emplace_back();
      continue;
    }
    // An x of 19 pixels becomes column 2, while a width of 4 becomes 0, which NewsPage::addArticle
    // leaves out.
    r.x = std::floor(r.x / kPixelsPerColumn + 0.5);
    r.width = std::floor(r.width / kPixelsPerColumn + 0.5);
    rects.push_back(r);
  }
}

}  // namespace screen
