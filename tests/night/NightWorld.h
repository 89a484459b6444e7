#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TabParser.h"
#include "data/Days.h"
#include "data/NightEvent.h"
#include "data/Nights.h"
#include "entrants/Summary.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "persistence/SaveFolder.h"
#include "steps/Helper.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"

namespace nighttest {

using Strings = std::vector<std::string>;
using Facts = std::map<std::string, std::string>;

// A night's world: a fresh game state, our texts from the built asset pack,
// and the night events and a three-day table of tests/fixtures/night/.
class NightWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    data::Nights::loadText(fixtureText("night/Nights.txt"), "Nights.txt");
    data::Days::loadTexts(fixtureText("night/Days.csv"), "DAY,1\nRULES,+r\n", "Days.csv", "Endless.csv");
    freshGame();
  }

  // A new game: no facts at all.
  static void freshGame() { GameState::instance = std::make_shared<GameState>(); }

  // Achievements and statistics are kept here, not in the user's folder.
  SaveFolder saveFolder;

  static booth::FactSet& facts() { return *GameState::instance->facts; }

  // Sets game facts from path=text pairs.
  static void setFacts(const Facts& values) {
    for (const auto& [path, text] : values) facts().setValueText(path, text);
  }

  // Every fact whose path begins with one of the prefixes, with its text.
  static Facts factsUnder(const Strings& prefixes = {"Night/", "End/", "Game/"}) {
    Facts out;
    for (const auto& [path, fact] : facts()) {
      for (const std::string& prefix : prefixes) {
        if (path.starts_with(prefix)) out[path] = fact->value()->text();
      }
    }
    return out;
  }

  // The day's summary with the counts that pay the night.
  static Summary day(int32_t id, int32_t paid, const Strings& nightEventIds = {}) {
    Summary summary;
    summary.id = id;
    summary.numProcessedTravelersPaid = paid;
    summary.nightEventIds = nightEventIds;
    return summary;
  }

  // A night event made from its lines as the night file would hold them
  // ("\" text", "= Path value" ...), under the id TEST.
  static night::Event event(const std::string& lines) {
    TabParser parser("TEST\n" + lines);
    return night::Event("TEST", booth::Helper::makeOp(*parser.root->nodes.at(0)));
  }
};

}  // namespace nighttest
