/*
 * Answers condition lookups by routing a fact path, by its prefix, to the day's shared facts or to
 * the global game state. A store that is absent gives no value, while an unknown prefix is an
 * error.
 */
#include "data/TravelerContext.h"

#include <stdexcept>
#include <utility>

#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace booth {

TravelerContext::TravelerContext(std::string travelerId, std::shared_ptr<const FactSet> dayFacts)
    : travelerId(std::move(travelerId)), dayFacts(std::move(dayFacts)) {}

std::optional<std::string> TravelerContext::expandExpressionLhs(const std::string& lhs) const {
  if (lhs.starts_with("Day/")) {
    if (!dayFacts) return std::nullopt;
    // The whole path, prefix included, is the key in the store.
    return dayFacts->getValueText(lhs, std::nullopt);
  }
  if (lhs.starts_with("Game/") || lhs.starts_with("Night/")) {
    if (!GameState::instance || !GameState::instance->facts) return std::nullopt;
    return GameState::instance->facts->getValueText(lhs, std::nullopt);
  }
  throw std::runtime_error("Invalid TravelerContext lhs: " + lhs);
}

std::optional<std::string> TravelerContext::getDayRules() const {
  if (!dayFacts) return std::nullopt;
  return dayFacts->getValueText("Day/Rules", std::nullopt);
}

// Without a rules text the answer is false; with one, an empty rule matches, since an empty string
// is found at position 0.
bool TravelerContext::hasDayRule(const std::string& rule) const {
  const std::optional<std::string> rules = getDayRules();
  return rules && rules->find(rule) != std::string::npos;
}

}  // namespace booth
