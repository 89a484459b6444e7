#pragma once

#include <cstdint>

namespace booth {

// How long the documents of a kind stay in the booth: only for the visit,
// for the rest of the day, or for the rest of the game. Declaration order is
// the index.
enum class Stay : int32_t { NONE = 0, DAY = 1, GAME = 2 };

}  // namespace booth
