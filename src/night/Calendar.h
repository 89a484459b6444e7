#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/NightEvent.h"
#include "night/CalendarEvent.h"

namespace night {

// The night events scheduled for later nights, in the order they were
// scheduled. Entries are never removed: a day's events are looked up, not
// taken, so entries of past days stay. Its text form, the entries' forms
// joined by ";", lives in the game fact "Night/Calendar" between nights.
class Calendar {
 public:
  // Schedules the event for the night of `dayId`. Throws "Night event not
  // found: " + id, and adds nothing, when the night events do not define
  // it. The same event may be scheduled twice, and then fires twice.
  void addEvent(int32_t dayId, const std::string& eventId);
  // The events due on the night of `dayId`, in the order they were
  // scheduled; the calendar is left as it was.
  std::vector<EventPtr> getEvents(int32_t dayId) const;

  std::string toString() const;
  // Reads a calendar from its text form (the empty text gives an empty
  // one). A piece without exactly one ":", without an event id after it,
  // or with an event id that the night events do not define (a save made
  // before the content changed) is skipped: it is logged and, when
  // `skipped` is given, added to it. A day that is not a number reads as
  // day 0 (a night that never comes).
  static Calendar fromString(const std::string& text, std::vector<std::string>* skipped = nullptr);

  std::vector<CalendarEvent> calendarEvents;
};

}  // namespace night
