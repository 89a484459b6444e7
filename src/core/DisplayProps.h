#pragma once

#include <string>

#include "core/PropValue.h"

namespace kit {
class DisplayObject;
}  // namespace kit

// The properties of a kit display object that state machines drive by name:
// "x", "y", "scaleX", "scaleY", "rotation", "alpha", "width", "height"
// (numbers), "visible" (a boolean) and "name" (a text). Classes that add
// properties of their own answer those in their getProp/setProp and pass
// the rest on to these.
class DisplayProps {
 public:
  // An unknown name throws "Unknown display property: " + name; a value of
  // the wrong kind throws the value's own error.
  static PropValue get(const kit::DisplayObject& object, const std::string& name);
  static void set(kit::DisplayObject& object, const std::string& name, const PropValue& value);
};
