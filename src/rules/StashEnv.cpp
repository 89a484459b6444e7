/*
 * Starts each snapshot with an empty fact set, never null.
 */
#include "rules/StashEnv.h"

#include "entrants/facts/FactSet.h"

namespace stash {

Env::Env() : facts(std::make_shared<booth::FactSet>()) {}

}  // namespace stash
