/*
 * Turns raw pointer, key and window input into events on display objects. A move, press, release
 * or wheel turn stores the position, searches the display tree for the target, sends the out and
 * over events if the target changed, and then sends its own event, so listeners learn of the
 * crossing first. The hovered, pressed, last clicked and focused objects are held as weak
 * pointers, which keep no removed object alive; strong ones are taken while events run, because a
 * listener may drop the object.
 */
#include "kit/Stage.h"

#include <string_view>

#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/System.h"

namespace kit {

namespace {

bool isAncestorOrSelf(const DisplayObject* a, const DisplayObject* of) {
  for (const DisplayObject* o = of; o != nullptr; o = o->get_parent())
    if (o == a) return true;
  return false;
}

// The pointer target inside container c at a point in c's content
// coordinates, or null when nothing that takes the pointer lies there.
DisplayObject* findIn(DisplayObjectContainer& c, const Point& local) {
  const auto& kids = c.children();
  // Goes from the last child, which lies on top, to the first, so the first hit is the topmost
  // one.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    DisplayObject& child = **it;
    if (!child.get_visible()) continue;
    Matrix inv;
    // A matrix without an inverse, such as a scale of 0, leaves no area to hit and no way to map
    // the point.
    if (!child.getFullMatrix().invertInto(inv)) continue;
    const Point p = inv.transformPoint(local);
    const auto& sr = child.get_scrollRect();
    // The rectangle is in the child's own coordinates, hence the test after the mapping; a miss
    // rules out the child's whole subtree.
    if (sr && !sr->contains(p.x, p.y)) continue;
    if (child.isContainer()) {
      auto& cc = static_cast<DisplayObjectContainer&>(child);
      // The search does not descend here: the container takes the hit itself or, when not
      // mouse-enabled, lets it through to the siblings below.
      if (!cc.get_mouseChildren()) {
        if (cc.get_mouseEnabled() && cc.hitTestLocal(p, HitMode::MOUSE)) return &cc;
        continue;
      }
      if (DisplayObject* t = findIn(cc, p)) return t;
    } else if (child.get_mouseEnabled() && child.hitTestContent(p, HitMode::MOUSE)) {
      // Pictures, shapes and tile maps take the pointer for their container.
      if (c.get_mouseEnabled()) return &c;
    }
  }
  // The container's own content lies below its children, so it is tried last.
  if (c.get_mouseEnabled() && c.hitTestContent(local, HitMode::MOUSE)) return &c;
  return nullptr;
}

const char* downType(MouseButton b) {
  switch (b) {
    case MouseButton::RIGHT:
      return MouseEvent::RIGHT_MOUSE_DOWN;
    case MouseButton::MIDDLE:
      return MouseEvent::MIDDLE_MOUSE_DOWN;
    default:
      return MouseEvent::MOUSE_DOWN;
  }
}

const char* upType(MouseButton b) {
  switch (b) {
    case MouseButton::RIGHT:
      return MouseEvent::RIGHT_MOUSE_UP;
    case MouseButton::MIDDLE:
      return MouseEvent::MIDDLE_MOUSE_UP;
    default:
      return MouseEvent::MOUSE_UP;
  }
}

const char* clickType(MouseButton b) {
  switch (b) {
    case MouseButton::RIGHT:
      return MouseEvent::RIGHT_CLICK;
    case MouseButton::MIDDLE:
      return MouseEvent::MIDDLE_CLICK;
    default:
      return MouseEvent::CLICK;
  }
}

}  // namespace

Stage::Stage(int32_t width, int32_t height)
    : DisplayObjectContainer(DisplayKind::STAGE),
      stageWidth_(width > 0 ? width : 0),
      stageHeight_(height > 0 ? height : 0) {}

Stage::~Stage() = default;

// Gives null while the object is off this stage, but keeps the weak pointer: an object put back on
// the stage has the focus again.
DisplayObject* Stage::get_focus() const {
  const auto f = focus_.lock();
  return f && f->get_stage() == this ? f.get() : nullptr;
}

