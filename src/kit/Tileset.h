#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Rectangle.h"

namespace kit {

// One sheet picture cut into numbered rectangles: ids 0, 1, 2 ... in the
// order the rectangles were added.
class Tileset {
 public:
  explicit Tileset(std::shared_ptr<BitmapData> bitmapData, std::vector<Rectangle> rects = {})
      : bitmapData_(std::move(bitmapData)), rects_(std::move(rects)) {}

  const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
  void set_bitmapData(std::shared_ptr<BitmapData> bd) { bitmapData_ = std::move(bd); }

  // Returns the new rectangle's id.
  int32_t addRect(const Rectangle& rect) {
    rects_.push_back(rect);
    return static_cast<int32_t>(rects_.size()) - 1;
  }
  bool hasRect(int32_t id) const { return id >= 0 && id < get_numRects(); }
  // The rectangle of an id; an all-zero rectangle for an unknown id.
  Rectangle getRect(int32_t id) const { return hasRect(id) ? rects_[id] : Rectangle(); }
  int32_t get_numRects() const { return static_cast<int32_t>(rects_.size()); }
  const std::vector<Rectangle>& rects() const { return rects_; }

 private:
  std::shared_ptr<BitmapData> bitmapData_;
  std::vector<Rectangle> rects_;
};

}  // namespace kit
