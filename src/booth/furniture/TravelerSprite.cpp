/*
 * Poses the entrant figure for walking, being struck down and breathing. A walk starts in
 * walkToPosition; stepWalk then turns time into walkT, and set_walkT picks a pose from position
 * and targetPosition and rebuilds the matrices. The start position must therefore stay unchanged
 * until the walk ends, when leaving "walking" makes the target the new position. The figure is a
 * stack of a shadow body, the colour picture and a shutter silhouette, whose shares are set by
 * bodyLightT and shutterOpenT. Breathing moves only the stack's y.
 */
#include "booth/furniture/TravelerSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DisplayProps.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/Speaker.h"

namespace booth {

namespace {

// How a move is posed, chosen from where the figure is and where it goes.
enum class Move { IN_FROM_LEFT, IN_FROM_RIGHT, OUT_TO_RIGHT, OUT_TO_LEFT, STRUCK, NONE };

// A move from one side to the other takes the entry pose. Any pair not named here, such as a move
// from the floor or one to the same place, gives NONE.
Move moveOf(Position from, Position to) {
  if (from == Position::LEFT && (to == Position::CENTER || to == Position::RIGHT)) return Move::IN_FROM_LEFT;
  if (from == Position::RIGHT && (to == Position::CENTER || to == Position::LEFT)) return Move::IN_FROM_RIGHT;
  if (from == Position::CENTER && to == Position::RIGHT) return Move::OUT_TO_RIGHT;
  if (from == Position::CENTER && to == Position::LEFT) return Move::OUT_TO_LEFT;
  if (from == Position::CENTER && to == Position::FLOOR) return Move::STRUCK;
  return Move::NONE;
}

}  // namespace

TravelerSprite::TravelerSprite(double boothWidth_) : boothWidth(boothWidth_) {
  stater.addState("idle").addFunc(TimedFunc::ENTER, [this] { breatheOffsetY = 0; });
  stater.addState("walking")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 if (targetPosition == Position::CENTER) {
                   Speaker::play("traveler-walkin");
                 } else if (targetPosition == Position::FLOOR) {
                   Speaker::play("traveler-riflehit");
                 } else {
                   Speaker::play("traveler-walkout");
                 }
                 // Made at the first strike and kept until setTraveler drops it. Being added after
                 // the body, it is drawn over it.
                 if (targetPosition == Position::FLOOR && !rifleButtBitmap) {
                   rifleButtBitmap =
                       std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/RifleButt.png"));
                   // Where the strike's first pose puts it: outside on the left.
                   rifleButtBitmap->set_x(-rifleButtBitmap->get_bitmapData()->get_width());
                   rifleButtBitmap->set_y(20);
                   addChild(rifleButtBitmap);
                 }
               })
      .addFunc(TimedFunc::STEP, [this] { stepWalk(); })
      .addFunc(TimedFunc::EXIT, [this] {
        // On a redirect walkToPosition has already set position to the new walk's start. Copying
        // the new target here would make start and target equal, and the walk would have no pose.
        if (!redirecting_) position = targetPosition;
      });
  stater.addState("breathing")
      .addFunc(TimedFunc::ENTER, [this] { breatheTime = 0; })
      .addFunc(TimedFunc::STEP, [this] { stepBreathe(); });
  stater.go("idle", true);
}

std::shared_ptr<TravelerSprite> TravelerSprite::create(double boothWidth) {
  return std::make_shared<TravelerSprite>(boothWidth);
}

// The entrant and its face must not be null. The old body and rifle butt are dropped, and the new
// figure stays hidden until a pose shows it.
void TravelerSprite::setTraveler(const std::shared_ptr<Traveler>& entrant) {
  if (rifleButtBitmap && rifleButtBitmap->get_parent() == this) removeChild(*rifleButtBitmap);
  rifleButtBitmap.reset();
  if (bodyRootSprite && bodyRootSprite->get_parent() == this) removeChild(*bodyRootSprite);
  traveler = entrant;
  bodyRootSprite = std::make_shared<kit::Sprite>();
  bodyRootSprite->set_visible(false);
  // The order of adding is the order of drawing: shadow, colour picture, shutter silhouette.
  // Fading the colour picture thus uncovers the shadow beneath.
  shadowBody = std::make_unique<Body>(*entrant, kShadowColor);
  shadowBody->addToSprite(*bodyRootSprite);
  colorBitmap = std::make_shared<kit::Bitmap>(entrant->face->get_bitmapData());
  bodyRootSprite->addChild(colorBitmap);
  shutterBody = std::make_unique<Body>(*entrant, kShutterColor);
  shutterBody->addToSprite(*bodyRootSprite);
  addChildAt(bodyRootSprite, 0);
  travelerWidth = entrant->face->get_bitmapData()->get_width();
  // The new silhouette knows nothing of the shutter yet, so the stored openness is applied again.
  set_shutterOpenT(shutterOpenT_);
  position = targetPosition = entrant->get_specialEnterRight() ? Position::RIGHT : Position::LEFT;
}

