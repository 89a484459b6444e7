#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Day;

namespace endless {
class Endless;
}

// The days of the day tables (data::Days) as the game plays them: a new
// day made from a story column or from the endless table's column of a
// run's course, and the checks of the tables that make each day.
class DayTables {
 public:
  // A new story day (every call makes another, with its own criminals and
  // newspaper); null when the day has no DESC cell. The day's column errors
  // pass through (Day::Day lists them).
  static std::shared_ptr<Day> getDay(int32_t n);
  // A new day of an endless run, from the endless table's column of the
  // run's course (empty cells when it has none).
  static std::shared_ptr<Day> getEndlessDay(const std::shared_ptr<endless::Endless>& run);

  // Development and the content test: data::Days::checkPlayable's problems
  // and, for every day built, that DURATION is a number, every entrant
  // makes a definition in the day, every news id is defined, and no fault
  // the day may give goes unseen (FaultSight); and that the bulletin's and
  // citations' texts exist. Draws as building days and entrants does.
  static std::vector<std::string> validate();
};
