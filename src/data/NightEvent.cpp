/*
 * Takes an event's steps from its parsed block with no further argument.
 */
#include "data/NightEvent.h"

#include <optional>
#include <utility>

#include "steps/Helper.h"

namespace night {

Event::Event(std::string id, const booth::OpPtr& op)
    : id(std::move(id)), ops(booth::Helper::getRunOps(op, std::nullopt)) {}

}  // namespace night
