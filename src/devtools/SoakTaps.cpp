/*
 * Turns gestures into a queue of small steps and runs one per call of step, so that a click or a
 * drag spreads over several frames. The steps of one gesture share its places through a shared
 * pointer, filled in by its first step. Mouse events go to the stage, while pointer_ and pressed_
 * remember what clear needs to let go of a button.
 */
#include "devtools/SoakTaps.h"

#include <algorithm>
#include <cmath>

#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

SoakTaps::SoakTaps(kit::Stage& stage) : stage_(stage) {}

void SoakTaps::push(std::function<void()> act) { (running_ ? added_ : steps_).push_back(std::move(act)); }

void SoakTaps::step() {
  if (steps_.empty()) return;
  // Taken off the queue before it runs, so the step itself may push more or call clear.
  std::function<void()> act = std::move(steps_.front());
  steps_.pop_front();
  running_ = true;
  act();
  running_ = false;
  // What the step added comes next, in its order.
  while (!added_.empty()) {
    // Taken from the back so the order survives: with A and B added and C waiting, B then A go to
    // the front, giving A, B, C.
    steps_.push_front(std::move(added_.back()));
    added_.pop_back();
  }
}

void SoakTaps::move(const kit::Point& at) {
  pointer_ = at;
  stage_.injectMouseMove(at.x, at.y);
}

// Takes three frames: move, press, release. When the place isn't found the later two steps do
// nothing, but still use up their frames.
void SoakTaps::click(Where at) {
  auto place = std::make_shared<std::optional<kit::Point>>();
  push([this, at, place] {
    *place = at();
    if (*place) move(**place);
  });
  push([this, place] {
    if (!*place) return;
    stage_.injectMouseDown((*place)->x, (*place)->y);
    pressed_ = true;
  });
  push([this, place] {
    if (!*place) return;
    stage_.injectMouseUp((*place)->x, (*place)->y);
    pressed_ = false;
  });
}

void SoakTaps::drag(Where from, Where to) {
  auto ends = std::make_shared<std::pair<std::optional<kit::Point>, std::optional<kit::Point>>>();
  push([this, from, to, ends] {
    ends->first = from();
    ends->second = to();
    // With either end missing the whole drag is dropped before the press, so no button is left
    // down.
    if (!ends->first || !ends->second) return;
    move(*ends->first);
    stage_.injectMouseDown(ends->first->x, ends->first->y);
    pressed_ = true;
  });
  for (int32_t i = 1; i <= kCarryFrames + kRestFrames; ++i) {
    push([this, ends, i] {
      if (!ends->first || !ends->second) return;
      // Reaches 1 at frame 8 and is capped there, so the remaining frames rest on the target. From
      // x 100 to 180, frame 1 gives 110 and frame 4 gives 140.
      const double t = std::min(1.0, static_cast<double>(i) / kCarryFrames);
      move(kit::Point(std::floor(ends->first->x + (ends->second->x - ends->first->x) * t),
                      std::floor(ends->first->y + (ends->second->y - ends->first->y) * t)));
    });
  }
  push([this, ends] {
    if (!ends->first || !ends->second) return;
    stage_.injectMouseUp(ends->second->x, ends->second->y);
    pressed_ = false;
  });
}

void SoakTaps::then(std::function<void()> act) { push(std::move(act)); }

void SoakTaps::waitFor(std::function<bool()> test, int32_t frames) {
  push([this, test, frames] {
    // Puts itself back at the head of the queue through push. With 3 frames the test is asked at
    // most three times; a fourth step then ends the wait, and the gestures after it go on even if
    // the test never held.
    if (frames > 0 && !test()) waitFor(test, frames - 1);
  });
}

void SoakTaps::clear() {
  steps_.clear();
  added_.clear();
  if (pressed_) stage_.injectMouseUp(pointer_.x, pointer_.y);
  pressed_ = false;
}

kit::Point SoakTaps::middleOf(const kit::DisplayObject& object) {
  const kit::Rectangle b = object.getBounds(nullptr);
  return kit::Point(std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2));
}

// Tries a grid of points over the look and keeps the nearest one that a press would deliver to
// this item.
std::optional<kit::Point> SoakTaps::gripOf(kit::Stage& stage, const booth::Paper& paper,
                                           const kit::Rectangle& avoid, std::optional<kit::Point> near) {
  const booth::DeskItem& item = *paper.deskItem;
  const kit::DisplayObject& look =
      item.isOnDesk() ? static_cast<const kit::DisplayObject&>(item.openPage()) : item.closedLook();
  const kit::Rectangle r = look.getBounds(nullptr);
  const kit::Point aim = near.value_or(kit::Point(r.x + r.width / 2, r.y));
  // A look 160 by 96 is tried every 6 pixels; small ones never finer than every 2.
  const double step = std::max(2.0, std::floor(std::min(r.width, r.height) / 16));
  std::optional<kit::Point> best;
  double bestDistance = 0;
  for (double y = std::floor(r.y + 2); y < r.bottom() - 1; y += step) {
    for (double x = std::floor(r.x + 2); x < r.right() - 1; x += step) {
      if (avoid.contains(x, y) || x >= stage.get_stageWidth() || y >= stage.get_stageHeight()) continue;
      const double distance = (x - aim.x) * (x - aim.x) + (y - aim.y) * (y - aim.y);
      // The cheap distance check spares the search for a mouse target at points that can't win; on
      // a tie the point found first stays.
      if (best && distance >= bestDistance) continue;
      // The target may be a part deep inside the document, so its parents are climbed until the
      // item turns up; if it doesn't, something else takes the press there.
      for (const kit::DisplayObject* t = stage.findMouseTarget(x, y); t != nullptr; t = t->get_parent()) {
        if (t != &item) continue;
        best = kit::Point(x, y);
        bestDistance = distance;
        break;
      }
    }
  }
  return best;
}
