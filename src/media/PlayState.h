#pragma once

#include <cstdint>

// Where a playing sound effect is in its life.
enum class PlayState : int32_t { NONE, PLAYING, PAUSED, STOPPING };
