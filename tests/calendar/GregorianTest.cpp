/*
 * Exercises Gregorian as a pair of views on one instant: calendar fields, and a Julian day number
 * in value. Changing fields through set or a setter normalises them, and get_value derives the
 * number from them on demand, with NaN in value meaning that it is not worked out yet. set_value
 * goes the other way and fills the fields from a number. The tests follow both directions against
 * literals and chrono_dates, then cover conversions, the default zone that dates share, and failed
 * changes. Months count from 0, while toString prints them from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "calendar/ChronoDates.h"
#include "calendar/Gregorian.h"
#include "calendar/JulianDay.h"
#include "calendar/tz/zones/UTC.h"
#include "calendar/tz/zones/etc/UTC.h"
#include "support/ErrorOf.h"

using altdate::Gregorian;
using altdate::JulianDay;

namespace {

// Passing false to set makes a plain date, whose toString shows no time of day.
Gregorian makeDate(int32_t year, int32_t month, int32_t day) {
  Gregorian date;
  date.set(false, nullptr, year, month, day);
  return date;
}

Gregorian makeDateTime(int32_t year, int32_t month, int32_t day, int32_t h, int32_t m, int32_t s) {
  Gregorian date;
  date.set(true, nullptr, year, month, day, h, m, s);
  return date;
}

// The day n days after a date, as every caller of the game derives it.
std::string addDays(const Gregorian& start, double n) {
  // A new Gregorian is a plain date, so the result prints without a time. 23 November 1982 is
  // 2445296.5, and adding 8 gives 2445304.5, which reads 1982-12-01.
  Gregorian next;
  next.set_value(start.get_value() + n);
  return next.toString();
}

}  // namespace

TEST(Gregorian, NewDateIsTheFirstOfJanuaryOfYearZero) {
  const Gregorian date;
  EXPECT_EQ(date.toString(), "0-01-01");
  EXPECT_FALSE(date.isDateTime());
  EXPECT_EQ(date.tzabbrev, "UTC");
  EXPECT_EQ(date.getTimezone()->name, "Etc/UTC");
  // Has to come before the first get_value, which stores its result in value even on a const date,
  // as the last check of this test shows.
  EXPECT_TRUE(std::isnan(date.value));
  EXPECT_EQ(date.get_value(), chrono_dates::julianDayOf(chrono_dates::toSysDays(0, 0, 1)));
  EXPECT_EQ(date.value, date.get_value());
}

TEST(Gregorian, TheFirstDayOfTheGame) {
  const Gregorian date = makeDateTime(1982, 10, 23, 0, 0, 0);
  EXPECT_EQ(date.toString(), "1982-11-23 00:00:00");
  // Julian days begin at noon, so a midnight ends in .5.
  EXPECT_EQ(date.get_value(), 2445296.5);
  EXPECT_EQ(date.getTime(), 406857600);
  // Weekdays count from Sunday as 0, so 2 is Tuesday.
  EXPECT_EQ(date.dayOfWeek(), 2);
  EXPECT_EQ(date.getDay(), 23);
  EXPECT_EQ(date.getDate(), 23);
  EXPECT_EQ(date.getMonth(), 10);
  EXPECT_EQ(date.getYear(), 1982);
  EXPECT_EQ(date.getFullYear(), 1982);
  EXPECT_EQ(date.offset, 0);
  EXPECT_EQ(date.save, 0);
  EXPECT_EQ(date.tzabbrev, "UTC");

  const Gregorian later = makeDateTime(1983, 0, 5, 14, 7, 9);
  EXPECT_EQ(later.toString(), "1983-01-05 14:07:09");
  // 14:07:09 is 50829 seconds, or about 0.5882986 of a day after midnight at 2445339.5. That
  // fraction has no exact double, hence the tolerance.
  EXPECT_NEAR(later.get_value(), 2445340.0882986, 1e-7);
  EXPECT_EQ(later.getHours(), 14);
  EXPECT_EQ(later.getMinutes(), 7);
  EXPECT_EQ(later.getSeconds(), 9);
}

// set normalises whatever it is given; months far outside the year land on
// the right month of the right year.
TEST(Gregorian, SetNormalisesItsFields) {
  // Excess in one field carries into the next larger one: 53 November is 30 days plus 23, so 23
  // December. The extreme months show that the carry must not overflow: 2147483647 is 12 *
  // 178956970 + 7, which is August of year 178956970, and -2147483648 is 12 * -178956971 + 4,
  // which is May.
  const struct {
    bool dateTime;
    int32_t year, month, day, hours, minutes, seconds;
    const char* expected;
  } cases[] = {
      {false, 1982, 10, 53, 0, 0, 0, "1982-12-23"},
      {false, 1982, 12, 1, 0, 0, 0, "1983-01-01"},
      {false, 1982, 1, 29, 0, 0, 0, "1982-03-01"},
      {false, 1984, 1, 29, 0, 0, 0, "1984-02-29"},
      {false, 1900, 1, 29, 0, 0, 0, "1900-03-01"},
      {false, 2000, 1, 29, 0, 0, 0, "2000-02-29"},
      {false, 1982, 0, 0, 0, 0, 0, "1981-12-31"},
      {false, 1982, 10, 23, 25, 0, 0, "1982-11-24"},  // a plain date shows no time
      {false, 1982, 10, 23, -1, 0, 0, "1982-11-22"},
      {true, 1982, 10, 23, 25, 0, 0, "1982-11-24 01:00:00"},
      {true, 1982, 10, 23, 0, 0, -1, "1982-11-22 23:59:59"},
      {true, 1982, 11, 31, 23, 59, 60, "1983-01-01 00:00:00"},
      {true, 1982, 10, 23, 0, 1440 * 10, 0, "1982-12-03 00:00:00"},
      {true, 1982, 10, 23, 1000000, 0, 0, "2096-12-20 16:00:00"},
      {false, 1982, -1, 1, 0, 0, 0, "1981-12-01"},
      {false, 1982, -10, 1, 0, 0, 0, "1981-03-01"},
      {false, 1982, -11, 1, 0, 0, 0, "1981-02-01"},
      {false, 1982, -12, 1, 0, 0, 0, "1981-01-01"},
      {false, 1982, -13, 31, 0, 0, 0, "1980-12-31"},
      {false, 1982, 13, 29, 0, 0, 0, "1983-03-01"},
      {false, 1982, 14, 1, 0, 0, 0, "1983-03-01"},
      {false, 1982, 25, 29, 0, 0, 0, "1984-02-29"},
      {false, 1982, 10 + 12 * 1000, 23, 0, 0, 0, "2982-11-23"},
      {false, 1982, 10 - 12 * 1000, 23, 0, 0, 0, "982-11-23"},
      {false, 0, std::numeric_limits<int32_t>::max(), 1, 0, 0, 0, "178956970-08-01"},
      {false, 200000000, std::numeric_limits<int32_t>::min(), 1, 0, 0, 0, "21043029-05-01"},
  };
  for (const auto& c : cases) {
    Gregorian date;
    date.set(c.dateTime, nullptr, c.year, c.month, c.day, c.hours, c.minutes, c.seconds);
    EXPECT_EQ(date.toString(), c.expected) << c.year << " " << c.month << " " << c.day << " " << c.hours;
    // The number must match the fields after normalising, not the arguments that were passed in.
    EXPECT_EQ(date.get_value(),
              JulianDay::calculate(date.year, date.month, date.day,
                                   int64_t{date.hours} * 3600 + date.minutes * 60 + date.seconds))
        << c.expected;
  }
}

TEST(Gregorian, FieldSettersNormaliseAndForgetTheValue) {
  // Each row starts from 1982-11-23 10:20:30 and changes one field through a pointer to its
  // setter. Month 13 becomes February of the next year, month -3 October of the year before, and
  // day 0 the last day of the previous month.
  const struct {
    int32_t Gregorian::*field;
    int32_t (Gregorian::*setter)(int32_t);
    int32_t v;
    const char* expected;
  } cases[] = {
      {&Gregorian::year, &Gregorian::set_year, 1984, "1984-11-23 10:20:30"},
      {&Gregorian::month, &Gregorian::set_month, 13, "1983-02-23 10:20:30"},
      {&Gregorian::month, &Gregorian::set_month, -3, "1981-10-23 10:20:30"},
      {&Gregorian::day, &Gregorian::set_day, 31, "1982-12-01 10:20:30"},
      {&Gregorian::day, &Gregorian::setDate, 0, "1982-10-31 10:20:30"},
      {&Gregorian::hours, &Gregorian::set_hours, 24, "1982-11-24 00:20:30"},
      {&Gregorian::minutes, &Gregorian::set_minutes, -21, "1982-11-23 09:39:30"},
      {&Gregorian::seconds, &Gregorian::set_seconds, 90, "1982-11-23 10:21:30"},
  };
  for (const auto& c : cases) {
    Gregorian date = makeDateTime(1982, 10, 23, 10, 20, 30);
    // A setter returns its argument, not the normalised field: set_month(13) returns 13 although
    // the date then reads February.
    EXPECT_EQ((date.*c.setter)(c.v), c.v);
    // Checked before get_value is called below, since that call fills value again.
    EXPECT_TRUE(std::isnan(date.value)) << c.expected;
    EXPECT_EQ(date.toString(), c.expected);
    // Only a date-time shows hours, so check is made one before it takes over the number.
    Gregorian check = makeDateTime(2000, 0, 1, 0, 0, 0);
    check.set_value(date.get_value());
    EXPECT_EQ(check.toString(), c.expected) << "value recomputed from the fields";
  }
  Gregorian plain = makeDate(1982, 10, 23);
  // On a plain date the hours still move the day, 30 hours being one day and 6 hours, but the
  // remaining 6 hours are dropped.
  plain.set_hours(30);
  EXPECT_EQ(plain.toString(), "1982-11-24");
  EXPECT_EQ(plain.getHours(), 0);
}

// The game's dates: a start date plus n days through get_value and set_value,
// across month ends, leap days and year ends.
TEST(Gregorian, AddingDaysThroughTheValue) {
  // The rows pair leap years with years that have no leap day, 1900 being the century case that
  // has none and 2000 the one that does. Going back 365 * 40 days lands on 3 December 1942 and not
  // on 23 November, because the ten leap days in between shorten the way back.
  const struct {
    int32_t year, month, day;
    double days;
    const char* expected;
  } cases[] = {
      {1982, 10, 23, 0, "1982-11-23"},         {1982, 10, 23, 7, "1982-11-30"},
      {1982, 10, 23, 8, "1982-12-01"},         {1982, 10, 23, 29, "1982-12-22"},
      {1982, 10, 23, 38, "1982-12-31"},        {1982, 10, 23, 39, "1983-01-01"},
      {1983, 0, 1, -1, "1982-12-31"},          {1983, 0, 31, 1, "1983-02-01"},
      {1983, 1, 28, 1, "1983-03-01"},          {1900, 1, 28, 1, "1900-03-01"},
      {1900, 2, 1, -1, "1900-02-28"},          {1900, 0, 1, 59, "1900-03-01"},
      {2000, 1, 28, 1, "2000-02-29"},          {2000, 1, 29, 1, "2000-03-01"},
      {2000, 2, 1, -1, "2000-02-29"},          {2024, 1, 28, 1, "2024-02-29"},
      {2024, 1, 29, 1, "2024-03-01"},          {2024, 2, 1, -1, "2024-02-29"},
      {2023, 1, 28, 1, "2023-03-01"},          {1999, 11, 31, 1, "2000-01-01"},
      {2000, 0, 1, -1, "1999-12-31"},          {2023, 11, 31, 1, "2024-01-01"},
      {2024, 11, 31, 1, "2025-01-01"},         {2024, 0, 1, 366, "2025-01-01"},
      {1982, 10, 23, -365 * 40, "1942-12-03"}, {1983, 0, 1, 30, "1983-01-31"},
      {1982, 10, 23, 20000, "2037-08-26"},     {1982, 10, 23, 30000, "2065-01-11"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addDays(makeDate(c.year, c.month, c.day), c.days), c.expected)
        << c.year << "-" << c.month + 1 << "-" << c.day << " + " << c.days;
  }
  // A date-time keeps its time of day.
  Gregorian dateTime;
  // set_value keeps the kind of date, so this has to be a date-time beforehand or the time would
  // not show.
  dateTime.set(true, nullptr, 2000, 0, 1);
  dateTime.set_value(makeDateTime(2024, 1, 28, 14, 7, 9).get_value() + 1);
  EXPECT_EQ(dateTime.toString(), "2024-02-29 14:07:09");
  // Half a day is 12 hours, which takes 14:07:09 on 29 February past midnight to 02:07:09 on 1
  // March.
  dateTime.set_value(dateTime.get_value() + 0.5);
  EXPECT_EQ(dateTime.toString(), "2024-03-01 02:07:09");
}

// Every offset of a long run from the game's start date, against chrono.
TEST(Gregorian, EveryDayFromTheStartDateAgreesWithChrono) {
  const Gregorian start = makeDate(1982, 10, 23);
  const auto startDay = chrono_dates::toSysDays(1982, 10, 23);
  int bad = 0;
  std::string first;
  for (int n = -150000; n <= 150000; ++n) {
    Gregorian next;
    // Each offset is added to the start value afresh, so an error on one day cannot carry over to
    // the next. Whole days added to a number ending in .5 are exact in a double.
    next.set_value(start.get_value() + n);
    const auto expected = chrono_dates::fieldsOf(startDay + std::chrono::days{n});
    // Text and weekday are compared separately because toString does not show the weekday.
    if (next.toString() != chrono_dates::dateText(expected) ||
        next.dayOfWeek() != chrono_dates::weekdayOf(startDay + std::chrono::days{n})) {
      if (bad++ == 0) first = std::to_string(n) + " gave " + next.toString();
    }
  }
  EXPECT_EQ(bad, 0) << first;
}

TEST(Gregorian, SetValueKeepsTheKindOfDate) {
  Gregorian plain;
  EXPECT_EQ(plain.set_value(2445296.5 + 29), 2445296.5 + 29);
  EXPECT_EQ(plain.toString(), "1982-12-22");
  EXPECT_FALSE(plain.isDateTime());
  // A quarter day past midnight is 06:00. The plain date drops it from its fields, yet value keeps
  // the fraction, so here the two views differ on purpose.
  plain.set_value(2445296.5 + 1.25);
  EXPECT_EQ(plain.toString(), "1982-11-24");
  EXPECT_EQ(plain.getHours(), 0);
  EXPECT_EQ(plain.get_value(), 2445297.75);  // the instant stays as given

  Gregorian dateTime = makeDateTime(1982, 0, 1, 0, 0, 0);
  dateTime.set_value(2445296.5 + 1.25);
  EXPECT_EQ(dateTime.toString(), "1982-11-24 06:00:00");
  // The value is rounded to the second.
  dateTime.set_value(2445296.5 + 0.3 / 86400);
  // Unlike the plain date above, a date-time gives back the rounded number: 0.3 seconds after
  // midnight becomes midnight.
  EXPECT_EQ(dateTime.get_value(), 2445296.5);
}

// getTime is seconds since 1970 without a 32-bit wrap.
TEST(Gregorian, GetTimeCountsSecondsBeyond2038) {
  // The rows sit on both sides of the 32-bit limits: 2147483647 and 2147483648 in 2038, 4294967296
  // in 2106, and -2147483649 in 1901. Whole numbers of this size are exact in a double, so plain
  // equality works.
  const struct {
    int32_t year, month, day, h, m, s;
    double expected;
  } cases[] = {
      {1970, 0, 1, 0, 0, 0, 0},
      {1969, 11, 31, 23, 59, 59, -1},
      {1982, 10, 23, 0, 0, 0, 406857600},
      {2038, 0, 19, 3, 14, 7, 2147483647},
      {2038, 0, 19, 3, 14, 8, 2147483648.0},
      {2106, 1, 7, 6, 28, 16, 4294967296.0},
      {1901, 11, 13, 20, 45, 51, -2147483649.0},
      {2400, 11, 31, 23, 59, 59, 13601087999.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(makeDateTime(c.year, c.month, c.day, c.h, c.m, c.s).getTime(), c.expected) << c.year;
  }
}

TEST(Gregorian, ToDateAndToDateTime) {
  const Gregorian dateTime = makeDateTime(1983, 0, 5, 14, 7, 9);
  const Gregorian date = dateTime.toDate();
  EXPECT_FALSE(date.isDateTime());
  EXPECT_EQ(date.toString(), "1983-01-05");
  // Dropping the time also drops the stored number. Had it been copied, get_value would return the
  // instant at 14:07:09 instead of midnight, 2445339.5.
  EXPECT_TRUE(std::isnan(date.value));
  EXPECT_EQ(date.get_value(), 2445339.5);
  EXPECT_EQ(date.tzabbrev, "UTC");

  const Gregorian again = dateTime.toDateTime();
  EXPECT_EQ(again.toString(), "1983-01-05 14:07:09");
  EXPECT_EQ(again.value, dateTime.get_value());

  // A plain date turned into a date-time starts at midnight and works out its number on the first
  // get_value.
  const Gregorian fromPlain = makeDate(1983, 0, 5).toDateTime();
  EXPECT_TRUE(fromPlain.isDateTime());
  EXPECT_EQ(fromPlain.toString(), "1983-01-05 00:00:00");
  EXPECT_TRUE(std::isnan(fromPlain.value));
  EXPECT_EQ(fromPlain.get_value(), 2445339.5);

  const JulianDay jd = dateTime.toJulianDay();
  EXPECT_TRUE(jd.isDateTime());
  EXPECT_EQ(jd.value, dateTime.get_value());
}

// Month, day and time are padded to two digits, but the year is written as it is, so 9 stays "9"
// and a negative year puts its minus sign first.
TEST(Gregorian, ToStringWritesNegativeYearsAndPadsTheRest) {
  EXPECT_EQ(makeDate(-44, 2, 15).toString(), "-44-03-15");
  EXPECT_EQ(makeDate(9, 8, 9).toString(), "9-09-09");
  EXPECT_EQ(makeDateTime(12345, 11, 31, 9, 5, 1).toString(), "12345-12-31 09:05:01");
}

TEST(Gregorian, FromUtcTimeGivesTheInstantsOwnFields) {
  // Milliseconds are rounded down to the second, not towards zero: 999 extra are dropped, and -1
  // falls in the last second of 1969.
  const struct {
    double ms;
    const char* expected;
  } cases[] = {
      {0, "1970-01-01 00:00:00"},
      {406857600000.0 + 999, "1982-11-23 00:00:00"},
      {-1, "1969-12-31 23:59:59"},
      {2147483648000.0, "2038-01-19 03:14:08"},
      {951782400000.0, "2000-02-29 00:00:00"},
  };
  for (const auto& c : cases) {
    const Gregorian date = Gregorian::fromUtcTime(c.ms);
    EXPECT_EQ(date.toString(), c.expected);
    // The zone here is named UTC, not Etc/UTC like the default one, so fromUtcTime does not take
    // its zone from the default.
    EXPECT_EQ(date.getTimezone()->name, "UTC");
    EXPECT_EQ(date.tzabbrev, "UTC");
    EXPECT_EQ(date.getTime(), std::floor(c.ms / 1000));
  }
  EXPECT_EQ(errorOf([] { Gregorian::fromUtcTime(std::numeric_limits<double>::quiet_NaN()); }),
            "fromUtcTime: not a finite time");
}

// The default zone is shared by dates created without one, so it must be put back before the test
// ends; otherwise tests that expect Etc/UTC would depend on the order in which they run. Passing
// null restores the built-in zone. The comparisons are of pointers, so they ask for the very same
// zone object.
TEST(Gregorian, DefaultZoneCanBeReplacedAndComesBack) {
  auto other = std::make_shared<tz::zones::UTC>();
  EXPECT_EQ(Gregorian::setDefaultTimezone(other), other);
  EXPECT_EQ(Gregorian::getDefaultTimezone(), other);
  EXPECT_EQ(Gregorian().getTimezone(), other);
  EXPECT_EQ(makeDate(1982, 10, 23).getTimezone(), other);
  Gregorian::setDefaultTimezone(nullptr);
  EXPECT_EQ(Gregorian().getTimezone()->name, "Etc/UTC");
  EXPECT_EQ(Gregorian::getDefaultTimezone()->name, "Etc/UTC");
}

// A failed conversion leaves the date as it was and says why.
TEST(Gregorian, BadValuesLeaveTheDateAsItWas) {
  // These are constexpr so that the lambdas below can use them without capturing. A lambda with a
  // capture would not convert to the plain function pointer in change.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr int32_t kMaxYear = std::numeric_limits<int32_t>::max();
  const struct {
    const char* what;
    Gregorian start;
    void (*change)(Gregorian&);
    // NaN and infinity fail with different messages: NaN is reported as having no matching zone
    // record, infinity as out of range.
    const char* error;
  } cases[] = {
      {"NaN value", makeDateTime(1982, 10, 23, 1, 2, 3), [](Gregorian& d) { d.set_value(kNaN); },
       "Could not find a record to convert this date"},
      {"infinite value", makeDateTime(1982, 10, 23, 1, 2, 3), [](Gregorian& d) { d.set_value(kInf); },
       "Julian day out of range: inf"},
      {"before the zone's first record", makeDate(1982, 10, 23), [](Gregorian& d) { d.set_value(-100001); },
       "Could not find a record to convert this date"},
      {"set before the zone's first record", makeDate(1982, 10, 23),
       [](Gregorian& d) { d.set(false, nullptr, -4986, 1, 8); },
       "Could not find a record to convert this date"},
      {"set beyond a 32-bit year", makeDateTime(1982, 10, 23, 1, 2, 3),
       [](Gregorian& d) { d.set(false, nullptr, kMaxYear, 11, 32); },
       "Julian day out of range: 784354017364.5"},
      {"setter beyond a 32-bit year", makeDate(kMaxYear, 11, 1), [](Gregorian& d) { d.set_month(12); },
       "Julian day out of range: 784354017364.5"},
      {"no zone", makeDate(1982, 10, 23), [](Gregorian& d) { d.set_timezone(nullptr); },
       "set_timezone: no zone given"},
  };
  for (const auto& c : cases) {
    // Works on a copy, and takes the text and number before the change as the state to compare
    // with. Since the text of a date-time includes its time, a failed set(false, ...) that had
    // already switched the kind would be noticed too.
    Gregorian date = c.start;
    const std::string before = date.toString();
    const double value = date.get_value();
    EXPECT_EQ(errorOf([&] { c.change(date); }), c.error) << c.what;
    EXPECT_EQ(date.toString(), before) << c.what;
    EXPECT_EQ(date.get_value(), value) << c.what;
  }
  // The first Julian day the zone accepts.
  Gregorian first;
  // Has to be a date-time for the noon to show: -100000 is a whole number, and whole Julian days
  // fall at 12:00. One day less, -100001, is refused in the table above.
  first.set(true, nullptr, 2000, 0, 1);
  first.set_value(-100000);
  EXPECT_EQ(first.toString(), "-4986-02-09 12:00:00");
}
