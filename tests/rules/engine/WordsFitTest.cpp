// What an entrant says fits what just happened at the window and what the
// day's papers say: the doctor asks the inspector to keep her passport
// only when he keeps it (and the reporter of day 7 asks for his back only
// then); a refusal with the reason stamp on the papers asks no "But why?";
// the Dastrevians barred "until further notice" from day 23 are not told
// "today" and do not ask what they did today, as they are on day 6; and
// the rule book says no more than the day's bulletin. The days are played
// by the day driver as the referee says (support/Referee.h); the lines are
// those the engine hands the booth's speech column to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "rules/Env.h"
#include "support/DayDriver.h"
#include "support/GameLanguage.h"
#include "support/GamePack.h"

namespace words_fit {

using Play = DayDriver::Play;
using Lines = std::vector<std::string>;

bool saysAny(const Lines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The lines of one visit.
Lines linesOf(const DayDriver& driver, size_t from) {
  return Lines(driver.lines().begin() + static_cast<std::ptrdiff_t>(from), driver.lines().end());
}

class WordsFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }
};

TEST_F(WordsFitTest, APassportIsSpokenOfAsKeptOnlyWhenItIs) {
  struct Case {
    int32_t day;
    const char* who;
    Play play;
    bool kept;
    const char* said;
    const char* notSaid;
  };
  // Day 23 keeps only Yelvaria's passports: the doctor's goes back with
  // her unless the inspector files it against the rule; day 7 keeps the
  // reporter's.
  const Case cases[] = {
      {23, "DOCTOR_ASZODI", Play::CORRECT, false, "Then I go back to my patients.", "Keep my passport"},
      {23, "DOCTOR_ASZODI", Play::WRONG_CONFISCATION, true, "Keep my passport, then", "Then I go back"},
      {7, "JOURNALIST_ROE", Play::CORRECT, true, "My passport... I need it to go home", ""},
      {7, "JOURNALIST_ROE", Play::WRONG_CONFISCATION, false, "", "My passport... I need it"},
  };
  for (const Case& c : cases) {
    for (const uint64_t seed : {5u, 6u}) {
      SCOPED_TRACE(std::string(c.who) + " on day " + std::to_string(c.day) + ", seed " +
                   std::to_string(seed) + (c.kept ? ", passport kept" : ", passport given back"));
      GameState::create();
      Random::seed(seed);
      DayDriver driver(DayTables::getDay(c.day));
      const DayDriver::Visit v = driver.playVisit(c.play);
      ASSERT_EQ(v.travelerId, c.who);
      const auto& kept = driver.engine().confiscatedPaperIds;
      ASSERT_EQ(std::find(kept.begin(), kept.end(), "Passport") != kept.end(), c.kept);
      const Lines lines = linesOf(driver, 0);
      if (*c.said) {
        EXPECT_TRUE(saysAny(lines, c.said)) << c.said;
      }
      if (*c.notSaid) {
        EXPECT_FALSE(saysAny(lines, c.notSaid)) << c.notSaid;
      }
    }
  }
}

TEST_F(WordsFitTest, ARefusalWithTheReasonStampAsksNoWhy) {
  const std::string why = "But why?";
  int32_t reasoned = 0;
  int32_t whyWithoutReason = 0;
  for (const int32_t dayId : {8, 13, 16, 22}) {
    for (const uint64_t seed : {11u, 12u}) {
      GameState::create();
      Random::seed(seed);
      const auto day = DayTables::getDay(dayId);
      ASSERT_TRUE(day->hasFeature(Feature::DENIAL_REASON));
      DayDriver driver(day);
      for (int32_t i = 0; i < 40; ++i) {
        const size_t from = driver.lines().size();
        const DayDriver::Visit v = driver.playVisit(i % 2 == 0 ? Play::CORRECT : Play::NO_REASON);
        if (v.approved || v.detained || !v.stamped) continue;
        const bool withReason = v.play != Play::NO_REASON;
        const Lines lines = linesOf(driver, from);
        if (withReason) {
          ++reasoned;
          EXPECT_FALSE(saysAny(lines, why)) << "day " << dayId << ", seed " << seed << ", visit " << i << " ("
                                            << v.travelerId << "), refused with the reason stamp";
        } else if (saysAny(lines, why)) {
          ++whyWithoutReason;
        }
      }
    }
  }
  EXPECT_GT(reasoned, 30);
  // Refused without a reason, some still ask.
  EXPECT_GT(whyWithoutReason, 0);
}

