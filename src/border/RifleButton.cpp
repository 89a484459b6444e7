/*
 * Builds a rifle at the right edge of the canvas and runs its lock, slide and choice through a
 * state machine. The constructor cuts the pictures and defines the states; after that the mouse
 * handlers and takeKey ask for a state, and the stater moves the sprite and runs the enter and
 * exit functions. The hover and release listeners are added on entering the locked state and
 * removed on leaving it. While a key is held over the lock, draggingOverDeskItem ties the over,
 * leave and release handlers together, and forgetKey gives the key back.
 */
#include "border/RifleButton.h"

#include <cctype>
#include <cmath>

#include "border/IBooth.h"
#include "core/BitmapDataUtil.h"
#include "core/HandlerKey.h"
#include "core/Interp.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace border {

namespace {

// Indexed by RifleState: set_state looks names up here and get_state casts the index back, so the
// order must match the enum.
constexpr const char* kStateNames[] = {"off", "locked", "unlocking", "unlocked", "docked"};

std::string lowered(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::shared_ptr<kit::Bitmap> cut(const kit::BitmapData& picture, double x, double y, double w, double h) {
  return std::make_shared<kit::Bitmap>(BitmapDataUtil::copy2(picture, x, y, w, h));
}

}  // namespace

RifleButton::RifleButton(IBooth& theBooth, const std::string& name, std::string theSoundId,
                         int32_t numBullets)
    : soundId(std::move(theSoundId)) {
  booth = &theBooth;
  scopeAssetName = "assets/CursorScope" + name + ".png";
  keyDeskItemId = "Key" + name;
  isTranq = lowered(name) == "tranq";
  shotAnim = isTranq ? "tranq" : "shot";
  set_name("rifle" + name);
  // The press listener stays until dispose, and this_onMouseDown sorts the presses by state.
  eventDisposer.addMouse(*this, kit::MouseEvent::MOUSE_DOWN, HandlerKey(this, "this_onMouseDown"),
                         [this](kit::MouseEvent& e) { this_onMouseDown(e); });

  const auto rifle = Art::getBitmapData("assets/Rifle" + name + ".png");
  const double rifleWidth = rifle->get_width();
  rifleNormalBitmap = cut(*rifle, 0, 0, rifleWidth, kRifleHeight);
  rifleSelectBitmap = cut(*rifle, 0, kRifleHeight, rifleWidth, kRifleHeight);
  addChild(rifleNormalBitmap);
  addChild(rifleSelectBitmap);

  const auto lock = Art::getBitmapData("assets/RifleLock" + name + ".png");
  // Three equal pictures side by side: a sheet 90 wide gives pieces 30 wide, cut at 0, 30 and 60.
  lockWidth = lock->get_width() / 3.0;
  const double lockHeight = lock->get_height();
  lockNoKeyBitmap = cut(*lock, 0, 0, lockWidth, lockHeight);
  lockInsertedKeyBitmap = cut(*lock, lockWidth, 0, lockWidth, lockHeight);
  lockTurnedKeyBitmap = cut(*lock, 2 * lockWidth, 0, lockWidth, lockHeight);
  addChild(lockNoKeyBitmap);
  addChild(lockInsertedKeyBitmap);
  addChild(lockTurnedKeyBitmap);
  // The lock fills x from 0 to lockWidth and the rifle begins after it; this_onMouseDown relies on
  // this to tell the two apart.
  rifleNormalBitmap->set_x(lockWidth);
  rifleSelectBitmap->set_x(lockWidth);

  // The bullets sit in a row centred 20 pixels into the rifle, 2 apart.
  const auto bullet = Art::getBitmapData("assets/RifleBullet" + name + ".png");
  const double w = bullet->get_width(), h = bullet->get_height();
  for (int32_t i = 0; i < numBullets; ++i) {
    auto b = std::make_shared<kit::Bitmap>(bullet);
    // With five bullets 4 wide and a lock 30 wide, the first is at 30 + floor(20 - 9 - 2) = 39 and
    // the others at 45, 51, 57 and 63.
    b->set_x(lockWidth + std::floor(20 - (numBullets * w - 2) * 0.5 - w * 0.5) + i * (w + 2));
    // Whatever the bullet's height, its lower edge is at 63.
    b->set_y(63 - h);
    addChild(b);
    bulletBitmaps.push_back(b);
  }
  // Comes after the row is filled, since it sets the visibility of the bitmaps made above.
  set_numBullets(numBullets);

  const double canvas = Layout::current().pixelWidth;
  // On a canvas 600 wide, a rifle of 200 with a lock of 30 opens at 370 and closes at 570, where
  // the rifle itself lies past the edge.
  const double open = canvas - (rifleWidth + lockWidth);
  const double closed = canvas - lockWidth;
  // This is the state that shows the empty lock again; a docked rifle keeps the turned key in its
  // lock.
  stater.addState("off")
      .setInterpDuration(0.5)
      .addTarget(this, {{"x", Interp::BOUNCEBACK(canvas, 0.1, 1)}, {"visible", Interp::STEP(false, 1)}})
      .addTarget(lockNoKeyBitmap, {{"visible", Interp::STEP(true, 0)}})
      .addTarget(lockInsertedKeyBitmap, {{"visible", Interp::STEP(false, 0)}})
      .addTarget(lockTurnedKeyBitmap, {{"visible", Interp::STEP(false, 0)}});
  stater.addState("locked")
      .setInterpDuration(0.25)
      .addTarget(this, {{"x", Interp::BOUNCEBACK(closed, 0.1, 1)}, {"visible", Interp::STEP(true, 0)}})
      .addFunc(
          TimedFunc::ENTER,
          [this] {
            Speaker::play("button-drop");
            eventDisposer.addMouse(*this, kit::MouseEvent::MOUSE_OVER, HandlerKey(this, "this_onMouseOver"),
                                   [this](kit::MouseEvent& e) { this_onMouseOver(e); });
            eventDisposer.addMouse(*this, kit::MouseEvent::MOUSE_OUT, HandlerKey(this, "this_onMouseLeave"),
                                   [this](kit::MouseEvent& e) { this_onMouseLeave(e); });
            // The release is heard on the stage, so it also arrives when the pointer has left the
            // button. Without a stage there is nothing to listen on, and the exit function makes
            // the same test.
            if (kit::Stage* stage = get_stage()) {
              eventDisposer.addMouse(*stage, kit::MouseEvent::MOUSE_UP, HandlerKey(this, "this_onMouseUp"),
                                     [this](kit::MouseEvent& e) { this_onMouseUp(e); });
            }
          })
      .addFunc(TimedFunc::EXIT, [this] {
        eventDisposer.remove(*this, kit::MouseEvent::MOUSE_OVER, HandlerKey(this, "this_onMouseOver"));
        eventDisposer.remove(*this, kit::MouseEvent::MOUSE_OUT, HandlerKey(this, "this_onMouseLeave"));
        if (kit::Stage* stage = get_stage()) {
          eventDisposer.remove(*stage, kit::MouseEvent::MOUSE_UP, HandlerKey(this, "this_onMouseUp"));
        }
      });
  // Lasts half a second and then goes on to unlocked by itself. The inserted key is hidden too, as
  // it may or may not have been showing: takeKey gets here without a hover.
  stater.addState("unlocking")
      .addTarget(this, {{"x", closed}, {"visible", true}})
      .setDuration(0.5, "unlocked")
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("rifle-unlock");
        lockNoKeyBitmap->set_visible(false);
        lockInsertedKeyBitmap->set_visible(false);
        lockTurnedKeyBitmap->set_visible(true);
      });
  stater.addState("unlocked")
      .setInterpDuration(1.0)
      .addTarget(this, {{"x", Interp::BOUNCEBACK(open, 0.1, 1)}, {"visible", Interp::STEP(true, 0)}})
      .addFunc(TimedFunc::ENTER, [] { Speaker::play("booth-intro"); });
  stater.addState("docked")
      .setInterpDuration(1.0)
      .addTarget(this, {{"x", Interp::BOUNCEBACK(closed, 0.1, 1)}, {"visible", Interp::STEP(true, 0)}})
      .addFunc(TimedFunc::ENTER, [] { Speaker::play("booth-intro"); });
  // Every state names "visible" (shown in all but "off"), so that the slide
  // out of sight starts from a shown rifle and hides it only at its end.
  stater.go("off", true);
  // Makes the normal picture the visible one; the sound and the kick belong to choosing and do not
  // run for false.
  set_selected(false);
}

