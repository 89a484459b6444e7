/*
 * Turns one element of the facts file into a purpose and tests that purpose against a nation and
 * the day's rules text; the test reads only what the constructor stored.
 */
#include "data/PurposeDef.h"

#include <algorithm>
#include <cmath>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"

namespace data {

bool ruleOccurs(const std::string& rule, const std::optional<std::string>& rules) {
  // An empty rule is found at position 0 of any text that is present, yet it still fails when
  // there is no text.
  return rules.has_value() && rules->find(rule) != std::string::npos;
}

PurposeDef::PurposeDef(pugi::xml_node element) {
  id = XmlAccess::att(element, "val");
  rule = XmlAccess::optAtt(element, "rule");
  if (const auto text = XmlAccess::optAtt(element, "chance")) {
    chance = Num::parseFloat(*text);
    // A weight that is no number would make every draw of the day's
    // purposes meaningless; the file is refused instead.
    if (std::isnan(chance)) {
      throw XmlAccess::Error("purpose " + id + " has a chance that is no number: \"" + *text + "\"",
                             element.offset_debug());
    }
  }
  nations = StringUtil::splitAndTrim(XmlAccess::att(element, "nations"), " ");
  chooseForInvalid = XmlAccess::flag(element, "chooseforinvalid", true);
}

bool PurposeDef::getMatches(const std::optional<std::string>& nation,
                            const std::optional<std::string>& rules) const {
  if (!nation || std::find(nations.begin(), nations.end(), *nation) == nations.end()) return false;
  // Without a rule the nation alone decides, even on a day that has no rules text.
  return !rule || ruleOccurs(*rule, rules);
}

}  // namespace data
