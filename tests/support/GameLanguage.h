#pragma once

#include <string>

#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

namespace support {

// The game's texts in a language pack shipped beside the program ("de"),
// or in English (an empty code). The game's asset pack must be loaded
// (loadGamePack).
inline void useGameTexts(const std::string& code) {
  if (!code.empty()) {
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    loc::Importer::load(code);
  }
  Lang::load();
}

// The game in a language pack shipped beside the program ("de"), or in
// English (an empty code): the texts, the facts and the documents read
// again through it, as the settings' language does. The game's asset pack
// must be loaded (loadGamePack); the tables are reset before the next test.
inline void useGameLanguage(const std::string& code) {
  useGameTexts(code);
  data::Facts::load();
  data::PaperDefs::loadAll();
}

}  // namespace support
