#pragma once

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "facts/FactGroup.h"
#include "facts/FactGroupPath.h"

namespace data {

class FactDef;

// A group of fact paths whose values must agree, from a "group" of the
// facts file or from an entrant's own group. A member path holding "*" is
// a pattern, expanded against every defined fact; "[NATION]" in the id,
// the paths and the proxies stands for the entrant's nation.
class GroupDef {
 public:
  using FactDefMap = std::map<std::string, std::shared_ptr<const FactDef>>;

  explicit GroupDef(std::string id) : id(std::move(id)) {}

  // A group from a "group" element: "id" and every "path" child's "val"
  // and optional "proxy". Throws XmlAccess::Error for a missing "id" or
  // "val", and the pattern's error for a wildcard that is no valid pattern.
  static std::shared_ptr<const GroupDef> makeFromNode(pugi::xml_node element, const FactDefMap& factDefs);
  // A group from an entrant's custom group, expanded the same way.
  static std::shared_ptr<const GroupDef> makeFromFactGroup(const booth::FactGroup& factGroup,
                                                           const FactDefMap& factDefs);

  // Appends the member, or when its path holds "*", one member for every
  // defined fact path the case-insensitive pattern finds (anywhere in the
  // path, in path order), each with the member's proxy.
  void addExpandedPaths(const booth::FactGroupPath& groupPath, const FactDefMap& factDefs);
  // A new group for an entrant of the nation: "[NATION]" replaced in the
  // id and in every member's path and proxy. The definition is unchanged.
  booth::FactGroup getNationalizedFactGroup(const std::string& nation) const;

  std::string id;
  std::vector<booth::FactGroupPath> paths;
};

}  // namespace data
