#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/Files.h"

// The files below tests/fixtures/, by their path inside it
// ("rules/Errors.txt"). Reading a missing fixture throws, naming the path.
inline std::string fixturePath(const std::string& relative) {
  return std::string(CHECKPOINT_FIXTURES_DIR) + "/" + relative;
}
inline std::string fixtureText(const std::string& relative) {
  return kit::Files::readText(fixturePath(relative));
}
inline std::vector<uint8_t> fixtureBytes(const std::string& relative) {
  return kit::Files::readBytes(fixturePath(relative));
}
