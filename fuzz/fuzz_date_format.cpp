// Date patterns come from the game's data files, and times of day from text:
// any bytes must give text or "none", never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/Gregorian.h"
#include "calendar/Tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first bytes pick a date, so that odd fields meet every directive.
  int32_t fields[4] = {1982, 10, 23, 0};
  for (size_t i = 0; i < 4 && i < size; ++i) fields[i] += static_cast<int8_t>(data[i]) * (i == 0 ? 37 : 3);
  altdate::Gregorian date;
  date.set(size % 2 == 0, nullptr, fields[0], fields[1], fields[2], fields[3], fields[3] * 7, fields[3] * 13);
  const std::string out = altdate::Tools::format(date, text);
  if (out.size() > 64 * size + 64) __builtin_trap();
  (void)altdate::Tools::timeToSeconds(text);
  (void)altdate::Tools::dayToInt(text);
  (void)altdate::Tools::monthToInt(text);
  return 0;
}
