#pragma once

#include "media/Art.h"

namespace support {

// The game's own asset pack, as the build wrote it beside the program: for
// the tests of our content (pictures, fonts, data files) rather than of a
// pack made up for one test. The listener in Main.cpp empties it again
// before the next test.
inline void loadGamePack() { Art::load(CHECKPOINT_GAME_DIR "/assets/"); }

}  // namespace support
