// Whole days of our first week played on the visit engine without a window
// by the day driver. What a careful inspector does with each entrant is the
// referee's word (support/Referee.h: the story's rules written out in plain
// code), never the engine's; the engine then has to agree: the referee's
// play earns no citation, and each planted mistake exactly one. The
// recurring people meet their intended verdict on each of their days, keep
// their faces, and build/recurring-sheet.png shows them day by day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Facts.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/News.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "records/Citation.h"
#include "support/DayDriver.h"
#include "support/GamePack.h"
#include "support/Referee.h"

namespace {

using Play = DayDriver::Play;
using referee::Decision;

// Entrants played on each day of each whole-day test: the scripted ones
// first, then walk-ins.
constexpr int32_t kVisitsPerDay = 300;
// The story's days, as the day table holds them.
constexpr int32_t kStoryDays = 25;
// The ordinary entrant, the FILL of every day.
constexpr const char* kWalkIn = "WALKIN";

// What each recurring person of the first week is to meet, day by day, as
// STORY.md tells it.
struct Intended {
  const char* id;
  int32_t day;
  Decision decision;
  bool keepPassport;
};
const Intended kRecurring[] = {
    {"BOSS_MOSTEK", 1, Decision::NONE, false},             // gives his orders and leaves
    {"GRANDMOTHER_ILSE", 1, Decision::APPROVE, false},     // a citizen with a valid passport
    {"JOURNALIST_ROE", 1, Decision::DENY, false},          // citizens only
    {"JOURNALIST_ROE", 2, Decision::APPROVE, false},       // foreigners admitted
    {"FRIENDLY_GUARD_DRUNIK", 3, Decision::NONE, false},   // chats and goes to the gate
    {"SMUGGLER_KESTO", 3, Decision::DENY, false},          // no entry slip
    {"GRANDMOTHER_ILSE", 4, Decision::DENY, false},        // no resident card yet
    {"DOCTOR_ASZODI", 4, Decision::APPROVE, false},        // a visitor in order
    {"GRANDMOTHER_ILSE", 5, Decision::APPROVE, false},     // back with her card
    {"SMUGGLER_KESTO", 5, Decision::DENY, false},          // a forged passport, and money
    {"BOSS_MOSTEK", 6, Decision::NONE, false},             // the wanted persons
    {"SMUGGLER_KESTO", 6, Decision::DETAIN, false},        // wanted
    {"JOURNALIST_ROE", 7, Decision::APPROVE, true},        // in order, but his passport is kept
    {"MERCHANT_ODILE", 8, Decision::DENY, false},          // her visit permit ran out
    {"CORVANE_LENKA", 8, Decision::APPROVE, false},        // the teacher, home and in order
    {"REFUGEE_DANICA", 8, Decision::DENY, false},          // a visitor without a permit
    {"DOCTOR_ASZODI", 9, Decision::APPROVE, false},        // with the vaccine's paper
    {"MERCHANT_ODILE", 9, Decision::APPROVE, false},       // a new permit
    {"SMUGGLER_BRANKA", 10, Decision::DENY, false},        // a borrowed name
    {"CORVANE_LENKA", 11, Decision::APPROVE, false},       // in order; leaves a token
    {"DRIVER_PANEK", 11, Decision::DENY, false},           // heavier than his card
    {"ENVOY_BRANNHOLT", 12, Decision::APPROVE, false},     // a letter that names Velmora
    {"CORVANE_OLBRAM", 12, Decision::DENY, false},         // his card ran out (the Corvane's favour)
    {"REFUGEE_DANICA", 13, Decision::APPROVE, false},      // with her decree
    {"DOCTOR_ASZODI", 14, Decision::APPROVE, true},        // in order; Dastrevian passports are kept
    {"JOURNALIST_ROE", 14, Decision::APPROVE, false},      // in order
    {"GRANDMOTHER_ILSE", 15, Decision::APPROVE, false},    // socks for the niece
    {"SMUGGLER_BRANKA", 15, Decision::DENY, false},        // money instead of a health certificate
    {"FRIENDLY_GUARD_DRUNIK", 16, Decision::NONE, false},  // the rifle's key
    {"ENVOY_BRANNHOLT", 16, Decision::DENY, false},        // a letter that does not name Velmora
    {"AGENT_SOREL", 17, Decision::DENY, true},             // permit out of date; powder; passport kept
    {"CORVANE_LENKA", 18, Decision::APPROVE, true},        // citizens' passports are kept; a second token
    {"JOURNALIST_ROE", 19, Decision::APPROVE, true},       // Yelvarian passports kept again; the boat
    {"GRANDMOTHER_ILSE", 19, Decision::APPROVE, false},    // in order
    {"PARCEL_MAN", 20, Decision::APPROVE, false},          // papers in order; the parcel is the danger
    {"REFUGEE_DANICA", 21, Decision::APPROVE, false},      // a Velmoran now
    {"BOSS_MOSTEK", 22, Decision::NONE, false},            // the queue does not end
    {"MERCHANT_ODILE", 22, Decision::APPROVE, false},      // wine for the commandant's table
    {"DOCTOR_ASZODI", 23, Decision::DENY, false},          // Dastrevians barred for good
    {"JOURNALIST_ROE", 24, Decision::APPROVE, true},       // the last crossing
    {"BOSS_MOSTEK", 25, Decision::NONE, false},            // the count
    {"GRANDMOTHER_ILSE", 25, Decision::APPROVE, false},    // the last socks
};

// How many scripted people come first on a day.
int32_t scriptedOn(int32_t day) {
  int32_t count = 0;
  for (const Intended& each : kRecurring) count += each.day == day ? 1 : 0;
  return count;
}

class WholeDayTest : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    GameState::create();
    Random::seed(2800 + GetParam());
  }
};

