#pragma once

#include <cstdint>

namespace screen {

// The two ways the load screen's grid can be used: choosing a save point,
// or marking one to delete.
enum class LoadMode : int32_t { NORMAL = 0, DELETING = 1 };

// The grid of the load screen, in canvas pixels: one column per day and
// one row per line of play on the wide canvas (horizontal), one row per day
// and one column per line on the tall one. The fixed sizes are constants;
// the rest follows the canvas the screen is built for (forLayout).
struct LoadGrid {
  static constexpr int32_t kDelButtonMarginX = 14;
  // The day numbers stand this far below their picture (horizontal).
  static constexpr int32_t kDayHeaderY = 9;
  // The save-point pictures' size; things are centred on it.
  static constexpr int32_t kButtonWidth = 59;
  static constexpr int32_t kButtonHeight = 29;
  // Lines, day numbers, unreached endings and links.
  static constexpr uint32_t kColorFaded = 0x546754;
  // Branching stops when the tree uses this many lines of play.
  static constexpr int32_t kMaxTracks = 5;
  // Days with a header (1 to 31).
  static constexpr int32_t kMaxDays = 31;

  bool horizontal = true;
  // The canvas.
  int32_t width = 570;
  int32_t height = 320;
  int32_t delButtonMarginY = 10;
  // The bands above (title) and below (back and delete) the scrolling
  // window, and the window's height between them.
  int32_t scrollerMarginTB = 42;
  int32_t scrollerWindowHeight = 235;
  // The first cell's place in the scrolling window, and the cells' pitch.
  int32_t gridX = 8;
  int32_t gridY = 34;
  int32_t cellWidth = 70;
  int32_t cellHeight = 40;

  // The grid for the canvas as the layout has it now.
  static LoadGrid forLayout();
};

}  // namespace screen
