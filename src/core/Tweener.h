#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "core/HandlerKey.h"
#include "core/Tween.h"

class Clock;

// The list of running timers, tweens and per-frame steps, advanced once a
// frame with the game clock. They are keyed by handler: starting one for a
// handler first stops every running one that uses that handler, so
// re-arming a timer replaces it.
class Tweener {
 public:
  static void add(std::shared_ptr<Tween> tween);
  // f is called every frame with the progress from 0 to 1.
  static std::shared_ptr<Tween> tween(const HandlerKey& key, std::function<void(double)> f, double duration);
  // f is called once, when the time is up.
  static std::shared_ptr<Tween> timer(const HandlerKey& key, std::function<void()> f, double duration);
  // f is called every frame until the time is up.
  static std::shared_ptr<Tween> step(const HandlerKey& key, std::function<void()> f, double duration);
  // Stops every running tween that has the handler; their completion
  // handlers are not called.
  static void stop(const HandlerKey& key);
  // Stops every tween and empties the list.
  static void stopAll();
  static void stepAll(const Clock& clock);

  // How many tweens are on the list (for tests).
  static size_t count();
  // The list back to empty (stopAll).
  static void reset() { stopAll(); }
};