// What a penalty-bearing day costs after c citations: 0, 0, 5, 5, 10, ...
int32_t penaltyFor(int32_t citations) {
  int32_t sum = 0;
  for (int32_t n = 2; n < citations; ++n) sum += 5 * std::max(1, n - 2);
  return sum;
}

std::string describe(const DayDriver::Visit& v) {
  std::string out = v.travelerId + " (referee: " + referee::toString(v.verdict.decision);
  for (const std::string& reason : v.verdict.reasons) out += " " + reason;
  out += ")";
  if (v.stamped != (v.verdict.decision == Decision::APPROVE || v.verdict.decision == Decision::DENY)) {
    out += ", not stamped";
  }
  if (v.approved) out += ", approved";
  if (v.hadErrors) out += ", with wrong facts";
  if (v.verdict.keepPassport) out += ", passport kept";
  return out;
}

TEST_P(WholeDayTest, TheRefereesPlayEarnsNoCitation) {
  auto day = DayTables::getDay(GetParam());
  ASSERT_TRUE(day);
  DayDriver driver(day);
  const auto visits = driver.playVisits(kVisitsPerDay, [](int32_t) { return Play::CORRECT; });
  std::map<Decision, int32_t> decisions;
  for (const auto& v : visits) {
    EXPECT_FALSE(v.citation) << describe(v) << ", day " << GetParam();
    ++decisions[v.verdict.decision];
  }
  EXPECT_EQ(day->get_numCitations(), 0);
  EXPECT_EQ(day->numProcessedTravelersPaid, kVisitsPerDay);
  EXPECT_EQ(driver.engine().numTravelers, kVisitsPerDay);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/Stat/NumProcessed"), kVisitsPerDay);
  EXPECT_TRUE(driver.engine().getProblems().empty());
  // The day's rules bite: some are let in and some turned away.
  EXPECT_GT(decisions[Decision::APPROVE], 0);
  EXPECT_GT(decisions[Decision::DENY], 0);
}

