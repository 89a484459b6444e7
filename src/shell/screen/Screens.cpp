#include "shell/screen/Screens.h"

#include <stdexcept>
#include <utility>

#include "data/Days.h"
#include "shell/CommandLine.h"
#include "shell/Story.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenHost.h"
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

template <typename T, typename... Args>
std::shared_ptr<GameScreen> made(Args&&... args) {
  return std::static_pointer_cast<GameScreen>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace

const std::vector<ScreenRow>& Screens::rows() {
  // The pictures measured at one to four milliseconds each to decode.
  static const std::vector<ScreenRow> kRows = {
      // name, builder, story, needs day, development, snapshot, large pictures
      {kBorderDev,
       [](ScreenHost& host) { return made<BorderDevScreen>(host, CommandLine::devScreenDay.value_or(0)); },
       false,
       false,
       true,
       std::nullopt,
       {}},
      {"credit",
       [](ScreenHost& host) { return made<CreditScreen>(host); },
       true,
       false,
       false,
       std::nullopt,
       {}},
      // The working day of the game's day.
      {"day",
       [](ScreenHost& host) { return made<DayScreen>(host, host.currentDay()); },
       true,
       true,
       false,
       stash::Screen::DAY,
       {"assets/CheckpointBack.png", "assets/BorderAnim.png", "assets/Desk.png",
        "assets/rerivi/RulesPage.png", "assets/ConsoleUnder.png", "assets/BoothWall.png",
        "assets/Shutter.png"}},
      {"empty",
       [](ScreenHost& host) { return std::make_shared<GameScreen>(host); },
       false,
       false,
       false,
       std::nullopt,
       {}},
      // The ending the game keeps (Story::fadeToEnd); "End not found: " for none.
      {"end",
       [](ScreenHost& host) { return made<EndScreen>(host, host.currentEnding().value_or("")); },
       true,
       false,
       false,
       stash::Screen::END,
       {}},
      // Endless mode's menu; a run's day comes back to it with the result.
      {"endless",
       [](ScreenHost& host) { return made<EndlessScreen>(host); },
       true,
       false,
       false,
       std::nullopt,
       {}},
      {"intro",
       [](ScreenHost& host) { return made<IntroScreen>(host); },
       true,
       false,
       false,
       std::nullopt,
       {}},
      {"load", [](ScreenHost& host) { return made<LoadScreen>(host); }, true, false, false, std::nullopt, {}},
      // The night and the newspaper are built for the game's day.
      {"news",
       [](ScreenHost& host) { return made<NewsScreen>(host, host.currentDay()); },
       true,
       true,
       false,
       std::nullopt,
       {"assets/News.png"}},
      {"night",
       [](ScreenHost& host) { return made<NightScreen>(host, host.currentDay()); },
       true,
       true,
       false,
       stash::Screen::NIGHT,
       {"assets/NightReport.png"}},
      // The stand-in of the day screen (the command line's "fastbooth").
      {FastDayScreen::kName,
       [](ScreenHost& host) {
         auto day = host.currentDay();
         if (!day) day = data::Days::getDay(Story::currentDayId());
         return made<FastDayScreen>(host, day);
       },
       false,
       false,
       false,
       std::nullopt,
       {}},
      {kTestCard,
       [](ScreenHost& host) { return made<TestCardScreen>(host); },
       false,
       false,
       true,
       std::nullopt,
       {}},
      {"settings",
       [](ScreenHost& host) { return made<SettingsScreen>(host); },
       false,
       false,
       false,
       std::nullopt,
       {}},
      {"title",
       [](ScreenHost& host) { return made<TitleScreen>(host); },
       false,
       false,
       false,
       std::nullopt,
       {}},
  };
  return kRows;
}

const ScreenRow* Screens::find(const std::string& name) {
  for (const ScreenRow& row : rows()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

bool Screens::has(const std::string& name) { return find(name) != nullptr; }

bool Screens::isDevelopment(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->development;
}

bool Screens::isStory(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->story;
}

bool Screens::needsDay(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->needsDay;
}

std::string Screens::forSnapshot(stash::Screen snapshot) {
  for (const ScreenRow& row : rows()) {
    if (row.snapshot == snapshot) return row.name;
  }
  return "";
}

std::string Screens::builtName(const std::string& name, bool fastBooth) {
  return name == "day" && fastBooth ? FastDayScreen::kName : name;
}

std::shared_ptr<GameScreen> Screens::make(const std::string& name, ScreenHost& host) {
  const ScreenRow* row = find(name);
  if (row == nullptr) throw std::runtime_error("Screen not found: " + name);
  return row->make(host);
}

std::shared_ptr<GameScreen> Screens::makePause(ScreenHost& host) {
  return std::make_shared<PauseScreen>(host);
}

std::vector<std::string> Screens::largePicturesOf(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr ? row->largePictures : std::vector<std::string>();
}

}  // namespace screen
