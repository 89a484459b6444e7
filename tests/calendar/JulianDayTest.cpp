#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "calendar/ChronoDates.h"
#include "calendar/Gregorian.h"
#include "calendar/JulianDay.h"

using altdate::Gregorian;
using altdate::JulianDay;
using altdate::TimeStruct;
using chrono_dates::Fields;

namespace {

std::string fieldsText(const TimeStruct& t) {
  std::ostringstream out;
  out << t.year << "-" << t.month << "-" << t.day << " " << t.hours << ":" << t.minutes << ":" << t.seconds;
  return out.str();
}

// Counts mismatches over a long sweep and keeps the first few, so that a
// fault shows its first dates instead of a flood of failures.
struct Mismatches {
  int count = 0;
  std::string first;
  void add(const std::string& what) {
    if (count++ < 5) first += what + "\n";
  }
};

constexpr int kSecondsOfDay[] = {0,
                                 1,
                                 6 * 3600 + 30 * 60,
                                 11 * 3600 + 59 * 60 + 59,
                                 12 * 3600,
                                 12 * 3600 + 1,
                                 13 * 3600 + 5 * 60,
                                 18 * 3600 + 45 * 60 + 30,
                                 23 * 3600 + 59 * 60 + 59};

}  // namespace

// Every day of eight centuries, plain dates: Julian day, calendar fields and
// weekday against std::chrono, both ways and through every route callers use.
TEST(JulianDay, EveryDayFrom1600To2400AgreesWithChrono) {
  using namespace std::chrono;
  Mismatches bad;
  int days = 0;
  for (sys_days d = chrono_dates::toSysDays(1600, 0, 1); d <= chrono_dates::toSysDays(2400, 11, 31);
       d += std::chrono::days{1}) {
    ++days;
    const Fields f = chrono_dates::fieldsOf(d);
    const double jd = chrono_dates::julianDayOf(d);
    const int32_t weekday = chrono_dates::weekdayOf(d);
    const std::string text = chrono_dates::dateText(f);

    if (JulianDay::calculate(f.year, f.month, f.day, 0) != jd) bad.add("calculate " + text);
    const TimeStruct t = JulianDay::convertToTimeStruct(jd);
    if (t.year != f.year || t.month != f.month || t.day != f.day || t.hours || t.minutes || t.seconds) {
      bad.add("convertToTimeStruct " + text + " gave " + fieldsText(t));
    }
    Gregorian set;
    set.set(false, nullptr, f.year, f.month, f.day);
    if (set.get_value() != jd || set.toString() != text || set.dayOfWeek() != weekday) bad.add("set " + text);
    Gregorian fromValue;
    fromValue.set_value(jd);
    if (fromValue.toString() != text || fromValue.isDateTime()) bad.add("set_value " + text);
    const JulianDay julian(false, jd);
    if (julian.getDay() != weekday) bad.add("getDay " + text);
    if (julian.toGregorianDate().toString() != text) bad.add("convertToGregorianDate " + text);
    if (JulianDay::fromGregorian(set).value != jd) bad.add("fromGregorian " + text);
  }
  EXPECT_EQ(days, 801 * 365 + 195);  // 195 leap days
  EXPECT_EQ(bad.count, 0) << bad.first;
}

