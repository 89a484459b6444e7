#include "calendar/JulianDay.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

#include "calendar/Gregorian.h"
#include "calendar/Tools.h"
#include "calendar/tz/Zone.h"
#include "calendar/tz/zones/etc/UTC.h"

namespace altdate {

namespace {

int64_t floorDivJd(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1 March to the first of each month, for months counted 3 (March)
// to 14 (February of the next year); entries 0 to 2 are never used.
constexpr double kMonthStart[15] = {0, -60, -30, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};

std::string numberText(double v) {
  char buf[32] = {};
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

bool fitsInt32(double v) {
  return v >= double(std::numeric_limits<int32_t>::min()) && v <= double(std::numeric_limits<int32_t>::max());
}

// The Universal Time date of a Julian day. The time goes in for a plain
// date too, so that a time rounded up to 24:00:00 gives the next day; a
// plain date then drops it.
Gregorian utcDate(bool isDateTime, double jdn) {
  const TimeStruct t = JulianDay::convertToTimeStruct(jdn);
  Gregorian date;
  date.set(isDateTime, std::make_shared<tz::zones::etc::UTC>(), t.year, t.month, t.day, t.hours, t.minutes,
           t.seconds);
  return date;
}

}  // namespace

JulianDay::JulianDay(bool isDateTime, double v) : value(v) { is_date_time = isDateTime; }

double JulianDay::getValue() const { return value; }

double JulianDay::setValue(double v) {
  value = v;
  return v;
}

int32_t JulianDay::getDay() const {
  if (!std::isfinite(value)) throw std::runtime_error("Julian day out of range: " + numberText(value));
  // Rounded down and taken modulo 7 the positive way, so that days before
  // the epoch get a weekday too.
  const double days = std::floor(value + 1.5);
  const double weekday = days - 7.0 * std::floor(days / 7.0);
  return static_cast<int32_t>(weekday);
}

std::string JulianDay::toString() const { return Tools::floatToString(value); }

Gregorian JulianDay::toGregorianDate() const { return convertToGregorianDate(*this); }

Gregorian JulianDay::toGregorianDateTime() const { return convertToGregorianDateTime(*this); }

void JulianDay::round() { value = convertToFloat(convertToTimeStruct(value)); }

double JulianDay::calculate(int32_t year, int32_t month, int32_t day, int64_t secondsOfDay) {
  // Months beyond the year move the year, so that any month number lands on
  // the right date; then January and February count as months 13 and 14 of
  // the year before.
  int64_t y = int64_t{year} + floorDivJd(month, 12);
  const int64_t m = int64_t{month} - 12 * floorDivJd(month, 12);
  int64_t index = m + 1;
  if (m < 2) {
    index = m + 13;
    y -= 1;
  }
  const double b = kMonthStart[index];
  const double years = double(y);
  // The sum in this order gives the same double for a date-time every time.
  return b + (double(day) + double(secondsOfDay) / 86400.0) + 365.0 * years + std::floor(years / 4.0) -
         std::floor(years / 100.0) + std::floor(years / 400.0) + 1721118.5;
}

JulianDay JulianDay::fromGregorian(const Gregorian& date) {
  if (!date.timezone) throw std::runtime_error("The date has no time zone");
  const int64_t secs =
      date.is_date_time ? int64_t{date.hours} * 3600 + int64_t{date.minutes} * 60 + date.seconds : 0;
  const double local = calculate(date.year, date.month, date.day, secs);
  const tz::ChangeRecord& r = date.timezone->recordAt(local);
  return JulianDay(date.isDateTime(), local - (double(r.utco) + double(r.s)) / 86400.0);
}

Gregorian JulianDay::convertToGregorianDate(const JulianDay& jd) { return utcDate(false, jd.value); }

Gregorian JulianDay::convertToGregorianDateTime(const JulianDay& jd) { return utcDate(true, jd.value); }

TimeStruct JulianDay::convertToTimeStruct(double v) {
  if (!std::isfinite(v)) throw std::runtime_error("Julian day out of range: " + numberText(v));
  const double h = v - 1721118.5;
  const double z = std::floor(h);
  const double f = h - z;
  double a = std::floor((z - 0.25) / 36524.25);
  a = a - std::floor(a * 0.25);
  double y = std::floor((a + z - 0.25) / 365.25);
  const double d = a + z - std::floor(y * 365.25);
  double m = std::trunc((5.0 * d + 456.0) / 153.0);
  const double dd = d - std::trunc((153.0 * m - 457.0) / 5.0) + f;
  if (m > 12) {
    y += 1;
    m -= 12;
  }
  if (!fitsInt32(y)) throw std::runtime_error("Julian day out of range: " + numberText(v));
  const int32_t s = Tools::decimalDayTimeToSeconds(dd);
  TimeStruct t;
  t.hours = s / 3600;
  const int32_t r = s - 3600 * t.hours;
  t.minutes = r / 60;
  t.seconds = r - 60 * t.minutes;
  t.day = static_cast<int32_t>(std::trunc(dd));
  t.month = static_cast<int32_t>(m) - 1;
  t.year = static_cast<int32_t>(y);
  return t;
}

double JulianDay::convertToFloat(const TimeStruct& t) {
  return calculate(t.year, t.month, t.day,
                   int64_t{t.seconds} + 60 * int64_t{t.minutes} + 3600 * int64_t{t.hours});
}

TimeStruct JulianDay::convertToWholeSecondFields(double v) {
  return convertToTimeStruct(convertToFloat(convertToTimeStruct(v)));
}

}  // namespace altdate
