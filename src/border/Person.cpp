/*
 * Moves a walker along its current path and keeps its tile, animation and events in step with that
 * movement. setPath installs a fresh Path and resets the progress; each onEnterFrame then moves
 * the feet, picks the animation from the distance actually covered, advances the tile and counts
 * down the hold. A path can end by distance, by a played-out animation or by an elapsed hold, and
 * each of these goes through endPath. Event handlers may replace the path while they run, so
 * setPath and endPath check that theirs is still the current one before they go on.
 */
#include "border/Person.h"

#include <cmath>

#include "border/Anim.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Path.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "data/Paths.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace border {

namespace {

// The direction from a to b as a unit vector; (0, 0) when they are one point.
kit::Point personUnitBetween(const kit::Point& a, const kit::Point& b) {
  const kit::Point d(b.x - a.x, b.y - a.y);
  const double length = d.length();
  // Written as a negation so that a NaN length also gives the zero vector.
  if (!(length > 0)) return kit::Point(0, 0);
  return kit::Point(d.x / length, d.y / length);
}

}  // namespace

Person::Person(std::shared_ptr<CustomTileset> tileset, std::string id, std::string prefix,
               std::optional<std::string> idleSuffix)
    : prefix(std::move(prefix)), id(std::move(id)), idleAnimSuffix(idleSuffix.value_or(Anim::kIdleSuffix)) {
  // The parameter has been moved from by now, so the member is read through this->.
  customTile = std::make_shared<CustomTile>(std::move(tileset), this->prefix + idleAnimSuffix);
  customTile->fps = Num::truncToInt(5 + Random::next() * 5);
  // Needs customTile to exist, because set_pos also places the tile: feet at (-100, -100) put it
  // at (-100, -107).
  set_pos(kit::Point(-100, -100));
}

Person::~Person() = default;

void Person::raise(const std::string& event) {
  if (whenEvent) whenEvent(this, event);
}

Person& Person::setPath(const std::string& pathId, int32_t numStops, double delay) {
  std::string wanted = pathId;
  if (pathAltPrefix) {
    const size_t dash = pathId.find('-');
    if (dash != std::string::npos) {
      // The dash stays with the tail: with an alternative prefix "x", the id "panic-1" is looked
      // up as "x-1".
      const std::string alternative = *pathAltPrefix + pathId.substr(dash);
      if (data::Paths::hasPath(alternative)) wanted = alternative;
    }
  }
  const std::optional<std::string> oldDieEvent = path ? path->dieEvent : std::nullopt;
  // Read now, because the setAnim calls below overwrite isDead.
  const bool wasDead = isDead;

  // Built before anything changes: an unknown id leaves the walker as it was.
  auto newPath = Path::create(wanted);
  newPath->numStops = numStops;
  path = newPath;
  targetStop = 1;
  distAlongPath = 0;
  haveSentEndEvent = false;
  moveDelay = delay + path->delay;
  holdCountdown = path->hold;
  if (!path->get_hasPoints() || path->snap) {
    pathMode = PathMode::IDLE;
  } else {
    const kit::Point first = *path->get_firstPoint();
    const double dx = pos.x - first.x, dy = pos.y - first.y;
    // Less than one pixel from the first point counts as being there, so the walk towards it is
    // skipped.
    pathMode = dx * dx + dy * dy < 1 ? PathMode::MOVEONPATH : PathMode::MOVINGTOPATH;
  }
  // With a delay the old animation stays on; stepMovement switches it when the delay has run out.
  if (moveDelay == 0) setAnim(path->anim, true);
  if (path->snap) {
    set_pos(*path->getOnPath(0));
  } else if (path->warp) {
    warpToStop(0);
    // warpToStop leaves the walker idle with only the path's own delay, so this sets it moving and
    // adds the caller's delay.
    if (path->get_hasPoints()) moveToStop(1, delay);
  }
  if (path->face) customTile->set_scaleX(*path->face == "left" ? -1 : 1);
  if (path->sound) Speaker::play(*path->sound);
  // Set here as well as in setAnim, so a death counts at once even when its animation is still
  // delayed.
  isDead = path->anim.death;
  if (oldDieEvent && !wasDead && isDead) raise(*oldDieEvent);
  // The die event's handler may have given the walker another path.
  if (path == newPath && newPath->startEvent) raise(*newPath->startEvent);
  return *this;
}

void Person::moveToStop(int32_t stop, double delay) {
  targetStop = stop;
  moveDelay = delay + (path ? path->delay : 0);
  pathMode = PathMode::MOVEONPATH;
}