// Does nothing more when dispose has already been called.
RifleButton::~RifleButton() { dispose(); }

RifleState RifleButton::get_state() const {
  // Four states are tested by name, and what remains is the fifth, docked.
  for (int32_t i = 0; i < 4; ++i) {
    if (stater.isInState(kStateNames[i])) return static_cast<RifleState>(i);
  }
  return RifleState::DOCKED;
}

RifleState RifleButton::set_state(RifleState state) {
  stater.go(kStateNames[static_cast<int32_t>(state)]);
  return state;
}

// Uses the resting place of the closed case, not the current x, so the result is already right
// while the case is still sliding in.
kit::Rectangle RifleButton::get_lockedBounds() const {
  return kit::Rectangle(Layout::current().pixelWidth - lockWidth, get_y(), lockWidth,
                        lockNoKeyBitmap->get_height());
}

// Must agree with the x of the unlocked state, because the kick ends on this value.
double RifleButton::get_openX() const {
  return Layout::current().pixelWidth - (rifleNormalBitmap->get_bitmapData()->get_width() + lockWidth);
}

bool RifleButton::set_selected(bool value) {
  selected_ = value;
  rifleNormalBitmap->set_visible(!value);
  rifleSelectBitmap->set_visible(value);
  if (value) {
    Speaker::play("rifle-cock");
    Tweener::tween(
        HandlerKey(this, "selected_tween"), [this](double t) { selected_tween(t); }, kSelectKickSeconds);
  }
  return value;
}