void TravelerSprite::walkToPosition(Position p) {
  bool redirect = false;
  if (get_walking()) {
    if (p == targetPosition) return;
    // The walk under way counts as arrived; the new one starts from there.
    position = targetPosition;
    redirect = true;
  }
  targetPosition = p;
  if (p == position) return;
  // Needs the new target in place, as the pose depends on it. It lays the first pose before the
  // walk's first step.
  set_walkT(0);
  redirecting_ = redirect;
  stater.go("walking");
  redirecting_ = false;
}

void TravelerSprite::snapToPosition(Position p) {
  targetPosition = p;
  // Runs while position still holds the old place, so the figure gets the final pose of the move
  // from there to p.
  set_walkT(1);
  position = p;
  stater.go("breathing");
}

void TravelerSprite::stepWalk() {
  const double r = stater.get_stateTime() / kWalkSeconds;
  // Capped, so the last pose is laid at exactly 1 before the state changes. Leaving the state is
  // also what updates position.
  set_walkT(std::min(r, 1.0));
  if (r > 1) stater.go(targetPosition == Position::CENTER ? "breathing" : "idle");
}

void TravelerSprite::stepBreathe() {
  const double stateTime = stater.get_stateTime();
  const double before = breatheTime;
  // Starts 2 s into the cycle, where the sine is positive. The first sound thus comes as it turns
  // negative at pi, about 1.14 s in, and the other at 2 pi, about 4.28 s in.
  breatheTime = stateTime + 2.0;
  if (std::sin(breatheTime) < 0 && std::sin(before) >= 0) {
    Speaker::play("traveler-breathein");
  } else if (std::sin(before) < 0 && std::sin(breatheTime) >= 0) {
    Speaker::play("traveler-breatheout");
  }
  double phase = std::fmod(breatheTime / (2 * std::numbers::pi), 1.0);
  if (phase < 0) phase += 1;
  // Over one cycle the figure sinks 3 pixels in the first fifth, stays there until half, and is
  // back up at 0.7.
  const double target =
      Util::lerpScale(Util::smoothstep(0, 0.2, phase) - Util::smoothstep(0.5, 0.7, phase), 0, 1, 0, 3);
  // The cycle starts with the figure already meant to be low, so the offset is blended in over two
  // seconds instead of jumping.
  const double blend = Util::lerpScale(stateTime, 0, 2, 0, 1);
  breatheOffsetY = Util::lerp(breatheOffsetY, target, blend);
  // Overwrites only y. This joins the walk smoothly, because a finished entry has no tilt, full
  // width and a bodyDrop of 0.
  if (bodyRootSprite) bodyRootSprite->set_y(getBodyOffsetY());
}

