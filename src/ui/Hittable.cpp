/*
 * Records a display object's name and its bounds in another object's space at construction.
 */
#include "ui/Hittable.h"

#include "core/Util.h"
#include "kit/DisplayObject.h"

namespace booth {

Hittable::Hittable(const kit::DisplayObject& display, const kit::DisplayObject& space)
    : name(display.get_name()), rect(Util::getBoundsInSpace(display, space)) {}

}  // namespace booth
