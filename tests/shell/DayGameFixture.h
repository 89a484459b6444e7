#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "shell/GameFixture.h"
#include "shell/Settings.h"
#include "shell/screen/day/DayScreen.h"

// The whole game (GameFixture.h) with the game's own day screen in place of
// the fixture's: the tests that play a working day through the real screen
// start it here.
class DayGameTest : public GameTest {
 protected:
  // The random numbers seeded, the game started on the title, then the day
  // screen of that day built and run for its first frames; with entrants
  // named, they are the ones who come to the window, in that order. With
  // `toTheMorning`, the game's own night and newspaper follow the day too;
  // with a language code, the game plays in that language ("de").
  screen::DayScreen& startDay(int32_t day, uint64_t seed, const std::vector<std::string>& entrants = {},
                              bool toTheMorning = false, const std::string& language = "") {
    Random::seed(seed);
    Game::Setup s = setup();
    s.screens.erase("day");
    if (toTheMorning) {
      s.screens.erase("night");
      s.screens.erase("news");
    }
    startGame(s);
    if (!language.empty()) Settings::instance().set_languageCode(language);
    GameState::instance->set_dayId(day);
    game->fadeToScreen("day");
    game->step(80);
    auto* page = dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
    if (page == nullptr) throw std::runtime_error("no day screen but " + game->screens().screenName());
    if (!entrants.empty()) page->booth->get_day().makeTravelerTest(entrants);
    return *page;
  }
};