double TravelerSprite::set_walkT(double t) {
  walkT_ = t;
  if (!bodyRootSprite || !colorBitmap || !colorBitmap->get_bitmapData()) return t;
  const double W = travelerWidth;
  const double B = boothWidth;
  // The pivot height: the entrant's picture, which is what the figure
  // measures at rest; the figure's bounds would grow with each tilt.
  const double H = colorBitmap->get_bitmapData()->get_height();
  // The body tilts about the middle of its lower edge, the head about the middle of the picture.
  const kit::Point P1(W / 2, H);
  const kit::Point P2(W / 2, H / 2);

  // Move::NONE leaves the scales at 0, which flattens the figure to no width.
  double sx = 0, bodyX = 0, bodyDrop = 0, bodyAngle = 0;
  double headScale = 0, headX = 0, headAngle = 0;
  const Move move = moveOf(position, targetPosition);
  switch (move) {
    case Move::IN_FROM_LEFT:
    case Move::IN_FROM_RIGHT:
    case Move::OUT_TO_RIGHT:
    case Move::OUT_TO_LEFT: {
      // An entry walks for the first 80% and lights up in the rest; an exit dims first, then walks
      // with p running back from 1. At t = 0.5 an exit has t15 = 0.354, so p is about 0.81 and the
      // light is already out. The colour picture has no separate head, so it may show only while
      // the head is at rest, at p = 1.
      const bool in = move == Move::IN_FROM_LEFT || move == Move::IN_FROM_RIGHT;
      double p = 0, light = 0;
      if (in) {
        p = Util::lerpScale(t, 0, 0.8, 0, 1);
        light = Util::lerpScale(t, 0.8, 1, 0, 1);
      } else {
        const double t15 = std::pow(std::max(t, 0.0), 1.5);
        p = 1 - Util::lerpScale(t15, 0.2, 1, 0, 1);
        light = Util::lerpScale(t15, 0, 0.2, 1, 0);
      }
      set_bodyLightT(light);
      bodyRootSprite->set_visible(true);
      // An ease-out that overshoots a little near the end and is 1 at p = 1.
      const double s = std::sin(0.55 * std::numbers::pi * p) / std::sin(0.55 * std::numbers::pi);
      // s peaks at about 1.012 and carries the overshoot into the position; the width and the
      // bobbing use the capped m.
      const double m = std::clamp(s, 0.0, 1.0);
      // Where the walk begins or ends off the window: -W is just outside on the left, B just
      // outside on the right. h0 is how far the head is shifted there, and the sigmas turn the
      // tilts' direction.
      double x0 = -W, sigmaBody = 1, h0 = 0.1 * W, sigmaHead = 1;
      if (move == Move::IN_FROM_RIGHT) {
        x0 = B, sigmaBody = -1, h0 = -0.25 * W;
      } else if (move == Move::OUT_TO_RIGHT) {
        x0 = B, sigmaBody = -1, h0 = 0.25 * W;
      } else if (move == Move::OUT_TO_LEFT) {
        h0 = -0.25 * W, sigmaHead = -1;
      }
      sx = Util::lerp(0.6, 1, std::pow(m, 5));
      bodyX = Util::lerp(x0, B / 2 - W / 2, s);
      // The cosine makes the steps, 10 pixels deep. The drop is 20 at the outer end and 30 - 30 =
      // 0 at the centre.
      bodyDrop = Util::lerp(30, 20, std::abs(std::cos(2.5 * std::numbers::pi * m))) -
                 Util::lerp(0, 30, std::pow(m, 4));
      // At s = 1 this is 1.5 pi, whose cosine is 0, so both tilts vanish on arrival. The added 2
      // pi is a full turn and changes nothing.
      const double tau = 1.5 * std::numbers::pi * s * s;
      bodyAngle = 2 * std::numbers::pi + sigmaBody * 0.1 * std::cos(tau);
      // The head inherits the body's narrowing, so it is divided out. At the outer end 1.2 / 0.6 =
      // 2 leaves the head 1.2 times its width; at the centre it is 1.
      headScale = Util::lerp(1.2 / sx, 1 / sx, s);
      headX = Util::lerp(h0, 0, s);
      headAngle = 2 * std::numbers::pi +
                  sigmaHead * 0.1 * std::cos(tau + Util::lerp(std::numbers::pi / 4, 0, std::pow(s, 4)));
      break;
    }
    case Move::STRUCK: {
      // r times the blow, the first fifth; u times the fall after it.
      const double r = Util::lerpScale(t, 0, 0.2, 0, 1);
      const double u = Util::lerpScale(t, 0.2, 1, 0, 1);
      double reach = 0, drop = 0;
      if (t < 0.2) {
        reach = r * r;
      } else {
        const double g = Util::lerpScale(u, 0, 0.2, 0, 1);
        drop = Util::lerpScale(u, 0.2, 0.7, 0, 1);
        // A recoil of a tenth, then the butt withdraws.
        reach = u < 0.2 ? 1 - 0.1 * (1 - (1 - g) * (1 - g)) : 0.9 - 0.9 * drop * drop;
      }
      if (rifleButtBitmap && rifleButtBitmap->get_bitmapData()) {
        rifleButtBitmap->set_x(Util::lerp(-rifleButtBitmap->get_bitmapData()->get_width(), 0, reach));
        rifleButtBitmap->set_y(Util::lerp(20, 40, drop));
        rifleButtBitmap->set_rotation(Util::lerp(0, 5, drop));
      }
      // The colour is gone by u = 0.1, t = 0.28, and the rest of the fall is a dark shape.
      set_bodyLightT(1 - std::min(10 * u, 1.0));
      bodyRootSprite->set_visible(true);
      sx = 1;
      bodyX = B / 2 - W / 2;
      // Fast, then slow: at u = 0.5 the body has already fallen 90 of its 120 pixels.
      bodyDrop = 120 * (1 - (1 - u) * (1 - u));
      bodyAngle = Util::lerp(0, 0.1, 1 - std::pow(1 - u, 10));
      headScale = 1;
      break;
    }
    case Move::NONE:
      // Nothing of the figure is drawn; light and visibility stay.
      break;
  }

  // Moving the pivot to the origin and back keeps it fixed under the tilt and the scaling; the
  // travel must come after that, or it would be turned and scaled too.
  kit::Matrix body;
  body.translate(-P1.x, -P1.y);
  body.rotate(bodyAngle);
  body.scale(sx, 1);
  body.translate(P1.x, P1.y);
  body.translate(bodyX, bodyDrop + getBodyOffsetY());
  bodyRootSprite->set_matrix(body);

  kit::Matrix head;
  head.translate(-P2.x, -P2.y);
  head.rotate(headAngle);
  head.scale(headScale, 1);
  head.translate(headX + P2.x, P2.y);
  if (shutterBody) shutterBody->headBitmap->set_matrix(head);
  if (shadowBody) shadowBody->headBitmap->set_matrix(head);
  return t;
}

