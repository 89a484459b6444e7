#pragma once

#include <string>

#include "persistence/SaveManager.h"

namespace screen {

// What the save manager tells the player (a damaged file kept aside, the
// list of saves made again or completed), in the loaded language's words:
// what happened and what follows from it, then the kept file's name on a
// line of its own.
std::string saveNoticeText(const save::SaveManager::Notice& notice);

}  // namespace screen
