/*
 * Reads the arguments once from left to right into the statics. A switch that takes a value moves
 * i past it, so the value is not matched as a switch; optional numbers are looked at first and
 * skipped only when they are accepted.
 */
#include "shell/CommandLine.h"

#include "core/Num.h"

namespace {

// At most three digits without a leading zero means 1 to 999, so the later std::stoi cannot fail
// or overflow. "007" and "1000" are refused and read as the next argument.
bool isFastBoothDayArg(const std::string& text) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

void CommandLine::reset() {
  forceWindow = false;
  soak.reset();
  headless = false;
  seed.reset();
  dev = false;
  scenario.reset();
  fastBooth = false;
  fastBoothDay.reset();
  forceSoftwareRendering = false;
  exportLoc = false;
  regenerateSaveDir.reset();
  modArgs.clear();
  devScreen.reset();
  devScreenDay.reset();
}

void CommandLine::parse(const std::vector<std::string>& args) {
  reset();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "win") {
      forceWindow = true;
    } else if (arg == "soak") {
      if (hasValue) soak = args[++i];
    } else if (arg == "headless") {
      headless = true;
    } else if (arg == "seed") {
      if (hasValue) {
        // The sign is checked before the cast, which would turn -1 into a huge seed. A refused
        // value stays in place for the next turn of the loop.
        if (const auto n = Num::tryParseInt(args[i + 1]); n && *n >= 0) {
          seed = static_cast<uint64_t>(*n);
          ++i;
        }
      }
    } else if (arg == "dev") {
      dev = true;
    } else if (arg == "scenario") {
      if (hasValue) scenario = args[++i];
    } else if (arg == "fastbooth") {
      fastBooth = true;
      if (hasValue && isFastBoothDayArg(args[i + 1])) fastBoothDay = std::stoi(args[++i]);
    } else if (arg == "exportloc") {
      exportLoc = true;
    } else if (arg == "softren") {
      forceSoftwareRendering = true;
    } else if (arg == "regensaves") {
      if (hasValue) regenerateSaveDir = args[++i];
    } else if (arg == "screen") {
      if (hasValue) devScreen = args[++i];
      // Checked afresh because i may have moved past the screen's name, which makes hasValue out
      // of date.
      if (devScreen && i + 1 < args.size()) {
        if (const auto day = Num::tryParseInt(args[i + 1]); day && *day > 0) {
          devScreenDay = *day;
          ++i;
        }
      }
    }
  }
}
