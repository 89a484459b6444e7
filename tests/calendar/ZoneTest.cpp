/*
 * Checks how zones turn universal day numbers into local date fields and back, with Gregorian
 * dates as the carrier. Hand-made RecordZone tables supply an offset and a summer time change next
 * to the built-in UTC zones. A date's value is the instant in universal time, so changing its zone
 * may alter the fields, abbreviation and offsets but not the value. The default zone and the
 * Etc/UTC tables are shared between tests, so the tests that touch them set or restore them
 * explicitly. Months count from 0, so 10 is November.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "calendar/Gregorian.h"
#include "calendar/RecordZone.h"
#include "calendar/tz/zones/UTC.h"
#include "calendar/tz/zones/etc/UTC.h"
#include "support/ErrorOf.h"

using altdate::Gregorian;

namespace {

// The single record starts at day -1e6, long before the dates used here, so each of them gets the
// 3600 s offset.
std::shared_ptr<RecordZone> oneHourAhead() {
  return std::make_shared<RecordZone>("Test/Plus1", std::vector<std::string>{"TP1"},
                                      std::vector<tz::ChangeRecord>{{0, -1e6, 3600, 0}});
}

// Summer time from 28 November 1982 on, to see a change of record.
std::shared_ptr<RecordZone> summerZone() {
  // Day 2445301.5 is midnight at the start of 28 November in universal time. The second record
  // keeps the 3600 s offset and adds 3600 s of saving, two hours in all.
  return std::make_shared<RecordZone>(
      "Test/Summer", std::vector<std::string>{"TST", "TSST"},
      std::vector<tz::ChangeRecord>{{0, -1e6, 3600, 0}, {1, 2445301.5, 3600, 3600}});
}

}  // namespace

TEST(Zone, EtcUtcConvertsWithoutOffset) {
  const auto utc = std::make_shared<tz::zones::etc::UTC>();
  Gregorian date;
  date.set(false, utc, 1982, 10, 23);
  EXPECT_EQ(date.value, 2445296.5);
  EXPECT_EQ(date.offset, 0);
  EXPECT_EQ(date.save, 0);
  EXPECT_EQ(date.tzabbrev, "UTC");

  // A date without a time prints only its day, yet its value keeps the quarter day. The same
  // number applied to a date with a time shows that quarter as 06:00.
  utc->applyJdn(date, 2445296.5 + 1.25);
  EXPECT_EQ(date.toString(), "1982-11-24");
  EXPECT_EQ(date.value, 2445297.75);
  Gregorian dateTime;
  dateTime.set(true, utc, 1982, 10, 23);
  utc->applyJdn(dateTime, 2445296.5 + 1.25);
  EXPECT_EQ(dateTime.toString(), "1982-11-24 06:00:00");
}

TEST(Zone, ZoneAheadOfUniversalTime) {
  const auto zone = oneHourAhead();
  Gregorian date;
  date.set(true, zone, 1982, 10, 23, 0, 0, 0);
  // Local midnight one hour ahead is 23:00 the day before in universal time, hence a value 1/24
  // day lower.
  EXPECT_NEAR(date.get_value(), 2445296.5 - 1.0 / 24, 1e-9);
  EXPECT_EQ(date.offset, 3600);
  EXPECT_EQ(date.tzabbrev, "TP1");
  EXPECT_EQ(date.getTime(), 406857600 - 3600);

  // Starting from an unrelated day shows that set_value rebuilds the fields from the instant
  // alone.
  Gregorian back;
  back.set(true, zone, 2000, 0, 1);
  back.set_value(date.get_value());
  EXPECT_EQ(back.toString(), "1982-11-23 00:00:00");
  EXPECT_EQ(back.offset, 3600);

  // remove turns it into Universal Time in a new Etc/UTC zone.
  const double value = date.get_value();
  zone->remove(date);
  EXPECT_EQ(date.toString(), "1982-11-22 23:00:00");
  EXPECT_EQ(date.getTimezone()->name, "Etc/UTC");
  EXPECT_EQ(date.tzabbrev, "UTC");
  EXPECT_EQ(date.offset, 0);
  EXPECT_EQ(date.get_value(), value);
}

TEST(Zone, MovingAnInstantBetweenZones) {
  // The record is picked by the instant: 22:00 on the 27th is still before 2445301.5 and gets one
  // hour, while 00:00 on the 28th is exactly the start of the summer record and gets two.
  const struct {
    int32_t year, month, day, h;
    const char* local;
    const char* abbrev;
    int32_t offset, save;
  } cases[] = {
      {1982, 10, 23, 0, "1982-11-23 01:00:00", "TST", 3600, 0},
      {1982, 10, 27, 22, "1982-11-27 23:00:00", "TST", 3600, 0},
      {1982, 10, 28, 0, "1982-11-28 02:00:00", "TSST", 3600, 3600},
  };
  for (const auto& c : cases) {
    Gregorian date;
    date.set(true, nullptr, c.year, c.month, c.day, c.h);
    const double value = date.get_value();
    const auto zone = summerZone();
    EXPECT_EQ(date.set_timezone(zone), zone);
    EXPECT_EQ(date.toString(), c.local);
    EXPECT_EQ(date.tzabbrev, c.abbrev);
    EXPECT_EQ(date.offset, c.offset);
    EXPECT_EQ(date.save, c.save);
    EXPECT_EQ(date.get_value(), value);
    EXPECT_EQ(date.getTimezone(), zone);

    // Going back to UTC must clear both the offset and the saving, or the hour would not return to
    // the one set.
    date.set_timezone(std::make_shared<tz::zones::etc::UTC>());
    EXPECT_EQ(date.get_value(), value);
    EXPECT_EQ(date.tzabbrev, "UTC");
    EXPECT_EQ(date.offset + date.save, 0);
    EXPECT_EQ(date.hours, c.h);
  }
}

TEST(Zone, SameNamedZoneChangesNothing) {
  Gregorian date;
  date.set(true, nullptr, 1982, 10, 23, 5);
  const auto before = date.getTimezone();
  const auto other = std::make_shared<tz::zones::etc::UTC>();
  // The zone passed in is returned even though the date keeps the one it had, so the return value
  // does not tell which zone is in use.
  EXPECT_EQ(date.set_timezone(other), other);
  EXPECT_EQ(date.getTimezone(), before);
  EXPECT_EQ(date.toString(), "1982-11-23 05:00:00");

  // A date that alone holds its zone can still leave it.
  Gregorian local;
  local.set(true, oneHourAhead(), 1982, 10, 23, 5);
  // This zone is named "UTC", not "Etc/UTC", and the names are what counts, so the move takes
  // place from "Test/Plus1": 05:00 becomes 04:00.
  local.set_timezone(std::make_shared<tz::zones::UTC>());
  EXPECT_EQ(local.toString(), "1982-11-23 04:00:00");
  EXPECT_EQ(local.getTimezone()->name, "UTC");
}

TEST(Zone, RecordsAndTheirLimits) {
  const auto utc = std::make_shared<tz::zones::etc::UTC>();
  // A record includes its own start, so the first day number is found and anything just below it
  // is an error. NaN matches no record either.
  EXPECT_EQ(utc->recordAt(-100000).jdn, -100000);
  EXPECT_EQ(errorOf([&] { utc->recordAt(-100000.000001); }), "Could not find a record to convert this date");
  EXPECT_EQ(errorOf([&] { utc->recordAt(std::nan("")); }), "Could not find a record to convert this date");
  const auto summer = summerZone();
  EXPECT_EQ(summer->recordAt(2445301.4).i, 0);
  EXPECT_EQ(summer->recordAt(2445301.5).i, 1);
  // The last record has no end.
  EXPECT_EQ(summer->recordAt(1e9).i, 1);

  // An abbreviation number outside the list leaves the abbreviation absent.
  auto unnamed = std::make_shared<RecordZone>("Test/Unnamed", std::vector<std::string>{},
                                              std::vector<tz::ChangeRecord>{{3, 0, -18000, 0}});
  Gregorian date;
  date.set(false, unnamed, 1982, 10, 23);
  EXPECT_FALSE(date.tzabbrev.has_value());
  EXPECT_EQ(date.offset, -18000);
}

TEST(Zone, ZoneWithoutTablesSaysSo) {
  auto plain = std::make_shared<tz::Zone>("Test/Plain");
  Gregorian date;
  EXPECT_EQ(errorOf([&] { date.set(false, plain, 1982, 10, 23); }),
            "getChanges() not implemented for Test/Plain");
  EXPECT_EQ(errorOf([&] { date.set_timezone(plain); }), "getChanges() not implemented for Test/Plain");
  // Both failed calls leave the date as it was built.
  EXPECT_EQ(date.toString(), "0-01-01");
  // Building a date reads the default zone, so the date above has to exist before this call.
  Gregorian::setDefaultTimezone(plain);
  EXPECT_EQ(errorOf([] { Gregorian(); }), "getAbbrev() not implemented for Test/Plain");
  // The default outlives this test; left in place, it would make later tests fail as soon as they
  // build a date.
  Gregorian::setDefaultTimezone(nullptr);
}

TEST(Zone, EtcUtcTablesAreBuiltOnceAndShared) {
  // Earlier tests may already have built the tables, so they are dropped before the flag is read.
  tz::zones::etc::UTC::reset();
  EXPECT_FALSE(tz::zones::etc::UTC::isInitialized());
  const tz::zones::etc::UTC a;
  const tz::zones::etc::UTC b;
  const tz::zones::UTC alias;
  EXPECT_EQ(a.getChanges().size(), 1u);
  EXPECT_TRUE(tz::zones::etc::UTC::isInitialized());
  EXPECT_EQ(b.getChanges().size(), 1u);
  // Comparing addresses, not contents, proves that the instances hand out one table instead of
  // equal copies. The alias zone shares it too and differs in name.
  EXPECT_EQ(&a.getAbbrev(), &b.getAbbrev());
  EXPECT_EQ(&a.getChanges(), &b.getChanges());
  EXPECT_EQ(&alias.getChanges(), &a.getChanges());
  EXPECT_EQ(alias.name, "UTC");
  EXPECT_EQ(a.getAbbrev(), std::vector<std::string>{"UTC"});
  const tz::ChangeRecord& record = a.getChanges().front();
  EXPECT_EQ(record.i, 0);
  EXPECT_EQ(record.jdn, -100000.0);
  EXPECT_EQ(record.utco, 0);
  EXPECT_EQ(record.s, 0);
}
