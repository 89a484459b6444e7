/*
 * Draws the mouse pointer and works out which object it points at. Each ENTER_FRAME of the
 * followed stage turns the mouse position into a stage point, and findClickTarget filters and
 * depth-sorts the objects there. The winner and its ancestors are asked for a picture first, then
 * tested for the hand, and the arrow is what remains. One static slot holds a plain pointer to the
 * latest cursor, which the constructor sets and dispose() or the destructor clears.
 */
#include "ui/MouseCursor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Util.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Event.h"
#include "kit/Stage.h"
#include "media/Art.h"

namespace ui {

namespace {

MouseCursor*& instanceSlot() {
  static MouseCursor* instance = nullptr;
  return instance;
}

// The object itself, then its ancestors up to the root.
std::vector<const kit::DisplayObject*> chainOf(const kit::DisplayObject& o) {
  std::vector<const kit::DisplayObject*> out;
  for (const kit::DisplayObject* p = &o; p != nullptr; p = p->get_parent()) out.push_back(p);
  return out;
}

}  // namespace

MouseCursor::MouseCursor(std::shared_ptr<kit::Stage> stage) {
  instanceSlot() = this;
  handBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/CursorHand.png"));
  handBitmap->set_x(-6);
  handBitmap->set_y(-2);
  addChild(handBitmap);
  arrowBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/CursorArrow.png"));
  arrowBitmap->set_x(-1);
  arrowBitmap->set_y(-1);
  addChild(arrowBitmap);
  handBitmap->set_visible(false);
  set_mouseEnabled(false);
  set_mouseChildren(false);
  if (!stage) stage = Util::get_stage();
  stage_ = stage;
  if (stage)
    enterFrameHandle_ =
        stage->addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) { stage_onEnterFrame(); });
}

MouseCursor::~MouseCursor() {
  // The listener captures a bare this, so it must be gone before the object is.
  enterFrameHandle_.remove();
  // A newer cursor may have taken the slot already; the comparison leaves that one in place.
  if (instanceSlot() == this) instanceSlot() = nullptr;
}

std::shared_ptr<MouseCursor> MouseCursor::create(std::shared_ptr<kit::Stage> stage) {
  return std::make_shared<MouseCursor>(std::move(stage));
}

void MouseCursor::dispose() {
  enterFrameHandle_.remove();
  enterFrameHandle_ = kit::ListenerHandle();
  // With the listener removed no later frame would bring the system pointer back, so it is done
  // here.
  if (const auto stage = stage_.lock()) stage->set_systemCursorVisible(true);
  if (instanceSlot() == this) instanceSlot() = nullptr;
}

void MouseCursor::stage_onEnterFrame() {
  const auto stage = stage_.lock();
  if (!stage) return;
  const kit::Point p(stage->get_mouseX(), stage->get_mouseY());
  const kit::Point l = get_parent() != nullptr ? get_parent()->globalToLocal(p) : p;
  // Rounds to whole units with halves going up: 10.5 becomes 11 and -0.5 becomes 0.
  set_x(std::floor(l.x + 0.5));
  set_y(std::floor(l.y + 0.5));

  // The own pictures are hidden before the search because findClickTarget skips hidden objects;
  // one left visible under the mouse could be taken for the target.
  handBitmap->set_visible(false);
  arrowBitmap->set_visible(false);
  for (const auto& [name, bitmap] : customBitmaps) bitmap->set_visible(false);

  kit::Bitmap* shown = arrowBitmap.get();
  if (const std::shared_ptr<kit::DisplayObject> target = findClickTarget(p, stage.get())) {
    std::optional<std::string> wish;
    // Runs from the target outwards and stops at the first answer, so an inner object's wish beats
    // its container's, and any wish beats the hand.
    for (kit::DisplayObject* o = target.get(); o != nullptr && !wish; o = o->get_parent()) {
      if (auto* asker = dynamic_cast<MouseCursorTarget*>(o))
        wish = asker->getCursorAssetName(o->globalToLocal(p));
    }
    if (wish) {
      auto& custom = customBitmaps[*wish];
      if (!custom) {
        custom = std::make_shared<kit::Bitmap>(Art::getBitmapData(*wish));
        const auto& data = custom->get_bitmapData();
        // Rounding down keeps the offset whole: a picture 15 wide gets x = -7.
        custom->set_x(-std::floor(data->get_width() * 0.5));
        custom->set_y(-std::floor(data->get_height() * 0.5));
        addChild(custom);
      }
      shown = custom.get();
    } else if (hasHandCursor(target.get())) {
      shown = handBitmap.get();
    }
  }
  shown->set_visible(true);
  stage->set_systemCursorVisible(!(get_stage() != nullptr && isVisible(*this)));
}

