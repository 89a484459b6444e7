#pragma once

#include <memory>
#include <optional>

#include "data/TravelerSpec.h"
#include "entrants/Traveler.h"
#include "entrants/face/Cycler.h"

// What a test's entrants draw from a day: faces from a cycler of its own,
// dealt from the general random source as it stands when this is made (seed
// it first for the same entrants every run), and no wanted criminals.
struct EntrantDraws {
  EntrantDraws() {
    draws.nextFaceSpec = [this](bool male) { return cycler->getNextFaceSpec(male); };
  }
  EntrantDraws(const EntrantDraws&) = delete;
  EntrantDraws& operator=(const EntrantDraws&) = delete;

  // An entrant of the walk-in script with these variables and a passport.
  std::unique_ptr<booth::Traveler> make(std::map<std::string, std::string> vars) {
    booth::TravelerSpec spec;
    spec.id = "WALKIN";
    spec.vars = std::move(vars);
    spec.initialPaperIds->push_back("Passport");
    return std::make_unique<booth::Traveler>(spec, nullptr, draws);
  }

  std::optional<face::Cycler> cycler{std::in_place};
  booth::Traveler::DayDraws draws;
};
