#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/Nights.h"
#include "night/Calendar.h"
#include "night/CalendarEvent.h"
#include "night/FamilyFlag.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace night {
namespace {

using Strings = std::vector<std::string>;

Strings idsOf(const std::vector<EventPtr>& events) {
  Strings ids;
  for (const EventPtr& event : events) ids.push_back(event->id);
  return ids;
}

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override { data::Nights::loadText(fixtureText("days/Nights.txt"), "Nights.txt"); }
};

TEST_F(CalendarTest, EventsAreListedByDayWithoutBeingUsedUp) {
  Calendar calendar;
  EXPECT_EQ(calendar.toString(), "");
  calendar.addEvent(3, "VISIT");
  calendar.addEvent(5, "GIFT");
  calendar.addEvent(3, "LETTER");
  calendar.addEvent(3, "VISIT");  // twice on one night: it fires twice
  EXPECT_EQ(idsOf(calendar.getEvents(3)), (Strings{"VISIT", "LETTER", "VISIT"}));
  EXPECT_EQ(idsOf(calendar.getEvents(3)), (Strings{"VISIT", "LETTER", "VISIT"}));
  EXPECT_EQ(idsOf(calendar.getEvents(5)), Strings{"GIFT"});
  EXPECT_TRUE(calendar.getEvents(4).empty());
  // The events are the night file's own.
  EXPECT_EQ(calendar.getEvents(5)[0], data::Nights::findEvent("GIFT"));
  EXPECT_EQ(calendar.toString(), "3:VISIT;5:GIFT;3:LETTER;3:VISIT");
  // An event the night file does not define is refused and not added.
  EXPECT_EQ(errorOf([&] { calendar.addEvent(6, "PARTY"); }), "Nights.txt: Night event not found: PARTY");
  EXPECT_EQ(calendar.calendarEvents.size(), 4u);
}

TEST_F(CalendarTest, TheTextFormReadsBackInOrder) {
  Calendar calendar;
  calendar.addEvent(12, "VISIT");
  calendar.addEvent(-1, "GIFT");
  calendar.addEvent(3, "LETTER");
  const Calendar read = Calendar::fromString(calendar.toString());
  ASSERT_EQ(read.calendarEvents.size(), 3u);
  EXPECT_EQ(read.calendarEvents[0].dayId, 12);
  EXPECT_EQ(read.calendarEvents[0].eventId, "VISIT");
  EXPECT_EQ(read.calendarEvents[1].dayId, -1);
  EXPECT_EQ(read.toString(), "12:VISIT;-1:GIFT;3:LETTER");
  EXPECT_TRUE(Calendar::fromString("").calendarEvents.empty());
}

TEST_F(CalendarTest, MalformedPiecesAndRemovedEventsAreSkippedAndReported) {
  struct Case {
    const char* text;
    const char* read;
    Strings skipped;
  };
  const std::vector<Case> cases = {
      {"3:VISIT;5:GIFT;3:LETTER", "3:VISIT;5:GIFT;3:LETTER", {}},
      {"3:VISIT:GIFT;4:GIFT", "4:GIFT", {"3:VISIT:GIFT"}},
      {"VISIT;4:GIFT", "4:GIFT", {"VISIT"}},
      {"x:VISIT", "0:VISIT", {}},  // a day that is no number is day 0
      {"0x10:GIFT;  7:GIFT", "16:GIFT;7:GIFT", {}},
      {";3:VISIT;;", "3:VISIT", {}},  // empty pieces are nothing to report
      {":", "", {":"}},
      // An event taken out of the game since the calendar was saved.
      {"4:PARTY", "", {"4:PARTY"}},
      // No id after the ":" is no entry; no day before it is day 0.
      {"5:;:GIFT;4:PARTY;6:GIFT:", "0:GIFT", {"5:", "4:PARTY", "6:GIFT:"}},
  };
  for (const Case& c : cases) {
    Strings skipped;
    EXPECT_EQ(Calendar::fromString(c.text, &skipped).toString(), c.read) << c.text;
    EXPECT_EQ(skipped, c.skipped) << c.text;
  }
  // A well-formed piece whose event is not in the night file (a save made
  // before the content changed) is skipped and reported too, so the night
  // goes on with the rest.
  Strings skipped;
  EXPECT_EQ(Calendar::fromString("3:VISIT;4:PARTY;5:GIFT", &skipped).toString(), "3:VISIT;5:GIFT");
  EXPECT_EQ(skipped, Strings{"4:PARTY"});
  // Scheduling an event that is not in the night file still throws.
  EXPECT_EQ(errorOf([] { CalendarEvent::fromString("4:PARTY"); }),
            "Nights.txt: Night event not found: PARTY");
  EXPECT_EQ(CalendarEvent::fromString("4:GIFT")->toString(), "4:GIFT");
  EXPECT_FALSE(CalendarEvent::fromString("4-GIFT"));
}

TEST(FamilyFlagTest, FlagsAreBitsOfTheirIndex) {
  EXPECT_EQ(familyFlagBit(FamilyFlag::HAD_UNPAID_TRAVELERS), 1);
  EXPECT_EQ(static_cast<int32_t>(FamilyFlag::HAD_UNPAID_TRAVELERS), 0);
}

}  // namespace
}  // namespace night
