#pragma once

#include <memory>

#include "entrants/Traveler.h"

class Day;

// What an entrant draws from its day (booth::Traveler's DayDraws): face
// recipes from the cycler that every day shares, and a wanted criminal of
// the day's bulletin (Criminal::selectRandom). The draws keep the day
// alive. Picking a criminal does not mark it used: the rules environment
// sets `used` on the criminal the entrant became (criminalIndex).
booth::Traveler::DayDraws makeDayDraws(const std::shared_ptr<Day>& day);
