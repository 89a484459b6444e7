/*
 * Checks Tools::format in two ways: against the C library's strftime_l, and against literal texts
 * for cases where strftime differs or has no fixed answer. A test builds a Gregorian from plain
 * fields and formats it. For the strftime comparisons it hands the same fields to CStrftime, which
 * works out weekday and day of year through chrono_dates, so a mistake in the calendar cannot
 * cancel itself out. Months count from 0 throughout, so 1982, 10, 23 is 23 November 1982.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <clocale>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "calendar/ChronoDates.h"
#include "calendar/Gregorian.h"
#include "calendar/RecordZone.h"
#include "calendar/Tools.h"

using altdate::Gregorian;
using altdate::Tools;

namespace {

// The leading true passed to set makes this a date with a time of day. Without a zone, set
// receives a null pointer, and the tests below expect such dates to print as UTC with offset
// +0000.
Gregorian makeZonedDateTime(int32_t year, int32_t month, int32_t day, int32_t h, int32_t m, int32_t s,
                            std::shared_ptr<tz::Zone> zone = nullptr) {
  Gregorian date;
  date.set(true, std::move(zone), year, month, day, h, m, s);
  return date;
}

// The zone has a single change record, so one utco and one save apply to whatever date a test
// gives it. The two add up in the output: 3600 and 3600 must print as +0200.
std::shared_ptr<tz::Zone> fixedZone(int32_t utco, int32_t save, const std::string& abbrev) {
  return std::make_shared<RecordZone>("Test/" + abbrev, std::vector<std::string>{abbrev},
                                      std::vector<tz::ChangeRecord>{{0, -1e6, utco, save}});
}

// The C library's strftime in the C locale, on a struct tm built from
// std::chrono rather than from the calendar under test.
class CStrftime {
 public:
  CStrftime() : locale_(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~CStrftime() { freelocale(locale_); }
  // The destructor frees the locale handle, so a copy would free the same handle twice.
  CStrftime(const CStrftime&) = delete;
  CStrftime& operator=(const CStrftime&) = delete;

  std::string format(const char* pattern, int32_t year, int32_t month, int32_t day, int32_t h, int32_t m,
                     int32_t s, long gmtoff, const char* zone) const {
    // strftime prints tm_wday and tm_yday as given and does not derive them from the date, so both
    // are worked out here from the day count.
    const auto days = chrono_dates::toSysDays(year, month, day);
    std::tm t{};
    // struct tm counts years from 1900, so 1600 is stored as -300.
    t.tm_year = year - 1900;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_wday = chrono_dates::weekdayOf(days);
    // Days since 1 January of the same year, so 1 January itself gives 0.
    t.tm_yday = static_cast<int>((days - chrono_dates::toSysDays(year, 0, 1)).count());
    // Stays 0 even for a zone with a saving, because gmtoff already contains it. A negative value
    // would tell strftime that the zone information is unknown, and %z could then come out empty.
    t.tm_isdst = 0;
    t.tm_gmtoff = gmtoff;
    t.tm_zone = zone;
    char buffer[512] = {};
    // strftime_l returns the length written, or 0 if the text does not fit, so a pattern
    // overflowing the 512 bytes would show up as an empty string.
    const size_t n = strftime_l(buffer, sizeof buffer, pattern, &t, locale_);
    return std::string(buffer, n);
  }

 private:
  locale_t locale_;
};

// Directives that mean the same here and in strftime at every hour; %I, %l
// and %r agree from 1 o'clock on (midnight is 00 here, 12 there).
const char* const kSharedDirectives[] = {"%%", "%A", "%B", "%C", "%D", "%F", "%H", "%M", "%P", "%R",
                                         "%S", "%T", "%Y", "%Z", "%a", "%b", "%d", "%e", "%h", "%k",
                                         "%m", "%n", "%p", "%t", "%u", "%w", "%y", "%z"};
const char* const kTwelveHourDirectives[] = {"%I", "%l", "%r"};

}  // namespace

// Each round mixes year, month, time and zone by different strides, so that 96 rounds reach many
// combinations. Round 5, for example, is 8 June 2085, 05:05:25, in the zone 2700 seconds ahead of
// UTC.
TEST(Format, DirectivesAgreeWithStrftime) {
  const CStrftime c;
  const struct {
    int32_t utco, save;
    const char* abbrev;
  } zones[] = {{0, 0, "UTC"},        {-18000, 0, "EST"}, {19800, 0, "IST"},
               {3600, 3600, "CEST"}, {-12600, 0, "NST"}, {2700, 0, "ACWST"}};
  int compared = 0;
  for (int i = 0; i < 96; ++i) {
    const int32_t year = 1600 + (i * 97) % 801;
    const int32_t month = i % 12;
    // Days stay within 1 to 28, which exist in every month, so set has nothing to carry over.
    const int32_t day = 1 + (i * 7) % 28;
    const int32_t h = i % 24;
    const int32_t m = (i * 13) % 60;
    const int32_t s = (i * 29) % 60;
    const auto& z = zones[i % std::size(zones)];
    const Gregorian date = makeZonedDateTime(year, month, day, h, m, s, fixedZone(z.utco, z.save, z.abbrev));
    // If set had moved the date, strftime would be formatting different fields and the comparisons
    // below would mean nothing, so the test stops here.
    ASSERT_EQ(date.year, year);
    ASSERT_EQ(date.hours, h);
    std::vector<const char*> directives(std::begin(kSharedDirectives), std::end(kSharedDirectives));
    if (h != 0)
      directives.insert(directives.end(), std::begin(kTwelveHourDirectives), std::end(kTwelveHourDirectives));
    for (const char* directive : directives) {
      EXPECT_EQ(Tools::format(date, directive),
                c.format(directive, year, month, day, h, m, s, z.utco + z.save, z.abbrev))
          << directive << " on " << date.toString() << " in " << z.abbrev;
      ++compared;
    }
    for (std::string_view named : {Tools::FMT_COOKIE, Tools::FMT_RFC_822, Tools::FMT_RFC_850,
                                   Tools::FMT_USENET, Tools::FMT_RFC_1123}) {
      // c.format needs a null-terminated pattern, which a string_view does not promise, hence the
      // copy.
      const std::string pattern(named);
      EXPECT_EQ(Tools::format(date, pattern),
                c.format(pattern.c_str(), year, month, day, h, m, s, z.utco + z.save, z.abbrev))
          << pattern << " on " << date.toString();
    }
  }
  // Guards against directives being skipped: 28 shared ones in 96 rounds, plus the 3 twelve-hour
  // ones in the 92 rounds whose hour is not 0, make 2964. The named formats are not counted.
  EXPECT_EQ(compared, 96 * 28 + 92 * 3);
}

// Names, weekdays and numbers of every day of the game's centuries.
TEST(Format, EveryDayFrom1600To2400AgreesWithStrftime) {
  const CStrftime c;
  // Holds date directives only, since the dates below are set without a time of day.
  const char* const pattern = "%a %A %b %B %C %D %F %e %u %w %y %Y %m %d %h";
  int bad = 0;
  std::string first;
  for (auto d = chrono_dates::toSysDays(1600, 0, 1); d <= chrono_dates::toSysDays(2400, 11, 31);
       d += std::chrono::days{1}) {
    const auto f = chrono_dates::fieldsOf(d);
    Gregorian date;
    date.set(false, nullptr, f.year, f.month, f.day);
    const std::string ours = Tools::format(date, pattern);
    const std::string theirs = c.format(pattern, f.year, f.month, f.day, 0, 0, 0, 0, "UTC");
    // The && lets bad grow only on a mismatch, and first keeps the text of the earliest one.
    if (ours != theirs && bad++ == 0) first = ours + " against " + theirs;
  }
  EXPECT_EQ(bad, 0) << first;
}

// The expected texts are literals and are themselves checked against chrono. 23 November 1982 is
// day 4709 after 1 January 1970, and 4709 * 86400 is 406857600. The other rows cover times before
// 1970 and counts beyond 32 bits.
TEST(Format, SecondsSince1970) {
  const struct {
    int32_t year, month, day, h, m, s;
    const char* expected;
  } cases[] = {
      {1982, 10, 23, 0, 0, 0, "406857600"},      {1970, 0, 1, 0, 0, 0, "0"},
      {1969, 11, 31, 23, 59, 59, "-1"},          {2038, 0, 19, 3, 14, 8, "2147483648"},
      {2400, 11, 31, 23, 59, 59, "13601087999"}, {1600, 0, 1, 0, 0, 0, "-11676096000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::format(makeZonedDateTime(c.year, c.month, c.day, c.h, c.m, c.s), "%s"), c.expected);
    const auto epoch = chrono_dates::epochSecondsOf(chrono_dates::toSysDays(c.year, c.month, c.day),
                                                    c.h * 3600 + c.m * 60 + c.s);
    EXPECT_EQ(std::to_string(epoch), c.expected);
  }
}

TEST(Format, TheGamesDates) {
  const Gregorian day1 = makeZonedDateTime(1982, 10, 23, 0, 0, 0);
  const Gregorian later = makeZonedDateTime(1983, 0, 5, 14, 7, 9);
  const struct {
    const Gregorian* date;
    std::string_view pattern;
    const char* expected;
  } cases[] = {
      {&day1, "%y.%m.%d", "82.11.23"},
      {&day1, "%Y.%m.%d", "1982.11.23"},
      {&day1, "%d.%m.%y", "23.11.82"},
      {&day1, "%d.%m.%Y", "23.11.1982"},
      {&day1, "%m.%d.%y", "11.23.82"},
      {&day1, "%m.%d.%Y", "11.23.1982"},
      {&day1, Tools::FMT_RFC_822, "Tue, 23 Nov 82 00:00:00 +0000"},
      {&day1, Tools::FMT_RFC_1123, "Tue, 23 Nov 1982 00:00:00 +0000"},
      {&day1, Tools::FMT_COOKIE, "Tuesday, 23-Nov-82 00:00:00 UTC"},
      {&day1, Tools::FMT_RFC_850, "Tuesday, 23-Nov-82 00:00:00 UTC"},
      {&day1, Tools::FMT_USENET, "Tuesday, 23-Nov-82 00:00:00 UTC"},
      {&day1, "%D|%F|%C|%s|%u|%w", "11/23/82|1982-11-23|19|406857600|2|2"},
      {&day1, "%I|%l|%p|%P|%r", "00| 0|AM|am|00:00:00 AM"},
      {&later, "%Y-%m-%d-%H-%M-%S", "1983-01-05-14-07-09"},
      {&later, "%Y.%m.%d %H:%M", "1983.01.05 14:07"},
      {&later, "%d|%e|%T|%R|%r", "05| 5|14:07:09|14:07|02:07:09 PM"},
      {&later, "%a|%A|%b|%B|%h", "Wed|Wednesday|Jan|January|Jan"},
      {&later, "%y.%m.%d|%d.%m.%Y", "83.01.05|05.01.1983"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::format(*c.date, c.pattern), c.expected) << c.pattern;

  // The three date formats of the settings, short and long, over leap days
  // and the turn of the century.
  const struct {
    int32_t year, month, day;
    // texts[i] is the expected output of patterns[i] below, so both lists must keep the same
    // order.
    const char* texts[6];
  } formats[] = {
      {1982, 10, 23, {"82.11.23", "1982.11.23", "23.11.82", "23.11.1982", "11.23.82", "11.23.1982"}},
      {2000, 1, 29, {"00.02.29", "2000.02.29", "29.02.00", "29.02.2000", "02.29.00", "02.29.2000"}},
      {1999, 11, 31, {"99.12.31", "1999.12.31", "31.12.99", "31.12.1999", "12.31.99", "12.31.1999"}},
      {2024, 1, 29, {"24.02.29", "2024.02.29", "29.02.24", "29.02.2024", "02.29.24", "02.29.2024"}},
  };
  const char* const patterns[6] = {"%y.%m.%d", "%Y.%m.%d", "%d.%m.%y", "%d.%m.%Y", "%m.%d.%y", "%m.%d.%Y"};
  for (const auto& f : formats) {
    Gregorian date;
    date.set(false, nullptr, f.year, f.month, f.day);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Tools::format(date, patterns[i]), f.texts[i]) << patterns[i];
  }
}

TEST(Format, HoursOfTheTwelveHourClock) {
  const struct {
    int32_t h, m;
    const char* expected;
  } cases[] = {
      {0, 0, "00| 0|AM|am|00:00:00 AM| 0"},   {1, 5, "01| 1|AM|am|01:05:00 AM| 1"},
      {11, 59, "11|11|AM|am|11:59:00 AM|11"}, {12, 0, "12|12|PM|pm|12:00:00 PM|12"},
      {13, 5, "01| 1|PM|pm|01:05:00 PM|13"},  {23, 59, "11|11|PM|pm|11:59:00 PM|23"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::format(makeZonedDateTime(1983, 0, 5, c.h, c.m, 0), "%I|%l|%p|%P|%r|%k"), c.expected)
        << c.h;
  }
}

// A directive that format does not handle comes out unchanged, percent sign included, and so does
// a lone % at the end. Pairs are consumed from the left: in "%%%" the first two give one % and the
// last stands for itself, which makes "%%".
TEST(Format, DirectivesWrittenAsTheyAre) {
  const Gregorian date = makeZonedDateTime(1983, 0, 2, 9, 8, 7);  // a Sunday
  const struct {
    std::string_view pattern;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"%u %w", "7 0"},
      {"%j %U %V %W %X %x %G %g %E %O %+", "%j %U %V %W %X %x %G %g %E %O %+"},
      {"%Q%q%1%é", "%Q%q%1%é"},
      {"%%Y", "%Y"},
      {"100%", "100%"},
      {"%", "%"},
      {"%%%", "%%"},
      {"a%nb%tc", "a\nb\tc"},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::format(date, c.pattern), c.expected) << c.pattern;
}

// %z prints the sum of utco and save as a sign, two digits of hours and two of minutes. For -1800
// the hours are 0, so the sign has to come from the whole offset to give -0030.
TEST(Format, ZoneOffsetsAndUnusualFields) {
  const struct {
    int32_t utco, save;
    const char* expected;
  } offsets[] = {
      {-18000, 0, "-0500"}, {19800, 0, "+0530"}, {3600, 3600, "+0200"}, {0, 0, "+0000"}, {-1800, 0, "-0030"}};
  for (const auto& c : offsets) {
    EXPECT_EQ(Tools::format(makeZonedDateTime(1982, 10, 23, 12, 0, 0, fixedZone(c.utco, c.save, "X")), "%z"),
              c.expected);
  }
  // Out-of-range fields print as they are; a negative year keeps its sign
  // after the padding zero, and a missing abbreviation reads "null".
  Gregorian odd = makeZonedDateTime(1982, 10, 23, 0, 0, 0);
  // Writing the fields directly bypasses the setters, so nothing is normalised. The century of -82
  // is rounded down to -1, and month 12 has no name, which leaves %B and %b empty while %m prints
  // 13.
  odd.year = -82;
  odd.month = 12;
  odd.tzabbrev.reset();
  EXPECT_EQ(Tools::format(odd, "%y|%Y|%C|%B|%b|%m|%Z"), "0-82|-82|-1|||13|null");
}
