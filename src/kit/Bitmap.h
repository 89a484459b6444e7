#pragma once

#include <memory>
#include <string>

#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"

namespace kit {

// Shows a picture at its pixel size with its top-left corner at the
// origin. Pictures are always drawn with nearest-neighbour sampling; the
// smoothing flag is kept for the code that sets it. The pointer hits a
// bitmap's whole rectangle, the shape test only its pixels of non-zero
// alpha.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false)
      : DisplayObject(DisplayKind::BITMAP), bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {}

  // A bitmap of `bitmapData` named `name`, its top-left corner at (x, y).
  static std::shared_ptr<Bitmap> placed(std::shared_ptr<BitmapData> bitmapData, const std::string& name,
                                        double x, double y) {
    auto bitmap = std::make_shared<Bitmap>(std::move(bitmapData));
    bitmap->set_name(name);
    bitmap->set_x(x);
    bitmap->set_y(y);
    return bitmap;
  }

  const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
  void set_bitmapData(std::shared_ptr<BitmapData> bd) { bitmapData_ = std::move(bd); }
  bool get_smoothing() const { return smoothing_; }
  void set_smoothing(bool v) { smoothing_ = v; }

  bool hitTestContent(const Point& local, HitMode mode) const override;
  bool contentRect(Rectangle& out, bool withStrokes) const override;

 private:
  std::shared_ptr<BitmapData> bitmapData_;
  bool smoothing_ = false;
};

}  // namespace kit
