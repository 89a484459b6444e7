/*
 * Writes a calendar entry as text and reads it back, checking the text's shape before its event
 * id.
 */
#include "night/CalendarEvent.h"

#include <vector>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/Nights.h"

namespace night {

std::string CalendarEvent::toString() const { return Num::formatInt(dayId) + ":" + eventId; }

std::optional<CalendarEvent> CalendarEvent::fromString(const std::string& text) {
  const std::vector<std::string> pieces = StringUtil::split(text, ":");
  if (pieces.size() != 2 || pieces[1].empty()) return std::nullopt;
  // Called only for its throw on an undefined id; the event it finds is dropped.
  data::Nights::findEvent(pieces[1]);
  return CalendarEvent(Num::parseInt(pieces[0]), pieces[1]);
}

}  // namespace night
