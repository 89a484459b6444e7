#include "night/Calendar.h"

#include <stdexcept>
#include <string_view>

#include "core/Num.h"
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
  // The pieces are read in place, as CalendarEvent::fromString reads one:
  // exactly one ":" with an event id after it. A piece whose event is not
  // defined is reported without an exception (a damaged calendar may hold
  // many).
  for (const std::string_view piece : StringUtil::splitViews(text, ';')) {
    const size_t colon = piece.find(':');
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos ||
        colon + 1 == piece.size()) {
      // Nothing but an empty piece (from ";;" or a trailing ";") is worth
      // less than a line in the log.
      if (piece.empty()) continue;
      Trace::warn("Night/Calendar: skipped \"", std::string(piece), "\", which is not day:EVENT");
      if (skipped) skipped->emplace_back(piece);
      continue;
    }
    std::string eventId(piece.substr(colon + 1));
    std::string error;
    try {
      if (data::Nights::hasEvent(eventId)) {
        calendar.calendarEvents.emplace_back(Num::parseInt(piece.substr(0, colon)), std::move(eventId));
        continue;
      }
      error = data::Nights::eventNotFound(eventId);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // A stored entry whose event the night events no longer define (the
    // content changed since the save) is dropped, so the night goes on.
    Trace::userError("Night/Calendar: skipped \"" + std::string(piece) + "\": " + error);
    if (skipped) skipped->emplace_back(piece);
  }
  return calendar;
}

}  // namespace night
