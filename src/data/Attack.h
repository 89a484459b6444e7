#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The attack on the checkpoint that the border scene stages on a day, as
// the ATTACK row of the day table names it. The declaration order is the
// index; the text form is the value's name.
enum class Attack : int32_t {
  NONE = 0,
  RUNNER = 1,      // a runner the player may stop
  RUNNERSHOT = 2,  // a runner the guards stop
  BIKE = 3,
  BIKESHOT = 4,
  BIKERUNNER = 5,
  TRUCK = 6,
};

constexpr int32_t kNumAttacks = 7;

// The value's name, "NONE" and so on.
std::string_view attackName(Attack attack);
// The value of that exact name (case matters), none for any other text.
std::optional<Attack> attackFromName(std::string_view name);
