/*
 * Slides a window over wide art, one update a frame, by picking a single source of motion: a drag,
 * a slide with its bounce, a followed person, or the glide left over from a drag. The mouse
 * handlers change pan.x between updates, while panToSide and startBounce only set the wantSide
 * fields that update later works from. Whatever moved the view, update ends by clamping it, so pan
 * may lie outside the art until then.
 */
#include "border/BorderPan.h"

#include <cmath>
#include <numbers>

#include "border/Person.h"
#include "core/Clock.h"
#include "core/MouseCapture.h"
#include "core/Util.h"
#include "kit/DisplayObject.h"
#include "kit/MouseEvent.h"
#include "ui/Layout.h"

namespace border {

namespace {

constexpr double kSlideStartSpeed = 500;
constexpr double kSlideAcceleration = 1500;
constexpr double kVerticalFollowSpeed = 500;
// A drag never meets these: the view's own limits are applied after it.
constexpr double kFreeLimit = 10000;

// Moves v towards target by at most step, stopping on the target.
double panApproach(double v, double target, double step) {
  if (v < target) return std::min(target, v + step);
  return std::max(target, v - step);
}

// Rounded to a whole pixel (halves up) within 0 ... max; a value that is
// no number (a damaged snapshot) gives 0.
double panClampToArt(double v, double max) {
  // NaN would pass through min and max, since its comparisons are false, and would then stay in
  // pan for good.
  if (!std::isfinite(v)) return 0;
  // A negative max counts as 0. The next frame starts from the rounded value, so a step under half
  // a pixel is lost: 12.4 goes back to 12, while 12.5 gives 13.
  return std::min(std::max(std::floor(v + 0.5), 0.0), std::max(max, 0.0));
}

}  // namespace

BorderPan::BorderPan(kit::DisplayObject& scene, const Clock& clock,
                     std::function<bool(kit::MouseEvent&)> handleMouseDown)
    : scene_(&scene), clock_(&clock), handleMouseDown_(std::move(handleMouseDown)) {
  // The handlers hold a raw this, so the object must outlive the capture and stay at its address.
  mouseCapture_ = std::make_unique<MouseCapture>(
      scene, [this](kit::MouseEvent& e) { border_onMouseDown(e); },
      [this](kit::MouseEvent& e) { border_onMouseUp(e); });
  mouseCapture_->whenMouseDrag = [this](kit::MouseEvent& e) { border_onMouseDrag(e); };
  windowSize = kit::Point(Layout::current().pixelWidth, Layout::current().border.height);
  panMax = kit::Point(Layout::current().border.width - windowSize.x,
                      Layout::current().border.height - windowSize.y);
}

// Defined here because the header only declares MouseCapture, and unique_ptr needs the full type
// to delete it.
BorderPan::~BorderPan() = default;

void BorderPan::border_onMouseDown(kit::MouseEvent& event) {
  if (handleMouseDown_ && handleMouseDown_(event)) return;
  if (mouseCapture_) mouseCapture_->startDrag(0);
  touchScroll.start(scene_->globalToLocal(kit::Point(event.stageX, event.stageY)));
  // A press that starts a drag cancels a running slide or bounce; one taken by the callback above
  // returns earlier and leaves it running.
  wantSide = BorderPanSide::NONE;
}

void BorderPan::border_onMouseDrag(kit::MouseEvent& event) {
  if (!touchScroll.touching) return;
  const kit::Point point = scene_->globalToLocal(kit::Point(event.stageX, event.stageY));
  pan.x = touchScroll.update(point, pan.x, -kFreeLimit, kFreeLimit);
}

void BorderPan::border_onMouseUp(kit::MouseEvent&) {
  if (touchScroll.touching) touchScroll.stop();
}

// Sets only the phase and its start time. The bounce also reads wantSideVel and wantSideDir, which
// the caller must provide.
void BorderPan::startBounce(BorderPanSide side) {
  wantSide = side;
  wantSideStartTime = clock_->get_time();
}

void BorderPan::update() {
  const double time = clock_->get_time();
  const double dt = clock_->get_dt();
  if (touchScroll.touching) {
    // The drag moved the view; only the clamp below applies.
  } else if (wantSide == BorderPanSide::LEFT || wantSide == BorderPanSide::RIGHT) {
    // Speed is raised before it is used: sliding right from 500 with dt 0.1 gives 650, so the view
    // moves 65 pixels.
    wantSideVel += wantSideDir * kSlideAcceleration * dt;
    pan.x += wantSideVel * dt;
    if (pan.x < 0) {
      pan.x = 0;
      startBounce(BorderPanSide::BOUNCE_LEFT);
    } else if (pan.x > panMax.x) {
      pan.x = panMax.x;
      startBounce(BorderPanSide::BOUNCE_RIGHT);
    }
  } else if (wantSide == BorderPanSide::BOUNCE_LEFT || wantSide == BorderPanSide::BOUNCE_RIGHT) {
    const double speed = std::abs(wantSideVel);
    const double amplitude = Util::lerpScale(speed, 0, 400, 4, 10);
    const double duration = Util::lerpScale(speed, 0, 400, 0.2, 0.4);
    const double u = (time - wantSideStartTime) / duration;
    const double anchor = wantSideDir < 0 ? 0 : panMax.x;
    if (u < 1) {
      // Half a sine wave, directed into the art so that the clamp doesn't cut it off. At the left
      // end with amplitude 4 and u = 0.5, x is 0 - 1 * -1 * 4 = 4.
      pan.x = anchor - std::sin(u * std::numbers::pi) * wantSideDir * amplitude;
    } else {
      pan.x = anchor;
      wantSide = BorderPanSide::NONE;
    }
  } else if (followPerson != nullptr) {
    const kit::Point target(followPerson->pos.x - 0.5 * windowSize.x,
                            followPerson->pos.y - 0.5 * windowSize.y);
    const double speed = Util::lerpScale(std::abs(target.x - pan.x), 0,
                                         Layout::current().border.width - windowSize.x, 100, 1000);
    pan.x = panApproach(pan.x, target.x, dt * speed);
    pan.y = panApproach(pan.y, target.y, kVerticalFollowSpeed * dt);
    // The request is used up here, so the caller repeats it before each update that should follow.
    followPerson = nullptr;
  } else {
    pan.x = touchScroll.applyDecay(pan.x, -kFreeLimit, kFreeLimit);
    // Strict comparisons: a view resting exactly on an end, as after a bounce, doesn't start
    // another.
    const bool pastLeft = pan.x<0, pastRight = pan.x> panMax.x;
    if (pastLeft || pastRight) {
      startBounce(pastLeft ? BorderPanSide::BOUNCE_LEFT : BorderPanSide::BOUNCE_RIGHT);
      wantSideVel = touchScroll.vel.x;
      wantSideDir = pastLeft ? -1 : 1;
      // Cleared only after its speed was copied for the bounce; otherwise the glide would resume
      // afterwards and cross the end again.
      touchScroll.clearVel();
    }
  }
  pan.x = panClampToArt(pan.x, panMax.x);
  pan.y = panClampToArt(pan.y, panMax.y);
}

// From rest at x = 0, a slide to the left starts at 2. With dt 1/60 the first step is 525 / 60 =
// 8.75 pixels, which crosses the end and starts the bounce.
void BorderPan::panToSide(bool left) {
  wantSideStartTime = clock_->get_time();
  wantSideDir = left ? -1 : 1;
  wantSideVel = kSlideStartSpeed * wantSideDir;
  wantSide = left ? BorderPanSide::LEFT : BorderPanSide::RIGHT;
  touchScroll.clearVel();
  // Even from the end it already rests at, the view slides and bounces.
  if (left && pan.x < 2) pan.x = 2;
  if (!left && pan.x > panMax.x - 2) pan.x = panMax.x - 2;
}

void BorderPan::followPersonForOneFrame(const Person* person) { followPerson = person; }

double BorderPan::makeStash() const {
  if (wantSide == BorderPanSide::LEFT) return 0;
  if (wantSide == BorderPanSide::RIGHT) return panMax.x;
  return pan.x;
}

// Taken unchecked; the next update brings it into range.
void BorderPan::restoreFromStash(double x) { pan.x = x; }

void BorderPan::dispose() {
  if (mouseCapture_) mouseCapture_->dispose();
  mouseCapture_.reset();
  handleMouseDown_ = nullptr;
  followPerson = nullptr;
}

}  // namespace border