TEST(JudgedDayTest, AJudgedDayDrawsNoFace) {
  // Judging needs the entrants' heights and recipes, never their pictures.
  support::loadGamePack();
  Lang::load();
  GameState::create();
  Random::seed(2865);
  DayDriver driver(DayTables::getDay(7));
  for (int32_t i = 0; i < 40; ++i) {
    const auto visit = driver.playVisit(i % 5 == 4 ? Play::WRONG_DECISION : Play::CORRECT);
    const auto& traveler = driver.engine().env->traveler;
    ASSERT_TRUE(traveler && traveler->face) << visit.travelerId;
    EXPECT_FALSE(traveler->face->get_isDrawn()) << visit.travelerId;
  }
}

TEST_P(WholeDayTest, EachPlantedMistakeEarnsExactlyOneCitation) {
  auto day = DayTables::getDay(GetParam());
  ASSERT_TRUE(day);
  DayDriver driver(day);
  // Every other entrant gets the wrong decision; on a filer day every
  // third of the others a wrong confiscation.
  const bool filer = day->hasFeature(Feature::FILER);
  const auto visits = driver.playVisits(kVisitsPerDay, [filer](int32_t i) {
    if (i % 2 == 1) return Play::WRONG_DECISION;
    if (filer && i % 3 == 0) return Play::WRONG_CONFISCATION;
    return Play::CORRECT;
  });
  int32_t expected = 0;
  std::map<Decision, int32_t> planted;
  for (const auto& v : visits) {
    bool due = false;
    if (!v.forceDeny) {
      if (v.play == Play::WRONG_DECISION) due = v.verdict.decision != Decision::NONE;
      if (v.play == Play::WRONG_CONFISCATION) due = v.hadPassport;
    }
    EXPECT_EQ(v.citation, due) << describe(v) << ", day " << GetParam() << ", play "
                               << static_cast<int>(v.play);
    if (due) ++expected;
    if (due && v.play == Play::WRONG_DECISION) ++planted[v.verdict.decision];
  }
  // A visit earns at most one citation, so the day holds one per mistake.
  EXPECT_EQ(day->get_numCitations(), expected);
  EXPECT_EQ(day->numProcessedTravelersPaid, kVisitsPerDay - expected);
  EXPECT_EQ(day->get_penaltyCost(), penaltyFor(expected));
  ASSERT_GE(expected, 3);
  EXPECT_EQ(day->citations[0]->type, booth::CitationType::WARNING);
  EXPECT_EQ(day->citations[2]->penaltyCost, 5);
  // Both kinds of wrong decision were planted and caught.
  EXPECT_GT(planted[Decision::APPROVE], 0);
  EXPECT_GT(planted[Decision::DENY], 0);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/NumCitations"), expected);
  EXPECT_EQ(GameState::instance->facts->getValueInt("Game/Stat/NumCitations"), expected);
}

INSTANTIATE_TEST_SUITE_P(Story, WholeDayTest, ::testing::Range(1, kStoryDays + 1));

// Every check the book states bites: on some day its rule stands, an
// entrant breaks it (before or after the questions), so the player meets
// each. A check is a field of one document (or what was said, or a
// document missing from the counter), counted on its own: a rule of
// several checks bites only when each of them does. The story is played
// on seeds no other test uses, a day of 60 walk-ins and one of 200.
TEST(RuleBookTest, EveryRuleTheBookStatesBitesOnADayItStands) {
  support::loadGamePack();
  Lang::load();
  const std::vector<referee::Rule>& rules = referee::rules();
  std::vector<bool> stood(rules.size(), false);
  std::map<std::pair<size_t, std::string>, int32_t> bit;
  struct Run {
    uint32_t seed;
    int32_t visits;
  };
  for (const Run& run : {Run{4100, 60}, Run{4300, 200}}) {
    for (int32_t n = 1; n <= kStoryDays; ++n) {
      GameState::create();
      Random::seed(run.seed + n);
      DayDriver driver(DayTables::getDay(n));
      const referee::Day today = driver.refereeDay();
      for (size_t row = 0; row < rules.size(); ++row) stood[row] = stood[row] || rules[row].inForce(today);
      for (int32_t i = 0; i < run.visits; ++i) {
        const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
        std::set<std::pair<size_t, std::string>> broken;
        for (const referee::Verdict* said : {&v.firstVerdict, &v.verdict}) {
          broken.insert(said->checks.begin(), said->checks.end());
        }
        for (const auto& check : broken) ++bit[check];
      }
    }
  }
  for (size_t row = 0; row < rules.size(); ++row) {
    EXPECT_TRUE(stood[row]) << rules[row].text << " never stands";
    for (const std::string& check : rules[row].checks) {
      EXPECT_GT(bit[std::make_pair(row, check)], 0)
          << rules[row].text << " (" << rules[row].id << "): " << check << " is never broken";
    }
  }
}

