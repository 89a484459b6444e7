#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace data {

// One automatic paper of the facts file ("autopaper" in "autopapers"): a
// document every entrant of some purposes carries once a rule of the day
// asks for it.
class AutoPaperDef {
 public:
  // Reads the element at once; throws XmlAccess::Error without "id".
  explicit AutoPaperDef(pugi::xml_node element);

  // The purpose is one of `purposeIds` (any purpose when there is no such
  // list), and the rule, when there is one, occurs in the rules text.
  bool getMatches(const std::optional<std::string>& purpose, const std::optional<std::string>& rules) const;

  // The document that becomes compulsory.
  std::string id;
  std::optional<std::string> rule;
  // None: the document is for every purpose.
  std::optional<std::vector<std::string>> purposeIds;
};

}  // namespace data
