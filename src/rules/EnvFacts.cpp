// Facts of a visit: access routed to the day's, the game's or the visit's
// store by the path's prefix, wrong facts and the steps that made them, and
// the questions the engine and the inspect mode ask about facts.

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ExpressionTester.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/Speeches.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "entrants/Traveler.h"
#include "facts/Fact.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "rules/Env.h"

namespace booth {

// Reads and writes by full path share this routing step, while the record of wrong facts works on
// the visit's own store. setFactInvalid enters a path in a list and a map together, and
// setFactValid takes it out of both. findInvalidFactPath answers for the validity, relationship
// and step questions, whereas getCiteText and hasErrors walk the list itself. Conditions read
// their left side as text through getFactValueText, so a missing fact is compared as empty text.
FactSet* Env::scopedStore(const std::string& path) const {
  if (path.starts_with("Day/")) return day->facts.get();
  if (path.starts_with("Game/") || path.starts_with("Night/")) {
    return GameState::instance ? GameState::instance->facts.get() : nullptr;
  }
  return facts.get();
}

std::shared_ptr<FactValue> Env::getFactValue(const std::string& path) const {
  const FactSet* store = scopedStore(path);
  return store ? store->getValue(path) : nullptr;
}

std::string Env::getFactValueText(const std::string& path,
                                  const std::optional<std::string>& defaultValue) const {
  const auto value = getFactValue(path);
  if (value) return value->text();
  return defaultValue ? *defaultValue : std::string();
}

std::string Env::expandExpressionLhs(const std::string& path) const { return getFactValueText(path); }

ExpressionTester::Lookup Env::makeLookup() const {
  // The lookup keeps a bare pointer to this environment, so it must not be held longer than the
  // environment lives.
  return [this](const std::string& lhs) { return expandExpressionLhs(lhs); };
}

void Env::setFactValue(const std::string& path, std::shared_ptr<FactValue> value) {
  FactSet* store = scopedStore(path);
  // A read without a game state just finds nothing, but a write has nowhere to go and throws.
  if (!store) throw std::runtime_error("No game state for the fact: " + path);
  store->set(path, std::move(value));
}

std::optional<std::string> Env::getLocalizedText(const std::string& paperId,
                                                 const std::string& factId) const {
  // A leading "%" marks a full path and leaves paperId unused: "%Day/Rules" reads "Day/Rules" from
  // the day's store. Without it, "Passport" and "Name" become "Passport/Name", looked up in the
  // visit's store only.
  if (!factId.starts_with("%")) return facts->getValueLocalizedText(paperId + "/" + factId);
  return data::Facts::getLocalized(getFactValueText(factId.substr(1)));
}

bool Env::testExpression(const std::string& text) const {
  if (text.find(' ') != std::string::npos) {
    return ExpressionTester::testWithGlue(StringUtil::splitQuoted(text), 0, makeLookup());
  }
  // Compiled once: conditions are tested for every line said.
  static const std::string kPattern = R"(([^ <>!=]+)\s*((?:has|!has|[<>!=]+))\s*([^ <>!=]+))";
  Regex condition(kPattern, "i");
  if (!condition.match(text)) return false;
  return ExpressionTester::test(condition.matched(1).value_or(""), condition.matched(2).value_or(""),
                                condition.matched(3).value_or(""), makeLookup());
}

// Gives the path itself when it is recorded as wrong, or else the recorded fact whose rule makes
// it wrong. Rules are followed one step only: a path made wrong this way does not pass it on to
// others.
std::optional<std::string> Env::findInvalidFactPath(const std::string& path) const {
  static const std::string kNoNation;
  for (const std::string& wrong : invalidFactPaths) {
    if (wrong == path) return wrong;
    // Most wrong facts make no other path wrong: the value is read only
    // for one whose rules name this path.
    const std::shared_ptr<const data::FactDef> def = data::Facts::getFactDef(wrong);
    if (!def || std::none_of(def->invalidateDefs.begin(), def->invalidateDefs.end(),
                             [&path](const data::InvalidateDef& rule) { return rule.path == path; })) {
      continue;
    }
    const std::string& nation = traveler && traveler->nationality ? *traveler->nationality : kNoNation;
    const std::shared_ptr<FactValue> value = facts->getValue(wrong);
    if (def->getInvalidatesPath(value ? value->text() : kNoNation, nation, path)) return wrong;
  }
  return std::nullopt;
}

bool Env::isValid(const std::string& path) const { return !findInvalidFactPath(path); }

void Env::setFactInvalid(const std::string& path, const OpPtr& op) {
  // A path already wrong through another fact's rule is left as it is too, so the new step is not
  // recorded for it.
  if (findInvalidFactPath(path)) return;
  facts->get(path, true)->setValue(makeFactValue(path, false));
  invalidFactPaths.push_back(path);
  // The rising number lets getOpForInvalidFactPaths tell which wrong fact was recorded first.
  invalidFactInfos[path] = std::make_shared<InvalidFactInfo>(path, op, invalidFactInfoOrder);
  ++invalidFactInfoOrder;
}

void Env::setFactValid(const std::string& path) {
  if (!findInvalidFactPath(path)) return;
  const auto fact = facts->get(path);
  if (!fact) return;
  // A fact that is not editable keeps its present value and only stops being listed as wrong.
  if (data::Facts::getFactIsEditable(path)) fact->setValue(makeFactValue(path, true));
  // getFactRelationship looks here to mark an agreement as one reached after a confusion was
  // cleared.
  clearedConfusionPaths.push_back(path);
  invalidFactPaths.erase(std::remove(invalidFactPaths.begin(), invalidFactPaths.end(), path),
                         invalidFactPaths.end());
  invalidFactInfos.erase(path);
}

FactRelationship Env::getFactRelationship(const std::string& a, const std::string& b) const {
  for (const FactGroup& group : factGroups) {
    // The first group holding both paths decides, and later groups are not asked. Validity is
    // checked on the proxied paths, but clearing on the paths as given.
    if (!group.hasPath(a) || !group.hasPath(b)) continue;
    if (findInvalidFactPath(group.getProxiedPath(a)) || findInvalidFactPath(group.getProxiedPath(b))) {
      return FactRelationship::DISAGREE();
    }
    const auto cleared = [&](const std::string& p) {
      return std::find(clearedConfusionPaths.begin(), clearedConfusionPaths.end(), p) !=
             clearedConfusionPaths.end();
    };
    return FactRelationship::AGREE(cleared(a) || cleared(b));
  }
  return FactRelationship::NONE();
}

// Finds the step behind a disagreement between exactly two paths, searching every group that holds
// both. With wrong facts numbered 4 and 2, the step of number 2 is returned.
OpPtr Env::getOpForInvalidFactPaths(const std::vector<std::string>& paths) const {
  if (paths.size() != 2) return nullptr;
  std::shared_ptr<InvalidFactInfo> first;
  for (const FactGroup& group : factGroups) {
    if (!group.hasPath(paths[0]) || !group.hasPath(paths[1])) continue;
    for (const std::string& path : paths) {
      // This may name a different path, the one that caused the error, and it is that path's step
      // that counts.
      const auto wrong = findInvalidFactPath(group.getProxiedPath(path));
      if (!wrong) continue;
      const auto info = invalidFactInfos.find(*wrong);
      if (info == invalidFactInfos.end()) continue;
      if (!first || info->second->order < first->order) first = info->second;
    }
  }
  return first ? first->op : nullptr;
}

EmblemStatus Env::getEmblemStatus(const std::string& paperId, const std::string& factId) const {
  std::optional<std::string> text = facts->getValueText(paperId + "/" + factId);
  // A named emblem without a text of its own falls back to the document's general one:
  // "Emblem/Seal" is then read as "Emblem".
  if (!text && factId.starts_with("Emblem/")) text = facts->getValueText(paperId + "/Emblem");
  if (text == "VALID") return EmblemStatus::VALID;
  if (text == "INVALID") return EmblemStatus::INCORRECT;
  return EmblemStatus::NONE;
}

std::string Env::getCiteText() const {
  std::string text;
  for (const std::string& path : invalidFactPaths) {
    const std::string paperId = Fact::getPaperId(path);
    // Errors on documents that never arrived in this visit are not cited.
    if (std::find(hadPaperIds.begin(), hadPaperIds.end(), paperId) == hadPaperIds.end()) continue;
    if (!data::Facts::getShouldNoticeError(path)) continue;
    if (!text.empty()) text += "\n";
    text += data::Facts::getCiteText(path, getFactValueText(path));
  }
  return text.empty() ? Lang::text.get("env_clearforentry") : text;
}

bool Env::hasErrors(bool all) const {
  // With all set, a single wrong fact is enough; otherwise it must be one that should be noticed.
  if (!invalidFactPaths.empty() && all) return true;
  return std::any_of(invalidFactPaths.begin(), invalidFactPaths.end(),
                     [](const std::string& path) { return data::Facts::getShouldNoticeError(path); });
}

bool Env::wantHardError(double chance) const {
  // The feature is tested first, so a day without it draws no random number and leaves the
  // sequence of draws untouched.
  return day->hasFeature(Feature::HARDER) && Random::next() < chance;
}

std::string Env::getTranscriptFactPath(const std::string& text) const {
  const size_t at = text.find("Speech");
  if (at == std::string::npos) return std::string();
  size_t pos = at + 6;
  int64_t line = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && line < 1000000000) {
    line = line * 10 + (text[pos] - '0');
    ++pos;
  }
  if (line < 0 || line >= static_cast<int64_t>(transcriptFactPaths.size())) return std::string();
  return transcriptFactPaths[static_cast<size_t>(line)];
}

OpPtr Env::debugGetInvalidFactPathOp(const std::string& path) const {
  // Looks up the exact path only, so a path wrong through another fact's rule gives null.
  const auto info = invalidFactInfos.find(path);
  return info == invalidFactInfos.end() ? nullptr : info->second->op;
}

void Env::traceAllFacts() const {
  for (const auto& [path, fact] : *facts) Trace::verbose(fact->toString());
}

std::string Env::getDebugDescriptionForFactPath(const std::string& path, bool) const {
  if (!facts->has(path)) return std::string();
  std::string text = path;
  for (const FactGroup& group : factGroups) {
    if (group.hasPath(path)) text += " (" + group.id + ")";
  }
  return text;
}

data::SpeechEnv Env::makeSpeechEnv() const {
  data::SpeechEnv env;
  env.facts = facts;
  env.dayFacts = day->facts;
  if (traveler) env.travelerMale = traveler->male;
  // This function and the pointer to saidToday below refer to this environment and its day, so
  // both must outlive the speech environment.
  env.testExpression = [this](const std::string& expression) { return testExpression(expression); };
  env.said = &day->saidToday;
  return env;
}

}  // namespace booth
