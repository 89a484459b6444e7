/*
 * Moves a progress t up to 1 and calls the attached handlers on the way. A tween from create is
 * handed to Tweener; each step reports t first, then either advances it or, at 1, completes.
 */
#include "core/Tween.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Tweener.h"

std::shared_ptr<Tween> Tween::create(double duration) {
  auto tween = std::make_shared<Tween>(Token{}, duration);
  Tweener::add(tween);
  return tween;
}

// A negative or NaN duration becomes 0.
Tween::Tween(Token, double seconds) : duration(seconds > 0 ? seconds : 0) {}

namespace {

std::function<void(double)> ignoringProgress(std::function<void()> f) {
  // Stays empty: a wrapper around an empty function would look set and throw when called.
  if (!f) return nullptr;
  return [f = std::move(f)](double) { f(); };
}

}  // namespace

Tween& Tween::onTween(HandlerKey key, std::function<void(double)> f) {
  tweenHandler = {std::move(key), std::move(f)};
  return *this;
}

Tween& Tween::onStep(HandlerKey key, std::function<void()> f) {
  stepHandler = {std::move(key), ignoringProgress(std::move(f))};
  return *this;
}

Tween& Tween::onComplete(HandlerKey key, std::function<void()> f) {
  completeHandler = {std::move(key), ignoringProgress(std::move(f))};
  return *this;
}

bool Tween::hasHandler(const HandlerKey& key) const {
  return key.matches(completeHandler.key) || key.matches(tweenHandler.key) || key.matches(stepHandler.key);
}

void Tween::step(const Clock& clock) {
  if (!running) return;
  // Copies: a handler may replace the handlers while it runs.
  if (tweenHandler) {
    const auto f = tweenHandler.func;
    // The last advance can overshoot, so 1.1 is reported as 1.
    f(std::min(t, 1.0));
  }
  if (stepHandler) {
    const auto f = stepHandler.func;
    f(0);
  }
  if (t >= 1) {
    running = false;
    if (completeHandler) {
      const auto f = completeHandler.func;
      f(0);
    }
  } else if (duration != 0) {
    // With duration 1 and dt 0.25, t runs 0, 0.25, 0.5, 0.75, 1, and the fifth step completes.
    t += clock.get_dt() / duration;
  } else {
    t = 1;
  }
}

void Tween::stop() {
  running = false;
  t = 1;
}