// Date-times: each day gets one of several times of day in turn, so every
// time meets every month, weekday and leap year of the range.
TEST(JulianDay, DateTimesFrom1600To2400AgreeWithChrono) {
  using namespace std::chrono;
  Mismatches bad;
  size_t turn = 0;
  Gregorian back;
  back.set(true, nullptr, 2000, 0, 1);
  for (sys_days d = chrono_dates::toSysDays(1600, 0, 1); d <= chrono_dates::toSysDays(2400, 11, 31);
       d += std::chrono::days{1}) {
    const int secs = kSecondsOfDay[turn++ % std::size(kSecondsOfDay)];
    const Fields f = chrono_dates::fieldsOf(d);
    const TimeStruct expected{f.year, f.month, f.day, secs / 3600, secs / 60 % 60, secs % 60};
    const auto fieldsOfDate = [](const Gregorian& g) {
      return TimeStruct{g.year, g.month, g.day, g.hours, g.minutes, g.seconds};
    };
    const auto same = [&](const TimeStruct& t) {
      return t.year == expected.year && t.month == expected.month && t.day == expected.day &&
             t.hours == expected.hours && t.minutes == expected.minutes && t.seconds == expected.seconds;
    };

    Gregorian date;
    date.set(true, nullptr, f.year, f.month, f.day, expected.hours, expected.minutes, expected.seconds);
    const double value = date.get_value();
    if (!same(fieldsOfDate(date))) bad.add("set " + fieldsText(expected));
    if (date.getTime() != static_cast<double>(chrono_dates::epochSecondsOf(d, secs))) {
      bad.add("getTime " + fieldsText(expected));
    }
    if (std::fabs(value - (chrono_dates::julianDayOf(d) + secs / 86400.0)) > 1e-9) {
      bad.add("value " + fieldsText(expected));
    }
    const TimeStruct t = JulianDay::convertToTimeStruct(value);
    if (!same(t)) bad.add("convertToTimeStruct " + fieldsText(expected) + " gave " + fieldsText(t));
    back.set_value(value);
    if (!same(fieldsOfDate(back)) || back.get_value() != value) bad.add("set_value " + fieldsText(expected));
    if (!same(fieldsOfDate(JulianDay(true, value).toGregorianDateTime()))) {
      bad.add("toGregorianDateTime " + fieldsText(expected));
    }
  }
  EXPECT_EQ(bad.count, 0) << bad.first;
}

// Beyond the game's centuries, sparsely: the arithmetic is the same back to
// the first Julian day the zone accepts and far into the future.
TEST(JulianDay, SparseDaysOfFourteenThousandYearsAgreeWithChrono) {
  using namespace std::chrono;
  Mismatches bad;
  for (sys_days d = chrono_dates::toSysDays(-4900, 0, 1); d <= chrono_dates::toSysDays(9999, 11, 31);
       d += std::chrono::days{11}) {
    const Fields f = chrono_dates::fieldsOf(d);
    const double jd = chrono_dates::julianDayOf(d);
    if (JulianDay::calculate(f.year, f.month, f.day, 0) != jd)
      bad.add("calculate " + chrono_dates::dateText(f));
    const TimeStruct t = JulianDay::convertToTimeStruct(jd + 0.75);
    if (t.year != f.year || t.month != f.month || t.day != f.day || t.hours != 18 || t.minutes || t.seconds) {
      bad.add("convertToTimeStruct " + chrono_dates::dateText(f) + " gave " + fieldsText(t));
    }
    if (JulianDay(false, jd).getDay() != chrono_dates::weekdayOf(d))
      bad.add("getDay " + chrono_dates::dateText(f));
  }
  EXPECT_EQ(bad.count, 0) << bad.first;
}

TEST(JulianDay, CalculateKnownDaysAndCarriedFields) {
  const struct {
    int32_t year, month, day;
    int64_t seconds;
    double expected;
  } cases[] = {
      {1982, 10, 23, 0, 2445296.5},
      {2000, 0, 1, 0, 2451544.5},
      {1970, 0, 1, 0, 2440587.5},
      {1983, 0, 5, 50829, 2445339.5 + 50829 / 86400.0},
      {1982, 10, 53, 0, 2445326.5},      // day 53 of November is 23 December
      {1982, 0, 0, 0, 2444969.5},        // day 0 is the last day of the month before
      {1982, 10, 23, 86400, 2445297.5},  // a whole day of seconds is the next day
      {1982, 10, 23, -3600, 2445296.5 - 1.0 / 24},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(JulianDay::calculate(c.year, c.month, c.day, c.seconds), c.expected, 1e-9)
        << c.year << "-" << c.month << "-" << c.day << " +" << c.seconds;
  }
}

// Any month number lands on the right month of the right year, not only
// those a table happens to cover.
TEST(JulianDay, MonthsFarOutsideTheYearCarryIntoTheYear) {
  for (int32_t month = -1300; month <= 1300; ++month) {
    const int32_t yearShift = month >= 0 ? month / 12 : -((11 - month) / 12);
    const int32_t inYear = month - 12 * yearShift;
    const double expected = chrono_dates::julianDayOf(chrono_dates::toSysDays(2000 + yearShift, inYear, 15));
    ASSERT_EQ(JulianDay::calculate(2000, month, 15, 0), expected) << "month " << month;
  }
}

