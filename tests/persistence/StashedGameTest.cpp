/*
 * Checks how a game in progress is stored and resumed. Helpers build snapshots,
 * SaveManager::setStashedGame writes them to the "stash" entry, and getStashedGame reads them back
 * or gives none. A snapshot lacking something its screen needs is refused on writing, while stored
 * text that is broken, foreign or out of range is found on reading, which keeps a copy and leaves
 * a notice for the player. Reading relies on two pieces of static state, the record types added to
 * StashTypes and the version source of StashedGame, so both must be in place before a snapshot is
 * made or read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/FactSet.h"
#include "kit/Files.h"
#include "kit/SerialRegistry.h"
#include "kit/SerialValue.h"
#include "kit/Serializer.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashTypes.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedBorder.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedEngine.h"
#include "persistence/stash/StashedEnv.h"
#include "persistence/stash/StashedGame.h"

using kit::SerialValue;
using save::SaveDir;
using save::SaveManager;
using stash::Screen;
using stash::StashedGame;

namespace {

// Stand-ins for the records of the rules environment and the visit engine
// (of the day's part, which the wiring adds): only what the snapshot reads
// of them.
class FakeEnv : public kit::SerialRecord {
 public:
  std::vector<std::string> dayPaperIds;
  // This has to equal the name under which registerFakes adds the class, because the reader finds
  // the class to build by this text.
  std::string serialClassName() const override { return "stash.Env"; }
  SerialValue::Fields serialFields() const override {
    std::vector<SerialValue> ids;
    for (const auto& id : dayPaperIds) ids.push_back(SerialValue::text(id));
    // The facts are written as null and the setter ignores them, so only the paper ids survive a
    // round trip through this record.
    return {{"facts", SerialValue::null()}, {"dayPaperIds", SerialValue::array(ids)}};
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    // Without clearing first, reading into a record that already holds ids would append to them
    // instead of replacing them.
    dayPaperIds.clear();
    for (const auto& id : SerialValue::field(fields, "dayPaperIds").asArray())
      dayPaperIds.push_back(id.asString());
  }
};

// Engine record that accepts any traveler count. It does no range check, which is why the test of
// ranges further down puts a StashedEngine in its place.
class FakeEngine : public kit::SerialRecord {
 public:
  int32_t numTravelers = 0;
  std::shared_ptr<FakeEnv> env;
  std::string serialClassName() const override { return "stash.Engine"; }
  SerialValue::Fields serialFields() const override {
    return {{"numTravelers", SerialValue::integer(numTravelers)}, {"env", SerialValue::instance(env)}};
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    numTravelers = SerialValue::field(fields, "numTravelers").asInt();
    env = SerialValue::field(fields, "env").asInstanceOf<FakeEnv>();
  }
};

// Registers the day's own records for real and the two fakes beside them. A snapshot written by
// dayScreen() contains both fake class names, so it cannot be read back unless this has been added
// to StashTypes.
void registerFakes(kit::SerialRegistry& registry) {
  stash::StashedDay::registerRecords(registry);
  registry.addClass<FakeEnv>("stash.Env");
  registry.addClass<FakeEngine>("stash.Engine");
}

// Builds a day whose made count also acts as a ceiling when the snapshot is read with the real
// records: with 4 made, 5 detains or 5 travelers in the engine are refused. Counts not set here
// keep their defaults.
std::shared_ptr<stash::StashedDay> dayRecord(int32_t id, int32_t made) {
  auto day = std::make_shared<stash::StashedDay>();
  day->id = id;
  day->numMadeTravelers = made;
  day->facts = std::make_shared<booth::FactSet>();
  day->facts->setValueText("Day/Rules", "Rule0;Rule1");
  day->bribeMoney = 15;
  day->tokenIds = {"token-a"};
  return day;
}

std::shared_ptr<booth::FactSet> gameFacts(int32_t day) {
  auto facts = std::make_shared<booth::FactSet>();
  facts->setValueInt("Game/Day", day);
  // The number is stored as text here while the day above is stored as an integer, so the round
  // trip covers both kinds of value, each through its own getter.
  facts->setValueText("Game/Stat/Approved", "7");
  return facts;
}

std::shared_ptr<stash::RerivItate> paper(const std::string& id, double x, double y, int32_t page,
                                         booth::State state, booth::Placement placement) {
  auto item = std::make_shared<stash::RerivItate>();
  item->id = id;
  item->pos = kit::Point(x, y);
  item->page = page;
  item->state = state;
  item->placement = placement;
  return item;
}

// Builds a day screen with varied values: four placements, a negative coordinate, different pages,
// and the id "Passport" twice, so papers must be kept by position in the list and not merged by
// id. Fractions such as 312.5, 210.25 and 93.75 are exact in binary, which lets the tests compare
// them without a tolerance. Each call makes new records, so a test may change its own freely.
std::shared_ptr<stash::StashedDayScreen> dayScreen() {
  auto screen = std::make_shared<stash::StashedDayScreen>();
  screen->booth = std::make_shared<stash::StashedBooth>();
  auto engine = std::make_shared<FakeEngine>();
  engine->numTravelers = 4;
  engine->env = std::make_shared<FakeEnv>();
  engine->env->dayPaperIds = {"Bulletin", "RuleBook"};
  screen->booth->engine = engine;
  screen->booth->rerivItates = {
      paper("Passport", 312.5, 140, 0, booth::State::NORMAL, booth::Placement::INNER),
      paper("EntryTicket", 40, 210.25, 1, booth::State::REVEALING, booth::Placement::OUTER),
      paper("Passport", -3, 0, 2, booth::State::RETURNINGTODOCK, booth::Placement::FILER),
      paper("RuleBook", 400, 77, 5, booth::State::NORMAL, booth::Placement::MOUNT),
  };
  screen->booth->rerivItates[0]->imprints = {{"approved", 0, kit::Point(12, 30.5)},
                                             {"reason", 1, kit::Point(-4, 2)}};
  screen->booth->rerivItates[0]->depth = 3;
  // Zero is a real depth and must come back as such, distinct from the -1 that a paper gets when
  // its fields hold no depth.
  screen->booth->rerivItates[2]->depth = 0;
  screen->booth->shutterOpen = true;
  screen->booth->time = 93.75;
  screen->border = std::make_shared<stash::StashedBorder>();
  screen->border->borderPan = 123.5;
  return screen;
}

// Fills in just what the given screen needs: a day for DAY and NIGHT, a day screen for DAY, an
// ending id for END, and the facts for all three. The result counts as valid as long as the
// version source does not change, so a test can spoil one thing and know that it is the cause.
std::shared_ptr<StashedGame> snapshot(Screen screen) {
  auto s = std::make_shared<StashedGame>(screen);
  s->gameStateFacts = gameFacts(12);
  if (screen != Screen::END) s->day = dayRecord(12, 4);
  if (screen == Screen::DAY) s->dayScreen = dayScreen();
  if (screen == Screen::END) s->endId = "tranqed-guard";
  return s;
}

class StashedGameTest : public ::testing::Test {
 protected:
  // Runs before each test, so the types are back even after a test that reset them. Adding the
  // same function again is allowed, as the test of missing types shows.
  void SetUp() override { stash::StashTypes::add(&registerFakes); }

  static std::string stored() { return SaveDir::get("stash").value_or(""); }

  SaveFolder folder_;
};

TEST_F(StashedGameTest, ANewSnapshotCarriesTheLayoutAndTheProgramsVersion) {
  // The constructor copies the version text into the snapshot, so the source has to be set first.
  // It is static and stays in force after this test ends.
  StashedGame::setVersionSource([] { return "1.2.3"; });
  const StashedGame s(Screen::NIGHT);
  // A new layout number has to be changed here and also in the tests below, which use 3 as the
  // foreign layout and quote 2 in the expected message.
  EXPECT_EQ(StashedGame::kStashVersion, 2);
  EXPECT_EQ(s.stashVersion, 2);
  EXPECT_EQ(s.gameVersion, "1.2.3");
  EXPECT_EQ(s.screen, Screen::NIGHT);
  EXPECT_EQ(s.day, nullptr);
  EXPECT_EQ(s.gameStateFacts, nullptr);
  EXPECT_EQ(s.dayScreen, nullptr);
  EXPECT_FALSE(s.endId.has_value());
  EXPECT_EQ(stash::StashedBooth().rerivItates.size(), 0u);
  EXPECT_EQ(stash::StashedBooth::kGraceTime, 2);
}

// What each screen needs, by the table of the snapshot's fields, and what
// the log says when it lacks it.
TEST_F(StashedGameTest, ValidityFollowsWhatEachScreenNeeds) {
  struct Case {
    const char* name;
    Screen screen;
    bool facts, day, dayScreen, endId;
    const char* why;  // "" when valid
  };
  // An invalid row lacks exactly one thing its screen needs, so the expected reason is
  // unambiguous; the table does not fix which reason wins when two are missing. A surplus part
  // does no harm: a night that also holds a day screen is still valid.
  const Case cases[] = {
      {"day, complete", Screen::DAY, true, true, true, false, ""},
      {"day without its screen", Screen::DAY, true, true, false, false,
       "it resumes a day but holds no day screen"},
      {"day without the day", Screen::DAY, true, false, true, false, "it resumes a day but holds no day"},
      {"day without facts", Screen::DAY, false, true, true, false, "it holds no game facts"},
      {"night, complete", Screen::NIGHT, true, true, false, false, ""},
      {"night without the day", Screen::NIGHT, true, false, false, false,
       "it resumes a night but holds no day"},
      {"night with a day screen too", Screen::NIGHT, true, true, true, false, ""},
      {"end, complete", Screen::END, true, false, false, true, ""},
      {"end without an id", Screen::END, true, false, false, false, "it resumes an ending but names none"},
      {"end without facts", Screen::END, false, false, false, true, "it holds no game facts"},
  };
  for (const Case& c : cases) {
    StashedGame s(c.screen);
    if (c.facts) s.gameStateFacts = gameFacts(3);
    if (c.day) s.day = dayRecord(3, 1);
    if (c.dayScreen) s.dayScreen = dayScreen();
    if (c.endId) s.endId = "killed-target";
    // Both methods are checked against the same column, so isValid must agree with whyInvalid
    // giving an empty reason.
    EXPECT_EQ(s.isValid(), std::string(c.why).empty()) << c.name;
    EXPECT_EQ(s.whyInvalid(), c.why) << c.name;
  }
}

TEST_F(StashedGameTest, ASnapshotOfAnotherVersionOrLayoutIsNotValid) {
  // The running program's version text, the stored one, whether it resumes.
  // The marker of an active achievements service alone ("-S") does not make
  // another program: a game stored with the service running resumes
  // without it, and the other way round.
  const struct {
    // One "-S" at the end is set aside on either side, and no more: a stored "1.2.3-S-S" becomes
    // "1.2.3-S", which differs from "1.2.3". In the last row the running "-S" shrinks to nothing
    // and so equals the stored text, yet the snapshot is still refused.
    const char* running;
    const char* stored;
    bool valid;
  } cases[] = {
      {"1.2.3", "1.2.3", true},    {"1.2.3-S", "1.2.3", true},
      {"1.2.3", "1.2.3-S", true},  {"1.2.3-S", "1.2.3-S", true},
      {"1.2.3", "1.2.4", false},   {"1.2.3-S", "1.2.4-S", false},
      {"1.2.3", "1.2.3-T", false}, {"1.2.3", "1.2.3-S-S", false},
      {"1.2.3", "1.2", false},     {"1.2.3", "", false},
      {"-S", "", false},
  };
  for (const auto& c : cases) {
    // The lambda refers to an element of the local array cases, and the source outlives this
    // function. The call after the loop replaces it with one that refers to nothing local; without
    // that, a later test asking for the version would read a destroyed object.
    StashedGame::setVersionSource([&c] { return std::string(c.running); });
    auto s = snapshot(Screen::NIGHT);
    // Overwrites the version that the constructor took from the running source, which would
    // otherwise match by itself.
    s->gameVersion = c.stored;
    EXPECT_EQ(s->isValid(), c.valid) << c.running << " running, " << c.stored << " stored";
  }
  StashedGame::setVersionSource([] { return "1.2.3"; });
  auto s = snapshot(Screen::NIGHT);
  EXPECT_TRUE(s->isValid());
  // The version text still matches at this point, so the layout number alone must make the
  // snapshot invalid.
  s->stashVersion = 3;
  EXPECT_FALSE(s->isValid());
}

TEST_F(StashedGameTest, TheSoakIdNamesTheScreenTheDayAndTheEntrantsMade) {
  EXPECT_EQ(snapshot(Screen::DAY)->getSoakId(), "day-12-4");
  EXPECT_EQ(snapshot(Screen::NIGHT)->getSoakId(), "night-12");
  EXPECT_EQ(snapshot(Screen::END)->getSoakId(), "end-tranqed-guard");
  // This night has no day filled in, so there is nothing to name it by, and the call throws
  // instead of returning a partial id.
  EXPECT_THROW(StashedGame(Screen::NIGHT).getSoakId(), std::runtime_error);
}

TEST_F(StashedGameTest, ADaySnapshotReadsBackWithItsPapersClockAndPan) {
  ASSERT_TRUE(SaveManager::setStashedGame(snapshot(Screen::DAY)));
  const auto back = SaveManager::getStashedGame();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->screen, Screen::DAY);
  // The test sets no version source of its own, so it compares with whatever is in force and not
  // with a fixed text.
  EXPECT_EQ(back->gameVersion, StashedGame::currentVersion());
  EXPECT_EQ(back->gameStateFacts->getValueInt("Game/Day"), 12);
  EXPECT_EQ(back->gameStateFacts->getValueText("Game/Stat/Approved"), "7");
  const auto& day = back->day;
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->id, 12);
  EXPECT_EQ(day->numMadeTravelers, 4);
  EXPECT_EQ(day->bribeMoney, 15);
  EXPECT_EQ(day->tokenIds, (std::vector<std::string>{"token-a"}));
  EXPECT_EQ(day->facts->getValueText("Day/Rules"), "Rule0;Rule1");
  EXPECT_FALSE(back->endId.has_value());

  const stash::StashedBooth& booth = *back->dayScreen->booth;
  // A fresh set of records to compare with, separate from the stored one. It must stay in a
  // variable, because the reference below points into it and would dangle if the screen were a
  // temporary.
  const auto wroteScreen = dayScreen();
  const stash::StashedBooth& wrote = *wroteScreen->booth;
  // Stops the test on a mismatch, since the loop below indexes both lists by the same number.
  ASSERT_EQ(booth.rerivItates.size(), wrote.rerivItates.size());
  for (size_t i = 0; i < booth.rerivItates.size(); ++i) {
    const stash::RerivItate& a = *booth.rerivItates[i];
    const stash::RerivItate& b = *wrote.rerivItates[i];
    EXPECT_EQ(a.id, b.id) << i;
    EXPECT_EQ(a.pos.x, b.pos.x) << i;
    EXPECT_EQ(a.pos.y, b.pos.y) << i;
    EXPECT_EQ(a.page, b.page) << i;
    EXPECT_EQ(a.state, b.state) << i;
    EXPECT_EQ(a.placement, b.placement) << i;
    EXPECT_EQ(a.imprints, b.imprints) << i;
    EXPECT_EQ(a.depth, b.depth) << i;
  }
  // A paper written before its depth was kept lies where the day lays it.
  stash::RerivItate older;
  // Takes the fields of a paper whose depth is 3 and removes that one field, which gives the older
  // form. Ending with -1 shows that a missing depth is accepted and not treated as a damaged
  // record.
  kit::SerialValue::Fields fields = wrote.rerivItates[0]->serialFields();
  std::erase_if(fields, [](const auto& field) { return field.first == "depth"; });
  older.setSerialFields(fields);
  EXPECT_EQ(older.depth, -1);
  EXPECT_EQ(older.id, "Passport");
  EXPECT_TRUE(booth.shutterOpen);
  EXPECT_EQ(booth.time, 93.75);
  // The booth holds its engine as a general record, so the cast also checks that the registry
  // built the class registered under "stash.Engine".
  const auto engine = std::dynamic_pointer_cast<FakeEngine>(booth.engine);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->numTravelers, 4);
  EXPECT_EQ(engine->env->dayPaperIds, (std::vector<std::string>{"Bulletin", "RuleBook"}));
  EXPECT_EQ(back->dayScreen->border->borderPan, 123.5);
  // Written again, the record gives the same text.
  EXPECT_EQ(kit::Serializer::run(SerialValue::instance(back)),
            kit::Serializer::run(SerialValue::instance(snapshot(Screen::DAY))));
}

TEST_F(StashedGameTest, AnEndSnapshotNeedsOnlyItsEndingAndTheFacts) {
  ASSERT_TRUE(SaveManager::setStashedGame(snapshot(Screen::END)));
  const auto back = SaveManager::getStashedGame();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->endId, "tranqed-guard");
  EXPECT_EQ(back->day, nullptr);
  EXPECT_EQ(back->getSoakId(), "end-tranqed-guard");
}

TEST_F(StashedGameTest, AnInvalidSnapshotIsNotWrittenAndTheEarlierOneStays) {
  ASSERT_TRUE(SaveManager::setStashedGame(snapshot(Screen::END)));
  // Taken as text so that the comparison after the refused writes covers the whole entry, not just
  // the fields that can be read from it.
  const std::string before = stored();
  auto night = snapshot(Screen::NIGHT);
  night->day = nullptr;
  std::string why;
  EXPECT_FALSE(SaveManager::setStashedGame(night, &why));
  EXPECT_EQ(why, "it resumes a night but holds no day");
  // A null snapshot is refused as well and does not mean "delete"; removing the entry has its own
  // call.
  EXPECT_FALSE(SaveManager::setStashedGame(nullptr));
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(SaveManager::getStashedGame()->screen, Screen::END);
}

// Texts that do not give a valid snapshot read as none, and stay stored.
TEST_F(StashedGameTest, StoredTextsThatAreNoValidSnapshotReadAsNone) {
  // Serialises without SaveManager, because setStashedGame refuses invalid snapshots and these
  // cases need exactly such texts in the entry.
  const auto textOf = [](const std::shared_ptr<kit::SerialRecord>& record) {
    return kit::Serializer::run(SerialValue::instance(record));
  };
  auto nightWithoutDay = snapshot(Screen::NIGHT);
  nightWithoutDay->day = nullptr;
  auto otherLayout = snapshot(Screen::NIGHT);
  otherLayout->stashVersion = 3;
  auto otherVersion = snapshot(Screen::NIGHT);
  otherVersion->gameVersion += ".1";
  const std::string good = textOf(snapshot(Screen::NIGHT));

  const std::string running = StashedGame::currentVersion();
  // The text, and why it is no game to resume (as the log and the notice
  // say it) where the snapshot reads but is not valid.
  const struct {
    const char* name;
    std::string text;
    // Empty where the text cannot be parsed at all. The loop then checks the start and end of the
    // notice but not the parser's wording in between.
    std::string why;
  } cases[] = {
      {"a night without its day", textOf(nightWithoutDay), "it resumes a night but holds no day"},
      {"layout version 3", textOf(otherLayout),
       "it was stored by another version of the game: snapshot layout 3, this version reads layout 2"},
      {"another program version", textOf(otherVersion),
       "it was stored by another version of the game: " + running + ".1, this is " + running},
      {"a record of another class", textOf(std::make_shared<stash::StashedBorder>()), "Wrong object type."},
      {"no record at all", kit::Serializer::run(SerialValue::text("stash")), "Wrong object type."},
      {"a text cut short", good.substr(0, good.size() / 2), ""},
      {"garbage", "this is no snapshot", ""},
      {"an unknown class", "cy15:stash.Unknowng", ""},
      {"empty", "", ""},
  };
  // A missing entry is the normal state without a game in progress, so it gives no snapshot and no
  // notice. This differs from the last case below, where an entry exists but holds an empty text
  // and is reported.
  EXPECT_EQ(SaveManager::getStashedGame(), nullptr) << "nothing stored";
  EXPECT_EQ(SaveManager::takeNotice(), std::nullopt);
  // Counts the kept copies across all cases. The files stay in the folder, so the first case gives
  // stash_damaged_1.sav, the second stash_damaged_2.sav, and so on.
  int n = 0;
  for (const auto& [name, text, why] : cases) {
    ASSERT_TRUE(SaveDir::set("stash", text)) << name;
    EXPECT_EQ(SaveManager::getStashedGame(), nullptr) << name;
    EXPECT_TRUE(SaveDir::get("stash").has_value()) << name << ": the entry stays";
    // A copy is kept and the player told, once however often it is read.
    const std::string kept = "stash_damaged_" + std::to_string(++n) + ".sav";
    // If this second read kept another copy, the first case would use up numbers 1 and 2, and the
    // next case would find the wrong bytes in stash_damaged_2.sav.
    EXPECT_EQ(SaveManager::getStashedGame(), nullptr) << name;
    // Compares the files as they lie on disk, so the copy has to hold the stored bytes themselves.
    EXPECT_EQ(kit::Files::readBytes(folder_.saves() + kept), kit::Files::readBytes(folder_.file("stash")))
        << name;
    const std::optional<std::string> notice = SaveManager::takeNotice();
    ASSERT_TRUE(notice.has_value()) << name;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the beginning of the text.
    EXPECT_EQ(notice->rfind("The game in progress could not be resumed (", 0), 0u) << *notice;
    EXPECT_TRUE(notice->ends_with("). It is kept as " + kept + ".")) << *notice;
    if (!why.empty()) {
      EXPECT_EQ(*notice,
                "The game in progress could not be resumed (" + why + "). It is kept as " + kept + ".");
    }
  }
  // Storing a good snapshot over a damaged entry is enough to make resuming work again.
  ASSERT_TRUE(SaveDir::set("stash", good));
  EXPECT_NE(SaveManager::getStashedGame(), nullptr);
}

// The day's own records as the game registers them (the engine's count is
// checked against the day's).
void registerDayRecords(kit::SerialRegistry& registry) {
  stash::StashedDay::registerRecords(registry);
  stash::StashedEngine::registerRecords(registry);
  stash::StashedEnv::registerRecords(registry);
}

// A count, an index, a time or a place out of its range makes the stored
// snapshot damaged: it reads as none, is kept aside and the player told,
// naming the field and the value; the same snapshot in range reads.
TEST(StashedGameRangesTest, NumbersOutOfTheirRangeMakeTheSnapshotDamaged) {
  // Stands outside the fixture with its own folder, so the copies are numbered from 1 here as
  // well, and adds the real engine and environment records, which do check their ranges.
  SaveFolder folder;
  stash::StashTypes::add(&registerDayRecords);
  // Builds a new snapshot with all values in range for each case, so a change made by one case
  // cannot reach the next. The expected limits depend on these numbers: raising the 4 made
  // travelers would also change texts such as "outside 0 to 4".
  const auto make = [] {
    auto s = std::make_shared<StashedGame>(Screen::DAY);
    s->gameStateFacts = gameFacts(12);
    s->day = dayRecord(12, 4);
    s->day->numProcessedTravelersPaid = 2;
    s->day->numProcessedTravelersUnpaid = 1;
    s->day->numDetains = 1;
    s->dayScreen = dayScreen();
    auto engine = std::make_shared<stash::StashedEngine>();
    engine->numTravelers = 4;
    engine->env = std::make_shared<stash::StashedEnv>();
    // Replaces the FakeEngine that dayScreen() put in, with as many travelers as the day has made,
    // which is the highest count allowed.
    s->dayScreen->booth->engine = engine;
    return s;
  };
  const auto engineOf = [](StashedGame& s) {
    // The unchecked cast is valid because make() has put a StashedEngine in the booth; it would
    // not be for a snapshot from the snapshot() helper.
    return std::static_pointer_cast<stash::StashedEngine>(s.dayScreen->booth->engine);
  };
  struct Case {
    std::function<void(StashedGame&)> change;
    std::string error;
  };
  // Each row spoils one value, so the error can name only that one. The two engine rows show two
  // separate checks: -1 fails the fixed range up to 100000, while 5 passes that and is then
  // measured against the 4 travelers of the day. Values are quoted in short form, so 1e300 appears
  // as 1e+300 but -4e9 as -4000000000.
  const Case cases[] = {
      {[](StashedGame& s) { s.day->numMadeTravelers = -97; },
       "stash.StashedDay.numMadeTravelers -97 is outside 0 to 100000"},
      {[](StashedGame& s) { s.day->numMadeTravelers = 21474837; },
       "stash.StashedDay.numMadeTravelers 21474837 is outside 0 to 100000"},
      {[](StashedGame& s) { s.day->numDetains = 5; }, "stash.StashedDay.numDetains 5 is outside 0 to 4"},
      {[](StashedGame& s) { s.day->numGuardsLost = 6; },
       "stash.StashedDay.numGuardsLost 6 is outside 0 to 5"},
      {[](StashedGame& s) { s.day->numAttackersDown = 4; },
       "stash.StashedDay.numAttackersDown 4 is outside 0 to 3"},
      {[](StashedGame& s) { s.day->numProcessedTravelersPaid = -1; },
       "stash.StashedDay.numProcessedTravelersPaid -1 is outside 0 to 4"},
      {[](StashedGame& s) { s.day->numProcessedTravelersUnpaid = 3; },
       "stash.StashedDay.numProcessedTravelersUnpaid 3 is outside 0 to 2"},
      {[&](StashedGame& s) { engineOf(s)->numTravelers = 5; },
       "stash.Engine.numTravelers 5 is outside 0 to 4"},
      {[&](StashedGame& s) { engineOf(s)->numTravelers = -1; },
       "stash.Engine.numTravelers -1 is outside 0 to 100000"},
      {[](StashedGame& s) { s.dayScreen->booth->time = -5; },
       "stash.StashedBooth.time -5 is outside 0 to 604800"},
      {[](StashedGame& s) { s.dayScreen->booth->time = 1e300; },
       "stash.StashedBooth.time 1e+300 is outside 0 to 604800"},
      {[](StashedGame& s) { s.dayScreen->border->borderPan = -4e9; },
       "stash.StashedBorder.borderPan -4000000000 is outside -1000000 to 1000000"},
      {[](StashedGame& s) { s.dayScreen->booth->rerivItates[1]->page = -1; },
       "stash.RerivItate.page -1 is outside 0 to 100000"},
      {[](StashedGame& s) { s.dayScreen->booth->rerivItates[2]->pos.y = 7e8; },
       "stash.RerivItate.pos.y 700000000 is outside -1000000 to 1000000"},
      {[](StashedGame& s) { s.dayScreen->booth->rerivItates[0]->imprints[1].page = -3; },
       "stash.RerivItate.imprints.page -3 is outside 0 to 100000"},
      {[](StashedGame& s) { s.dayScreen->booth->rerivItates[0]->imprints[0].pos.x = 5e7; },
       "stash.RerivItate.imprints.x 50000000 is outside -1000000 to 1000000"},
  };
  // The unchanged snapshot must read first; otherwise the failures below could come from something
  // other than the changed value.
  ASSERT_TRUE(SaveManager::setStashedGame(make()));
  ASSERT_NE(SaveManager::getStashedGame(), nullptr) << "in range";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto s = make();
    c.change(*s);
    // Writing succeeds although a number is out of range, because the validity test before writing
    // looks at the version, the layout and the parts present. The ranges are enforced when the
    // text is read.
    ASSERT_TRUE(SaveManager::setStashedGame(s));
    EXPECT_EQ(SaveManager::getStashedGame(), nullptr);
    const std::string kept = "stash_damaged_" + std::to_string(++n) + ".sav";
    EXPECT_EQ(kit::Files::readBytes(folder.saves() + kept), kit::Files::readBytes(folder.file("stash")));
    const std::optional<std::string> notice = SaveManager::takeNotice();
    ASSERT_TRUE(notice.has_value());
    // Where in the text, in which record, which field and value.
    EXPECT_EQ(notice->rfind("The game in progress could not be resumed (Invalid serialised text at byte ", 0),
              0u)
        << *notice;
    // The byte position between the two checked parts is left open, since it shifts with the
    // content of the snapshot.
    EXPECT_TRUE(notice->ends_with(": " + c.error + "). It is kept as " + kept + ".")) << *notice;
  }
}

TEST_F(StashedGameTest, WithoutTheDaysTypesTheSnapshotDoesNotRead) {
  ASSERT_TRUE(SaveManager::setStashedGame(snapshot(Screen::NIGHT)));
  // Writing needs no registered types, but reading must find a class for each name in the text.
  // The entry is left in place by the failed read, so the same text can be read once the types are
  // back.
  stash::StashTypes::reset();
  EXPECT_EQ(SaveManager::getStashedGame(), nullptr);
  stash::StashTypes::add(&registerFakes);
  // Adding the same function a second time must not upset the reading, for instance by registering
  // a class name twice.
  stash::StashTypes::add(&registerFakes);
  EXPECT_NE(SaveManager::getStashedGame(), nullptr);
}

TEST_F(StashedGameTest, DeletingRemovesTheEntry) {
  ASSERT_TRUE(SaveManager::setStashedGame(snapshot(Screen::DAY)));
  EXPECT_TRUE(SaveManager::deleteStashedGame());
  // Looks at the file itself, because a read that gives none would not tell a removed entry from a
  // damaged one.
  EXPECT_FALSE(kit::Files::exists(folder_.file("stash")));
  EXPECT_EQ(SaveManager::getStashedGame(), nullptr);
}

}  // namespace
