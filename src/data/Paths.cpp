/*
 * Loads walk paths and their animations from XML, checks them as a whole and hands them out by id.
 * loadText first collects the elements and gives ids to paths without one, then builds the
 * animations, then the paths that point to them, and last checks references between paths. Faults
 * are raised with an element's offset and gain the file name on the way out. The shared table is
 * replaced only after everything has passed, and queries load it on first use.
 */
#include "data/Paths.h"

#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/Loader.h"
#include "data/XmlSource.h"

namespace data {

namespace {

// The result of one load, swapped in as a whole. Paths and animations have separate maps, so a
// path and an animation may share an id.
struct PathsTable {
  bool loaded = false;
  // The file as its load named it, for errors.
  std::string fileName = Paths::kPath;
  std::map<std::string, std::shared_ptr<const PathDef>> paths;
  std::map<std::string, std::shared_ptr<const AnimDef>> anims;
};

// No number of the file lies beyond this, either way: a walker's place
// stays a finite number whatever it does on a path.
constexpr double kPathsLimit = 100000;

PathsTable& pathsTable() {
  static PathsTable instance;
  return instance;
}

const PathsTable& loadedPaths() {
  // A load that throws leaves the flag false, so the next query tries again.
  if (!pathsTable().loaded) Paths::load();
  return pathsTable();
}

// Ties a message to the element's offset in the text, from which loadText's handler makes the
// final error.
XmlAccess::Error pathsElementError(const pugi::xml_node& element, const std::string& message) {
  return XmlAccess::Error(message, element.offset_debug());
}

std::optional<std::string> pathsOptText(const pugi::xml_node& element, const char* name) {
  return XmlAccess::optAtt(element, name);
}

// A decimal attribute; absent gives the default, text that does not read
// as a finite number, or a number beyond `limit` either way, is an error of
// the element.
double pathsNumber(const pugi::xml_node& element, const std::string& what, const char* name, double fallback,
                   double lowest = -kPathsLimit) {
  const auto text = XmlAccess::optAtt(element, name);
  if (!text) return fallback;
  const double value = Num::parseFloat(*text);
  // This has to come before the range test: NaN compares false with both bounds and would pass it.
  if (!std::isfinite(value)) {
    throw pathsElementError(element, what + ": " + name + " is not a number: \"" + *text + "\"");
  }
  if (value < lowest || value > kPathsLimit) {
    throw pathsElementError(element, what + ": " + name + " is out of range: \"" + *text + "\"");
  }
  return value;
}

// Two numbers separated by one space; another number of parts gives
// (0, 0), parts that do not read as numbers are an error.
kit::Point pathsPoint(const pugi::xml_node& element, const std::string& what, const char* name) {
  const std::string text = XmlAccess::att(element, name);
  const kit::Point p = Util::parsePoint(text);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    throw pathsElementError(element, what + ": " + name + " is not two numbers: \"" + text + "\"");
  }
  if (std::abs(p.x) > kPathsLimit || std::abs(p.y) > kPathsLimit) {
    throw pathsElementError(element, what + ": " + name + " is out of range: \"" + text + "\"");
  }
  return p;
}

std::shared_ptr<const AnimDef> makeAnimDef(const pugi::xml_node& element, const XmlAccess::Lines& lines) {
  auto anim = std::make_shared<AnimDef>();
  anim->line = lines.at(element.offset_debug());
  anim->id = XmlAccess::att(element, "id");
  const std::string what = "anim " + anim->id;
  anim->suffixH = XmlAccess::att(element, "suffix");
  anim->suffixV = pathsOptText(element, "suffixv").value_or(anim->suffixH);
  // Only the exact text "true" keeps looping on when the attribute is present; "True" or "1" turns
  // it off.
  anim->loop = !XmlAccess::has(element, "loop") || XmlAccess::att(element, "loop") == "true";
  XmlAccess::att(element, "fps");  // required: throws without it
  anim->fpsH = pathsNumber(element, what, "fps", 0);
  // Falls back to the horizontal rate just read, so fps 12 without fpsv gives 12 for both.
  anim->fpsV = pathsNumber(element, what, "fpsv", anim->fpsH);
  anim->sound = pathsOptText(element, "sound");
  anim->death = XmlAccess::flag(element, "death", false);
  if (XmlAccess::has(element, "offset")) anim->offset = pathsPoint(element, what, "offset");
  return anim;
}

// The id a "NEXT" stands for: that of the element after this one.
std::optional<std::string> pathsNextSiblingId(const pugi::xml_node& element) {
  // Text and comment nodes between elements are skipped. The first element found counts whatever
  // its name, and without an id it yields an empty string.
  for (pugi::xml_node sibling = element.next_sibling(); sibling; sibling = sibling.next_sibling()) {
    if (sibling.type() == pugi::node_element) return std::string(sibling.attribute("id").value());
  }
  return std::nullopt;
}

// Needs the finished animation map, since the path stores a pointer to its animation. The
// follow-on id is only recorded here; whether it exists is checked once all paths are read.
std::shared_ptr<const PathDef> makePathDef(
    const pugi::xml_node& element, const XmlAccess::Lines& lines,
    const std::map<std::string, std::shared_ptr<const AnimDef>>& anims) {
  auto path = std::make_shared<PathDef>();
  path->line = lines.at(element.offset_debug());
  path->id = XmlAccess::att(element, "id");
  const std::string what = "path " + path->id;
  path->next = pathsOptText(element, "next");
  if (path->next == "NEXT") {
    const auto following = pathsNextSiblingId(element);
    // Happens when the last element of the file says NEXT.
    if (!following) throw pathsElementError(element, what + ": next is NEXT, but no element follows it");
    path->next = *following;
  }
  // The lowest value is 0 here, so a negative speed is an error while 0 is accepted. Delay and
  // hold use the wider default range.
  path->speed = pathsNumber(element, what, "speed", 10, 0);
  path->startEvent = pathsOptText(element, "start");
  path->endEvent = pathsOptText(element, "end");
  path->dieEvent = pathsOptText(element, "die");
  path->animId = pathsOptText(element, "anim").value_or("walk");
  // A path that names no animation looks up "walk", so a file with such a path has to define that
  // animation.
  const auto anim = anims.find(path->animId);
  if (anim == anims.end()) throw pathsElementError(element, "Anim not found for path: " + path->animId);
  path->anim = anim->second;
  path->snap = XmlAccess::flag(element, "snap", false);
  path->warp = XmlAccess::flag(element, "warp", false);
  path->delay = pathsNumber(element, what, "delay", 0);
  path->hold = pathsNumber(element, what, "hold", 0);
  path->sound = pathsOptText(element, "sound");
  path->face = pathsOptText(element, "face");
  for (const pugi::xml_node& p : XmlAccess::children(element, "p")) {
    PathPointDef pointDef;
    pointDef.xy = pathsPoint(p, what, "xy");
    if (XmlAccess::has(p, "randomize")) {
      pointDef.randomized = true;
      pointDef.randomize = pathsPoint(p, what, "randomize");
    }
    path->points.push_back(pointDef);
  }
  // Runs after the points are read, since it depends on whether there are any.
  if (path->snap && path->points.empty()) {
    throw pathsElementError(element, "Path has snap without points: " + path->id);
  }
  return path;
}

// The follow-on paths and the paths named by "tell" events exist; `order`
// holds the paths read, in file order.
void checkPathReferences(const PathsTable& table, const std::vector<pugi::xml_node>& order) {
  for (const pugi::xml_node& element : order) {
    // The lookup cannot miss: the list holds just the elements whose definitions were stored under
    // this same id.
    const PathDef& path = *table.paths.at(element.attribute("id").value());
    if (path.next && table.paths.count(*path.next) == 0) {
      throw pathsElementError(element, "path " + path.id + ": next path not found: " + *path.next);
    }
    for (const auto& event : {path.startEvent, path.endEvent, path.dieEvent}) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (!event || event->rfind("tell", 0) != 0) continue;
      const std::vector<std::string> parts = StringUtil::splitAndTrim(*event, " ");
      // The third word is taken as a path id: in "tell a b" it is "b". An event with fewer words
      // is not checked.
      if (parts.size() >= 3 && table.paths.count(parts[2]) == 0) {
        throw pathsElementError(
            element, "path " + path.id + ": event \"" + *event + "\" names a path not found: " + parts[2]);
      }
    }
  }
}

}  // namespace

