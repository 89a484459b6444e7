/*
 * Builds an entrant's definition with two empty lists and gives access to its values by name.
 * Script variables and the extra named fields live in separate maps, so a name set through one is
 * not found through the other.
 */
#include "data/TravelerSpec.h"

#include "core/StringUtil.h"
#include "data/Error.h"

namespace booth {

namespace {

// The two lists of a new definition, held in one block: a definition is
// made for every entrant, and each owner of either list keeps the block.
struct SpecLists {
  std::vector<std::string> paperIds;
  std::vector<FactGroup> factGroups;
};

}  // namespace

TravelerSpec::TravelerSpec() {
  const auto lists = std::make_shared<SpecLists>();
  // Both pointers alias into the one block and share its reference count, so holding either list
  // keeps both alive. Neither is null after construction.
  initialPaperIds = std::shared_ptr<std::vector<std::string>>(lists, &lists->paperIds);
  customFactGroups = std::shared_ptr<std::vector<FactGroup>>(lists, &lists->factGroups);
}

std::optional<std::string> TravelerSpec::resolve(const std::string& name) const {
  const auto found = vars.find(name);
  if (found == vars.end()) return std::nullopt;
  return found->second;
}

bool TravelerSpec::get_errorWasSetRandomly() const {
  // A custom error rules out a random one, even when the variable says "YES".
  if (customError) return false;
  const auto found = vars.find("error_setRandomly");
  return found != vars.end() && found->second == "YES";
}

std::string TravelerSpec::getDescription() const {
  std::string out = id.value_or("null") + "\n";
  out += "  " + StringUtil::join(*initialPaperIds, ", ") + "\n";
  for (const auto& [name, value] : vars) out += "  " + name + ": " + value + "\n";
  if (customError) out += "  customError: " + customError->id + "\n";
  return out;
}

// The name "id" goes to the member, any other name to the extras, where a repeated name overwrites
// the earlier value.
void TravelerSpec::setByName(const std::string& name, const std::string& value) {
  if (name == "id") {
    id = value;
  } else {
    extras_[name] = value;
  }
}

std::optional<std::string> TravelerSpec::getByName(const std::string& name) const {
  if (name == "id") return id;
  const auto found = extras_.find(name);
  if (found == extras_.end()) return std::nullopt;
  return found->second;
}

}  // namespace booth
