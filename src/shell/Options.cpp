/*
 * Reads the argument list into one Options value in a single pass from left to right. The loop
 * index is shared with the value readers, which move it onto what they consume, so a value is not
 * looked at again as a switch.
 */
#include "shell/Options.h"

#include "core/Num.h"

namespace {

// At most three digits and no leading zero, so std::stoi below cannot fail or overflow: "7" and
// "999" pass, "0", "07" and "1000" do not.
bool isFastBoothDayArg(const std::string& text) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The number after args[i] when there is one and it is at least `least`,
// and then i is moved onto it; otherwise nothing, and i stays.
std::optional<int32_t> takeNumber(const std::vector<std::string>& args, size_t& i, int32_t least) {
  if (i + 1 >= args.size()) return std::nullopt;
  const std::optional<int32_t> n = Num::tryParseInt(args[i + 1]);
  if (!n || *n < least) return std::nullopt;
  ++i;
  return n;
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
      // The floor of 0 keeps the unsigned cast from wrapping: "seed -1" sets nothing, and "-1" is
      // then passed over as an unknown argument.
      if (const auto n = takeNumber(args, i, 0)) o.seed = static_cast<uint64_t>(*n);
    } else if (arg == "from") {
      if (const auto n = takeNumber(args, i, 1)) o.soakFromDay = n;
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
      // A day is looked for only once a name was taken; i then stands on the name.
      if (o.devScreen) {
        if (const auto day = takeNumber(args, i, 1)) o.devScreenDay = day;
      }
    }
  }
  return o;
}
