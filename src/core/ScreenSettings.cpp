/*
 * Keeps the screen scale and touch flags in one record for the whole program; the setters change
 * it in place and reset puts a freshly defaulted one over it.
 */
#include "core/ScreenSettings.h"

namespace {

struct ScreenState {
  int32_t resMult = 2;
  bool touch = false;
  bool largerTouchTargets = false;
};

// Built on first call, so even code running during static initialization finds the defaults.
ScreenState& screenState() {
  static ScreenState s;
  return s;
}

}  // namespace

int32_t ScreenSettings::resMult() { return screenState().resMult; }

bool ScreenSettings::touch() { return screenState().touch; }

bool ScreenSettings::largerTouchTargets() { return screenState().largerTouchTargets; }

void ScreenSettings::setResMult(int32_t resMult) { screenState().resMult = resMult; }

void ScreenSettings::setTouch(bool touch, bool largerTouchTargets) {
  screenState().touch = touch;
  screenState().largerTouchTargets = largerTouchTargets;
}

void ScreenSettings::reset() { screenState() = ScreenState(); }
