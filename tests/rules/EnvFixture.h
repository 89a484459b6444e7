#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "calendar/Gregorian.h"
#include "core/CsvTable.h"
#include "core/Random.h"
#include "data/Facts.h"
#include "data/TravelerSpec.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "rules/Env.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"

namespace booth {

// The rules environment's tests: our asset pack for faces, names and
// texts, the small facts file tests/fixtures/rules/env/Facts.xml, a game
// state, and a day made to measure.
class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    loadFacts(fixtureText("rules/env/Facts.xml"));
    GameState::create();
    Random::seed(27);
  }

  static void loadFacts(const std::string& text) { data::Facts::loadText(text, "rules/env/Facts.xml"); }

  // Day `id` of a one-rule table, moved to the given date (months from
  // 0), without a newspaper or wanted criminals: each test sets what it
  // needs.
  static std::shared_ptr<Day> makeDay(int32_t id = 1, int32_t year = 1982, int32_t month = 10,
                                      int32_t date = 23) {
    const std::string column = std::to_string(id);
    auto day = std::make_shared<Day>(id, CsvTable("DAY," + column + "\nRULES,+basics\n"));
    day->date.set(true, nullptr, year, month, date);
    day->news = nullptr;
    day->criminals.clear();
    return day;
  }

  // An entrant from the variables of its definition, put into the
  // environment as the current one.
  static std::shared_ptr<Traveler> makeTraveler(Env& env, std::map<std::string, std::string> vars) {
    TravelerSpec spec;
    spec.id = "TEST";
    spec.vars = std::move(vars);
    Traveler::DayDraws draws;
    draws.nextFaceSpec = [](bool male) { return Day::getNextFaceSpec(male); };
    auto traveler = std::make_shared<Traveler>(spec, nullptr, draws);
    env.traveler = traveler;
    return traveler;
  }

  static std::string text(const Env& env, const std::string& path) {
    return env.getFactValueText(path, "(absent)");
  }
};

}  // namespace booth
