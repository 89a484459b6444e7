#pragma once

#include <cstdint>
#include <string>

// How the game writes a sum of money wherever a screen does not fix a short
// form of its own (the load screen's tiles write "40C"): the sign first,
// then the currency mark, then the whole number. 40 is "$40", -20 is
// "-$20", 0 is "$0".
class Money {
 public:
  static std::string format(int64_t amount);
};
