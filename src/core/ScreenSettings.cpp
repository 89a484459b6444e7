#include "core/ScreenSettings.h"

namespace {

struct State {
  int32_t resMult = 2;
  bool touch = false;
  bool largerTouchTargets = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

int32_t ScreenSettings::resMult() { return state().resMult; }

bool ScreenSettings::touch() { return state().touch; }

bool ScreenSettings::largerTouchTargets() { return state().largerTouchTargets; }

void ScreenSettings::setResMult(int32_t resMult) { state().resMult = resMult; }

void ScreenSettings::setTouch(bool touch, bool largerTouchTargets) {
  state().touch = touch;
  state().largerTouchTargets = largerTouchTargets;
}

void ScreenSettings::reset() { state() = State(); }
