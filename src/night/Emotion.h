#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace night {

// The states a family member shows on the night screen, one icon each. The
// index of a value is its bit in a member's emotion flag set (and the row of
// its icon); the text form is the value's name.
enum class Emotion : int32_t {
  HAPPY = 0,
  OK = 1,
  SAD = 2,
  COLD = 3,
  SICK = 4,
  VERYSICK = 5,
  DEAD = 6,
  HUNGRY = 7,
};

constexpr int32_t kNumEmotions = 8;

constexpr int32_t emotionFlag(Emotion emotion) { return int32_t{1} << static_cast<int32_t>(emotion); }
// "HAPPY" ... "HUNGRY".
std::string_view emotionName(Emotion emotion);
// The value of that exact name (upper case), none for any other text.
std::optional<Emotion> emotionFromName(std::string_view name);

}  // namespace night
