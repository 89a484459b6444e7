#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a working day switches on, as the FEATURES row of the day table
// names it. The declaration order is the index (a day keeps its features
// as a bit set with bit i for index i); the text form is the value's name.
enum class Feature : int32_t {
  INSPECT = 0,
  GATE_DENIAL = 1,
  DETAIN = 2,
  FINGERPRINT = 3,
  SEARCH = 4,
  FILER = 5,
  SNIPING = 6,
  FORGERY = 7,
  CRIMINALS = 8,
  DENIAL_REASON = 9,
  BORDER_TARGET = 10,
  KEEP_ESCAPE_PASSPORTS = 11,
  SUICIDE_BOMBER = 12,
  HARDER = 13,
};

constexpr int32_t kNumFeatures = 14;

// The value's name, "INSPECT" and so on.
std::string_view featureName(Feature feature);
// The value of that exact name (case matters), none for any other text.
std::optional<Feature> featureFromName(std::string_view name);
// The bit of the feature in a day's bit set.
constexpr int32_t featureBit(Feature feature) { return int32_t{1} << static_cast<int32_t>(feature); }
// The one test of a day's bit set.
constexpr bool hasFeature(int32_t flags, Feature feature) { return (flags & featureBit(feature)) != 0; }
