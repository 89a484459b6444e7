/*
 * Turns group definitions into concrete lists of fact paths in two steps: wildcards are expanded
 * once against the defined facts, then the nation is put into a copy for each request.
 */
#include "data/GroupDef.h"

#include <stdexcept>

#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "data/FactDef.h"

namespace data {

namespace {

constexpr const char* kNation = "[NATION]";

}  // namespace

std::shared_ptr<const GroupDef> GroupDef::makeFromNode(pugi::xml_node element, const FactDefMap& factDefs) {
  auto group = std::make_shared<GroupDef>(XmlAccess::att(element, "id"));
  for (pugi::xml_node path : XmlAccess::children(element, "path")) {
    booth::FactGroupPath member(XmlAccess::att(path, "val"), XmlAccess::optAtt(path, "proxy"));
    try {
      group->addExpandedPaths(member, factDefs);
    } catch (const XmlAccess::Error&) {
      // Already carries its own place, so it must not be wrapped again by the handler below.
      throw;
    } catch (const std::runtime_error& e) {
      // A pattern that does not compile: the engine's error, at its line.
      throw XmlAccess::Error(e.what(), path.offset_debug());
    }
  }
  return group;
}

std::shared_ptr<const GroupDef> GroupDef::makeFromFactGroup(const booth::FactGroup& factGroup,
                                                            const FactDefMap& factDefs) {
  auto group = std::make_shared<GroupDef>(factGroup.id);
  for (const booth::FactGroupPath& path : factGroup.paths) group->addExpandedPaths(path, factDefs);
  return group;
}

void GroupDef::addExpandedPaths(const booth::FactGroupPath& groupPath, const FactDefMap& factDefs) {
  if (groupPath.path.find('*') == std::string::npos) {
    // A plain path is kept even if no such fact is defined.
    paths.push_back(groupPath);
    return;
  }
  // The path is a regular expression as written: "*" repeats what stands
  // before it, brackets are classes.
  Regex pattern(groupPath.path, "i");
  for (const auto& [factPath, def] : factDefs) {
    if (pattern.match(factPath)) paths.emplace_back(factPath, groupPath.proxy);
  }
}

booth::FactGroup GroupDef::getNationalizedFactGroup(const std::string& nation) const {
  // Works on a copy of the paths, so one definition serves every nation.
  booth::FactGroup group(StringUtil::replaceAll(id, kNation, nation), paths);
  for (booth::FactGroupPath& member : group.paths) {
    member.path = StringUtil::replaceAll(member.path, kNation, nation);
    // A member without a proxy stays without one.
    if (member.proxy) member.proxy = StringUtil::replaceAll(*member.proxy, kNation, nation);
  }
  return group;
}

}  // namespace data
