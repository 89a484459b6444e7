/*
 * Decides how two fact paths relate by walking the groups in order, and names the result.
 */
#include "facts/FactRelationship.h"

#include <algorithm>

namespace booth {

std::string FactRelationship::toString() const {
  switch (kind_) {
    case Kind::NONE:
      return "NONE";
    case Kind::AGREE:
      return cleared_ ? "AGREE(true)" : "AGREE(false)";
    case Kind::DISAGREE:
      return "DISAGREE";
  }
  return "NONE";
}

FactRelationship FactRelationship::judge(const std::vector<FactGroup>& groups, const std::string& a,
                                         const std::string& b,
                                         const std::function<bool(const std::string& path)>& isInvalid,
                                         const std::vector<std::string>& clearedPaths) {
  for (const FactGroup& group : groups) {
    // The first group holding both paths settles the answer; later groups are not looked at.
    if (!group.hasPath(a) || !group.hasPath(b)) continue;
    // An empty isInvalid function skips this test, so the pair then agrees.
    if (isInvalid && (isInvalid(group.getProxiedPath(a)) || isInvalid(group.getProxiedPath(b))))
      return DISAGREE();
    // Cleared paths are compared with a and b themselves, not with their proxies.
    const auto cleared = [&](const std::string& path) {
      return std::find(clearedPaths.begin(), clearedPaths.end(), path) != clearedPaths.end();
    };
    return AGREE(cleared(a) || cleared(b));
  }
  return NONE();
}

}  // namespace booth
