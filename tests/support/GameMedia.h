#pragma once

#include "media/Lang.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"

namespace support {

// The game's own pack with its texts and its sounds, as the game starts
// them: for the tests that play scenes of our content (attacks, the test
// card) and hear what they play.
inline void loadGameMedia() {
  loadGamePack();
  loc::Importer::init();
  Lang::load();
  SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
  Speaker::init();
}

}  // namespace support
