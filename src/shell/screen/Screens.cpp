#include "shell/screen/Screens.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "booth/Booth.h"
#include "data/Days.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "media/Speaker.h"
#include "shell/CommandLine.h"
#include "shell/Game.h"
#include "shell/Story.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/borderdev/BorderDevScreen.h"
#include "shell/screen/credits/CreditScreen.h"
#include "shell/screen/day/DayScreen.h"
#include "shell/screen/end/EndScreen.h"
#include "shell/screen/endless/EndlessScreen.h"
#include "shell/screen/fastday/FastDayScreen.h"
#include "shell/screen/intro/IntroScreen.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/pause/PauseScreen.h"
#include "shell/screen/settings/SettingsScreen.h"
#include "shell/screen/testcard/TestCardScreen.h"
#include "shell/screen/title/TitleScreen.h"

namespace screen {

namespace {

using Builder = std::shared_ptr<GameScreen> (*)();

std::shared_ptr<Day> gameDay() { return Game::instance != nullptr ? Game::instance->day : nullptr; }

// In the order the game's screen switch tests the names. The story's
// screens ("credit", "day", "end", "endless", "intro", "load", "news",
// "night", "settings", "title") join as they are built.
const std::pair<const char*, Builder> kTable[] = {
    {Screens::kBorderDev,
     [] {
       return std::static_pointer_cast<GameScreen>(
           std::make_shared<BorderDevScreen>(CommandLine::devScreenDay.value_or(0)));
     }},
    {"credit", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<CreditScreen>()); }},
    // The working day of the game's day (Story::prepareScreen gives one).
    {"day", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<DayScreen>(gameDay())); }},
    {"empty", [] { return std::make_shared<GameScreen>(); }},
    // The ending the game keeps (Story::fadeToEnd); "End not found: " for none.
    {"end",
     [] {
       const std::string id =
           Game::instance && Game::instance->endId ? *Game::instance->endId : std::string();
       return std::static_pointer_cast<GameScreen>(std::make_shared<EndScreen>(id));
     }},
    // Endless mode's menu; a run's day comes back to it with the result.
    {"endless", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<EndlessScreen>()); }},
    {"intro", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<IntroScreen>()); }},
    {"load", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<LoadScreen>()); }},
    // The night and the newspaper are built for the game's day.
    {"news", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<NewsScreen>(gameDay())); }},
    {"night", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<NightScreen>(gameDay())); }},
    {FastDayScreen::kName,
     [] {
       auto day = Game::instance != nullptr ? Game::instance->day : nullptr;
       if (!day) day = data::Days::getDay(Story::currentDayId());
       return std::static_pointer_cast<GameScreen>(std::make_shared<FastDayScreen>(day));
     }},
    {Screens::kTestCard,
     [] { return std::static_pointer_cast<GameScreen>(std::make_shared<TestCardScreen>()); }},
    {"settings", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<SettingsScreen>()); }},
    {"title", [] { return std::static_pointer_cast<GameScreen>(std::make_shared<TitleScreen>()); }},
};

// Measured: each of these takes one to four milliseconds to decode.
const std::pair<const char*, std::vector<std::string>> kLargePictures[] = {
    {"day",
     {"assets/CheckpointBack.png", "assets/BorderAnim.png", "assets/Desk.png", "assets/rerivi/RulesPage.png",
      "assets/ConsoleUnder.png", "assets/BoothWall.png", "assets/Shutter.png"}},
    {"night", {"assets/NightReport.png"}},
    {"news", {"assets/News.png"}},
};

Builder find(const std::string& name) {
  for (const auto& [known, builder] : kTable) {
    if (name == known) return builder;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> Screens::largePicturesOf(const std::string& name) {
  for (const auto& [known, pictures] : kLargePictures) {
    if (name == known) return pictures;
  }
  return {};
}

std::vector<std::function<void()>> Screens::warmUpsOf(const std::string& name) {
  std::vector<std::function<void()>> steps;
  if (name == "day") {
    for (const char* id : {booth::Booth::kBorderAmbientSound, booth::Booth::kBoothAmbientSound})
      steps.emplace_back([id] { Speaker::loadAhead(id); });
  }
  if (name == "day" || name == "night" || name == "news") {
    for (const data::Fonts::FontDefPtr& font : data::Fonts::getAll())
      steps.emplace_back([font] { font->get_font(); });
  }
  return steps;
}

bool Screens::has(const std::string& name) { return find(name) != nullptr; }

bool Screens::isDevelopment(const std::string& name) { return name == kTestCard || name == kBorderDev; }

std::shared_ptr<GameScreen> Screens::make(const std::string& name) {
  const Builder builder = find(name);
  if (builder == nullptr) throw std::runtime_error("Screen not found: " + name);
  return builder();
}

std::shared_ptr<GameScreen> Screens::makePause() { return std::make_shared<PauseScreen>(); }

}  // namespace screen
