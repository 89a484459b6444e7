/*
 * Turns one element into a filter: the constructor splits the purposes at blanks, and getMatches
 * tests purpose first, then rule, an absent condition letting everything pass.
 */
#include "data/AutoPaperDef.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "data/PurposeDef.h"

namespace data {

AutoPaperDef::AutoPaperDef(pugi::xml_node element) {
  id = XmlAccess::att(element, "id");
  rule = XmlAccess::optAtt(element, "rule");
  if (const auto purposes = XmlAccess::optAtt(element, "purposes")) {
    purposeIds = StringUtil::splitAndTrim(*purposes, " ");
  }
}

bool AutoPaperDef::getMatches(const std::optional<std::string>& purpose,
                              const std::optional<std::string>& rules) const {
  if (purposeIds) {
    // Once there is a list, an entrant without a purpose does not match.
    if (!purpose || std::find(purposeIds->begin(), purposeIds->end(), *purpose) == purposeIds->end()) {
      return false;
    }
  }
  return !rule || ruleOccurs(*rule, rules);
}

}  // namespace data
