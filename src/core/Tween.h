#pragma once

#include <functional>
#include <memory>

#include "core/HandlerKey.h"

class Clock;

// One running timer, tween or per-frame step: its progress goes from 0 to 1
// over its duration in game time, and its handlers see it once a frame.
// Tweens are made with create (which puts them on Tweener's list at once)
// or through Tweener's tween, timer and step.
class Tween {
  struct Token {};

 public:
  struct Handler {
    HandlerKey key;
    std::function<void(double)> func;
    explicit operator bool() const { return static_cast<bool>(func); }
  };

  // A negative (or not-a-number) duration is taken as 0.
  static std::shared_ptr<Tween> create(double duration);
  Tween(Token, double seconds);

  bool running = true;
  double t = 0;
  double duration = 0;
  // Called every step with the progress limited to 1.
  Handler tweenHandler;
  // Called every step.
  Handler stepHandler;
  // Called once, at completion.
  Handler completeHandler;

  Tween& onTween(HandlerKey key, std::function<void(double)> f);
  Tween& onStep(HandlerKey key, std::function<void()> f);
  Tween& onComplete(HandlerKey key, std::function<void()> f);
  bool hasHandler(const HandlerKey& key) const;

  // One frame of the given clock.
  void step(const Clock& clock);
  // Ends the tween without completing it (unless it is stopped from its own
  // tween or step handler, when the step in progress completes it).
  void stop();
};
