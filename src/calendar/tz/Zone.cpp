#include "calendar/tz/Zone.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "calendar/Gregorian.h"
#include "calendar/JulianDay.h"
#include "calendar/tz/zones/etc/UTC.h"

namespace tz {

namespace {

const char* const kNoRecord = "Could not find a record to convert this date";

int64_t secondsOfDay(const altdate::Gregorian& date) {
  if (!date.is_date_time) return 0;
  return int64_t{date.hours} * 3600 + int64_t{date.minutes} * 60 + date.seconds;
}

double offsetDays(const ChangeRecord& r) { return (double(r.utco) + double(r.s)) / 86400.0; }

// Writes a conversion's fields into the date (a plain date keeps a time of
// 00:00:00). Nothing here can fail, so callers run every step that can
// first and a date changes whole or not at all.
void setFields(altdate::Gregorian& date, const altdate::TimeStruct& t, int32_t offset, int32_t save,
               std::optional<std::string> abbrev) {
  date.year = t.year;
  date.month = t.month;
  date.day = t.day;
  date.hours = date.is_date_time ? t.hours : 0;
  date.minutes = date.is_date_time ? t.minutes : 0;
  date.seconds = date.is_date_time ? t.seconds : 0;
  date.offset = offset;
  date.save = save;
  date.tzabbrev = std::move(abbrev);
}

std::optional<std::string> abbrevText(const std::string* abbrev) {
  return abbrev ? std::optional<std::string>(*abbrev) : std::nullopt;
}

}  // namespace

Zone::Zone(std::string zoneName) : name(std::move(zoneName)) {}

const std::vector<std::string>& Zone::getAbbrev() const {
  throw std::runtime_error("getAbbrev() not implemented for " + name);
}

const std::vector<ChangeRecord>& Zone::getChanges() const {
  throw std::runtime_error("getChanges() not implemented for " + name);
}

const ChangeRecord& Zone::recordAt(double x) const {
  const std::vector<ChangeRecord>& changes = getChanges();
  const ChangeRecord* found = nullptr;
  for (const ChangeRecord& record : changes) {
    if (record.jdn <= x) {
      found = &record;
    } else {
      break;
    }
  }
  if (found == nullptr) throw std::runtime_error(kNoRecord);
  return *found;
}

const std::string* Zone::abbrevOf(const ChangeRecord& record) const {
  const std::vector<std::string>& abbrev = getAbbrev();
  if (record.i < 0 || static_cast<size_t>(record.i) >= abbrev.size()) return nullptr;
  return &abbrev[static_cast<size_t>(record.i)];
}

void Zone::localToUtc(altdate::Gregorian& date) const {
  const double local = altdate::JulianDay::calculate(date.year, date.month, date.day, secondsOfDay(date));
  const ChangeRecord& r = recordAt(local);
  const altdate::TimeStruct t = altdate::JulianDay::convertToWholeSecondFields(local);
  // Everything that can fail has run (the abbreviation is copied before
  // the call); now the date changes.
  setFields(date, t, r.utco, r.s, abbrevText(abbrevOf(r)));
  date.value = local - offsetDays(r);
}

void Zone::applyJdn(altdate::Gregorian& date, double jdn) const {
  const ChangeRecord& r = recordAt(jdn);
  const altdate::TimeStruct t = altdate::JulianDay::convertToWholeSecondFields(jdn + offsetDays(r));
  const double rounded = altdate::JulianDay::convertToFloat(altdate::JulianDay::convertToTimeStruct(jdn));
  setFields(date, t, r.utco, r.s, abbrevText(abbrevOf(r)));
  date.value = rounded;
}

void Zone::remove(altdate::Gregorian& date) const {
  const altdate::TimeStruct t = altdate::JulianDay::convertToWholeSecondFields(date.get_value());
  auto utc = std::make_shared<zones::etc::UTC>();
  setFields(date, t, 0, 0, std::string("UTC"));
  // This zone may be the date's only owner of itself: touch nothing of it
  // after the date lets go.
  date.timezone = std::move(utc);
}

}  // namespace tz
