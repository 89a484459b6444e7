/*
 * Passes both table lookups to an inner Etc/UTC object, so only the zone's name differs.
 */
#include "calendar/tz/zones/UTC.h"

namespace tz::zones {

UTC::UTC() : Zone("UTC"), _instance(std::make_shared<etc::UTC>()) {}

const std::vector<std::string>& UTC::getAbbrev() const { return _instance->getAbbrev(); }

const std::vector<ChangeRecord>& UTC::getChanges() const { return _instance->getChanges(); }

}  // namespace tz::zones
