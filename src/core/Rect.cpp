/*
 * Centres are floored through Num: x 3 with width 5 gives 5, and x -3 with width 1 gives -3.
 */
#include "core/Rect.h"

#include "core/Num.h"

kit::Point Rect::get_center() const {
  return {static_cast<double>(get_centerX()), static_cast<double>(get_centerY())};
}

int32_t Rect::get_centerX() const { return Num::floorToInt(rect.x + rect.width * 0.5); }

int32_t Rect::get_centerY() const { return Num::floorToInt(rect.y + rect.height * 0.5); }
