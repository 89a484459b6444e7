#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "shell/GameFixture.h"
#include "shell/screen/day/DayScreen.h"

// The whole game (GameFixture.h) with the game's own day screen in place of
// the fixture's: the tests that play a working day through the real screen
// start it here.
class DayGameTest : public GameTest {
 protected:
  // The random numbers seeded, the game started on the title, then the day
  // screen of that day built and run for its first frames; with entrants
  // named, they are the ones who come to the window, in that order.
  screen::DayScreen& startDay(int32_t day, uint64_t seed, const std::vector<std::string>& entrants = {}) {
    Random::seed(seed);
    Game::Setup s = setup();
    s.screens.erase("day");
    startGame(s);
    GameState::instance->set_dayId(day);
    game->fadeToScreen("day");
    game->step(80);
    auto* page = dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
    if (page == nullptr) throw std::runtime_error("no day screen but " + game->screens().screenName());
    if (!entrants.empty()) page->booth->get_day().makeTravelerTest(entrants);
    return *page;
  }
};
