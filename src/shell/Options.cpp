#include "shell/Options.h"

#include "core/Num.h"

namespace {

bool isFastBoothDayArg(const std::string& text) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

Options Options::parse(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "win") {
      o.forceWindow = true;
    } else if (arg == "soak") {
      if (hasValue) o.soak = args[++i];
    } else if (arg == "headless") {
      o.headless = true;
    } else if (arg == "seed") {
      if (hasValue) {
        if (const auto n = Num::tryParseInt(args[i + 1]); n && *n >= 0) {
          o.seed = static_cast<uint64_t>(*n);
          ++i;
        }
      }
    } else if (arg == "from") {
      if (hasValue) {
        if (const auto n = Num::tryParseInt(args[i + 1]); n && *n > 0) {
          o.soakFromDay = *n;
          ++i;
        }
      }
    } else if (arg == "dev") {
      o.dev = true;
    } else if (arg == "scenario") {
      if (hasValue) o.scenario = args[++i];
    } else if (arg == "fastbooth") {
      o.fastBooth = true;
      if (hasValue && isFastBoothDayArg(args[i + 1])) o.fastBoothDay = std::stoi(args[++i]);
    } else if (arg == "exportloc") {
      o.exportLoc = true;
    } else if (arg == "softren") {
      o.forceSoftwareRendering = true;
    } else if (arg == "regensaves") {
      if (hasValue) o.regenerateSaveDir = args[++i];
    } else if (arg == "screen") {
      if (hasValue) o.devScreen = args[++i];
      if (o.devScreen && i + 1 < args.size()) {
        if (const auto day = Num::tryParseInt(args[i + 1]); day && *day > 0) {
          o.devScreenDay = *day;
          ++i;
        }
      }
    }
  }
  return o;
}
