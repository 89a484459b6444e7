#include "night/Calendar.h"

#include <stdexcept>

#include "core/StringUtil.h"
#include "core/Trace.h"
#include "data/Nights.h"

namespace night {

void Calendar::addEvent(int32_t dayId, const std::string& eventId) {
  data::Nights::findEvent(eventId);
  calendarEvents.emplace_back(dayId, eventId);
}

std::vector<EventPtr> Calendar::getEvents(int32_t dayId) const {
  std::vector<EventPtr> events;
  for (const CalendarEvent& entry : calendarEvents) {
    if (entry.dayId == dayId) events.push_back(data::Nights::findEvent(entry.eventId));
  }
  return events;
}

std::string Calendar::toString() const {
  std::vector<std::string> pieces;
  pieces.reserve(calendarEvents.size());
  for (const CalendarEvent& entry : calendarEvents) pieces.push_back(entry.toString());
  return StringUtil::join(pieces, ";");
}

Calendar Calendar::fromString(const std::string& text, std::vector<std::string>* skipped) {
  Calendar calendar;
  if (text.empty()) return calendar;
  for (const std::string& piece : StringUtil::split(text, ";")) {
    std::optional<CalendarEvent> entry;
    try {
      entry = CalendarEvent::fromString(piece);
    } catch (const std::runtime_error& e) {
      // A stored entry whose event the night events no longer define (the
      // content changed since the save) is dropped, so the night goes on.
      Trace::userError("Night/Calendar: skipped \"" + piece + "\": " + e.what());
      if (skipped) skipped->push_back(piece);
      continue;
    }
    if (entry) {
      calendar.calendarEvents.push_back(std::move(*entry));
      continue;
    }
    // Nothing but an empty piece (from ";;" or a trailing ";") is worth
    // less than a line in the log.
    if (piece.empty()) continue;
    Trace::warn("Night/Calendar: skipped \"", piece, "\", which is not day:EVENT");
    if (skipped) skipped->push_back(piece);
  }
  return calendar;
}

}  // namespace night
