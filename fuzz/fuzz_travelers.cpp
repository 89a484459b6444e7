// Fuzzes the entrant scripts and test scenarios readers: the input read as
// an entrant scripts file (checked, every block made into a definition,
// the default responses searched, the conditions' solutions listed) and as
// a test scenarios file. Only the readers' own errors (std::runtime_error)
// may come out; anything else, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "Guarded.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "data/Facts.h"
#include "data/TestScenarios.h"
#include "data/Travelers.h"
#include "entrants/GameState.h"
#include "entrants/TravelerContext.h"
#include "facts/FactSet.h"

namespace {

// A small world to draw what the scripts leave open from.
const char* const kFacts = R"(<facts>
  <nations><nation name="Velmora" cities="Kelmstad"/><nation name="Yelvaria" cities="Aurelle"/></nations>
  <durations><duration val="3" text="dur" purposes="visit"/></durations>
  <jobs><job val="baker"/></jobs>
  <districts><district val="Brodna"/></districts>
  <vaccines/><rulebook/><misc/>
  <purposes><purpose val="visit" nations="Yelvaria" chance="1"/><purpose val="return" nations="Velmora"/></purposes>
  <autopapers><autopaper id="Passport"/></autopapers>
  <confiscations/><locs/><groups/>
  <paper id="Passport"><fact id="Name"/></paper>
</facts>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    data::Facts::loadText(kFacts, "Facts.xml");
    return true;
  }();
  (void)ready;
  Random::seed(size);
  GameState::instance = std::make_shared<GameState>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::Travelers::loadText(text, "Travelers.txt");
    auto day = std::make_shared<booth::FactSet>();
    day->setValueText("Day/Rules", "RuleA;");
    for (const std::string& id : data::Travelers::getAllTravelerIds()) {
      guarded([&] { (void)data::Travelers::makeTravelerSpec(booth::TravelerContext(id, day)); });
      guarded([&] { (void)data::Travelers::getDefaultRunOps([](const std::string&) { return "x"; }, id); });
    }
    guarded([&] { (void)data::Travelers::getAllConditionalSolutions(); });
  });
  guarded([&] {
    data::TestScenarios::loadText(text, "TestScenarios.xml");
    for (const std::string& id : data::TestScenarios::getScenarioIds()) data::TestScenarios::run(id);
  });
  data::Travelers::reset();
  data::TestScenarios::reset();
  GameState::reset();
  Regex::reset();
  return 0;
}
