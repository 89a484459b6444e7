#pragma once

#include <cstdint>

// Where the booth's outside view (wall, window, counter) lies against the
// desk: left of it on the wide canvas, above it on the tall one.
enum class BoothLayout : int32_t { OUTER_LEFT = 0, OUTER_ABOVE = 1 };
