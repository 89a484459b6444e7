// Fuzzes the entrant scripts reader: the input read as an entrant scripts
// file (checked, its first blocks made into definitions and their default
// responses searched, the conditions' solutions listed). Only the reader's
// own errors (std::runtime_error) may come out; anything else, a crash or
// a hang is a fault. (The test scenarios: fuzz_scenarios.)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Guarded.h"
#include "core/Random.h"
#include "data/Facts.h"
#include "data/TravelerContext.h"
#include "data/Travelers.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace {

constexpr size_t kMaxBlocks = 8;
constexpr size_t kMaxSize = 1024;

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
  // A few blocks of a script hold every shape a whole file has.
  if (size > kMaxSize) return 0;
  Random::seed(size);
  GameState::instance = std::make_shared<GameState>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::Travelers::loadText(text, "Travelers.txt");
    auto day = std::make_shared<booth::FactSet>();
    day->setValueText("Day/Rules", "RuleA;");
    // A few blocks show what any number would: each makes a whole entrant.
    const std::vector<std::string> ids = data::Travelers::getAllTravelerIds();
    for (size_t i = 0; i < ids.size() && i < kMaxBlocks; ++i) {
      const std::string& id = ids[i];
      guarded([&] { (void)data::Travelers::makeTravelerSpec(booth::TravelerContext(id, day)); });
      guarded([&] { (void)data::Travelers::getDefaultRunOps([](const std::string&) { return "x"; }, id); });
    }
    guarded([&] { (void)data::Travelers::getAllConditionalSolutions(); });
  });
  data::Travelers::reset();
  GameState::reset();
  return 0;
}
