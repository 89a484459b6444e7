#pragma once

#include <cstdint>
#include <vector>

#include "media/Art.h"

namespace support {

// The game's own asset pack, as the build wrote it beside the program: for
// the tests of our content (pictures, fonts, data files) rather than of a
// pack made up for one test. The listener in Main.cpp empties it again
// before the next test. The file is read and deciphered once a process,
// the first time a test asks (its bytes never change while the tests run):
// deciphering its megabytes before each test was a twentieth of the
// sanitized tests' time. Each test still reads the items from those bytes.
inline void loadGamePack() {
  static const std::vector<uint8_t> deciphered = Art::readDeciphered(CHECKPOINT_GAME_DIR "/assets/");
  Art::loadDeciphered(deciphered, CHECKPOINT_GAME_DIR "/assets/");
}

}  // namespace support
