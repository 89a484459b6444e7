#pragma once

#include <cstdint>
#include <memory>

#include "booth/furniture/Body.h"
#include "booth/furniture/Position.h"
#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace booth {

class Traveler;

// The current entrant in the booth window. It walks in from one side as a
// dark silhouette that turns into the colour picture in the last fifth of
// the walk, stands breathing at the window, walks out to either side, or
// is struck down by a rifle butt and falls below the window. The closed
// shutter shows it as a reddish-grey silhouette above the part still
// behind the slats (shutterOpenT), and the search curtain fades its colour
// out (bodyLightT).
//
// Its origin is the top-left corner of the window area; x from 0 to
// boothWidth spans the window. A move takes 1.5 s of the state machine's
// time, which advances with every other machine once a frame (60 steps a
// second), so nothing moves while the game is paused.
//
// States: "idle" (the start; nothing moves), "walking" (posed by set_walkT
// every step), "breathing" (standing at the window, rising and sinking by
// up to 3 pixels).
class TravelerSprite : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  static constexpr uint32_t kShadowColor = 0xFF191212;
  static constexpr uint32_t kShutterColor = 0xFF322525;
  static constexpr double kWalkSeconds = 1.5;

  explicit TravelerSprite(double boothWidth);
  static std::shared_ptr<TravelerSprite> create(double boothWidth);

  Position position = Position::LEFT;
  std::shared_ptr<Traveler> traveler;
  // Holds every picture of the entrant; replaced by each setTraveler.
  std::shared_ptr<kit::Sprite> bodyRootSprite;
  std::shared_ptr<kit::Bitmap> colorBitmap;
  // "assets/RifleButt.png", above bodyRootSprite; made by the first strike,
  // dropped by setTraveler.
  std::shared_ptr<kit::Bitmap> rifleButtBitmap;
  std::unique_ptr<Body> shutterBody;
  std::unique_ptr<Body> shadowBody;
  double travelerWidth = 0;
  Position targetPosition = Position::LEFT;
  double boothWidth = 0;
  Stater stater;
  double breatheTime = 0;
  double breatheOffsetY = 0;

  // Binds an entrant: new pictures, no rifle butt, the shutter's openness
  // applied again, and the start side (RIGHT for a special entrant whose
  // special text lacks "left", else LEFT). The pictures stay hidden until
  // the next move poses them. Throws when the entrant has no face.
  void setTraveler(const std::shared_ptr<Traveler>& entrant);
  // Starts a 1.5 s walk to `p` with its sound ("traveler-walkin" into the
  // window, "traveler-riflehit" to the floor, "traveler-walkout" else).
  // Nothing happens when the figure already stands at `p`. While a walk is
  // under way, asking for its own target again changes nothing, and asking
  // for another target lets the walk under way count as arrived and starts
  // the new walk from there, so the figure stays in view.
  void walkToPosition(Position p);
  // Takes the end pose of the move to `p` at once and starts breathing.
  void snapToPosition(Position p);
  // Poses the figure for progress t (0 to 1) of the move from `position`
  // to `targetPosition`.
  double set_walkT(double t);
  double get_walkT() const { return walkT_; }
  // Opacity of the colour picture, 0 to 1; hidden at 0.
  double set_bodyLightT(double t);
  double get_bodyLightT() const { return bodyLightT_; }
  // The shutter's openness: the shutter silhouette covers the top 1 - t of
  // the figure, and none of it from 0.999 on.
  double set_shutterOpenT(double t);
  double get_shutterOpenT() const { return shutterOpenT_; }
  // The pictures' vertical offset in whole pixels: the entrant's height
  // below its face's nominal height (110 pixels a metre), less 12, plus the
  // breathing lift; halves round up. 0 without an entrant.
  double getBodyOffsetY() const;
  // True while a walk is under way (position and target differ).
  bool get_walking() const { return position != targetPosition; }
  // Takes the entrant's pictures off the figure.
  void reset();

  // "walkT", "bodyLightT", "shutterOpenT" and the display properties.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // The state machine and the pictures.
  void listMembers(MemberDisposal& members) override;

 private:
  void stepWalk();
  void stepBreathe();

  double bodyLightT_ = 0;
  double shutterOpenT_ = 0;
  double walkT_ = 0;
  // Set while a walk is redirected, so that leaving the walk under way
  // keeps the position it counts as reached.
  bool redirecting_ = false;
};

}  // namespace booth
