#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
}

namespace ui {

// A window onto a column of content taller than the room it has: only the
// part inside `viewport` shows (and takes the pointer), and the content
// scrolls up and down under it. The player scrolls with the mouse wheel
// over the window or by pressing the small arrows beside it, which show
// while there is more above or below; the owner scrolls it to bring a part
// into view (reveal) or to the end.
//
// Content is added to `content` in the owner's coordinates, as if nothing
// scrolled: at scroll 0 a child at y shows at y. `setContentBottom` tells
// how far the content reaches; the scroll runs from 0 to the amount the
// content overhangs the viewport's bottom (0 when it does not).
class ScrollWindow : public kit::Sprite, public IDisposable {
 public:
  // Colour of the arrows (the night report's status colour by default).
  static constexpr uint32_t kArrowColor = 0x556855;
  // The arrows: 7 x 4 pixels, drawn in a press area this size.
  static constexpr int32_t kArrowWidth = 7;
  static constexpr int32_t kArrowHeight = 4;
  static constexpr int32_t kArrowPressSize = 12;

  // `viewport`: the part of the owner where the content shows. `hitArea`:
  // where the wheel scrolls (within the viewport; the rest of it lets the
  // pointer through to what lies under it). `step`: pixels per wheel step
  // and arrow press. The arrows stand at `arrowX`, the up arrow at the
  // viewport's top, the down arrow at its bottom.
  ScrollWindow(const kit::Rectangle& viewport, const kit::Rectangle& hitArea, double step, double arrowX,
               uint32_t arrowColor = kArrowColor);
  ~ScrollWindow() override;

  // How far down the content reaches, in the owner's coordinates; keeps
  // the scroll within its new range.
  void setContentBottom(double bottom);
  // Where the window may cut the content (the tops and bottoms of its
  // lines, in the owner's coordinates): what would show only in part at
  // the window's top or bottom edge is not shown at all. Without breaks
  // the window cuts anywhere.
  void setBreaks(std::vector<double> ys);
  // The part of the content shown at the current scroll, in the owner's
  // coordinates as if nothing scrolled.
  double get_shownTop() const { return shownTop_; }
  double get_shownBottom() const { return shownBottom_; }
  double get_maxScroll() const { return maxScroll_; }
  double get_scroll() const { return scroll_; }
  // Scrolls to `value`, held within 0 and the maximum, in whole pixels.
  void setScroll(double value);
  // Scrolls as little as needed to show the content from `top` to `bottom`
  // (the bottom first when the part is taller than the viewport).
  void reveal(double top, double bottom);
  void scrollToEnd() { setScroll(maxScroll_); }
  // A wheel step away from the player scrolls up (towards the top).
  void scrollBySteps(int32_t steps);

  // Stops listening to the pointer.
  void dispose() override;

  const kit::Rectangle viewport;
  // The scrolled sprite: its children are the content.
  std::shared_ptr<kit::Sprite> content;
  std::shared_ptr<kit::Sprite> upArrow;
  std::shared_ptr<kit::Sprite> downArrow;

 private:
  std::shared_ptr<kit::Sprite> makeArrow(const char* name, bool up, double x, double y, uint32_t color);
  void update();

  double step_ = 1;
  double scroll_ = 0;
  double maxScroll_ = 0;
  std::vector<double> breaks_;
  double shownTop_ = 0;
  double shownBottom_ = 0;
  kit::ListenerHandle wheelHandle_;
  kit::ListenerHandle upHandle_;
  kit::ListenerHandle downHandle_;
};

}  // namespace ui