// The bulletin shows three wanted faces on every day from the sixth, and
// wanted persons come: one walk-in in twenty is one of the day's three
// still at large (STORY.md; Kesto is the first of day 6). The referee
// knows them by their faces on the bulletin; each comes at most once a
// day.
TEST(WantedPersonsTest, TheyComeOnTheDaysTheBulletinShowsThem) {
  support::loadGamePack();
  Lang::load();
  constexpr int32_t kWalkIns = 60;
  int32_t walkIns = 0, wanted = 0, daysWithOne = 0, daysShown = 0;
  for (int32_t n = 6; n <= kStoryDays; ++n) {
    GameState::create();
    Random::seed(4700 + n);
    auto day = DayTables::getDay(n);
    DayDriver driver(day);
    const referee::Day today = driver.refereeDay();
    if (today.wantedFaces.empty()) continue;
    ++daysShown;
    std::set<std::string> faces;
    for (int32_t i = 0; i < scriptedOn(n) + kWalkIns; ++i) {
      const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
      if (v.travelerId != kWalkIn) continue;
      ++walkIns;
      if (v.verdict.decision != Decision::DETAIN) continue;
      ++wanted;
      EXPECT_TRUE(faces.insert(v.entrant.face).second) << v.entrant.face << " came twice on day " << n;
      EXPECT_TRUE(v.detained) << "day " << n;
      EXPECT_FALSE(v.citation) << "day " << n;
    }
    daysWithOne += faces.empty() ? 0 : 1;
  }
  EXPECT_EQ(daysShown, kStoryDays - 5);
  // Three at most a day: a little less than one in twenty comes.
  EXPECT_GE(wanted * 100, walkIns * 3) << wanted << " of " << walkIns;
  EXPECT_LE(wanted * 100, walkIns * 6) << wanted << " of " << walkIns;
  EXPECT_GE(daysWithOne, daysShown - 3);
}

// The confiscation page says the cover decides: a passport in the cover of
// the nation it names is kept whatever nation its page prints, and a
// passport in another cover is not, even when its page prints that nation.
// The engine judges the keeping so: the referee's play, which keeps by the
// cover, earns no citation on the passports whose page and cover differ.
TEST(KeepingTest, TheCoverDecidesAsTheRuleBookSays) {
  support::loadGamePack();
  Lang::load();
  for (const char* id : {"Yelvaria", "Dastrevia", "Citizens"}) {
    const std::string page = data::Facts::getConfiscationRuleDesc(id).value_or("");
    EXPECT_NE(page.find("cover of " + *referee::nationKeptFor(id)), std::string::npos) << page;
  }
  const auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  int32_t keptWithOtherPage = 0, otherCoverWithPage = 0;
  // The days Yelvarian passports are kept, until each case came twice.
  for (int32_t n = 7; n <= kStoryDays && (keptWithOtherPage < 2 || otherCoverWithPage < 2); ++n) {
    if (n == 14) n = 19;
    GameState::create();
    Random::seed(900 + n);
    auto day = DayTables::getDay(n);
    DayDriver driver(day);
    const std::string kept = *driver.refereeDay().keepPassportsOf;
    for (int32_t i = 0; i < kVisitsPerDay; ++i) {
      const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
      const referee::Fact* printed =
          v.entrant.papers.count("Passport") ? v.entrant.papers.at("Passport").get("Nation") : nullptr;
      if (!printed || printed->text == upper(v.entrant.cover)) continue;
      const bool coverKept = v.entrant.cover == kept;
      const bool pageNamesKept = printed->text == upper(kept);
      if (!coverKept && !pageNamesKept) continue;
      EXPECT_EQ(v.verdict.keepPassport, coverKept) << v.travelerId << " on day " << n;
      EXPECT_FALSE(v.citation) << describe(v) << " on day " << n << ": cover " << v.entrant.cover << ", page "
                               << printed->text;
      ++(coverKept ? keptWithOtherPage : otherCoverWithPage);
    }
  }
  EXPECT_GE(keptWithOtherPage, 1);
  EXPECT_GE(otherCoverWithPage, 1);
}

