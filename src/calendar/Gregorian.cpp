/*
 * Keeps a date's calendar fields and its Universal Time Julian day in step. Field setters
 * normalise through a Julian day and back and mark value as NaN, so that get_value computes it on
 * the next read; set_value goes the other way and has the zone rewrite the fields. Changes that
 * can fail are made on a copy that is moved in last, except in set_value, which restores the old
 * value itself. Dates given no zone share the default one.
 */
#include "calendar/Gregorian.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "calendar/Doomsday.h"
#include "calendar/Tools.h"
#include "calendar/tz/Zone.h"
#include "calendar/tz/zones/UTC.h"
#include "calendar/tz/zones/etc/UTC.h"

namespace altdate {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Dates copy this pointer when they are built, so a new default does not reach dates that already
// exist.
std::shared_ptr<tz::Zone>& defaultZoneSlot() {
  static std::shared_ptr<tz::Zone> zone;
  return zone;
}

}  // namespace

Gregorian::Gregorian() : timezone(getDefaultTimezone()) {
  const std::vector<std::string>& abbrev = timezone->getAbbrev();
  if (!abbrev.empty()) tzabbrev = abbrev.front();
}

const tz::Zone& Gregorian::zone() const {
  if (!timezone) throw std::runtime_error("The date has no time zone");
  return *timezone;
}

void Gregorian::set(bool isDateTime, std::shared_ptr<tz::Zone> zoneOrNone, int32_t y, int32_t m, int32_t d,
                    int32_t h, int32_t min, int32_t s) {
  // Built aside and swapped in, so that a date that cannot be converted
  // leaves this one as it was.
  Gregorian next = *this;
  // Has to come before normalize, which reads the flag to decide whether the time of day is kept.
  next.is_date_time = isDateTime;
  next.year = y;
  next.month = m;
  next.day = d;
  next.hours = h;
  next.minutes = min;
  next.seconds = s;
  next.value = kNaN;
  next.normalize();
  next.timezone = zoneOrNone ? std::move(zoneOrNone) : getDefaultTimezone();
  // This second owner keeps the zone alive during the call, even if the date's own pointer is
  // changed.
  const std::shared_ptr<tz::Zone> holder = next.timezone;
  holder->localToUtc(next);
  *this = std::move(next);
}

double Gregorian::get_value() const {
  if (std::isnan(value)) recalcValue();
  return value;
}

// Each change is normalised at once, so the order of several setters matters: 31 January with
// set_month(1) becomes 3 March in an ordinary year. The result is v as given, not the stored
// field: set_month(12) returns 12 but leaves month at 0 of the next year.
int32_t Gregorian::changeField(int32_t Gregorian::*field, int32_t v) {
  Gregorian next = *this;
  next.*field = v;
  next.value = kNaN;
  next.normalize();
  *this = std::move(next);
  return v;
}

int32_t Gregorian::set_year(int32_t v) { return changeField(&Gregorian::year, v); }
int32_t Gregorian::set_month(int32_t v) { return changeField(&Gregorian::month, v); }
int32_t Gregorian::set_day(int32_t v) { return changeField(&Gregorian::day, v); }
int32_t Gregorian::set_hours(int32_t v) { return changeField(&Gregorian::hours, v); }
int32_t Gregorian::set_minutes(int32_t v) { return changeField(&Gregorian::minutes, v); }
int32_t Gregorian::set_seconds(int32_t v) { return changeField(&Gregorian::seconds, v); }
int32_t Gregorian::setDate(int32_t v) { return set_day(v); }

double Gregorian::set_value(double v) {
  const double before = value;
  value = v;
  try {
    const std::shared_ptr<tz::Zone> holder = timezone;
    if (!holder) throw std::runtime_error("The date has no time zone");
    holder->applyJdn(*this, v);
  } catch (...) {
    // applyJdn changes nothing when it fails; the value goes back too.
    value = before;
    throw;
  }
  return v;
}

