#include "data/TravelerSpec.h"

#include "core/StringUtil.h"
#include "data/Error.h"

namespace booth {

std::optional<std::string> TravelerSpec::resolve(const std::string& name) const {
  const auto found = vars.find(name);
  if (found == vars.end()) return std::nullopt;
  return found->second;
}

bool TravelerSpec::get_errorWasSetRandomly() const {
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