Person& Person::warpToStop(int32_t stop) {
  if (!path) return *this;
  pathMode = PathMode::IDLE;
  targetStop = stop;
  distAlongPath = path->getDistForStop(stop);
  if (const auto at = path->getOnPath(distAlongPath)) set_pos(*at);
  // The direction comes from the point one pixel earlier. At stop 0 that is distance -1, which
  // getOnPath extends backwards along the first segment, so the facing is right there too. Without
  // points the direction is (0, 0), which gives the vertical variant, unmirrored.
  const auto before = path->getOnPath(distAlongPath - 1);
  const kit::Point u = before ? personUnitBetween(*before, pos) : kit::Point(0, 0);
  setAnim(path->anim, std::abs(u.x) > std::abs(u.y));
  customTile->set_scaleX(u.x < 0 ? -1 : 1);
  haveSentEndEvent = false;
  moveDelay = path->delay;
  return *this;
}

void Person::endPath() {
  if (!path) return;
  // Keeps the path alive while the handler runs, since the handler may replace the member.
  const std::shared_ptr<Path> ending = path;
  distAlongPath = ending->length;
  if (ending->get_hasPoints()) set_pos(*ending->getOnPath(ending->length));
  // Without a follow-on path a moving walker comes back here every frame. The flag, set before the
  // raise, keeps the event to one per path even when the handler itself calls endPath.
  if (!haveSentEndEvent && ending->endEvent) {
    haveSentEndEvent = true;
    raise(*ending->endEvent);
  }
  // The end event's handler may have given the walker another path: that
  // one is not ended here.
  if (path != ending) return;
  if (ending->next) setPath(*ending->next);
}

void Person::onEnterFrame(double dt) {
  if (!path) return;
  const kit::Point before = pos;
  stepMovement(dt);
  if (!path) return;
  stepAnimationByMotion(dt, before);

  // The flag is tested before and after the step, so a tile that was already still, as when idle,
  // does not end the path.
  if (customTile->animated) {
    customTile->stepAnim(dt);
    if (!customTile->animated) {
      // A non-looping animation has played out: the path ends with it.
      if (path->snap) set_pos(*path->getOnPath(path->length));
      endPath();
    }
  }
  // The hold runs from setPath on, during a move delay as well.
  if (holdCountdown > 0) {
    holdCountdown -= dt;
    if (holdCountdown <= 0) endPath();
  }
}

void Person::stepMovement(double dt) {
  // The frame that uses up the delay does not move the walker: with 0.05 s left and a dt of 0.1,
  // the remaining 0.05 s is dropped.
  if (moveDelay > 0) {
    moveDelay = std::max(0.0, moveDelay - dt);
    if (moveDelay == 0) setAnim(path->anim, true);
    return;
  }
  const double step = dt * path->moveSpeed;
  switch (pathMode) {
    case PathMode::NONE:
    case PathMode::IDLE:
      break;
    case PathMode::MOVEONPATH: {
      distAlongPath += step;
      // The path's end is tested before the target stop, so a step that reaches it ends the path
      // whatever the target is. Otherwise the stop is the limit: on a path of length 200 with 4
      // stops, target 1 holds the walker at 50.
      if (distAlongPath >= path->length) {
        endPath();
      } else {
        distAlongPath = std::min(distAlongPath, path->getDistForStop(targetStop));
        if (const auto at = path->getOnPath(distAlongPath)) set_pos(*at);
      }
      break;
    }
    case PathMode::ANIMATEINPLACE:
    case PathMode::MOVINGTOPATH: {
      const auto first = path->get_firstPoint();
      if (!first) break;
      const double d = kit::Point::distance(pos, *first);
      // The part of the step beyond the first point is dropped; the path itself starts from
      // distance 0 in the next frame.
      if (step > d) {
        set_pos(*first);
        pathMode = PathMode::MOVEONPATH;
      } else if (d > 0) {
        const kit::Point u = personUnitBetween(pos, *first);
        set_pos(kit::Point(pos.x + u.x * step, pos.y + u.y * step));
      }
      break;
    }
  }
}