void Paths::load() { loadText(Loader::getText(kPath, &Paths::load), kPath); }

void Paths::loadText(const std::string& text, const std::string& fileName) {
  const auto source = XmlSource::fromText(text, fileName);
  const pugi::xml_node root = XmlAccess::root(*source->document);
  if (!root) throw source->error("the file has no root element");
  PathsTable next;
  next.loaded = true;
  next.fileName = fileName;
  // Built from the same text that was parsed, so element offsets map to the right lines.
  const XmlAccess::Lines lines(text);
  try {
    // First the ids, so that a "NEXT" sees the automatic ids of the paths
    // after it and a path may name an animation defined further down.
    std::map<std::string, pugi::xml_node> pathElements;
    std::map<std::string, pugi::xml_node> animElements;
    // Both in file order, so that the first fault in the file is reported.
    std::vector<pugi::xml_node> order;
    int32_t counter = 0;
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
      if (element.type() != pugi::node_element) continue;
      const std::string name = element.name();
      if (name == "path") {
        // The id is written into the parsed element, so the later passes and the NEXT lookup read
        // it like any other. The counter advances only for paths without an id: the first becomes
        // "auto-0", the next "auto-1", however many named paths lie between.
        if (!element.attribute("id")) {
          element.append_attribute("id").set_value(("auto-" + Num::formatInt(counter++)).c_str());
        }
        pathElements.insert_or_assign(element.attribute("id").value(), element);
        order.push_back(element);
      } else if (name == "anim") {
        // Unlike a path, an animation without an id gets no automatic one; att throws.
        animElements.insert_or_assign(XmlAccess::att(element, "id"), element);
        order.push_back(element);
      }
    }
    // A replaced element is not read: only the last of each id counts.
    for (const pugi::xml_node& element : order) {
      const std::string id = element.attribute("id").value();
      // Node handles compare by identity, so of several elements with one id only the one kept in
      // the map passes. Faults inside the earlier ones go unreported.
      if (std::string(element.name()) == "anim" && animElements.at(id) == element) {
        next.anims[id] = makeAnimDef(element, lines);
      }
    }
    std::vector<pugi::xml_node> readPaths;
    // A separate pass after the animations, because makePathDef looks them up in the finished map.
    for (const pugi::xml_node& element : order) {
      const std::string id = element.attribute("id").value();
      if (std::string(element.name()) == "path" && pathElements.at(id) == element) {
        next.paths[id] = makePathDef(element, lines, next.anims);
        readPaths.push_back(element);
      }
    }
    // Waits until every path is stored, since a path may lead to one further down the file.
    checkPathReferences(next, readPaths);
  } catch (const XmlAccess::Error& e) {
    throw source->error(e);
  }
  // Reached only when nothing threw, so a failed load leaves the previous table in use.
  pathsTable() = std::move(next);
}