TEST_F(WordsFitTest, TheBarUntilFurtherNoticeIsNotForToday) {
  struct Case {
    int32_t day;
    bool forToday;
  };
  const std::string today = "today";
  for (const Case c : {Case{6, true}, Case{23, false}, Case{24, false}}) {
    int32_t asked = 0;
    int32_t toldToday = 0;
    for (const uint64_t seed : {21u, 22u, 23u}) {
      SCOPED_TRACE("day " + std::to_string(c.day) + ", seed " + std::to_string(seed));
      GameState::create();
      Random::seed(seed);
      DayDriver driver(DayTables::getDay(c.day));
      // The inspector asks every entrant about the bar: only a Dastrevian
      // breaks it, and answers.
      driver.alsoAsk = {{"Passport/Nation", "Rules/RuleNoDastrevians"}};
      for (int32_t i = 0; i < 30; ++i) {
        const size_t from = driver.lines().size();
        const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
        const Lines lines = linesOf(driver, from);
        // Asked about the bar (not about another fault of the nation).
        if (!saysAny(lines, "@No citizen of Dastrevia") && !saysAny(lines, "@Dastrevians are barred"))
          continue;
        ++asked;
        const bool saidToday = saysAny(lines, today) || saysAny(lines, "Today?");
        if (saidToday) ++toldToday;

        if (!c.forToday) {
          EXPECT_FALSE(saidToday) << v.travelerId << ", visit " << i;
        }
        // The doctor said "Barred. I know." and says so again.
        if (v.travelerId == "DOCTOR_ASZODI") {
          EXPECT_TRUE(saysAny(lines, "I told you, inspector. I know."));
        }
      }
    }
    EXPECT_GE(asked, 6) << "day " << c.day;
    // On day 6 the bar is for the day, and the inspector says so.
    if (c.forToday) {
      EXPECT_EQ(toldToday, asked) << "day " << c.day;
    }
  }
}

// The rule book's line on the Dastrevians says "today" only where the
// day's bulletin does; a day the bar stands until further notice its
// bulletin says so (the bar of day 23 holds on days 24 and 25 too).
class RuleBookWordsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    support::loadGamePack();
    ASSERT_NO_THROW(support::useGameTexts(GetParam() ? "de" : ""));
  }
};

TEST_P(RuleBookWordsTest, TheRuleBookSaysNoMoreThanTheBulletin) {
  const bool german = GetParam();
  const std::string today = german ? "heute" : "today";
  const std::string furtherNotice = german ? "bis auf weiteres" : "until further notice";
  const auto lower = [](std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  };
  int32_t barred = 0;
  for (int32_t n = 1; n <= 25; ++n) {
    GameState::create();
    const auto day = DayTables::getDay(n);
    if (!day->hasRule("RuleNoDastrevians")) continue;
    ++barred;
    DayDriver driver(day);
    const std::string rule =
        lower(driver.engine().env->getLocalizedText("Rules", "RuleNoDastrevians").value_or(""));
    std::string bulletin;
    for (const std::string& page : day->bulletin) bulletin += lower(page) + "\n";
    SCOPED_TRACE("day " + std::to_string(n) + ": the rule book says \"" + rule + "\"; the bulletin \"" +
                 bulletin + "\"");
    ASSERT_FALSE(rule.empty());
    if (rule.find(today) != std::string::npos) {
      EXPECT_NE(bulletin.find(today), std::string::npos);
    }
    if (n >= 23 && n <= 24) {
      EXPECT_NE(bulletin.find(furtherNotice), std::string::npos);
    }
  }
  // Day 6, and 23 to 25.
  EXPECT_EQ(barred, 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, RuleBookWordsTest, ::testing::Values(false, true), [](const auto& info) {
  return info.param ? std::string("German") : std::string("English");
});

}  // namespace words_fit
