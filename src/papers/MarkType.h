#pragma once

#include <cstdint>

namespace booth {

// What a mark of a page is: nothing (dropped when the file is read), a
// text, a picture or an emblem. Declaration order is the index.
enum class MarkType : int32_t { NONE = 0, TEXT = 1, IMAGE = 2, EMBLEM = 3 };

// Where a drawn mark stands: at its own position, below the previously
// drawn mark (its x its own), or right of it (its y its own). Declaration
// order is the index.
enum class Flow : int32_t { NONE = 0, DOWN = 1, RIGHT = 2 };

}  // namespace booth