bool MouseCursor::hasHandCursor(const kit::DisplayObject* o) {
  for (; o != nullptr && o->get_visible(); o = o->get_parent()) {
    const auto* sprite = dynamic_cast<const kit::Sprite*>(o);
    if (sprite != nullptr && sprite->get_buttonMode() && sprite->get_useHandCursor()) return true;
  }
  return false;
}

MouseCursor* MouseCursor::get_instance() { return instanceSlot(); }

std::shared_ptr<kit::DisplayObject> MouseCursor::findClickTarget(const kit::Point& stagePoint,
                                                                 kit::Stage* stage) {
  std::shared_ptr<kit::Stage> held;
  if (stage == nullptr) {
    held = Util::get_stage();
    stage = held.get();
  }
  if (stage == nullptr) return nullptr;
  std::vector<std::shared_ptr<kit::DisplayObject>> list;
  for (const auto& o : stage->getObjectsUnderPoint(stagePoint)) {
    if (!isVisible(*o)) continue;
    // The strip test below looks at the list entries themselves, not their ancestors, so a strip
    // hit through its bitmap is recognised only after this swap.
    if (o->kind() == kit::DisplayKind::BITMAP && o->get_parent() != nullptr) {
      if (auto parent = o->get_parent()->sharedFromThis()) list.push_back(std::move(parent));
    } else {
      list.push_back(o);
    }
  }
  // Entries that compare as 0 keep the order the stage gave them.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return compareDepths(*a, *b) < 0; });
  if (list.empty()) return nullptr;
  if (list.size() >= 2 && dynamic_cast<IConsoleStrip*>(list[0].get()) != nullptr) return list[1];
  return list[0];
}

bool MouseCursor::isVisible(const kit::DisplayObject& o) {
  for (const kit::DisplayObject* p = &o; p != nullptr; p = p->get_parent())
    if (!p->get_visible()) return false;
  return true;
}

int32_t MouseCursor::compareDepths(const kit::DisplayObject& a, const kit::DisplayObject& b) {
  if (&a == &b) return 0;
  const auto as = chainOf(a), bs = chainOf(b);
  // An ancestor is drawn before its contents, so whichever object lies inside the other counts as
  // on top.
  if (std::find(as.begin() + 1, as.end(), &b) != as.end()) return -1;
  if (std::find(bs.begin() + 1, bs.end(), &a) != bs.end()) return 1;
  for (size_t i = 1; i < as.size(); ++i) {
    const auto j = std::find(bs.begin() + 1, bs.end(), as[i]);
    if (j == bs.end()) continue;
    // as[i] is the nearest common ancestor and has a child, so it must be a container and the cast
    // holds. The two branches below it decide: with a's branch at index 5 and b's at 2 the result
    // is 2 - 5 = -3, a on top.
    const auto* n = static_cast<const kit::DisplayObjectContainer*>(as[i]);
    const kit::DisplayObject& aChild = *as[i - 1];
    const kit::DisplayObject& bChild = **(j - 1);
    return n->getChildIndex(bChild) - n->getChildIndex(aChild);
  }
  return 0;
}

// Only forgets the pointer; a cursor that still exists keeps its listener and goes on following
// the mouse.
void MouseCursor::reset() { instanceSlot() = nullptr; }

}  // namespace ui
