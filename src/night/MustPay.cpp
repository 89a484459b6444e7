/*
 * Converts MustPay values to their names and back through one shared table.
 */
#include "night/MustPay.h"

#include "core/EnumNames.h"

namespace night {

namespace {

// Indexed by the enum's value, so the order must match the declaration.
constexpr std::string_view kMustPayNames[] = {"YES", "OPTIONAL_DEFAULTYES", "OPTIONAL_DEFAULTNO"};

}  // namespace

std::string_view mustPayName(MustPay mustPay) { return enumName(kMustPayNames, mustPay); }

std::optional<MustPay> mustPayFromName(std::string_view name) {
  return enumFromName<MustPay>(kMustPayNames, name);
}

}  // namespace night