// The definition returned is shared and also holds its animation, so both outlive a reload or
// reset for whoever keeps the pointer.
std::shared_ptr<const PathDef> Paths::getPath(const std::string& id) {
  const PathsTable& table = loadedPaths();
  const auto found = table.paths.find(id);
  if (found == table.paths.end()) throw std::runtime_error(table.fileName + ": Path not found: " + id);
  return found->second;
}

// May trigger the first load, so it can throw a load error instead of answering false.
bool Paths::hasPath(const std::string& id) { return loadedPaths().paths.count(id) != 0; }

std::shared_ptr<const AnimDef> Paths::getAnim(const std::string& id) {
  const PathsTable& table = loadedPaths();
  const auto found = table.anims.find(id);
  if (found == table.anims.end()) throw std::runtime_error(table.fileName + ": Anim not found: " + id);
  return found->second;
}

bool Paths::hasAnim(const std::string& id) { return loadedPaths().anims.count(id) != 0; }

// Ids come in string order, not file order: "auto-10" stands before "auto-2".
std::vector<std::string> Paths::getPathIds() {
  std::vector<std::string> ids;
  for (const auto& [id, path] : loadedPaths().paths) ids.push_back(id);
  return ids;
}

std::vector<std::string> Paths::getAnimIds() {
  std::vector<std::string> ids;
  for (const auto& [id, anim] : loadedPaths().anims) ids.push_back(id);
  return ids;
}

// The fresh table is marked as not loaded, so the next query reads the file again, even if the
// last table came from loadText.
void Paths::reset() { pathsTable() = PathsTable(); }

}  // namespace data
