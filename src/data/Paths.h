#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/PathDef.h"

namespace data {

// The walk paths file "assets/data/Paths.xml": the named paths the people
// of the border scene walk on, and the animations the paths name. A static
// database, read on the first query and again after a development reload.
//
// The root element's direct children are read in file order: a `path` is
// kept under its `id` (one without an id is given "auto-" and a counter
// from 0 that counts such paths), an `anim` under its `id`; a later element
// of the same id replaces the earlier one; other elements are skipped.
//
// The whole file is checked when it loads, so that a walker never meets a
// broken path in the middle of a day. Each of these fails the load with
// "<file>:<line>: <message>" and leaves the tables as they were:
//   an `anim` without id, suffix or fps; a path or anim number (speed,
//   delay, hold, fps, fpsv, a point's coordinates or randomize amounts,
//   the offset) that is not a number, or beyond 100000 either way (a
//   negative speed);
//   "Anim not found for path: <anim id>" (the path's line);
//   "Path has snap without points: <path id>";
//   a `p` without xy;
//   "path <id>: next is NEXT, but no element follows it";
//   "path <id>: next path not found: <id>";
//   "path <id>: event \"tell ...\" names a path not found: <id>".
// A point text that is not two numbers separated by one space gives (0, 0).
class Paths {
 public:
  static constexpr const char* kPath = "assets/data/Paths.xml";

  // Reads the file through data::Loader (which runs this again after a
  // development reload) and replaces both tables.
  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The definition of path `id` (the file is read first when it has not
  // been). Throws "<file>: Path not found: <id>". The border scene makes a new
  // path object from it for every walker it puts on the path.
  static std::shared_ptr<const PathDef> getPath(const std::string& id);
  static bool hasPath(const std::string& id);
  // The animation of that id; throws "<file>: Anim not found: <id>".
  static std::shared_ptr<const AnimDef> getAnim(const std::string& id);
  static bool hasAnim(const std::string& id);
  // Every path and animation id, in id order (for the content checks).
  static std::vector<std::string> getPathIds();
  static std::vector<std::string> getAnimIds();

  // Forgets the tables (for tests); the next query reads the file again.
  static void reset();
};

}  // namespace data
