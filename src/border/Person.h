#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "border/PathMode.h"
#include "kit/Point.h"

namespace border {

class Anim;
class CustomTile;
class CustomTileset;
class Path;

// A walker of the border scene: one animated tile that follows walk paths.
// The owner (the scene or the waiting line) puts it on a path by id, steps
// it once a frame, and hears the path's events through whenEvent. A walker
// walks to the path's first point, then along the path to its target
// stop, plays the path's animation in the variant of its direction (the
// horizontal one mirrored when walking left), turns idle when it stands,
// and at the end of the path raises the end event and goes on with the
// follow-on path.
//
// Positions are pixels of the scene's tile map (`pos` is the feet, 7
// pixels below the frame's centre); times are seconds of the scene's clock.
class Person {
 public:
  using EventHandler = std::function<void(Person* person, const std::string& event)>;

  // A tile of prefix + idle suffix (default "-Idle") at 5 to 9 frames a
  // second, off the map at (-100, -100), with no path.
  Person(std::shared_ptr<CustomTileset> tileset, std::string id, std::string prefix,
         std::optional<std::string> idleSuffix = std::nullopt);
  ~Person();
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // The marked man of the bulletin, standing in the queue.
  bool isTarget() const { return prefix.find("Target") != std::string::npos; }

  static constexpr double kHitWidth = 8;
  static constexpr double kHitWidthTouch = 14;
  static constexpr double kHitHeight = 18;

  EventHandler whenEvent;
  double distAlongPath = 0;
  std::string prefix;
  std::string id;
  std::shared_ptr<Path> path;
  kit::Point footPos{0, 7};
  double moveDelay = 0;
  int32_t targetStop = 0;
  PathMode pathMode = PathMode::NONE;
  bool haveSentEndEvent = false;
  double idleFrameCountdown = 0;
  bool curAnimMovingHorizontal = false;
  kit::Point curAnimOffset;
  int32_t numMotionlessFrames = 0;
  double holdCountdown = 0;
  std::shared_ptr<CustomTile> customTile;
  std::string curAnimId;
  bool isDead = false;
  std::string idleAnimSuffix;
  // Tried first for path ids with a "-": this prefix and the id from its
  // first "-" on, when the walk paths file has that path.
  std::optional<std::string> pathAltPrefix;
  kit::Point pos;

  // Puts the walker on a new path: the old path's die event when the new
  // animation is a death and the walker was alive, then the new path's
  // start event. Throws "Path not found: " + id before anything changes.
  Person& setPath(const std::string& pathId, int32_t numStops = 1, double delay = 0);
  // Walks on to that stop after delay + the path's own delay.
  void moveToStop(int32_t stop, double delay = 0);
  // Places the walker at a stop at once, facing along the path there.
  Person& warpToStop(int32_t stop);
  // Ends the path now: to its last point, the end event (once a path), the
  // follow-on path.
  void endPath();
  // One frame of movement and animation; nothing without a path.
  void onEnterFrame(double dt);
  void setAnim(const Anim& anim, bool movingHorizontal = true);
  // Moves the feet there and the tile with them, to whole pixels.
  kit::Point set_pos(const kit::Point& p);
  std::shared_ptr<Path> getPath() const { return path; }
  // The current path's id, "" without one.
  std::string get_pathId() const;
  bool get_faceLeft() const;
  bool set_faceLeft(bool left);
  bool get_visible() const;
  bool set_visible(bool visible);
  double get_x() const;
  double get_y() const;
  // Outside the border art, left, right, above or below the border region.
  bool get_isOffscreen() const;
  // Within half the hit width of the feet across, and from 18 pixels above
  // the feet down to them (edges included).
  bool hitTestPoint(const kit::Point& point) const;
  // The tile again from the current prefix.
  void init();
  // The idle sequence, with a random phase (the waiting line).
  void initRandomIdle();
  void initIdleFrameCountdown();

 private:
  void raise(const std::string& event);
  void stepMovement(double dt);
  void stepAnimationByMotion(double dt, const kit::Point& before);
};

}  // namespace border
