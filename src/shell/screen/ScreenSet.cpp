/*
 * Turns a screen name into the name it builds, then into a builder. Builders added at set-up win
 * over the table's rows, and an empty one ends the search, so has and make agree on a hidden
 * screen. Start-up asks has before it settles on "day" or "title".
 */
#include "shell/screen/ScreenSet.h"

#include <stdexcept>

#include "media/Debug.h"
#include "shell/Options.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/Screens.h"

namespace screen {

std::string ScreenSet::builtName(const std::string& name) const {
  return Screens::builtName(name, fastBooth_);
}

bool ScreenSet::has(const std::string& name) const {
  const std::string built = builtName(name);
  const auto extra = extra_.find(built);
  if (extra != extra_.end()) return static_cast<bool>(extra->second);
  return Screens::has(built);
}

std::shared_ptr<GameScreen> ScreenSet::make(const std::string& name, ScreenHost& host) const {
  const std::string built = builtName(name);
  const auto extra = extra_.find(built);
  if (extra != extra_.end()) {
    if (!extra->second) throw std::runtime_error("Screen not found: " + built);
    return extra->second(host);
  }
  return Screens::make(built, host);
}

std::shared_ptr<GameScreen> ScreenSet::makePause(ScreenHost& host) const {
  return makePause_ ? makePause_(host) : Screens::makePause(host);
}

std::string ScreenSet::firstName(const Options& options) const {
  const auto& devScreen = options.devScreen;
  // A name counts here only if the table marks it as development; asking for "night" falls through
  // to the choices below.
  if (devScreen && Screens::isDevelopment(*devScreen)) {
    return *devScreen;
  }
  if (Debug::skipSlowStuff && has("day")) return "day";
  if (has("title")) return "title";
  return Screens::kTestCard;
}

// The lists come from the table alone, so a screen replaced through extra_ still gets its row's
// pictures.
std::vector<std::string> ScreenSet::largePicturesOf(const std::string& name) const {
  return Screens::largePicturesOf(builtName(name));
}

std::vector<std::function<bool()>> ScreenSet::warmUpsOf(const std::string& name) const {
  return Screens::warmUpsOf(builtName(name));
}

}  // namespace screen
