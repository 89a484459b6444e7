#include "core/Clock.h"

#include "kit/System.h"

double Clock::globalSpeed = 1.0;
double Clock::fixedFrameDelta = 0.0;

Clock::Clock() {
  maxDeltaTime = 0.1;
  start();
}

double Clock::getSystemTime() { return static_cast<double>(kit::System::getTimer()) * globalSpeed / 1000.0; }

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
    // A step asked for below 0 (or not a number) makes a step of 0: the
    // clock never runs back.
    const auto forward = [](double s) { return s > 0 ? s : 0.0; };
    if (step != 0) {
      sysCurTime = sysPreTime + forward(step);
    } else if (fixedFrameDelta != 0) {
      sysCurTime = sysPreTime + forward(fixedFrameDelta);
    } else {
      const double r = getSystemTime() - sysMinCompensation;
      sysCurTime = r;
      if (r < sysPreTime) {
        // The reading went back: the 32-bit timer wrapped, or the global
        // speed was lowered. This frame takes no time, and later readings
        // count on from here.
        sysCurTime = sysPreTime;
        sysMinCompensation -= sysPreTime - r;
      } else if (r - sysPreTime > maxDeltaTime) {
        sysCurTime = sysPreTime + maxDeltaTime;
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
  sysStartTime = now - t;
  // Count real time from here on the next update instead of restarting.
  if (frameCount == 0) frameCount = 1;
}

void Clock::pauseForOneFrame() {
  sysStartTime += sysCurTime - sysPreTime;
  sysPreTime = sysCurTime;
}

void Clock::reset() {
  globalSpeed = 1.0;
  fixedFrameDelta = 0.0;
}
