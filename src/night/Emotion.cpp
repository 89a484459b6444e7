/*
 * Maps emotions to names and back through one table, so both directions agree.
 */
#include "night/Emotion.h"

#include "core/EnumNames.h"

namespace night {

namespace {

constexpr std::string_view kEmotionNames[] = {"HAPPY", "OK",       "SAD",  "COLD",
                                              "SICK",  "VERYSICK", "DEAD", "HUNGRY"};
// Stops the build on a missing or extra name, but not on swapped ones: "SAD" must stay at index 2.
static_assert(std::size(kEmotionNames) == kNumEmotions);

}  // namespace

std::string_view emotionName(Emotion emotion) { return enumName(kEmotionNames, emotion); }

std::optional<Emotion> emotionFromName(std::string_view name) {
  return enumFromName<Emotion>(kEmotionNames, name);
}

}  // namespace night
