/*
 * Keeps a frame clock in seconds. start resets it, and each update moves the current time into
 * sysPreTime, then advances by the given step, else by fixedFrameDelta, else by measured time
 * limited to maxDeltaTime. The time cut off by that limit collects in sysMinCompensation and is
 * taken off later readings, so a stall is not caught up afterwards.
 */
#include "shell/Clock.h"

#include <chrono>
#include <utility>

double Clock::globalSpeed = 1.0;
double Clock::fixedFrameDelta = 0.0;

Clock::Clock() {
  maxDeltaTime = 0.1;
  start();
}

namespace {

// Whole milliseconds since the first reading, like the platform timer.
int32_t steadyMilliseconds() {
  static const auto origin = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - origin;
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Built on first use, so a Clock constructed during static initialisation can already read it.
std::function<int32_t()>& timerSource() {
  static std::function<int32_t()> source;
  return source;
}

}  // namespace

void Clock::setTimerSource(std::function<int32_t()> source) { timerSource() = std::move(source); }

double Clock::getSystemTime() {
  const int32_t ms = timerSource() ? timerSource()() : steadyMilliseconds();
  return static_cast<double>(ms) * globalSpeed / 1000.0;
}

void Clock::start() {
  frameCount = 0;
  sysMinCompensation = 0;
  sysStartTime = getSystemTime();
  sysPreTime = sysStartTime;
  sysCurTime = sysStartTime;
}

void Clock::update(double step) {
  if (frameCount == 0) {
    // The time between start and the first update does not count.
    sysStartTime = getSystemTime();
    sysPreTime = sysStartTime;
    sysCurTime = sysStartTime;
  } else {
    sysPreTime = sysCurTime;
    if (step != 0) {
      sysCurTime = sysPreTime + step;
    } else if (fixedFrameDelta != 0) {
      sysCurTime = sysPreTime + fixedFrameDelta;
    } else {
      const double r = getSystemTime() - sysMinCompensation;
      sysCurTime = r;
      if (r - sysPreTime > maxDeltaTime) {
        sysCurTime = sysPreTime + maxDeltaTime;
        // With a limit of 0.1, a previous time of 5.0 and r = 5.5, the clock moves to 5.1 and 0.4
        // is added here; a reading 0.02 later then gives 5.12.
        sysMinCompensation += r - sysPreTime - maxDeltaTime;
      }
    }
  }
  frameCount += 1;
}

void Clock::setTime(double t) {
  sysMinCompensation = 0;
  const double now = getSystemTime();
  sysPreTime = now;
  sysCurTime = now;
  // Moves the start back by t, so that the current time minus the start equals t.
  sysStartTime = now - t;
  // Count real time from here on the next update instead of restarting.
  if (frameCount == 0) frameCount = 1;
}

void Clock::pauseForOneFrame() {
  // Moving the start along by this frame's delta keeps the frame out of the elapsed time; the
  // delta itself then becomes zero.
  sysStartTime += sysCurTime - sysPreTime;
  sysPreTime = sysCurTime;
}

void Clock::resetStatics() {
  globalSpeed = 1.0;
  fixedFrameDelta = 0.0;
  timerSource() = nullptr;
}