// ---- the recurring people ----

class RecurringPeopleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    GameState::create();
    Random::seed(41);
  }
};

TEST_F(RecurringPeopleTest, TheTableNamesEveryScriptedVisitOfTheWeek) {
  for (int32_t n = 1; n <= kStoryDays; ++n) {
    const auto day = DayTables::getDay(n);
    ASSERT_TRUE(day);
    for (const std::string& id : day->travelerIds) {
      if (id == kWalkIn) continue;
      bool listed = false;
      for (const Intended& each : kRecurring) listed = listed || (each.day == n && id == each.id);
      EXPECT_TRUE(listed) << id << " on day " << n;
    }
  }
}

TEST_F(RecurringPeopleTest, EachMeetsTheIntendedVerdictAndKeepsTheFace) {
  struct Tile {
    std::shared_ptr<kit::BitmapData> face;
    std::string who;
    std::string verdict;
  };
  std::vector<Tile> tiles;
  std::map<std::string, std::string> faces;
  for (const Play play : {Play::CORRECT, Play::WRONG_DECISION}) {
    for (int32_t n = 1; n <= kStoryDays; ++n) {
      GameState::create();
      auto day = DayTables::getDay(n);
      DayDriver driver(day);
      for (int32_t i = 0; i < scriptedOn(n); ++i) {
        const DayDriver::Visit v = driver.playVisit(play);
        const Intended* intended = nullptr;
        for (const Intended& each : kRecurring) {
          if (each.day == n && v.travelerId == each.id) intended = &each;
        }
        ASSERT_TRUE(intended) << v.travelerId << " on day " << n;
        EXPECT_EQ(v.verdict.decision, intended->decision)
            << describe(v) << " on day " << n << ": " << referee::toString(intended->decision) << " intended";
        EXPECT_EQ(v.verdict.keepPassport, intended->keepPassport) << v.travelerId << " on day " << n;
        const bool mistake = play == Play::WRONG_DECISION && intended->decision != Decision::NONE;
        EXPECT_EQ(v.citation, mistake) << describe(v) << " on day " << n;
        if (play != Play::CORRECT) continue;
        // The same face on every day.
        const auto& face = driver.engine().env->traveler->face;
        const std::string recipe = face->spec.toString();
        const auto seen = faces.emplace(v.travelerId, recipe);
        EXPECT_EQ(seen.first->second, recipe) << v.travelerId << " on day " << n;
        tiles.push_back({face->get_bitmapData(), v.travelerId.substr(v.travelerId.find('_') + 1),
                         "day " + std::to_string(n) + ": " + referee::toString(v.verdict.decision)});
      }
    }
  }
  ASSERT_EQ(tiles.size(), std::size(kRecurring));
  // Seven to a row, each face over its name and verdict.
  constexpr int kColumns = 7;
  int tileW = 90, faceH = 0;
  for (const Tile& t : tiles) {
    tileW = std::max(tileW, static_cast<int>(t.face->get_width()) + 6);
    faceH = std::max(faceH, static_cast<int>(t.face->get_height()));
  }
  const int tileH = faceH + 26;
  const int rowsOfTiles = static_cast<int>((tiles.size() + kColumns - 1) / kColumns);
  auto sheet = kit::BitmapData::create(kColumns * tileW, rowsOfTiles * tileH, false, 0xFF1E2029);
  const auto font = data::Fonts::get("small_tight")->get_font();
  for (size_t i = 0; i < tiles.size(); ++i) {
    const double x0 = static_cast<double>(i % kColumns) * tileW + 3;
    const double y0 = static_cast<double>(i / kColumns) * tileH + 3;
    sheet->copyPixels(*tiles[i].face, tiles[i].face->get_rect(), {x0, y0}, nullptr, nullptr, true);
    font->render(*sheet, tiles[i].who, 0xE2DFD8, 1.0, x0, y0 + faceH + 2, 0);
    font->render(*sheet, tiles[i].verdict, 0xA0A8B0, 1.0, x0, y0 + faceH + 12, 0);
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/recurring-sheet.png", sheet->encodePng());
}

// The commandant and the guard are not judged, but they carry what the day
// asks of every entrant: read as an entrant's, their papers are in order.
TEST_F(RecurringPeopleTest, TheCommandantAndTheGuardCarryWhatTheDayAsks) {
  int32_t specials = 0;
  for (int32_t n = 1; n <= kStoryDays; ++n) {
    GameState::create();
    DayDriver driver(DayTables::getDay(n));
    for (int32_t i = 0; i < scriptedOn(n); ++i) {
      const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
      if (!v.special) continue;
      ++specials;
      referee::Entrant asAnyone = v.entrant;
      asAnyone.special = false;
      const referee::Verdict said = referee::verdict(driver.refereeDay(), asAnyone);
      std::string broken;
      for (const std::string& reason : said.reasons) broken += " " + reason;
      EXPECT_TRUE(said.reasons.empty()) << v.travelerId << " on day " << n << " breaks" << broken;
    }
  }
  // Mostek on days 1, 6, 22 and 25; Drunik on days 3 and 16.
  EXPECT_EQ(specials, 6);
}

// What a person who comes back keeps from visit to visit: the birth date,
// sex, face, height and prints, the passport's number, city and expiry,
// the resident card's dates and district. The story changes only these,
// as STORY.md tells it.
TEST_F(RecurringPeopleTest, EachKeepsWhatAPersonKeepsFromDayToDay) {
  struct Changed {
    const char* id;
    int32_t day;
    // A fact path, or a document kind and "/" for all its facts.
    const char* what;
    // A new document from then on, or a forgery for that day only.
    bool renewed;
  };
  const Changed changed[] = {
      {"SMUGGLER_KESTO", 5, "Passport/IssuingCity", false},  // the ring's forged passport
      {"REFUGEE_DANICA", 21, "Passport/", true},             // a Velmoran passport now
  };
  const auto changeOf = [&changed](const std::string& id, int32_t day,
                                   const std::string& key) -> const Changed* {
    for (const Changed& c : changed) {
      if (id == c.id && day == c.day && key.rfind(c.what, 0) == 0) return &c;
    }
    return nullptr;
  };
  struct Seen {
    std::string value;
    int32_t day;
  };
  std::map<std::string, std::map<std::string, Seen>> kept;
  std::map<std::string, int32_t> visits;
  int32_t compared = 0;
  for (int32_t n = 1; n <= kStoryDays; ++n) {
    GameState::create();
    DayDriver driver(DayTables::getDay(n));
    for (int32_t i = 0; i < scriptedOn(n); ++i) {
      const DayDriver::Visit v = driver.playVisit(Play::CORRECT);
      const booth::Traveler& t = *driver.engine().env->traveler;
      std::map<std::string, std::string> now = {
          {"face", t.face->spec.toString()},
          {"sex", t.male ? "M" : "F"},
          {"height", std::to_string(t.get_heightInCm())},
          {"prints", t.fingerprintCode.toString()},
      };
      for (const char* kind : {"Passport", "ResidentCard"}) {
        const referee::Paper* paper = v.entrant.paper(kind);
        if (!paper) continue;
        for (const auto& [fact, value] : paper->facts) {
          static const std::set<std::string> kKept = {"BirthDate",   "Gender", "IdNumber",
                                                      "IssuingCity", "Height", "ExpirationDate",
                                                      "District",    "Nation"};
          if (kKept.count(fact)) now[std::string(kind) + "/" + fact] = value.text;
        }
      }
      ++visits[v.travelerId];
      for (const auto& [key, value] : now) {
        auto& before = kept[v.travelerId];
        const auto found = before.find(key);
        const Changed* change = changeOf(v.travelerId, n, key);
        if (found == before.end() || (change && change->renewed)) {
          before[key] = Seen{value, n};
          continue;
        }
        if (change) continue;
        ++compared;
        EXPECT_EQ(value, found->second.value)
            << v.travelerId << ": " << key << " on day " << n << " differs from day " << found->second.day;
      }
    }
  }
  // Every person who comes more than once was compared.
  for (const auto& [id, count] : visits) {
    if (count > 1) {
      EXPECT_GE(kept[id].size(), 5U) << id;
    }
  }
  EXPECT_GT(compared, 200);
}

// A citizen coming home says how long he stays like every entrant, but the
// stay of a citizen is "for good" on paper only: Ilse crosses to sell her
// socks, Panek drives a van's run. Only those who come to stay say "For
// good." (Speeches.txt, say-duration).
TEST_F(RecurringPeopleTest, OnlyThoseWhoComeToStaySayForGood) {
  const std::string forGood = "For good.";
  const auto says = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  for (const auto& [id, n] : std::vector<std::pair<std::string, int32_t>>{
           {"DRIVER_PANEK", 11}, {"GRANDMOTHER_ILSE", 5}, {"CORVANE_LENKA", 8}}) {
    for (int32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(id + " on day " + std::to_string(n) + ", seed " + std::to_string(seed));
      GameState::create();
      Random::seed(seed);
      const auto day = DayTables::getDay(n);
      day->makeTravelerTest({id});
      DayDriver driver(day);
      driver.playVisit(DayDriver::Play::CORRECT);
      EXPECT_TRUE(says(driver.lines(), "I am coming home.") || says(driver.lines(), "Home, inspector."));
      EXPECT_FALSE(says(driver.lines(), forGood));
    }
  }
  // Those who come to live here still say it.
  int32_t immigrants = 0;
  for (int32_t seed = 1; seed <= 6 && immigrants < 2; ++seed) {
    GameState::create();
    Random::seed(500 + seed);
    DayDriver driver(DayTables::getDay(3));
    for (int32_t i = 0; i < 10; ++i) {
      const size_t before = driver.lines().size();
      driver.playVisit(DayDriver::Play::CORRECT);
      const booth::Env& env = *driver.engine().env;
      if (!env.traveler || env.getFactValueText("Speech/Purpose", "") != "immigrate") continue;
      ++immigrants;
      const std::vector<std::string> said(driver.lines().begin() + static_cast<std::ptrdiff_t>(before),
                                          driver.lines().end());
      EXPECT_TRUE(says(said, forGood));
    }
  }
  EXPECT_GE(immigrants, 2);
}

TEST_F(RecurringPeopleTest, TheirStoriesMakeTheNewsTheyShould) {
  // Roe turned away on day 1; Kesto detained on day 6, not merely denied;
  // Branka and Sorel turned back on days 15 and 17.
  struct Case {
    int32_t day;
    const char* news;
  };
  for (const Case& c : {Case{1, "ROE_TURNED_AWAY"}, Case{6, "KESTO_CAUGHT"}, Case{15, "BRANKA_TURNED_AWAY"},
                        Case{17, "SOREL_TURNED_BACK"}}) {
    GameState::create();
    auto day = DayTables::getDay(c.day);
    DayDriver driver(day);
    for (int32_t i = 0; i < scriptedOn(c.day); ++i) driver.playVisit(Play::CORRECT);
    const auto ids = GameState::instance->facts->getValueStringArray(News::getStorageFactPath(c.day));
    EXPECT_EQ(ids, std::vector<std::string>{c.news}) << "day " << c.day;
  }
}

}  // namespace
