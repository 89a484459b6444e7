#pragma once

#include <cstdint>
#include <string>

// The all-time statistics: integer counters and maxima over every game the
// player has played, kept apart from any one game's facts.
//
// Minimal form: the counters live in memory and a save is only marked as
// due. The endless-mode and scores code replaces this class with the one
// that keeps them in the save store and saves them 60 s after a change; the
// two operations the game state calls keep their meaning.
class AlltimeStats {
 public:
  // Adds the amount to the statistic (created at 0) and schedules a save.
  static void inc(const std::string& name, int32_t amount = 1);
  // Raises the statistic to the value when that is larger (creates it with
  // the value when absent) and schedules a save.
  static void max(const std::string& name, int32_t value);

  // The statistic, 0 when absent.
  static int32_t get(const std::string& name);
  static bool has(const std::string& name);
  // Whether a save is due.
  static bool isSaveScheduled();
  // Forgets every statistic and the due save (for tests).
  static void reset();
};
