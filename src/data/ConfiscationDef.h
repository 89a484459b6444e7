#pragma once

#include <pugixml.hpp>
#include <string>

namespace data {

// One confiscation rule of the facts file ("confiscation" in
// "confiscations"): on a day that names it, the passports of the entrants
// for whom its condition holds must be kept.
class ConfiscationDef {
 public:
  // Reads the element at once; every attribute is required
  // ("confiscation is missing attribute when").
  explicit ConfiscationDef(pugi::xml_node element);

  // The id the day table's CONFISCATE row names.
  std::string id;
  // The condition tested for each entrant.
  std::string when;
  // The rule's text ("desc").
  std::string ruleDesc;
  // The citation for a passport that was not kept ("error").
  std::string errorDesc;
};

}  // namespace data
