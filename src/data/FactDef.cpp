/*
 * Reads a fact's definition from XML and answers two questions about it later: which other facts a
 * wrong value spoils, and which sentence cites it. The constructor resolves id, value and path
 * first, then checks the range, then collects the two rule lists in file order. That order matters
 * for citations, where the first fitting rule wins, but not for invalidation, where one fitting
 * rule is enough. When no citation rule fits, getCite builds the sentence from localised
 * templates.
 */
#include "data/FactDef.h"

#include <cmath>

#include "core/Num.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/PaperDef.h"
#include "data/WorldDef.h"
#include "media/Lang.h"

namespace data {

FactDef::FactDef(const PaperDef& paper, pugi::xml_node element, const std::optional<std::string>& id_,
                 const std::optional<std::string>& val_) {
  // An id given by an expansion wins even when it is empty, and the element then needs no id
  // attribute of its own.
  id = id_ ? *id_ : XmlAccess::att(element, "id");
  val = val_ ? *val_ : XmlAccess::optAtt(element, "val").value_or(std::string());
  valLoc = XmlAccess::optAtt(element, "loc").value_or(val);
  // Set before the range is read, since the range errors name the fact by this path. With an empty
  // id the fact takes the paper's id alone as its path.
  path = id.empty() ? paper.id : paper.id + "/" + id;
  editable = XmlAccess::flag(element, "editable", false);
  format = XmlAccess::optAtt(element, "format");
  prefix = XmlAccess::optAtt(element, "prefix").value_or(std::string());
  noticeErrors = XmlAccess::flag(element, "noticeerrors", paper.noticeErrors);
  if (const auto text = XmlAccess::optAtt(element, "range")) {
    const kit::Point fallback(kDefaultRangeLow, kDefaultRangeHigh);
    range = Util::parsePoint(*text, fallback);
    // Two parts that are no numbers are as malformed as one part: a NaN
    // bound would give an expiry date that is no date.
    if (std::isnan(range.x) || std::isnan(range.y)) range = fallback;
    // Two numbers beyond a lifetime give a date past any calendar (the
    // first entrant's documents could not be dated); refused with the file.
    const auto sound = [](double days) { return days >= 0 && days <= kMaxRangeDays; };
    if (!sound(range.x) || !sound(range.y)) {
      throw XmlAccess::Error("fact " + path + ": range \"" + *text +
                                 "\" is not two numbers of days from 0 to " + Num::formatFloat(kMaxRangeDays),
                             element.offset_debug());
    }
    // Drawn between its ends, low first: a range written high first would
    // draw expiries the writer never meant.
    if (range.x > range.y) {
      throw XmlAccess::Error("fact " + path + ": range \"" + *text + "\" has its low end above its high end",
                             element.offset_debug());
    }
  }
  for (pugi::xml_node child : XmlAccess::children(element, "invalidate")) invalidateDefs.emplace_back(child);
  // The attribute becomes the first rule and has no condition, so it fits every value and any
  // "cite" children after it are never reached by getCite.
  if (const auto cite = XmlAccess::optAtt(element, "cite")) citeDefs.emplace_back(*cite, std::nullopt);
  for (pugi::xml_node child : XmlAccess::children(element, "cite")) {
    citeDefs.emplace_back(XmlAccess::att(child, "val"), XmlAccess::optAtt(child, "when"));
  }
}

bool FactDef::getInvalidatesPath(const std::string& value, const std::string& nation,
                                 const std::string& otherPath) const {
  for (const InvalidateDef& rule : invalidateDefs) {
    // Each test discards a rule that does not apply. A condition left out restricts nothing, so a
    // rule with a path alone spoils that path for every nation and value.
    if (rule.path != otherPath) continue;
    if (rule.nation && *rule.nation != nation) continue;
    if (rule.when && *rule.when != value) continue;
    if (rule.whenNot && *rule.whenNot == value) continue;
    return true;
  }
  return false;
}

std::string FactDef::getCite(const WorldDef& world, const std::string& value) const {
  for (const FaceCiteDef& rule : citeDefs) {
    if (!rule.when || value == *rule.when) return rule.val;
    if (!rule.when->empty() && (*rule.when)[0] == '*' && value.find(*rule.when) != std::string::npos) {
      return rule.val;
    }
  }
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test.
  if (path.rfind("Rules/", 0) == 0) return val;
  // "Passport/ExpirationDate" gives "Passport". A path without a slash is taken whole, since find
  // then returns npos.
  const std::string paperId = path.substr(0, path.find('/'));
  const std::string paper = world.getLocalized(paperId);
  if (id == "Exists" || id == "Visible") {
    return Lang::getReplaced(world.getLocalized("missing"), Repl::Map{{"paper", paper}});
  }
  return Lang::getReplaced(world.getLocalized("cite"),
                           Repl::Map{{"paper", paper}, {"fact", world.getLocalized(id)}});
}

std::vector<FactDef::PathDescription> FactDef::debugGetInvalidatedPathDescriptions() const {
  std::vector<PathDescription> out;
  for (const InvalidateDef& rule : invalidateDefs) {
    std::string desc;
    if (rule.nation) desc += "nation==" + *rule.nation + ",";
    if (rule.when) desc += path + "==" + *rule.when + ",";
    if (rule.whenNot) desc += rule.path + "!=" + *rule.whenNot + ",";
    // Drops the comma after the last condition. A rule without conditions has an empty text, on
    // which pop_back would be undefined, and is listed with that empty description.
    if (!desc.empty()) desc.pop_back();
    out.push_back({rule.path, desc});
  }
  return out;
}

}  // namespace data
