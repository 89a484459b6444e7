/*
 * Keeps one parsed scenario document and one jump target in a static table shared by the functions
 * here. Listing or running scenarios loads the file first if no source is held yet. A run writes
 * the scenario's facts into the global game state and only then calls the jump object, so the day,
 * night or entrant starts from those facts.
 */
#include "data/TestScenarios.h"

#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/Num.h"
#include "core/XmlAccess.h"
#include "data/Loader.h"
#include "data/XmlSource.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace data {

namespace {

// The root is a plain handle into the document owned by the source, so the two must be replaced
// together; a root outliving its source would dangle.
struct TestScenariosTable {
  std::shared_ptr<XmlSource> source;
  pugi::xml_node root;
  std::shared_ptr<ScenarioJumps> jumps;
};

TestScenariosTable& testScenariosTable() {
  static TestScenariosTable instance;
  return instance;
}

pugi::xml_node findScenario(const std::string& id) {
  for (pugi::xml_node scenario : XmlAccess::children(testScenariosTable().root, "scenario")) {
    // A scenario without an id is passed over here, whereas listing the ids throws for it.
    const auto scenarioId = XmlAccess::optAtt(scenario, "id");
    if (scenarioId && *scenarioId == id) return scenario;
  }
  return {};
}

}  // namespace

void TestScenarios::load() { loadText(Loader::getText(kPath, &TestScenarios::load), kPath); }

// Parsing and the root check work on locals, so a throw leaves the previous document in the table.
// The jump target is kept across loads.
void TestScenarios::loadText(const std::string& text, const std::string& fileName) {
  std::shared_ptr<XmlSource> source = XmlSource::fromText(text, fileName);
  const pugi::xml_node root = XmlAccess::root(*source->document);
  if (!root) throw source->error("no root element");
  testScenariosTable().source = std::move(source);
  testScenariosTable().root = root;
}

void TestScenarios::loadIfNeeded() {
  if (!testScenariosTable().source) load();
}

std::vector<std::string> TestScenarios::getScenarioIds() {
  loadIfNeeded();
  std::vector<std::string> ids;
  try {
    for (pugi::xml_node scenario : XmlAccess::children(testScenariosTable().root, "scenario")) {
      ids.push_back(XmlAccess::att(scenario, "id"));
    }
  } catch (const XmlAccess::Error& e) {
    throw testScenariosTable().source->error(e);
  }
  return ids;
}

void TestScenarios::run(const std::string& id) {
  loadIfNeeded();
  const pugi::xml_node scenario = findScenario(id);
  if (!scenario) return;
  // The local copy keeps the jump object alive even if it is replaced during the jump.
  const std::shared_ptr<ScenarioJumps> jumps = testScenariosTable().jumps;
  const bool jumpsAway = XmlAccess::has(scenario, "day") || XmlAccess::has(scenario, "night") ||
                         XmlAccess::has(scenario, "traveler");
  if (jumpsAway && !jumps) throw std::runtime_error("Test scenario " + id + " jumps, but no game is running");
  if (!GameState::instance) throw std::runtime_error("Test scenario " + id + " needs the game state");

  const auto clear = XmlAccess::optAtt(scenario, "cleargamefacts");
  // Only an absent attribute or the exact text "true" clears; "false" or "True" both keep the
  // current facts.
  if (!clear || *clear == "true") GameState::instance->clear();
  try {
    for (pugi::xml_node fact : XmlAccess::children(scenario, "fact")) {
      const std::string path = XmlAccess::att(fact, "path");
      GameState::instance->facts->setValueText(path, XmlAccess::att(fact, "val"));
    }
  } catch (const XmlAccess::Error& e) {
    throw testScenariosTable().source->error(e);
  }
  std::optional<int32_t> dayNumber;
  if (const auto day = XmlAccess::optAtt(scenario, "day")) dayNumber = Num::parseInt(*day);
  const auto night = XmlAccess::optAtt(scenario, "night");
  const auto traveler = XmlAccess::optAtt(scenario, "traveler");
  // An entrant is played on the scenario's own day ("Day 5: Kesto's
  // bribe"), not on the first day that lists him.
  if (night) {
    // Night takes precedence over traveler. With day="5" night="6", day 5 starts first, without
    // reloading the save so the facts above survive, then night 6 follows.
    if (dayNumber) jumps->skipToDay(*dayNumber, false);
    jumps->skipToNight(Num::parseInt(*night));
  } else if (traveler) {
    jumps->testTraveler(*traveler, false, dayNumber);
  } else if (dayNumber) {
    jumps->skipToDay(*dayNumber, false);
  }
}

void TestScenarios::setJumps(std::shared_ptr<ScenarioJumps> jumps) {
  testScenariosTable().jumps = std::move(jumps);
}

void TestScenarios::reset() { testScenariosTable() = TestScenariosTable(); }

}  // namespace data
