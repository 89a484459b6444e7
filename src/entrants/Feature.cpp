#include "entrants/Feature.h"

#include <iterator>

namespace {

constexpr std::string_view kNames[] = {
    "INSPECT",        "GATE_DENIAL", "DETAIN",    "FINGERPRINT",   "SEARCH",        "FILER",
    "SNIPING",        "FORGERY",     "CRIMINALS", "DENIAL_REASON", "BORDER_TARGET", "KEEP_ESCAPE_PASSPORTS",
    "SUICIDE_BOMBER", "HARDER"};
static_assert(std::size(kNames) == kNumFeatures);

}  // namespace

std::string_view featureName(Feature feature) {
  const auto index = static_cast<size_t>(feature);
  return index < std::size(kNames) ? kNames[index] : std::string_view();
}

std::optional<Feature> featureFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<Feature>(i);
  }
  return std::nullopt;
}
