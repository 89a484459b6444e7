#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace night {

// How a night budget line is paid. The declaration order is the index; the
// text form is the value's name.
enum class MustPay : int32_t {
  YES = 0,                  // mandatory: always counted, never switched off
  OPTIONAL_DEFAULTYES = 1,  // the player chooses; starts paid
  OPTIONAL_DEFAULTNO = 2,   // the player chooses; starts unpaid
};

// "YES", "OPTIONAL_DEFAULTYES", "OPTIONAL_DEFAULTNO".
std::string_view mustPayName(MustPay mustPay);
// The value of that exact name, none for any other text.
std::optional<MustPay> mustPayFromName(std::string_view name);

}  // namespace night
