#pragma once

#include <string>

#include "kit/Rectangle.h"

namespace kit {
class DisplayObject;
}

namespace booth {

// A named rectangle of a desk item's picture: the name of the display
// object it was made from and that object's bounds in a given coordinate
// space. Used to find a document's inspectable areas and the link under a
// touch.
class Hittable {
 public:
  Hittable(const kit::DisplayObject& display, const kit::DisplayObject& space);

  std::string name;
  kit::Rectangle rect;
};

}  // namespace booth
