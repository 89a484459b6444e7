#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Point.h"
#include "kit/Sprite.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace test {

// A clipped list of coloured text lines that grows at the bottom and
// scrolls its older lines up and out of its box; the fast booth keeps two,
// the speech log (what is said during a visit) and the day log (one line a
// finished visit, and the day's news and night events). Text in
// "regular_short"; a missing font throws "Font not found: regular_short".
class FastBoothLog : public kit::Sprite {
 public:
  // size: the box, x its width and y its height, in canvas pixels.
  explicit FastBoothLog(kit::Point size);

  // The lines on display, oldest first; each is a child of the log.
  std::vector<std::shared_ptr<pxBitmapFont::PxTextField>> lines;
  kit::Point size;

  // Appends a line (wrapped to the box's width less the pads) below the
  // newest; when it does not fit, every line moves up by what is missing and
  // a line whose bottom is then above the box's top leaves.
  void addLine(const std::string& text, uint32_t color = 0xFFFFFF);
  void clearLines();
  // Just below the newest line; 0 without lines.
  double getBottomY() const;
};

}  // namespace test
