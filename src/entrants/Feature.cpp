/*
 * Turns features into names and names into features through one shared table.
 */
#include "entrants/Feature.h"

#include <iterator>

#include "core/EnumNames.h"

namespace {

constexpr std::string_view kNames[] = {
    "INSPECT",        "GATE_DENIAL", "DETAIN",    "FINGERPRINT",   "SEARCH",        "FILER",
    "SNIPING",        "FORGERY",     "CRIMINALS", "DENIAL_REASON", "BORDER_TARGET", "KEEP_ESCAPE_PASSPORTS",
    "SUICIDE_BOMBER", "HARDER"};
// Stops the build when a feature is added without a name; it compares counts, so names in the
// wrong order pass.
static_assert(std::size(kNames) == kNumFeatures);

}  // namespace

std::string_view featureName(Feature feature) { return enumName(kNames, feature); }

std::optional<Feature> featureFromName(std::string_view name) { return enumFromName<Feature>(kNames, name); }
