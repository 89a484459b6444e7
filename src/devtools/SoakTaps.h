#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {
class DisplayObject;
class Stage;
}  // namespace kit
namespace booth {
class Paper;
}

// The soak tester's hands on the screen: presses, drags and releases at
// stage positions, one frame at a time, as a player's hand makes them, and
// where things show (the middle of an object, a part of a document that
// nothing lies over). A gesture finds its places when it begins, so that
// it reaches things where they are by then; a step of `then` runs once the
// gestures before it are done, and what it adds comes next.
//
// The day soaker (DaySoaker) plays with these hands when its script says
// "TAPS yes": the booth's button, the documents, the stamps, the filer, the
// action buttons and the links on documents are then worked by the
// pointer, as the day screen's own handlers receive it.
class SoakTaps {
 public:
  // Finds a stage point, or none when the thing shows nowhere.
  using Where = std::function<std::optional<kit::Point>()>;

  // Frames over which a drag carries, and rests before the release.
  static constexpr int32_t kCarryFrames = 8;
  static constexpr int32_t kRestFrames = 8;

  explicit SoakTaps(kit::Stage& stage);

  // Whether a gesture is under way or waiting.
  bool busy() const { return !steps_.empty(); }
  // One frame: the next step.
  void step();
  // A press and, a frame later, the release at one place.
  void click(Where at);
  // A press, the carry, a rest and the release.
  void drag(Where from, Where to);
  // Runs once the steps before it are done.
  void then(std::function<void()> act);
  // Holds the gestures after it until the test holds, for at most that
  // many frames.
  void waitFor(std::function<bool()> test, int32_t frames);
  // Drops whatever is waiting (a pressed button is released where the
  // pointer is).
  void clear();

  // The middle of an object on the stage, in whole pixels.
  static kit::Point middleOf(const kit::DisplayObject& object);
  // A point of the document's look (its open page on the desk, else its
  // closed picture) that a press reaches, nothing lying over it, outside
  // `avoid`: the one nearest `near` (by default the middle of its top
  // edge). None when it is all covered.
  static std::optional<kit::Point> gripOf(kit::Stage& stage, const booth::Paper& paper,
                                          const kit::Rectangle& avoid = {},
                                          std::optional<kit::Point> near = std::nullopt);

 private:
  kit::Stage& stage_;
  std::deque<std::function<void()>> steps_;
  // Steps added while a step runs, to come right after it.
  std::deque<std::function<void()>> added_;
  bool running_ = false;
  bool pressed_ = false;
  kit::Point pointer_;

  void push(std::function<void()> act);
  void move(const kit::Point& at);
};
