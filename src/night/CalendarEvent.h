#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace night {

// One night event scheduled for the night of a game day. Its text form,
// kept in the game fact "Night/Calendar", is the day in decimal, ":" and
// the event id: "12:VISIT".
class CalendarEvent {
 public:
  CalendarEvent(int32_t dayId, std::string eventId) : dayId(dayId), eventId(std::move(eventId)) {}

  std::string toString() const;
  // Reads one entry: none unless the text holds exactly one ":" with an
  // event id after it. The day is the first part read as an integer (0
  // when it does not begin with a number). Throws "<file>: Night event not
  // found: <id>" when the night events do not define the second part.
  static std::optional<CalendarEvent> fromString(const std::string& text);

  int32_t dayId = 0;
  std::string eventId;
};

}  // namespace night
