/*
 * Checks how command-line arguments become the static switches of CommandLine. A helper parses one
 * argument list and flattens the resulting statics into a single line, so a table of cases can
 * compare whole outcomes as strings. Because the switches are static, they outlive each call, and
 * the second test checks that nothing carries over from one parse to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {

// The statics after parsing, as one line: the switches that are on, in a
// fixed order, with their values.
std::string parse(const std::vector<std::string>& args) {
  CommandLine::parse(args);
  std::string text;
  if (CommandLine::forceWindow) text += " win";
  if (CommandLine::soak) text += " soak=" + *CommandLine::soak;
  if (CommandLine::scenario) text += " scenario=" + *CommandLine::scenario;
  if (CommandLine::forceSoftwareRendering) text += " softren";
  if (CommandLine::exportLoc) text += " exportloc";
  if (CommandLine::regenerateSaveDir) text += " regensaves=" + *CommandLine::regenerateSaveDir;
  // Only the presence of mod arguments is shown, so a case that sets them unexpectedly still fails
  // its comparison.
  if (!CommandLine::modArgs.empty()) text += " mods";
  if (CommandLine::devScreen) text += " screen=" + *CommandLine::devScreen;
  if (CommandLine::devScreenDay) text += " day=" + std::to_string(*CommandLine::devScreenDay);
  if (CommandLine::fastBooth) text += " fastbooth";
  // No leading space here: the day joins the switch before it, so 3 gives "fastbooth=3".
  if (CommandLine::fastBoothDay) text += "=" + std::to_string(*CommandLine::fastBoothDay);
  // Drops the leading space of the first entry. The empty case is kept apart because substr(1) on
  // an empty string throws.
  return text.empty() ? text : text.substr(1);
}

}  // namespace

// The expected text follows the helper's order, not that of the arguments. A rejected day such as
// "07" or "1000" leaves the switch on without a value.
TEST(CommandLine, ReadsTheSwitchesExactly) {
  const struct {
    std::vector<std::string> args;
    const char* parsed;
  } cases[] = {
      {{}, ""},
      {{"win"}, "win"},
      {{"WIN", "Win", "-win", "win "}, ""},
      {{"soak", "day-5-3"}, "soak=day-5-3"},
      // A switch's value is not read as a switch.
      {{"soak", "win"}, "soak=win"},
      {{"win", "soak"}, "win"},
      {{"softren", "exportloc"}, "softren exportloc"},
      {{"regensaves", "/tmp/out", "win"}, "win regensaves=/tmp/out"},
      {{"regensaves", "softren"}, "regensaves=softren"},
      {{"regensaves"}, ""},
      {{"soak", "a", "soak", "b"}, "soak=b"},
      {{"--help", "anything", "win"}, "win"},
      {{"scenario", "Night 4: a cold flat", "win"}, "win scenario=Night 4: a cold flat"},
      {{"scenario"}, ""},
      // A development screen, with the day it shows when a number follows.
      {{"screen", "borderdev"}, "screen=borderdev"},
      {{"screen", "borderdev", "6", "win"}, "win screen=borderdev day=6"},
      {{"screen", "borderdev", "win"}, "win screen=borderdev"},
      {{"screen", "borderdev", "0"}, "screen=borderdev"},
      {{"screen"}, ""},
      // The fast booth, on a day when a day number follows.
      {{"fastbooth"}, "fastbooth"},
      {{"fastbooth", "3"}, "fastbooth=3"},
      {{"fastbooth", "999", "win"}, "win fastbooth=999"},
      {{"fastbooth", "win"}, "win fastbooth"},
      {{"fastbooth", "0"}, "fastbooth"},
      {{"fastbooth", "07"}, "fastbooth"},
      {{"fastbooth", "1000"}, "fastbooth"},
      {{"fastbooth", "-2"}, "fastbooth"},
      {{"fastbooth", "3x"}, "fastbooth"},
  };
  for (const auto& c : cases) {
    std::string text;
    // Brackets keep argument boundaries and stray spaces visible in a failure message, as in "[win
    // ]".
    for (const auto& a : c.args) text += "[" + a + "]";
    EXPECT_EQ(parse(c.args), c.parsed) << text;
  }
}

TEST(CommandLine, ASecondParseStartsFromTheDefaults) {
  EXPECT_EQ(parse({"win", "soak", "x", "softren", "regensaves", "y", "scenario", "z"}),
            "win soak=x scenario=z softren regensaves=y");
  // Any switch left from the parse above would appear beside "exportloc".
  EXPECT_EQ(parse({"exportloc"}), "exportloc");
  CommandLine::reset();
  EXPECT_EQ(parse({}), "");
}
