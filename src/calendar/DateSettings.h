#pragma once

#include <string>

namespace altdate {

class Gregorian;

// The date format the player chose, which the settings (in the shell) own
// and push down here whenever it changes, so that the model (the day's
// bulletin, documents) prints dates in it without reaching up.
class DateSettings {
 public:
  // altdate::Tools::format patterns with a two-digit and a four-digit year.
  static const std::string& shortPattern();
  static const std::string& longPattern();
  static void set(std::string shortPattern, std::string longPattern);
  // The date in the long pattern, or the short one.
  static std::string format(const Gregorian& date, bool useShort = false);

  // The first format of the settings, "%y.%m.%d" and "%Y.%m.%d" (for tests).
  static void reset();
};

}  // namespace altdate
