#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/ChronoDates.h"
#include "calendar/Doomsday.h"

using altdate::Doomsday;

TEST(Doomsday, DoomsdaysOfYears) {
  const struct {
    int32_t year, doomsday;
  } cases[] = {{1982, 0}, {2000, 2}, {1900, 3}, {2100, 0}, {2200, 5}, {1983, 1}, {2024, 4}, {0, 2}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(Doomsday(c.year).doomsday, c.doomsday) << c.year;
}

TEST(Doomsday, DayOfWeekOfKnownDates) {
  const struct {
    int32_t year, month, day, weekday;
  } cases[] = {
      {1982, 10, 23, 2},        {1983, 0, 1, 6},  {2000, 0, 1, 6},
      {1984, 1, 29, 3},         {1982, 12, 1, 6},  // month 12 is January of the next year
      {1982, 13, 1, 2},                            // and 13 February
      {1982, 0, 0, 4},                             // day 0 is the last day of the month before
      {1982, -1, 31, 4},                           // months before the year
      {1982, 24, 1, 0},                            // and two years on
      {1982, 10, 23 + 7000, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Doomsday::dayOfWeek(c.year, c.month, c.day), c.weekday)
        << c.year << " " << c.month << " " << c.day;
  }
  EXPECT_EQ(Doomsday(1982).weekday(10, 23), 2);
}

// From 1000 BC to AD 3000, every day, years before 0 included.
TEST(Doomsday, EveryDayAgreesWithChrono) {
  int bad = 0;
  std::string first;
  for (auto d = chrono_dates::toSysDays(-1000, 0, 1); d <= chrono_dates::toSysDays(3000, 11, 31);
       d += std::chrono::days{1}) {
    const auto f = chrono_dates::fieldsOf(d);
    const int32_t expected = chrono_dates::weekdayOf(d);
    if (Doomsday::dayOfWeek(f.year, f.month, f.day) != expected ||
        Doomsday(f.year).weekday(f.month, f.day) != expected) {
      if (bad++ == 0) first = chrono_dates::dateText(f);
    }
  }
  EXPECT_EQ(bad, 0) << "first at " << first;
}

TEST(Doomsday, WeekdatesAndMonthLengths) {
  const struct {
    int32_t year, month, weekday;
    std::vector<int32_t> days;
  } cases[] = {
      {1982, 10, 2, {2, 9, 16, 23, 30}},
      {1982, 1, 0, {7, 14, 21, 28}},
      {1984, 1, 3, {1, 8, 15, 22, 29}},
      {1983, 0, 6, {1, 8, 15, 22, 29}},
      {1982, 10, 9, {2, 9, 16, 23, 30}},  // weekday 9 counts as 2, Tuesday
      {1982, 12, 2, {4}},                 // a month outside the year has no length: only the first
  };
  for (const auto& c : cases) EXPECT_EQ(Doomsday::weekdates(c.year, c.month, c.weekday), c.days) << c.year;

  const struct {
    int32_t year, month, days;
  } lengths[] = {{1900, 1, 28},  {2000, 1, 29},  {2024, 1, 29}, {2023, 1, 28},
                 {1982, 10, 30}, {1982, 11, 31}, {1982, 12, 0}, {1982, -1, 0}};
  for (const auto& c : lengths)
    EXPECT_EQ(Doomsday::daysInMonth(c.year, c.month), c.days) << c.year << " " << c.month;
}