void Stage::set_focus(DisplayObject* object) {
  if (object == nullptr) {
    focus_.reset();
  } else {
    focus_ = object->sharedFromThis();
  }
}

// Falls back to the stage on a miss, so callers can use the result without a null check.
DisplayObject* Stage::findMouseTarget(double x, double y) {
  DisplayObject* t = findIn(*this, globalToLocal({x, y}));
  return t != nullptr ? t : this;
}

void Stage::dispatchMouse(DisplayObject* target, const char* type, DisplayObject* related, int32_t delta) {
  const std::string_view t(type);
  const bool bubbles = t != MouseEvent::ROLL_OVER && t != MouseEvent::ROLL_OUT;
  MouseEvent e(type, bubbles);
  // The position, button and modifiers come from the stage's fields, so callers must update those
  // before dispatching.
  e.stageX = mouseX_;
  e.stageY = mouseY_;
  const Point local = target->globalToLocal({mouseX_, mouseY_});
  e.localX = local.x;
  e.localY = local.y;
  e.buttonDown = leftDown_;
  e.altKey = modifiers_.alt;
  e.ctrlKey = modifiers_.ctrl;
  e.shiftKey = modifiers_.shift;
  e.delta = delta;
  e.relatedObject = related;
  const auto keep = target->sharedFromThis();
  target->dispatchEvent(e);
}

// The stage itself counts as no object here. Moving from B to C, both children of A, sends
// mouseOut and rollOut to B, then rollOver and mouseOver to C; A holds both and gets no roll event
// of its own.
void Stage::updateOver(DisplayObject* target) {
  DisplayObject* now = target == this ? nullptr : target;
  const std::shared_ptr<DisplayObject> old = over_.lock();
  if (old.get() == now) return;
  const std::shared_ptr<DisplayObject> keep = now != nullptr ? now->sharedFromThis() : nullptr;
  // Stored before any event goes out, so a listener that injects input compares against the new
  // object.
  over_ = keep;
  if (old) {
    dispatchMouse(old.get(), MouseEvent::MOUSE_OUT, now);
    // The chain is collected before the rollOut events, because their listeners may change the
    // parents being walked.
    std::vector<std::shared_ptr<DisplayObject>> left;
    for (DisplayObject* o = old.get(); o != nullptr && o != this && !isAncestorOrSelf(o, now);
         o = o->get_parent())
      left.push_back(o->sharedFromThis());
    for (const auto& o : left) dispatchMouse(o.get(), MouseEvent::ROLL_OUT, now);
  }
  if (now != nullptr) {
    std::vector<std::shared_ptr<DisplayObject>> entered;
    for (DisplayObject* o = now; o != nullptr && o != this && !isAncestorOrSelf(o, old.get());
         o = o->get_parent())
      entered.push_back(o->sharedFromThis());
    // The list was built from the inside out; walking it backwards tells the outermost entered
    // object first.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
      if (*it) dispatchMouse(it->get(), MouseEvent::ROLL_OVER, old.get());
    dispatchMouse(now, MouseEvent::MOUSE_OVER, old.get());
  }
}

void Stage::dispatchPlain(const char* type) {
  Event e(type);
  dispatchEvent(e);
}

void Stage::injectMouseMove(double x, double y) {
  mouseX_ = x;
  mouseY_ = y;
  DisplayObject* t = findMouseTarget(x, y);
  const auto keep = t->sharedFromThis();
  updateOver(t);
  dispatchMouse(t, MouseEvent::MOUSE_MOVE);
}

void Stage::injectMouseDown(double x, double y, MouseButton button) {
  mouseX_ = x;
  mouseY_ = y;
  DisplayObject* t = findMouseTarget(x, y);
  const auto keep = t->sharedFromThis();
  updateOver(t);
  // Set before the dispatch, so mouseDown already reports the button as down, while the over
  // events above still carry the earlier state.
  if (button == MouseButton::LEFT) leftDown_ = true;
  pressed_[static_cast<int>(button)] = keep;
  dispatchMouse(t, downType(button));
}