TEST(JulianDay, ConvertToTimeStructRoundsToTheSecondAndMayReadTwentyFourHours) {
  const struct {
    double value;
    TimeStruct expected;
  } cases[] = {
      {2445296.5, {1982, 10, 23, 0, 0, 0}},
      {2445340.0882986111, {1983, 0, 5, 14, 7, 9}},
      {2445296.5 + 0.4 / 86400, {1982, 10, 23, 0, 0, 0}},   // 0.4 s rounds down
      {2445296.5 + 0.5 / 86400, {1982, 10, 23, 0, 0, 1}},   // half a second rounds up
      {2445297.5 - 0.4 / 86400, {1982, 10, 23, 24, 0, 0}},  // the raw conversion does not carry
      {2445297.5 - 1e-9, {1982, 10, 23, 24, 0, 0}},
      {-100000.0, {-4986, 1, 9, 12, 0, 0}},
  };
  for (const auto& c : cases) {
    const TimeStruct t = JulianDay::convertToTimeStruct(c.value);
    EXPECT_EQ(fieldsText(t), fieldsText(c.expected)) << std::to_string(c.value);
  }
  // The whole-second form carries 24:00:00 into the next day.
  EXPECT_EQ(fieldsText(JulianDay::convertToWholeSecondFields(2445297.5 - 1e-9)), "1982-10-24 0:0:0");
}

// A Julian day a hair before midnight (float error of day arithmetic) is that
// midnight once rounded to the second, and so is its date.
TEST(JulianDay, TimesThatRoundToMidnightGiveTheNextDay) {
  double accumulated = 2445296.5;
  for (int i = 0; i < 24; ++i) accumulated += 1.0 / 24;
  for (double value : {2445297.5 - 1e-9, 2445297.5 - 0.4 / 86400, accumulated}) {
    EXPECT_EQ(JulianDay(false, value).toGregorianDate().toString(), "1982-11-24") << value;
    EXPECT_EQ(JulianDay(true, value).toGregorianDateTime().toString(), "1982-11-24 00:00:00") << value;
    Gregorian plain;
    plain.set_value(value);
    EXPECT_EQ(plain.toString(), "1982-11-24");
    Gregorian dateTime;
    dateTime.set(true, nullptr, 1982, 0, 1);
    dateTime.set_value(value);
    EXPECT_EQ(dateTime.toString(), "1982-11-24 00:00:00");
  }
}

TEST(JulianDay, WeekdayRoundingAndText) {
  EXPECT_EQ(JulianDay(true, 2445296.5).getDay(), 2);
  EXPECT_EQ(JulianDay(true, 2445296.99).getDay(), 2);
  EXPECT_EQ(JulianDay(true, 2445297.5).getDay(), 3);
  // Before the epoch of Julian days the weekdays go on in the same cycle.
  // Julian day 0 is a Monday.
  EXPECT_EQ(JulianDay(false, -0.5).getDay(), 1);
  EXPECT_EQ(JulianDay(false, -1.5).getDay(), 0);
  EXPECT_EQ(JulianDay(false, -2.5).getDay(), 6);
  EXPECT_EQ(JulianDay(false, -7.5).getDay(), 1);

  JulianDay near(true, JulianDay::calculate(1983, 0, 5, 50829) + 0.3 / 86400);
  near.round();
  EXPECT_EQ(near.getValue(), JulianDay::calculate(1983, 0, 5, 50829));
  JulianDay before(true, JulianDay::calculate(1983, 0, 5, 50829) - 0.3 / 86400);
  before.round();
  EXPECT_EQ(before.getValue(), JulianDay::calculate(1983, 0, 5, 50829));

  EXPECT_EQ(JulianDay(false, 2445296.5).toString(), "2445296.5");
  JulianDay jd(false, 0);
  EXPECT_EQ(jd.setValue(2445296), 2445296);
  EXPECT_EQ(jd.toString(), "2445296.0");
}

TEST(JulianDay, ValuesWithoutADateAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* error;
  } cases[] = {
      {inf, "Julian day out of range: inf"},
      {-inf, "Julian day out of range: -inf"},
      {std::numeric_limits<double>::quiet_NaN(), "Julian day out of range: nan"},
      {1e15, "Julian day out of range: 1e+15"},
  };
  for (const auto& c : cases) {
    try {
      JulianDay::convertToTimeStruct(c.value);
      ADD_FAILURE() << "no error for " << c.value;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  try {
    JulianDay(false, inf).getDay();
    ADD_FAILURE() << "no error for getDay of infinity";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Julian day out of range: inf");
  }
}
