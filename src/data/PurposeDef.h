#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace data {

// One purpose of entry of the facts file ("purpose" in "purposes"): which
// nations may come for it, under which rule of the day, how often it is
// drawn, and whether a wrong purpose on a document may be this one.
class PurposeDef {
 public:
  // Reads the element at once. Throws XmlAccess::Error for a missing "val"
  // or "nations" ("purpose is missing attribute val"), and for a "chance"
  // that is no number.
  explicit PurposeDef(pugi::xml_node element);

  // The nation is one of `nations` (exact text), and the rule, when there
  // is one, occurs in the day's rules text (as a substring; no rules text
  // holds no rule).
  bool getMatches(const std::optional<std::string>& nation, const std::optional<std::string>& rules) const;

  std::string id;
  std::optional<std::string> rule;
  // The weight of the draw; 1 without the attribute.
  double chance = 1.0;
  std::vector<std::string> nations;
  // Only the text "true" sets it when the attribute is there; true without it.
  bool chooseForInvalid = true;
};

// Whether a rule occurs in the day's rules text: a substring of it, so a
// rule whose name is part of a longer one there matches too.
bool ruleOccurs(const std::string& rule, const std::optional<std::string>& rules);

}  // namespace data
