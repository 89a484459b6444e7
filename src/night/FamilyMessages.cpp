// The family's report sentences about one or several members.
#include "core/Num.h"
#include "core/Regex.h"
#include "media/Lang.h"
#include "night/Family.h"

namespace night {

namespace {

// Keeps or removes every [<tag>N]...[/<tag>N] span (any case, not across a
// line break): kept spans lose their tags.
std::string resolveMemberSpans(const std::string& text, const std::string& tag, int32_t n, bool keep) {
  const std::string name = tag + Num::formatInt(n);
  if (text.find('[') == std::string::npos) return text;
  Regex span("\\[" + name + "\\](.*?)\\[/" + name + "\\]", "gi");
  return span.replace(text, keep ? "$1" : "");
}

}  // namespace

std::string Family::buildMessage(const std::string& prefix, const Members& members) {
  const auto count = static_cast<int32_t>(members.size());
  // The prefixes name their ids where they are called.
  const LangReplProxy& templates = Lang::repl;
  const std::shared_ptr<const Repl> found = templates.resolve(prefix + Num::formatInt(count));
  if (!found) return std::string();
  Repl::List names;
  for (const auto& member : members) names.emplace_back(member->messageName);
  std::string text = found->get(names);
  for (int32_t n = 0; n < count; ++n) {
    text = resolveMemberSpans(text, "m", n, members[static_cast<size_t>(n)]->male);
    text = resolveMemberSpans(text, "f", n, !members[static_cast<size_t>(n)]->male);
  }
  return data::Speeches::applyGenderSwitches(text, getGroupGender(members));
}

data::Gender Family::getSpeechGender(const FamilyMember& member) {
  return member.male ? data::Gender::MALE : data::Gender::FEMALE;
}

data::Gender Family::getGroupGender(const Members& members) {
  bool anyMale = false;
  bool anyFemale = false;
  for (const auto& member : members) (member->male ? anyMale : anyFemale) = true;
  if (!anyFemale) return data::Gender::MALE;
  if (!anyMale) return data::Gender::FEMALE;
  return data::Gender::MIXED;
}

}  // namespace night