std::shared_ptr<tz::Zone> Gregorian::set_timezone(std::shared_ptr<tz::Zone> newZone) {
  if (!newZone) throw std::runtime_error("set_timezone: no zone given");
  // Zones are compared by name; on a match the date keeps the zone object it already has.
  if (newZone->name == zone().name) return newZone;
  Gregorian next = *this;
  // The instant must be computed while the old zone is still attached, because the fields are
  // local time there.
  next.get_value();
  const std::shared_ptr<tz::Zone> old = next.timezone;
  old->remove(next);
  next.timezone = newZone;
  // For "Etc/UTC" the fields stay as remove left them.
  if (newZone->name != "Etc/UTC") newZone->applyJdn(next, next.value);
  *this = std::move(next);
  return newZone;
}

JulianDay Gregorian::toJulianDay() const { return JulianDay(is_date_time, get_value()); }

Gregorian Gregorian::toDate() const {
  Gregorian date = *this;
  date.is_date_time = false;
  date.hours = 0;
  date.minutes = 0;
  date.seconds = 0;
  // Without its time the date means local midnight, another instant, so the old Julian day no
  // longer holds.
  date.value = kNaN;
  return date;
}

Gregorian Gregorian::toDateTime() const {
  Gregorian date = *this;
  date.is_date_time = true;
  if (is_date_time) {
    date.value = get_value();
  } else {
    date.hours = 0;
    date.minutes = 0;
    date.seconds = 0;
    date.value = kNaN;
  }
  return date;
}

std::string Gregorian::toString() const {
  // Dates are printed often: one buffer, no temporary strings.
  char buffer[64] = {};
  // The month is widened before 1 is added, so that the largest int32_t cannot overflow.
  const int n = std::snprintf(buffer, sizeof buffer, "%d-%s%lld-%s%d", year, month < 9 ? "0" : "",
                              static_cast<long long>(month) + 1, day < 10 ? "0" : "", day);
  if (is_date_time && n > 0) {
    // n is the length of the date text, so the time starts on its closing zero.
    std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), " %s%d:%s%d:%s%d",
                  hours < 10 ? "0" : "", hours, minutes < 10 ? "0" : "", minutes, seconds < 10 ? "0" : "",
                  seconds);
  }
  return buffer;
}

double Gregorian::getTime() const {
  // Whole seconds in a double: no 32-bit wrap in 2038.
  const double x = (get_value() - 2440587.5) * 86400.0;
  // Near this date a double holds a Julian day only to about 40 microseconds, so a plain floor
  // could lose a whole second.
  return std::floor(x + 0.5);
}

int32_t Gregorian::dayOfWeek() const { return Doomsday::dayOfWeek(year, month, day); }

void Gregorian::normalize() {
  const TimeStruct fields{year, month, day, hours, minutes, seconds};
  // The time is counted in before a plain date drops it: hours 24 moves a plain date to the next
  // day too. 31 November comes back as 1 December.
  const TimeStruct t = JulianDay::convertToWholeSecondFields(JulianDay::convertToFloat(fields));
  year = t.year;
  month = t.month;
  day = t.day;
  hours = is_date_time ? t.hours : 0;
  minutes = is_date_time ? t.minutes : 0;
  seconds = is_date_time ? t.seconds : 0;
}

void Gregorian::recalcValue() const { value = JulianDay::fromGregorian(*this).value; }

Gregorian Gregorian::fromUtcTime(double t) {
  if (!std::isfinite(t)) throw std::runtime_error("fromUtcTime: not a finite time");
  // The fields of the instant itself, whatever the computer's own zone.
  const double wholeSeconds = std::floor(t / 1000.0);
  // Rounding down keeps times before 1970 in the right second: t = -1 gives second -1, which is
  // 23:59:59 on 31 December 1969.
  const TimeStruct f = JulianDay::convertToWholeSecondFields(2440587.5 + wholeSeconds / 86400.0);
  Gregorian date;
  date.set(true, std::make_shared<tz::zones::UTC>(), f.year, f.month, f.day, f.hours, f.minutes, f.seconds);
  return date;
}

std::shared_ptr<tz::Zone> Gregorian::setDefaultTimezone(std::shared_ptr<tz::Zone> zone) {
  defaultZoneSlot() = zone;
  return zone;
}

void Gregorian::reset() { defaultZoneSlot().reset(); }

std::shared_ptr<tz::Zone> Gregorian::getDefaultTimezone() {
  std::shared_ptr<tz::Zone>& slot = defaultZoneSlot();
  if (!slot) slot = std::make_shared<tz::zones::etc::UTC>();
  return slot;
}

}  // namespace altdate
