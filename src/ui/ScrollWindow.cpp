/*
 * Scrolls a column of content under a fixed viewport. Wheel, arrows and the owner's calls all end
 * in setScroll, which rounds and clamps the value; update then turns it into the content's
 * position, its clip and the arrows' visibility. New breaks or a new content bottom pass through
 * update too, so the picture follows at once.
 */
#include "ui/ScrollWindow.h"

#include <algorithm>
#include <cmath>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"

namespace ui {

ScrollWindow::ScrollWindow(const kit::Rectangle& viewport_, const kit::Rectangle& hitArea, double step,
                           double arrowX, uint32_t arrowColor)
    : viewport(viewport_), step_(std::max(1.0, step)) {
  set_name("scrollWindow");
  // Where the wheel reaches the window: an invisible fill.
  get_graphics().beginFill(0x000000, 0);
  get_graphics().drawRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
  get_graphics().endFill();

  content = std::make_shared<kit::Sprite>();
  content->set_name("content");
  content->set_x(viewport.x);
  addChild(content);

  // The triangle sits floor((12 - 4) / 2) = 4 pixels inside its press area. Moving each area 4
  // pixels outward puts the visible arrow flush with the viewport's edge.
  const double half = std::floor((kArrowPressSize - kArrowHeight) / 2.0);
  upArrow = makeArrow("up", true, arrowX, viewport.y - half, arrowColor);
  downArrow =
      makeArrow("down", false, arrowX, viewport.y + viewport.height - kArrowPressSize + half, arrowColor);
  // An arrow press moves three steps, a wheel step one. The callbacks hold a plain this, and the
  // handles are kept so that dispose can remove them.
  upHandle_ = upArrow->addMouseListener(kit::MouseEvent::MOUSE_DOWN,
                                        [this](kit::MouseEvent&) { setScroll(scroll_ - step_ * 3); });
  downHandle_ = downArrow->addMouseListener(kit::MouseEvent::MOUSE_DOWN,
                                            [this](kit::MouseEvent&) { setScroll(scroll_ + step_ * 3); });
  wheelHandle_ =
      addMouseListener(kit::MouseEvent::MOUSE_WHEEL, [this](kit::MouseEvent& e) { scrollBySteps(e.delta); });
  // Comes last because update uses content and both arrows.
  update();
}

ScrollWindow::~ScrollWindow() = default;

std::shared_ptr<kit::Sprite> ScrollWindow::makeArrow(const char* name, bool up, double x, double y,
                                                     uint32_t color) {
  auto arrow = std::make_shared<kit::Sprite>();
  arrow->set_name(name);
  arrow->set_buttonMode(true);
  arrow->set_x(x);
  arrow->set_y(y);
  // The press area, larger than the arrow.
  const double left = std::floor((kArrowWidth - kArrowPressSize) / 2.0);
  arrow->get_graphics().beginFill(0x000000, 0);
  arrow->get_graphics().drawRect(left, 0, kArrowPressSize, kArrowPressSize);
  arrow->get_graphics().endFill();
  // A solid triangle, one pixel narrower on each side a row.
  auto picture = kit::BitmapData::create(kArrowWidth, kArrowHeight, true, 0);
  for (int32_t row = 0; row < kArrowHeight; ++row) {
    // The up arrow's insets run 3, 2, 1, 0, giving rows 1, 3, 5 and 7 pixels wide; the down
    // arrow's run the other way.
    const int32_t inset = up ? kArrowHeight - 1 - row : row;
    picture->fillRect(kit::Rectangle(inset, row, kArrowWidth - 2 * inset, 1), 0xFF000000u | color);
  }
  auto bitmap = std::make_shared<kit::Bitmap>(picture);
  bitmap->set_y(std::floor((kArrowPressSize - kArrowHeight) / 2.0));
  arrow->addChild(bitmap);
  addChild(arrow);
  return arrow;
}

void ScrollWindow::setContentBottom(double bottom) {
  // With a viewport from 10 to 110, a bottom of 150.5 gives ceil(40.5) = 41. Setting the scroll
  // again pulls it back when the range has shrunk.
  maxScroll_ = std::max(0.0, std::ceil(bottom - (viewport.y + viewport.height)));
  setScroll(scroll_);
}

void ScrollWindow::setScroll(double value) {
  // Clamping would let a NaN through, since every comparison with it is false.
  if (std::isnan(value)) value = 0;
  scroll_ = std::clamp(std::round(value), 0.0, maxScroll_);
  update();
}

void ScrollWindow::reveal(double top, double bottom) {
  double value = scroll_;
  if (top - value < viewport.y) value = top - viewport.y;
  // Tests the value the line above may have changed, so the bottom wins.
  if (bottom - value > viewport.y + viewport.height) value = bottom - (viewport.y + viewport.height);
  setScroll(value);
}

void ScrollWindow::scrollBySteps(int32_t steps) { setScroll(scroll_ - step_ * steps); }

void ScrollWindow::setBreaks(std::vector<double> ys) {
  // The binary searches in update need ascending order.
  std::sort(ys.begin(), ys.end());
  breaks_ = std::move(ys);
  update();
}

void ScrollWindow::update() {
  // The content's stretch behind the window, narrowed to the breaks inside
  // it.
  double top = viewport.y + scroll_;
  double bottom = top + viewport.height;
  // With breaks every 30 pixels and a window over 10 to 110, the stretch becomes 30 to 90. When no
  // break lies inside, from ends up past to and the height becomes 0.
  if (!breaks_.empty()) {
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), top);
    const auto last = std::upper_bound(breaks_.begin(), breaks_.end(), bottom);
    const double from = first != breaks_.end() ? *first : bottom;
    const double to = last != breaks_.begin() ? *(last - 1) : top;
    top = from;
    bottom = std::max(from, to);
  }
  shownTop_ = top;
  shownBottom_ = bottom;
  // A child at y shows at y - scroll, and only within [top, bottom].
  content->set_y(top - scroll_);
  content->set_scrollRect(kit::Rectangle(viewport.x, top, viewport.width, bottom - top));
  upArrow->set_visible(scroll_ > 0);
  downArrow->set_visible(scroll_ < maxScroll_);
}

void ScrollWindow::dispose() {
  wheelHandle_.remove();
  upHandle_.remove();
  downHandle_.remove();
}

}  // namespace ui
