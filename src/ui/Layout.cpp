#include "ui/Layout.h"

bool Layout::wantLargerTouchTargets = false;
bool Layout::touch = false;

void Layout::resetStatics() {
  wantLargerTouchTargets = false;
  touch = false;
}
