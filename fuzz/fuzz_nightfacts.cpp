// Feeds arbitrary text to the night as a save would hold its state: each
// line of the input becomes one "Night/" fact (the calendar, the five
// members, the niece flag, savings, rent, heat, flags, tokens, passports,
// apartment), then a night runs on it with a few night events of every
// kind. The input's length picks the night (the last day's, with its
// final event, or one past it) and whether the budget is balanced first.
// A night leaves nothing but these facts, so what a second night would
// start from is an input of its own (and far cheaper). Stored data must
// never stop the night: any exception, a member read outside its range, a
// member's stored text that does not read back the same, a crash or a
// hang is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Days.h"
#include "data/Nights.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "night/Family.h"

namespace {

const char* const kPaths[] = {"Night/Calendar",
                              "Night/wife",
                              "Night/son",
                              "Night/mil",
                              "Night/uncle",
                              "Night/niece",
                              "Night/HaveNiece",
                              "Night/Savings",
                              "Night/Rent",
                              "Night/Heat",
                              "Night/Flags",
                              "Night/TokenIds",
                              "Night/NumEscapePassports",
                              "Night/HaveFamilyPassports",
                              "Night/Apartment"};

void loadData() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  data::Nights::loadText(
      "ATTACK_DIDNOTHING\n\t\" trouble\nAFTER_6PM\n\t\" late\nFINAL\n\t\" snow\n"
      "RENT_RISE\n\t\" rent\n\t= Night/Rent --5\n\t+ 1 RENT_RISE\n"
      "CHOICE\n\t> Costume | -5 | NO\n\t\t> YES\n\t\t\t@ MakeSonHappy\n\t\t> NO\n\t\t\t@ MakeSonSad\n"
      "\t? Night/Savings < 10\n\t\t\" poor\n\t\t@ Include RENT_RISE\n"
      "\t? Night/HaveNiece == 1\n\t\t@ Escape 3\n",
      "Nights.txt");
  data::Days::loadTexts("DAY,1,2\nDESC,a,b\nRULES,+r,+r\n", "DAY,1\nRULES,+r\n");
}

void check(bool holds) {
  if (!holds) std::abort();
}

// Every member's stats in range; with `readBack`, also each member's
// stored text read back the same (the slower half: once a night, after the
// budget, is enough to meet every state a member can be stored in).
void checkMembers(const night::Family& family, bool readBack) {
  for (const auto& member : family.members) {
    for (const night::Stat* stat : {&member->hungry, &member->cold, &member->sick}) {
      check(stat->val >= 0 && stat->val <= stat->max);
    }
    if (!readBack) continue;
    night::FamilyMember again(member->id, member->sick.max, member->hungry.max, member->cold.max, "", "", "",
                              member->male);
    const std::string stored = member->toString();
    again.fromString(stored);
    check(again.toString() == stored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A night's stored facts are a few short lines; longer ones show nothing
  // new and only take time.
  if (size > 1024) return 0;
  loadData();
  GameState::instance = std::make_shared<GameState>();
  const std::vector<std::string> lines =
      StringUtil::split(std::string(reinterpret_cast<const char*>(data), size), "\n");
  for (size_t i = 0; i < lines.size() && i < std::size(kPaths); ++i) {
    GameState::instance->facts->setValueText(kPaths[i], lines[i]);
  }
  try {
    Summary summary;
    summary.id = (size & 1) != 0 ? 2 : 3;
    summary.numProcessedTravelersPaid = 3;
    summary.numProcessedTravelersUnpaid = 1;
    summary.numEscapePassports = 2;
    summary.tokenIds = {"TokenVelmora"};
    summary.nightEventIds = {"CHOICE", "GONE"};
    night::Family family(summary);
    checkMembers(family, false);
    if ((size & 2) != 0) family.budget.balance();
    family.applyBudget();
    checkMembers(family, true);
    (void)night::Family::getSummary(*GameState::instance->facts);
  } catch (...) {
    std::abort();
  }
  GameState::instance.reset();
  return 0;
}
