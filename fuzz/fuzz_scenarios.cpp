// Fuzzes the test scenarios file (development): the input read as a test
// scenarios file and every scenario run on a fresh game state. Only the
// reader's own errors (std::runtime_error) may come out; anything else, a
// crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Guarded.h"
#include "data/TestScenarios.h"
#include "facts/GameState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameState::instance = std::make_shared<GameState>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::TestScenarios::loadText(text, "TestScenarios.xml");
    for (const std::string& id : data::TestScenarios::getScenarioIds()) data::TestScenarios::run(id);
  });
  data::TestScenarios::reset();
  GameState::reset();
  return 0;
}