void Stage::injectMouseUp(double x, double y, MouseButton button) {
  mouseX_ = x;
  mouseY_ = y;
  DisplayObject* t = findMouseTarget(x, y);
  const auto keep = t->sharedFromThis();
  updateOver(t);
  if (button == MouseButton::LEFT) leftDown_ = false;
  // Locked and cleared before mouseUp goes out: the pressed object survives its listeners for the
  // comparison below, and one press serves one release.
  const std::shared_ptr<DisplayObject> pressed = pressed_[static_cast<int>(button)].lock();
  pressed_[static_cast<int>(button)].reset();
  dispatchMouse(t, upType(button));
  if (pressed && pressed.get() == t) {
    if (button == MouseButton::LEFT && t->get_doubleClickEnabled()) {
      const int64_t now = System::getTimer();
      // Clicks at 1000 and 1400 ms make a double click; at 1000 and 1500 they don't, as the gap
      // must be under 500. Clearing lastClick_ makes a third quick click count as a first one
      // again.
      if (lastClick_.lock().get() == t && now - lastClickMs_ < kDoubleClickMs) {
        lastClick_.reset();
        dispatchMouse(t, MouseEvent::DOUBLE_CLICK);
        return;
      }
      lastClick_ = keep;
      lastClickMs_ = now;
    }
    dispatchMouse(t, clickType(button));
  } else if (pressed && button == MouseButton::LEFT) {
    dispatchMouse(pressed.get(), MouseEvent::RELEASE_OUTSIDE);
  }
}

void Stage::injectMouseWheel(double x, double y, int32_t delta) {
  mouseX_ = x;
  mouseY_ = y;
  DisplayObject* t = findMouseTarget(x, y);
  const auto keep = t->sharedFromThis();
  updateOver(t);
  dispatchMouse(t, MouseEvent::MOUSE_WHEEL, nullptr, delta);
}

void Stage::injectMouseLeave() {
  // A null target makes nothing count as entered, so the old object and its parents below the
  // stage all get rollOut, at the last known position.
  updateOver(nullptr);
  dispatchPlain(Event::MOUSE_LEAVE);
}

void Stage::injectKeyDown(uint32_t keyCode, uint32_t charCode, const KeyModifiers& m, bool repeat) {
  // Kept beyond this event, so later pointer events report the same modifiers.
  modifiers_ = m;
  DisplayObject* target = get_focus();
  if (target == nullptr) target = this;
  const auto keep = target->sharedFromThis();
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
  e.altKey = m.alt;
  e.ctrlKey = m.ctrl;
  e.shiftKey = m.shift;
  e.repeat = repeat;
  target->dispatchEvent(e);
}

void Stage::injectKeyUp(uint32_t keyCode, uint32_t charCode, const KeyModifiers& m) {
  modifiers_ = m;
  DisplayObject* target = get_focus();
  if (target == nullptr) target = this;
  const auto keep = target->sharedFromThis();
  KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode, charCode);
  e.altKey = m.alt;
  e.ctrlKey = m.ctrl;
  e.shiftKey = m.shift;
  target->dispatchEvent(e);
}

void Stage::injectResize(int32_t width, int32_t height) {
  // Negative sizes become 0, and both fields are set before listeners read them.
  stageWidth_ = width > 0 ? width : 0;
  stageHeight_ = height > 0 ? height : 0;
  dispatchPlain(Event::RESIZE);
}

void Stage::injectDisplayState(StageDisplayState s) {
  displayState_ = s;
  dispatchPlain(Event::FULLSCREEN);
}

void Stage::injectActivate() { dispatchPlain(Event::ACTIVATE); }
void Stage::injectDeactivate() { dispatchPlain(Event::DEACTIVATE); }
void Stage::injectExiting() { dispatchPlain(Event::EXITING); }
void Stage::dispatchEnterFrame() { dispatchPlain(Event::ENTER_FRAME); }

}  // namespace kit
