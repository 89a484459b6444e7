#pragma once

#include <deque>
#include <optional>

#include "steps/Op.h"

namespace booth {

// Paces an entrant's scripted steps so that speech comes out one line after
// another: every step is due at a game-clock time, a pause after each
// speech and a thousandth of a second after anything else. The queue knows
// no clock; the caller passes the time each time it asks for a step.
class OpQue {
 public:
  struct Item {
    // Seconds of game-clock time at which the step becomes due.
    double timeToPop = 0;
    OpPtr op;
  };

  // The pause after a speech when push is given none (seconds).
  explicit OpQue(std::optional<double> defaultDelay = std::nullopt);

  // Appends a step. `delay` is the pause between the previous speech and
  // this step (the default pause when absent); after a step that is not a
  // speech the next is due 0.001 s later whatever the delay, and a step
  // pushed onto an empty queue is due at the time last passed to pop.
  void push(OpPtr op, std::optional<double> delay = std::nullopt);
  // The oldest step that is due at `time`, taken out of the queue; a time
  // of exactly 0 takes the oldest step whatever its due time. Null when no
  // step is due.
  OpPtr pop(double time);
  // Postpones every queued step by the given seconds.
  void delay(double seconds);
  // Empties the queue and forgets the time.
  void clear();
  // True when every queued step is a SAY (also when there is none).
  bool hasOnlySayOps() const;

  bool get_hasItems() const { return !items_.empty(); }
  // The due time of the newest step; 0 for an empty queue.
  double get_lastTimeToPop() const { return items_.empty() ? 0 : items_.back().timeToPop; }

  const std::deque<Item>& get_items() const { return items_; }
  double get_defaultDelay() const { return defaultDelay_; }
  double get_curTime() const { return curTime_; }

  // The gap after a step that is not a speech.
  static constexpr double kStepGap = 0.001;

 private:
  std::deque<Item> items_;
  double defaultDelay_ = 0;
  double curTime_ = 0;
};

}  // namespace booth
