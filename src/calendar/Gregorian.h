#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "calendar/AltDate.h"
#include "calendar/JulianDay.h"

namespace tz {
class Zone;
}

namespace altdate {

// A date or date-time of the proleptic Gregorian calendar, held both as
// calendar fields in its zone and as a Universal Time Julian day (`value`).
// Date arithmetic goes through the Julian day: read get_value, add days, and
// write the sum into a new date with set_value.
class Gregorian : public AltDate {
 public:
  // A plain date, 1 January of year 0, in the default zone, value not computed.
  Gregorian();

  std::shared_ptr<tz::Zone> timezone;
  int32_t year = 0;
  int32_t month = 0;  // from 0
  int32_t day = 1;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  // Universal Time Julian day; NaN until computed. A cache of the fields, so
  // reading it through get_value on a const date may fill it in.
  mutable double value = std::numeric_limits<double>::quiet_NaN();
  int32_t offset = 0;
  int32_t save = 0;
  std::optional<std::string> tzabbrev;

  // Replaces the whole date: the fields are normalised, then converted from
  // the zone's local time (the default zone when none is given). On failure
  // the date is left as it was.
  void set(bool isDateTime, std::shared_ptr<tz::Zone> zoneOrNone, int32_t y, int32_t m, int32_t d,
           int32_t h = 0, int32_t min = 0, int32_t s = 0);

  int32_t getYear() const { return year; }
  int32_t getFullYear() const { return year; }
  int32_t getMonth() const { return month; }
  // The day of the month; the weekday is dayOfWeek.
  int32_t getDay() const { return day; }
  int32_t getDate() const { return day; }
  int32_t getHours() const { return hours; }
  int32_t getMinutes() const { return minutes; }
  int32_t getSeconds() const { return seconds; }
  double get_value() const;
  const std::shared_ptr<tz::Zone>& getTimezone() const { return timezone; }

  // Each stores the field, forgets value and normalises.
  int32_t set_year(int32_t v);
  int32_t set_month(int32_t v);
  int32_t set_day(int32_t v);
  int32_t set_hours(int32_t v);
  int32_t set_minutes(int32_t v);
  int32_t set_seconds(int32_t v);
  int32_t setDate(int32_t v);
  // Moves the date to the Julian day v, fields in its zone. On failure the
  // date is left as it was.
  double set_value(double v);
  // The same instant in another zone.
  std::shared_ptr<tz::Zone> set_timezone(std::shared_ptr<tz::Zone> zone);

  JulianDay toJulianDay() const;
  Gregorian toDate() const;
  Gregorian toDateTime() const;
  // "1982-11-23", or "1982-11-23 14:07:09" for a date-time.
  std::string toString() const;
  // Whole seconds since 1970-01-01 00:00:00 Universal Time.
  double getTime() const;
  // 0 Sunday ... 6 Saturday.
  int32_t dayOfWeek() const;
  // Brings out-of-range fields back into range; value is not touched.
  void normalize();
  void recalcValue() const;

  // A date-time of the instant t, in milliseconds since 1970-01-01 00:00:00
  // Universal Time, in a "UTC" zone.
  static Gregorian fromUtcTime(double t);
  // An empty zone makes the next date create a new "Etc/UTC" one.
  static std::shared_ptr<tz::Zone> setDefaultTimezone(std::shared_ptr<tz::Zone> zone);
  static std::shared_ptr<tz::Zone> getDefaultTimezone();
  // The default zone back to unset (UTC on first use).
  static void reset();

 private:
  // The date's zone; a date that lost its zone is an error, not a crash.
  const tz::Zone& zone() const;
  int32_t changeField(int32_t Gregorian::*field, int32_t v);
};

}  // namespace altdate
