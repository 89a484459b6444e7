/*
 * Picks the exit walk through a chain of early returns, so the order of the tests is their
 * priority and moving one changes which walk wins.
 */
#include "rules/engine/LeaveDir.h"

#include "entrants/Traveler.h"

namespace booth {

LeaveDir::Answer LeaveDir::get(bool approved, const Traveler* traveler) {
  const std::string base = approved ? "right" : "left";
  if (traveler == nullptr) return {base, std::nullopt};
  if (traveler->get_hasBomb() && base == "right") return {"right-bomb", kPreventForGood};
  if (traveler->special) {
    if (*traveler->special == "guardright") return {"right-guard", std::nullopt};
    if (*traveler->special == "guardleft") return {"left-guard", std::nullopt};
    if (*traveler->special == "boss") return {"right-boss", std::nullopt};
  }
  if (traveler->poisoned) return {base + "-poisoned", kPreventForGood};
  if (traveler->customLeaveDir) {
    // rfind at position 0 is a prefix test: for base "left", "left-run" is used, while "right-run"
    // falls through to plain "left".
    const std::string& custom = *traveler->customLeaveDir;
    if (custom.rfind(base + "-", 0) == 0) return {custom, kPreventAfterCustomExit};
  }
  return {base, std::nullopt};
}

}  // namespace booth
