#pragma once

#include <cstdint>

namespace tz {

// From the Julian day `jdn` on, a zone is `utco` + `s` seconds ahead of
// Universal Time and goes by its abbreviation number `i`.
struct ChangeRecord {
  int32_t i = 0;
  double jdn = 0;
  int32_t utco = 0;
  int32_t s = 0;

  ChangeRecord() = default;
  ChangeRecord(int32_t i_, double jdn_, int32_t utco_, int32_t s_) : i(i_), jdn(jdn_), utco(utco_), s(s_) {}
};

}  // namespace tz
