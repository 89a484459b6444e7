/*
 * Turns a path of names into a display object by walking down from a root, and an object back into
 * its path by climbing its parents.
 */
#include "kit/headless/NamePath.h"

#include <stdexcept>
#include <vector>

#include "kit/DisplayObjectContainer.h"

namespace kit {

std::shared_ptr<DisplayObject> NamePath::find(const DisplayObjectContainer& root, const std::string& path) {
  if (path.empty()) throw std::runtime_error("Display object path is empty");
  // The whole path is split before any lookup, so a malformed path is reported even when its first
  // name does not exist.
  std::vector<std::string> steps;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    // For "a/" the second round starts at 2, the string's end, where substr gives "" and the check
    // below throws.
    steps.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (steps.back().empty()) throw std::runtime_error("Display object path has an empty name: " + path);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const DisplayObjectContainer* container = &root;
  std::shared_ptr<DisplayObject> found;
  std::string walked;
  for (const std::string& step : steps) {
    if (container == nullptr)
      throw std::runtime_error("Display object not found: " + path + " (" + walked + " holds no children)");
    found = container->getChildByName(step);
    if (!found) {
      const std::string where = walked.empty() ? std::string("at the top") : "in " + walked;
      throw std::runtime_error("Display object not found: " + path + " (no \"" + step + "\" " + where + ")");
    }
    walked += (walked.empty() ? "" : "/") + step;
    // Null marks a childless object, an error only if another step follows.
    container = found->isContainer() ? static_cast<const DisplayObjectContainer*>(found.get()) : nullptr;
  }
  return found;
}

std::string NamePath::of(const DisplayObjectContainer& root, const DisplayObject& object) {
  std::vector<const DisplayObject*> chain;
  for (const DisplayObject* o = &object; o != nullptr && o != &root; o = o->get_parent()) chain.push_back(o);
  // The climb also ends at a parentless object; only a chain whose last parent is the root counts.
  if (chain.empty() || chain.back()->get_parent() != &root) return "";
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    out += (out.empty() ? "" : "/") + (*it)->get_name();
  return out;
}

}  // namespace kit
