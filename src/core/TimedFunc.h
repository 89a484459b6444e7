#pragma once

#include <cstdint>

// When a state's function runs. The kinds keep their declaration order (the
// index of a kind is its position below); AT_STEP and AT_INTERP carry a mark.
class TimedFunc {
 public:
  enum class Kind : int32_t {
    ENTER = 0,      // on entry, before the targets are first applied
    INTERP = 1,     // each time the targets are applied, with the progress
    STEP = 2,       // every settled frame
    AT_STEP = 3,    // once, when the settled time reaches the mark
    EXIT = 4,       // on leaving
    AT_INTERP = 5,  // once, when the targets are applied at a progress of at least the mark
  };

  Kind kind = Kind::ENTER;
  double t = 0;

  int32_t index() const { return static_cast<int32_t>(kind); }
  bool operator==(const TimedFunc& o) const = default;

  static const TimedFunc ENTER;
  static const TimedFunc INTERP;
  static const TimedFunc STEP;
  static const TimedFunc EXIT;
  static TimedFunc AT_STEP(double seconds) { return {Kind::AT_STEP, seconds}; }
  static TimedFunc AT_INTERP(double progress) { return {Kind::AT_INTERP, progress}; }
};

inline const TimedFunc TimedFunc::ENTER{TimedFunc::Kind::ENTER, 0};
inline const TimedFunc TimedFunc::INTERP{TimedFunc::Kind::INTERP, 0};
inline const TimedFunc TimedFunc::STEP{TimedFunc::Kind::STEP, 0};
inline const TimedFunc TimedFunc::EXIT{TimedFunc::Kind::EXIT, 0};
