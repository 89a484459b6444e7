// Util's display helpers: fills, bounds of display objects, the stage and
// external links.
#include <cmath>

#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "kit/Stage.h"
#include "kit/System.h"

namespace {

// Held weakly, so this reference does not keep the stage alive; get_stage gives null once its
// owners have let it go.
std::weak_ptr<kit::Stage>& programStage() {
  static std::weak_ptr<kit::Stage> stage;
  return stage;
}

// b is taken as the bottom-right corner and nothing is reordered: a = (10, 0) and b = (4, 5) give
// a width of -6.
kit::Rectangle spanning(const kit::Point& a, const kit::Point& b) { return {a.x, a.y, b.x - a.x, b.y - a.y}; }

// A coordinate of the area as a pixel index, kept within [lo, hi] so that a
// huge or not-a-number area cannot run the walk for ever.
int64_t index(double v, int64_t lo, int64_t hi) {
  if (!(v == v)) return lo;
  const double t = std::trunc(v);
  // The limits are compared as doubles before the cast, because converting a double outside the
  // int64_t range is undefined.
  if (t < static_cast<double>(lo)) return lo;
  if (t > static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(t);
}

}  // namespace

std::shared_ptr<kit::Stage> Util::get_stage() { return programStage().lock(); }

void Util::set_stage(const std::shared_ptr<kit::Stage>& stage) { programStage() = stage; }

void Util::reset() { programStage().reset(); }

void Util::openExternalLink(const std::string& url) {
  if (const std::shared_ptr<kit::Stage> stage = get_stage()) {
    if (stage->get_displayState() == kit::StageDisplayState::FULL_SCREEN) {
      stage->set_displayState(kit::StageDisplayState::NORMAL);
    }
  }
  kit::System::openUrl(url);
}

std::shared_ptr<kit::Bitmap> Util::makeFillBitmap(int32_t width, int32_t height, uint32_t colour) {
  auto bitmap = std::make_shared<kit::Bitmap>(kit::BitmapData::create(10, 10, false, 0xFF000000u | colour));
  // The picture is 10 pixels wide, so a width of 25 needs a scale of 2.5; the double divisor keeps
  // the fraction.
  bitmap->set_scaleX(width / 10.0);
  bitmap->set_scaleY(height / 10.0);
  return bitmap;
}

kit::Matrix Util::createTranslationMatrix(double tx, double ty) {
  kit::Matrix m;
  m.translate(tx, ty);
  return m;
}

void Util::drawBitmapDataOffsetIntoGraphics(kit::Graphics& graphics,
                                            const std::shared_ptr<kit::BitmapData>& bitmap,
                                            const std::optional<kit::Point>& offset) {
  if (!bitmap) return;
  const kit::Point at = offset.value_or(kit::Point(0, 0));
  if (offset) {
    // Moves the fill by the same offset as the rectangle below, so that the picture's corner falls
    // on the rectangle's corner.
    const kit::Matrix m = createTranslationMatrix(at.x, at.y);
    graphics.beginBitmapFill(bitmap, &m, false, false);
  } else {
    graphics.beginBitmapFill(bitmap, nullptr, false, false);
  }
  graphics.drawRect(at.x, at.y, bitmap->get_width(), bitmap->get_height());
  graphics.endFill();
}

// Picks a base rectangle, takes off the parent's scrolling, then grows it for touch. Only the
// direct parent's scroll rectangle is looked at, and the shift also applies to the (0, 0, 1, 1)
// used when there is neither a scroll rectangle nor a stage.
kit::Rectangle Util::getBoundsInStage(const kit::DisplayObject& object, bool large) {
  kit::Rectangle r(0, 0, 1, 1);
  if (const auto& scroll = object.get_scrollRect()) {
    r = spanning(object.localToGlobal(scroll->topLeft()), object.localToGlobal(scroll->bottomRight()));
  } else if (const kit::Stage* stage = object.get_stage()) {
    r = object.getBounds(stage);
  }
  if (const kit::DisplayObjectContainer* parent = object.get_parent()) {
    if (const auto& scroll = parent->get_scrollRect()) {
      r.x -= scroll->x * ScreenSettings::resMult();
      r.y -= scroll->y * ScreenSettings::resMult();
    }
  }
  if (large && ScreenSettings::largerTouchTargets()) {
    const double grow = 6.0 * ScreenSettings::resMult();
    r.inflate(grow, grow);
  }
  return r;
}

kit::Rectangle Util::getBoundsInSpace(const kit::DisplayObject& object, const kit::DisplayObject& space,
                                      bool large) {
  // The touch margin is added in stage units before the conversion, so it scales with the space:
  // in a space shown at twice the size, 6 stage units become 3.
  const kit::Rectangle r = getBoundsInStage(object, large);
  return spanning(space.globalToLocal(r.topLeft()), space.globalToLocal(r.bottomRight()));
}

bool Util::getRectContainsRect(const kit::Rectangle& outer, const kit::Rectangle& inner) {
  return inner.x >= outer.x && inner.right() <= outer.right() && inner.y >= outer.y &&
         inner.bottom() <= outer.bottom();
}

// The position is scaled as well, about the origin: (10, 20, 30, 40) at 0.5 gives (5, 10, 15, 20).
kit::Rectangle Util::getScaledRect(const kit::Rectangle& rect, double scale) {
  return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

kit::Rectangle Util::getSolidBoundsRect(const kit::BitmapData& bitmap,
                                        const std::optional<kit::Rectangle>& area) {
  const kit::Rectangle a = area.value_or(kit::Rectangle(0, 0, bitmap.get_width(), bitmap.get_height()));
  // The limits start inside out, minimum at the far edges and maximum at the near ones, so that
  // solid pixels can pull them into place. If none is found, an area 10 wide at x = 0 reports a
  // width of 0 - 10 + 1 = -9.
  double minX = a.right();
  double minY = a.bottom();
  double maxX = a.x;
  double maxY = a.y;
  // Pixels outside the picture read 0, so the walk may stop at its edges.
  const int64_t x0 = index(a.x, 0, bitmap.get_width());
  const int64_t x1 = index(a.right(), 0, bitmap.get_width());
  const int64_t y0 = index(a.y, 0, bitmap.get_height());
  const int64_t y1 = index(a.bottom(), 0, bitmap.get_height());
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      const uint32_t argb = bitmap.getPixel32(static_cast<int32_t>(x), static_cast<int32_t>(y));
      if ((argb >> 24) == 0) continue;
      const double px = static_cast<double>(x);
      const double py = static_cast<double>(y);
      if (px < minX) minX = px;
      if (py < minY) minY = py;
      if (px > maxX) maxX = px;
      if (py > maxY) maxY = py;
    }
  }
  // Both ends are indexes of pixels that count, hence the + 1: solid columns 3 to 5 are 3 wide.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}
