#include "data/WorldDef.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/Num.h"
#include "core/Probability.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/XmlSource.h"
#include "steps/Op.h"

namespace data {

size_t randomIndex(size_t n) {
  const auto index = static_cast<size_t>(Num::floorToInt(static_cast<double>(n) * Random::next()));
  return index < n ? index : n - 1;
}

namespace {

// The documents a fault needs the entrant to carry: those it was made
// with, and those its own one-word requirement steps name (the steps that
// decide whether it fits an entrant).
std::set<std::string> papersNeeded(const booth::Error& fault) {
  std::set<std::string> papers(fault.requiredPaperIds.begin(), fault.requiredPaperIds.end());
  if (fault.ops) {
    for (const booth::OpPtr& op : *fault.ops) {
      if (op && op->kind() == booth::Op::Kind::REQUIREMENT && op->tokens() && op->tokens()->size() == 1) {
        papers.insert(op->tokens()->front());
      }
    }
  }
  return papers;
}

}  // namespace

WorldDef::WorldDef(pugi::xml_node root, std::shared_ptr<const XmlSource> source)
    : source_(std::move(source)) {
  nationNodes = XmlAccess::children(XmlAccess::child(root, "nations"), "nation");
  durationNodes = XmlAccess::children(XmlAccess::child(root, "durations"), "duration");
  jobNodes = XmlAccess::children(XmlAccess::child(root, "jobs"), "job");
  districtNodes = XmlAccess::children(XmlAccess::child(root, "districts"), "district");
  vaccineNodes = XmlAccess::children(XmlAccess::child(root, "vaccines"), "vaccine");
  rulebookPageNodes = XmlAccess::children(XmlAccess::child(root, "rulebook"), "page");
  miscNode = XmlAccess::child(root, "misc");
  for (pugi::xml_node element : XmlAccess::children(XmlAccess::child(root, "purposes"), "purpose")) {
    purposeDefs.emplace_back(element);
  }
  for (pugi::xml_node element : XmlAccess::children(XmlAccess::child(root, "autopapers"), "autopaper")) {
    autoPaperDefs.emplace_back(element);
  }
  for (pugi::xml_node element :
       XmlAccess::children(XmlAccess::child(root, "confiscations"), "confiscation")) {
    ConfiscationDef def(element);
    const std::string id = def.id;
    confiscationDefs.insert_or_assign(id, std::move(def));
  }
  for (pugi::xml_node element : XmlAccess::children(XmlAccess::child(root, "locs"), "loc")) {
    std::string id = XmlAccess::att(element, "id");
    locs.insert_or_assign(std::move(id), XmlAccess::att(element, "val"));
  }
}

std::string WorldDef::read(pugi::xml_node element, const char* attribute) const {
  try {
    return XmlAccess::att(element, attribute);
  } catch (const XmlAccess::Error& e) {
    throw source_->error(e);
  }
}

std::string WorldDef::drawFrom(const std::vector<pugi::xml_node>& nodes, const char* container,
                               const char* attribute) const {
  // The file must list at least one; an empty list is the file's fault,
  // reported as such rather than read past its end.
  if (nodes.empty()) {
    throw source_->error(std::string("cannot draw from an empty list: ") + container + " has no element");
  }
  return read(nodes[randomIndex(nodes.size())], attribute);
}

std::optional<std::string> WorldDef::getRandomNationality(const std::optional<std::string>& purpose) const {
  if (!purpose) return drawFrom(nationNodes, "nations", "name");
  for (const PurposeDef& def : purposeDefs) {
    if (def.id != *purpose) continue;
    if (def.nations.empty()) return std::nullopt;
    return def.nations[randomIndex(def.nations.size())];
  }
  throw std::runtime_error("Unknown purpose: " + *purpose);
}

std::string WorldDef::getRandomIssuingCity(const std::string& nation) const {
  for (pugi::xml_node node : nationNodes) {
    if (read(node, "name") != nation) continue;
    // One of the names between ";" drawn, found in place: every entrant
    // made draws one.
    const std::string cities = read(node, "cities");
    const auto count = static_cast<size_t>(std::count(cities.begin(), cities.end(), ';')) + 1;
    size_t from = 0;
    for (size_t skip = randomIndex(count); skip > 0; --skip) from = cities.find(';', from) + 1;
    const size_t end = cities.find(';', from);
    return cities.substr(from, end == std::string::npos ? std::string::npos : end - from);
  }
  return "UNKNOWN";
}

std::string WorldDef::getRandomDistrict() const { return drawFrom(districtNodes, "districts", "val"); }

std::string WorldDef::getRandomJob() const { return drawFrom(jobNodes, "jobs", "val"); }

std::string WorldDef::getRandomVaccine() const { return drawFrom(vaccineNodes, "vaccines", "val"); }

std::optional<std::string> WorldDef::getRandomDuration(const std::optional<std::string>& purpose) const {
  std::vector<std::string> fitting;
  for (pugi::xml_node node : durationNodes) {
    if (!purpose || read(node, "purposes").find(*purpose) != std::string::npos)
      fitting.push_back(read(node, "val"));
  }
  if (fitting.empty()) return std::nullopt;
  return fitting[randomIndex(fitting.size())];
}

// With a fault set, a purpose is a choice only when at least one fault of
// the set could fit an entrant of that purpose: every document the fault
// needs that depends on the purpose (one the day's rules give to some
// purpose automatically) is among the purpose's automatic papers. A fault
// that needs no such document fits every purpose. Documents no rule of the
// day hands out (the passport of a day without automatic passports, a
// photo) come from the entrant's script whatever the purpose, so they do
// not narrow the choice.
std::optional<std::string> WorldDef::getRandomPurpose(const std::optional<std::string>& nation,
                                                      const std::optional<std::string>& rules,
                                                      const std::optional<std::string>& errorId,
                                                      bool chooseForInvalid) const {
  std::vector<std::set<std::string>> faultsNeed;
  if (errorId && !errorId->empty()) {
    std::set<std::string> handedOut;
    for (const AutoPaperDef& def : autoPaperDefs) {
      if (!def.rule || ruleOccurs(*def.rule, rules)) handedOut.insert(def.id);
    }
    for (const Errors::ErrorPtr& fault : Errors::getMatchingErrors(*errorId)) {
      std::set<std::string> need;
      for (const std::string& paper : papersNeeded(*fault)) {
        if (handedOut.count(paper) != 0) need.insert(paper);
      }
      faultsNeed.push_back(std::move(need));
    }
  }

  Probability choices;
  for (const PurposeDef& def : purposeDefs) {
    if (chooseForInvalid && !def.chooseForInvalid) continue;
    if (!def.getMatches(nation, rules)) continue;
    if (faultsNeed.empty()) {
      choices.addChoice(def.id, def.chance);
      continue;
    }
    const std::vector<std::string> given = getAutoPaperIds(def.id, rules);
    const bool someFaultFits = std::any_of(faultsNeed.begin(), faultsNeed.end(), [&given](const auto& need) {
      return std::all_of(need.begin(), need.end(), [&given](const std::string& paper) {
        return std::find(given.begin(), given.end(), paper) != given.end();
      });
    });
    if (someFaultFits) choices.addChoice(def.id, def.chance);
  }
  return choices.select();
}

std::vector<std::string> WorldDef::getRandomAccessNations(bool includeHome, int32_t count) const {
  std::vector<std::string> nations;
  const std::vector<int32_t> order = Util::makeShuffledArray(static_cast<int32_t>(nationNodes.size()));
  for (const int32_t index : order) nations.push_back(read(nationNodes[static_cast<size_t>(index)], "name"));
  if (!includeHome) nations.erase(std::remove(nations.begin(), nations.end(), kHomeNation), nations.end());

  // Entries are removed at random, the home nation never when it is to be
  // included: the draw is made among the others, so it ends even when
  // only the home nation is left (a count below 1) or the random source
  // keeps pointing at it.
  const size_t keep = static_cast<size_t>(std::max(count, 0));
  while (nations.size() > keep) {
    std::vector<size_t> removable;
    for (size_t i = 0; i < nations.size(); ++i) {
      if (!includeHome || nations[i] != kHomeNation) removable.push_back(i);
    }
    if (removable.empty()) break;
    nations.erase(nations.begin() + static_cast<ptrdiff_t>(removable[randomIndex(removable.size())]));
  }
  return nations;
}

std::vector<std::string> WorldDef::getPotentiallyValidPurposes(
    const std::optional<std::string>& nation, const std::optional<std::string>& rules) const {
  std::vector<std::string> ids;
  for (const PurposeDef& def : purposeDefs) {
    if (def.getMatches(nation, rules)) ids.push_back(def.id);
  }
  return ids;
}

std::vector<std::string> WorldDef::getAutoPaperIds(const std::optional<std::string>& purpose,
                                                   const std::optional<std::string>& rules) const {
  std::vector<std::string> ids;
  for (const AutoPaperDef& def : autoPaperDefs) {
    if (def.getMatches(purpose, rules)) ids.push_back(def.id);
  }
  return ids;
}

std::string WorldDef::getDurationText(const std::string& val) const {
  for (pugi::xml_node node : durationNodes) {
    if (read(node, "val") == val) return getLocalized(read(node, "text"));
  }
  return "UNKNOWN";
}

std::string WorldDef::getLocalized(const std::string& id) const {
  const auto found = locs.find(id);
  return found == locs.end() ? id : found->second;
}

std::vector<std::string> WorldDef::getLocalizedAll(const std::vector<std::string>& ids) const {
  std::vector<std::string> out;
  out.reserve(ids.size());
  for (const std::string& id : ids) out.push_back(getLocalized(id));
  return out;
}

std::string WorldDef::getMiscAttribute(const std::string& name) const {
  return XmlAccess::optAtt(miscNode, name.c_str()).value_or(std::string());
}

std::string WorldDef::getRulebookPageMask(const std::optional<std::string>& rules,
                                          const std::optional<std::string>& confiscationId) const {
  std::string mask;
  for (pugi::xml_node page : rulebookPageNodes) {
    if (const auto rule = XmlAccess::optAtt(page, "rule"); rule && !ruleOccurs(*rule, rules)) continue;
    if (const auto confiscation = XmlAccess::optAtt(page, "confiscation");
        confiscation && (!confiscationId || *confiscation != *confiscationId)) {
      continue;
    }
    mask += read(page, "id") + "-";
  }
  return mask;
}

std::vector<std::string> WorldDef::debugGetNations() const {
  std::vector<std::string> names;
  for (pugi::xml_node node : nationNodes) names.push_back(read(node, "name"));
  return names;
}

const ConfiscationDef* WorldDef::findConfiscation(const std::string& id) const {
  const auto found = confiscationDefs.find(id);
  return found == confiscationDefs.end() ? nullptr : &found->second;
}

}  // namespace data