void RifleButton::selected_tween(double t) {
  if (disposed_) return;
  // The kick fades with the square of the time left: 10 pixels at t = 0, 2.5 at t = 0.5 and none
  // at t = 1.
  set_x(get_openX() + kSelectKick * (1 - t) * (1 - t));
}

int32_t RifleButton::set_numBullets(int32_t n) {
  numBullets_ = n;
  // The index is compared as a signed number, so a negative n hides every bullet; as an unsigned
  // one it would show them all.
  for (size_t i = 0; i < bulletBitmaps.size(); ++i)
    bulletBitmaps[i]->set_visible(static_cast<int32_t>(i) < n);
  return n;
}

void RifleButton::this_onMouseDown(kit::MouseEvent& event) {
  switch (get_state()) {
    case RifleState::OFF:
    case RifleState::LOCKED:
    case RifleState::UNLOCKING:
      return;
    case RifleState::DOCKED:
      set_state(RifleState::UNLOCKED);
      return;
    case RifleState::UNLOCKED: {
      // The button slides, so the press is turned into its own coordinates before it is compared
      // with the lock.
      const kit::Point local = globalToLocal(kit::Point(event.stageX, event.stageY));
      const double lockHeight = lockNoKeyBitmap->get_bitmapData()->get_height();
      if (local.x >= 0 && local.x < lockWidth && local.y >= 0 && local.y < lockHeight) {
        set_state(RifleState::DOCKED);
      } else if (!selected_ && whenClick) {
        whenClick(*this);
      }
      return;
    }
  }
}

void RifleButton::this_onMouseOver(kit::MouseEvent&) {
  auto key = booth->getDraggingDeskItemWithId(keyDeskItemId);
  if (!key) return;
  // The sound plays only when the key goes in, not when another over event arrives with the key
  // already held.
  if (!draggingOverDeskItem) Speaker::play("rifle-keyinsert");
  draggingOverDeskItem = key;
  key->set_visible(false);
  lockInsertedKeyBitmap->set_visible(true);
}

void RifleButton::this_onMouseLeave(kit::MouseEvent&) {
  if (draggingOverDeskItem) Speaker::play("rifle-keyinsert");
  forgetKey();
}

void RifleButton::this_onMouseUp(kit::MouseEvent& event) {
  // The stage reports every release while the rifle is locked, and most need no answer unless a
  // key is held here.
  if (!draggingOverDeskItem) return;
  if (Util::getBoundsInStage(*this).contains(event.stageX, event.stageY)) {
    // The key stays in the lock: it is not shown on the desk again.
    draggingOverDeskItem = nullptr;
    set_state(RifleState::UNLOCKING);
  } else {
    forgetKey();
  }
}

void RifleButton::takeKey(kit::DisplayObject& key) {
  if (get_state() != RifleState::LOCKED) return;
  // Must come before the key is hidden: if this same key is being held over the lock, forgetKey
  // shows it again.
  forgetKey();
  Speaker::play("rifle-keyinsert");
  key.set_visible(false);
  set_state(RifleState::UNLOCKING);
}

// Undoes this_onMouseOver. With no key held it just hides the inserted-key picture.
void RifleButton::forgetKey() {
  if (draggingOverDeskItem) draggingOverDeskItem->set_visible(true);
  draggingOverDeskItem = nullptr;
  lockInsertedKeyBitmap->set_visible(false);
}

void RifleButton::dispose() {
  if (disposed_) return;
  // Set first, so that a second call returns at once and a late tween step no longer moves the
  // button.
  disposed_ = true;
  forgetKey();
  stater.dispose();
  eventDisposer.dispose();
  Tweener::stop(HandlerKey(this, "selected_tween"));
  whenClick = nullptr;
}

}  // namespace border
