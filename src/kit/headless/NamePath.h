#pragma once

#include <memory>
#include <string>

namespace kit {

class DisplayObject;
class DisplayObjectContainer;

// Finds display objects by the names along their way down from a container,
// joined with "/" ("game/screen/startButton"), so that tests and tools name
// what they press instead of giving pixel positions. Each step takes the
// first child of that name, as getChildByName does.
class NamePath {
 public:
  // Throws "Display object not found: <path> (<reason>)" when a step has no
  // child of its name or passes through an object that holds no children,
  // "Display object path is empty" for "", and "Display object path has an
  // empty name: <path>" for "a//b", "/a" or "a/".
  static std::shared_ptr<DisplayObject> find(const DisplayObjectContainer& root, const std::string& path);
  // The names from the root down to the object, joined with "/"; empty for
  // the root itself, and for an object not below the root.
  static std::string of(const DisplayObjectContainer& root, const DisplayObject& object);
};

}  // namespace kit
