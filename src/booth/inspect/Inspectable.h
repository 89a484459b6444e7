#pragma once

#include <string>
#include <string_view>

#include "kit/Rectangle.h"

namespace booth {

// A rectangle of the booth scene that stands for one fact: a field of a
// document's shown page, a document as a whole, or a fixed area of the
// booth. Inspect mode lets the player pick two of them and compares their
// facts. The rectangle is in the coordinates of the booth scene's display
// object. One that is not selectable is never highlighted or picked.
//
// Only the record the documents make; inspect mode adds what it needs.
class Inspectable {
 public:
  Inspectable(std::string factPath_, const kit::Rectangle& rect_)
      : factPath(std::move(factPath_)), rect(rect_) {}

  std::string factPath;
  kit::Rectangle rect;
  bool selectable = true;

  // Whether the other's fact path lies below this one's: "P" is the parent
  // of "P/Q" and "P/Q/R", not of "P" itself nor of "PQ".
  bool isParentOf(const Inspectable& other) const {
    const std::string_view o = other.factPath;
    return o.size() > factPath.size() && o.starts_with(factPath) && o[factPath.size()] == '/';
  }
};

}  // namespace booth
