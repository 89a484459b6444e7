#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace data {

// What a test scenario asks of the game object: jumps to a day, a night or
// one entrant. The game installs itself through TestScenarios::setJumps;
// tests give their own.
class ScenarioJumps {
 public:
  virtual ~ScenarioJumps() = default;
  // Starts the day; with `reloadSave` false the game facts set just before
  // stay as they are.
  virtual void skipToDay(int32_t day, bool reloadSave) = 0;
  virtual void skipToNight(int32_t day) = 0;
  // Plays the entrant alone, on that day when one is given (else on the
  // first day that lists the entrant); with `clearGameState` false the
  // game state is not cleared again.
  virtual void testTraveler(const std::string& travelerId, bool clearGameState,
                            std::optional<int32_t> onDay) = 0;
};

// The test scenarios "assets/data/TestScenarios.xml", a development aid:
// each scenario names a starting situation, so that a story moment can be
// reached without playing up to it. A static database, read on first use
// through data::Loader (a development reload reads it again).
//
//   <scenarios>
//     <scenario id="Day 6 with Kesto wanted" day="6" cleargamefacts="true">
//       <fact path="Game/Money" val="40"/>
//     </scenario>
//   </scenarios>
//
// The root's name does not matter. A scenario clears the game state unless
// cleargamefacts is there with another text than "true", sets its facts in
// order, then jumps to its day, and after that to its night, or else plays
// its traveler.
class TestScenarios {
 public:
  static constexpr const char* kPath = "assets/data/TestScenarios.xml";

  // Reads the file (again). A file that is not XML fails naming it, and the
  // scenarios stay as they were.
  static void load();
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The id of every scenario in file order; a scenario without one fails
  // with "<file>:<line>: scenario is missing attribute id".
  static std::vector<std::string> getScenarioIds();
  // Applies the first scenario of that id; an unknown id changes nothing.
  // A scenario that jumps while no game is installed fails before it
  // changes anything; a fact without path or val fails naming the line,
  // after the facts before it were set.
  static void run(const std::string& id);

  // The game object the jumps go to; null removes it.
  static void setJumps(std::shared_ptr<ScenarioJumps> jumps);

  // Forgets the file and the game object (for tests).
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
