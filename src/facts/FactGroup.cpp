/*
 * Finds paths in a group by a linear scan.
 */
#include "facts/FactGroup.h"

namespace booth {

bool FactGroup::hasPath(const std::string& path) const {
  for (const FactGroupPath& member : paths) {
    // A proxy counts as held here, yet getProxiedPath matches own paths only.
    if (member.path == path || member.proxy == path) return true;
  }
  return false;
}

std::string FactGroup::getProxiedPath(const std::string& path) const {
  for (const FactGroupPath& member : paths) {
    if (member.path == path) return member.proxy.value_or(path);
  }
  return path;
}

}  // namespace booth
