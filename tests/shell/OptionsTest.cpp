#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Options.h"

namespace {

// The value parsed, as one line: the switches that are on, in a fixed
// order, with their values.
std::string parse(const std::vector<std::string>& args) {
  const Options o = Options::parse(args);
  std::string text;
  if (o.forceWindow) text += " win";
  if (o.soak) text += " soak=" + *o.soak;
  if (o.seed) text += " seed=" + std::to_string(*o.seed);
  if (o.soakFromDay) text += " from=" + std::to_string(*o.soakFromDay);
  if (o.scenario) text += " scenario=" + *o.scenario;
  if (o.forceSoftwareRendering) text += " softren";
  if (o.exportLoc) text += " exportloc";
  if (o.regenerateSaveDir) text += " regensaves=" + *o.regenerateSaveDir;
  if (!o.modArgs.empty()) text += " mods";
  if (o.devScreen) text += " screen=" + *o.devScreen;
  if (o.devScreenDay) text += " day=" + std::to_string(*o.devScreenDay);
  if (o.fastBooth) text += " fastbooth";
  if (o.fastBoothDay) text += "=" + std::to_string(*o.fastBoothDay);
  return text.empty() ? text : text.substr(1);
}

}  // namespace

TEST(Options, ReadsTheSwitchesExactly) {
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
      // A soak run's seed and the day it goes on from, when numbers follow.
      {{"soak", "full", "seed", "5", "from", "18", "win"}, "win soak=full seed=5 from=18"},
      {{"seed", "0"}, "seed=0"},
      {{"seed", "-1", "win"}, "win"},
      {{"seed", "win"}, "win"},
      {{"from", "0", "win"}, "win"},
      {{"from", "x"}, ""},
      {{"from"}, ""},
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
    for (const auto& a : c.args) text += "[" + a + "]";
    EXPECT_EQ(parse(c.args), c.parsed) << text;
  }
}

TEST(Options, ASecondParseStartsFromTheDefaults) {
  EXPECT_EQ(parse({"win", "soak", "x", "softren", "regensaves", "y", "scenario", "z"}),
            "win soak=x scenario=z softren regensaves=y");
  EXPECT_EQ(parse({"exportloc"}), "exportloc");
  EXPECT_EQ(parse({}), "");
}
