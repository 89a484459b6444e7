#pragma once

#include <string>
#include <vector>

#include "facts/FactGroupPath.h"

namespace booth {

// Fact paths that must tell the same thing, such as one particular shown
// on several documents of an entrant. Paths compare as exact text.
class FactGroup {
 public:
  FactGroup() = default;
  FactGroup(std::string id, std::vector<FactGroupPath> paths) : id(std::move(id)), paths(std::move(paths)) {}

  // Whether some member's path, or some member's proxy, is the path.
  bool hasPath(const std::string& path) const;
  // The proxy of the first member whose own path is the path, or the path
  // itself when that member has no proxy or no member has the path.
  std::string getProxiedPath(const std::string& path) const;

  std::string id;
  std::vector<FactGroupPath> paths;
};

}  // namespace booth
