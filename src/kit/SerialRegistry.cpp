/*
 * Fills and searches two name-keyed tables, one of record factories and one of enumeration
 * constructor lists. Registration throws on an empty or repeated name, and a lookup gives a
 * pointer into the table, or null for an unknown name.
 */
#include "kit/SerialRegistry.h"

#include <set>
#include <stdexcept>

namespace kit {

void SerialRegistry::addClass(const std::string& name, Factory make) {
  if (name.empty() || !make) throw std::runtime_error("A record class needs a name and a factory");
  if (!classes_.emplace(name, std::move(make)).second) {
    throw std::runtime_error("Record class registered twice: " + name);
  }
}

void SerialRegistry::addEnum(const std::string& name, std::vector<Constructor> constructors) {
  std::set<std::string> seen;
  for (const Constructor& c : constructors) {
    // The set holds the names met so far, so a repeated constructor throws before the table is
    // touched.
    if (c.name.empty() || c.argCount < 0 || !seen.insert(c.name).second) {
      throw std::runtime_error("Invalid constructor \"" + c.name + "\" of enumeration " + name);
    }
  }
  // An empty name stops the test before emplace and gives this same error.
  if (name.empty() || !enums_.emplace(name, std::move(constructors)).second) {
    throw std::runtime_error("Enumeration registered twice: " + name);
  }
}

const SerialRegistry::Factory* SerialRegistry::findClass(std::string_view name) const {
  const auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const std::vector<SerialRegistry::Constructor>* SerialRegistry::findEnum(std::string_view name) const {
  const auto it = enums_.find(name);
  return it == enums_.end() ? nullptr : &it->second;
}

}  // namespace kit
