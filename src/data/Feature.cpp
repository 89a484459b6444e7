/*
 * Converts features to their names and back through one table, indexed by the enum's value.
 */
#include "data/Feature.h"

#include <iterator>

#include "core/EnumNames.h"

namespace {

// Must follow the enum's order: entry 2, "DETAIN", is the name of value 2.
constexpr std::string_view kFeatureNames[] = {
    "INSPECT",        "GATE_DENIAL", "DETAIN",    "FINGERPRINT",   "SEARCH",        "FILER",
    "SNIPING",        "FORGERY",     "CRIMINALS", "DENIAL_REASON", "BORDER_TARGET", "KEEP_ESCAPE_PASSPORTS",
    "SUICIDE_BOMBER", "HARDER"};
// Catches a missing name, not a swapped one.
static_assert(std::size(kFeatureNames) == kNumFeatures);

}  // namespace

std::string_view featureName(Feature feature) { return enumName(kFeatureNames, feature); }

std::optional<Feature> featureFromName(std::string_view name) {
  return enumFromName<Feature>(kFeatureNames, name);
}
