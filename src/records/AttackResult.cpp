/*
 * Maps attack outcomes to their names and back, and builds values whose flag is set only where the
 * kind carries one.
 */
#include "records/AttackResult.h"

#include <iterator>

#include "core/EnumNames.h"

namespace {

// Listed in Kind's order; the assertion catches a wrong count, not a wrong order.
constexpr std::string_view kNames[] = {"NONE",         "FAILED_DIDNOTHING", "FAILED_FIREDGUN", "SOLVED",
                                       "HIT_INNOCENT", "HIT_GUARD",         "HIT_TARGET"};
static_assert(std::size(kNames) == AttackResult::kNumKinds);

}  // namespace

std::string_view AttackResult::kindName(Kind kind) { return enumName(kNames, kind); }

std::optional<AttackResult::Kind> AttackResult::kindFromName(std::string_view name) {
  return enumFromName<Kind>(kNames, name);
}

AttackResult AttackResult::make(Kind kind, bool isTranq) {
  // make(SOLVED, true) drops the flag and so equals SOLVED().
  return AttackResult(kind, kind >= Kind::HIT_INNOCENT && isTranq);
}

std::string AttackResult::toString() const {
  std::string text(name());
  if (hasFlag()) text += isTranq_ ? "(true)" : "(false)";
  return text;
}