void Person::stepAnimationByMotion(double dt, const kit::Point& before) {
  const bool walking = !path->snap && path->get_hasPoints() && path->length >= 0.01;
  // A snap path or one of almost no length keeps its own animation while the walker stands still.
  if (path->anim.id != "idle" && !walking) return;
  const kit::Point m(pos.x - before.x, pos.y - before.y);
  if (m.x * m.x + m.y * m.y > 0.0001) {
    const kit::Point u = personUnitBetween(before, pos);
    setAnim(path->anim, std::abs(u.x) > std::abs(u.y));
    if (!path->face) customTile->set_scaleX(u.x < 0 ? -1 : 1);
    numMotionlessFrames = 0;
    return;
  }
  numMotionlessFrames += 1;
  // Three still frames are tolerated; the fourth turns the walker idle. Any real movement starts
  // the count again.
  if (numMotionlessFrames < 4) return;
  if (curAnimId != "idle") {
    curAnimId = "idle";
    customTile->prefix = prefix + idleAnimSuffix;
    customTile->init();
    // The tile's own animation is off while idle, because the code below flips between frames 0
    // and 1 by hand.
    customTile->animated = false;
    customTile->loop = false;
  }
  if (idleFrameCountdown > 0) {
    idleFrameCountdown -= dt;
  } else if (customTile->frames && !customTile->frames->empty()) {
    customTile->set_currentFrame(customTile->get_currentFrame() == 0 ? 1 : 0);
    initIdleFrameCountdown();
  }
}

void Person::setAnim(const Anim& anim, bool movingHorizontal) {
  // Called every moving frame, so without this test the tile would be set up again and the sound
  // replayed each time.
  if (curAnimId == anim.id && curAnimMovingHorizontal == movingHorizontal) return;
  curAnimId = anim.id;
  curAnimMovingHorizontal = movingHorizontal;
  curAnimOffset = anim.offset;
  isDead = anim.death;
  // Places the tile again at the same feet, now with the new animation's offset.
  set_pos(pos);
  if (anim.tileSuffixH == Anim::kIdleSuffix) {
    customTile->prefix = prefix + idleAnimSuffix;
  } else {
    customTile->prefix = prefix + (movingHorizontal ? anim.tileSuffixH : anim.tileSuffixV);
  }
  customTile->init();
  customTile->animated = anim.fpsH != 0;
  customTile->fps = movingHorizontal ? anim.fpsH : anim.fpsV;
  customTile->loop = anim.loop;
  if (anim.sound) Speaker::play(*anim.sound);
  if (!anim.loop) customTile->restartAnim();
}

kit::Point Person::set_pos(const kit::Point& p) {
  pos = p;
  // Rounds to the nearest pixel, halves upwards (-2.5 becomes -2). Only the tile is rounded; pos
  // keeps its fraction, so slow walking still adds up.
  customTile->set_x(std::floor(p.x - footPos.x + curAnimOffset.x + 0.5));
  customTile->set_y(std::floor(p.y - footPos.y + curAnimOffset.y + 0.5));
  return pos;
}

std::string Person::get_pathId() const {
  if (path && pathMode != PathMode::NONE) return path->id;
  return "";
}

bool Person::get_faceLeft() const { return customTile->get_scaleX() < 0; }

bool Person::set_faceLeft(bool left) {
  customTile->set_scaleX(left ? -1 : 1);
  return left;
}

bool Person::get_visible() const { return customTile->get_visible(); }

bool Person::set_visible(bool visible) {
  customTile->set_visible(visible);
  return visible;
}

double Person::get_x() const { return customTile->get_x(); }

double Person::get_y() const { return customTile->get_y(); }

bool Person::get_isOffscreen() const {
  const double x = get_x(), y = get_y();
  return x < 0 || x > Layout::current().border.width || y < 0 ||
         y > Layout::current().border.y + Layout::current().border.height;
}

bool Person::hitTestPoint(const kit::Point& point) const {
  // Feet at (50, 80) are hit by the mouse for x from 46 to 54 and y from 62 to 80; touch widens x
  // to 43 to 57.
  const double half = (ScreenSettings::touch() ? kHitWidthTouch : kHitWidth) / 2;
  return point.x >= pos.x - half && point.x <= pos.x + half && point.y >= pos.y - kHitHeight &&
         point.y <= pos.y;
}

void Person::init() { customTile->init(); }

void Person::initRandomIdle() {
  customTile->prefix = prefix + idleAnimSuffix;
  idleFrameCountdown = Random::next() * 4;
  customTile->set_currentFrame(Random::next() >= 0.5 ? 1 : 0);
  customTile->init();
}

void Person::initIdleFrameCountdown() { idleFrameCountdown = 2 + Random::next() * 2; }

}  // namespace border