double TravelerSprite::set_bodyLightT(double t) {
  bodyLightT_ = t;
  if (colorBitmap) {
    colorBitmap->set_alpha(t);
    colorBitmap->set_visible(t > 0);
  }
  return t;
}

double TravelerSprite::set_shutterOpenT(double t) {
  shutterOpenT_ = t;
  if (!shutterBody) return t;
  // Hidden altogether when practically open, rather than clipped to a sliver.
  if (t >= 0.999) {
    shutterBody->setVisible(false);
    return t;
  }
  const auto& picture = shutterBody->bodyBitmap->get_bitmapData();
  const double w = picture ? picture->get_width() : 0;
  const double h = picture ? picture->get_height() : 0;
  // Keeps the part from the top down, so the silhouette shrinks upwards with the slats. At t =
  // 0.25 a picture 160 high shows its top 120 rows.
  shutterBody->setScrollRect(kit::Rectangle(0, 0, w, h * (1 - t)));
  shutterBody->setVisible(true);
  return t;
}

double TravelerSprite::getBodyOffsetY() const {
  if (!traveler || !traveler->face) return 0;
  // The difference in metres becomes pixels, so an entrant shorter than the picture's height
  // stands lower. The sum is rounded to whole pixels, halves upwards: -2.5 gives -2.
  const double v =
      (traveler->face->get_heightInMeters() - traveler->heightInMeters) / face::Face::kHeightMetersPerPixel -
      12 + breatheOffsetY;
  return std::floor(v + 0.5);
}

// Only takes the body off the display; the pictures and the entrant are kept until setTraveler
// replaces them.
void TravelerSprite::reset() {
  if (bodyRootSprite && bodyRootSprite->get_parent() == this) removeChild(*bodyRootSprite);
}

PropValue TravelerSprite::getProp(const std::string& name) const {
  if (name == "walkT") return walkT_;
  if (name == "bodyLightT") return bodyLightT_;
  if (name == "shutterOpenT") return shutterOpenT_;
  return DisplayProps::get(*this, name);
}

// These three names go through their setters, so the figure is laid out again with each value.
void TravelerSprite::setProp(const std::string& name, const PropValue& value) {
  if (name == "walkT") {
    set_walkT(value.asNumber());
  } else if (name == "bodyLightT") {
    set_bodyLightT(value.asNumber());
  } else if (name == "shutterOpenT") {
    set_shutterOpenT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

// The colour picture is the entrant's face itself, which the figure does not
// own: it is let go, not freed.
void TravelerSprite::listMembers(MemberDisposal& members) {
  reset();
  members.member("traveler", traveler);
  members.member("rifleButtBitmap", rifleButtBitmap);
  members.member("stater", stater);
}

}  // namespace booth
