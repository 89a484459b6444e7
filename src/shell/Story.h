#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/StoryHost.h"

struct Options;

namespace endless {
class Endless;
}

// The story's way through the game object's screens: the day the day,
// night and news screens are built for (from the fact "Game/Day"), the
// next day, the ending, an endless run's day and the development jumps.
// Each asks its host (StoryHost) for the screen.
class Story {
 public:
  explicit Story(StoryHost& host) : host_(host) {}
  Story(const Story&) = delete;
  Story& operator=(const Story&) = delete;

  // "Game/Day"; 1 without a game state.
  static int32_t currentDayId();
  // Logs that the story cannot show the screen and keeps the notice.
  void reportMissingScreen(const std::string& name);
  // What the title should tell the player, once; nothing when all is well.
  std::optional<std::string> takeNotice();

  // "Game/Day" + 1, a save point, the new day, then the news.
  void advanceToNextDay();
  void fadeToEnd(const std::string& id);
  // The day of an endless run, then the day screen.
  void fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run);
  // Development jumps: "Game/Day" = number and its day, then the news or
  // the night.
  void skipToDay(int32_t dayNumber, bool reload = true);
  void skipToNight(int32_t dayNumber);
  // Development: plays one entrant by id as the day's only entrant
  // ("TIME_BOMBER" comes with "PRISON_GUARD_BOMB"), on that day, else on
  // the first day that lists the entrant (day 100 when none does); with
  // clear, from an empty game state.
  void testTraveler(const std::string& travelerId, bool clear = false,
                    std::optional<int32_t> onDay = std::nullopt);
  // Development: the start of that day, through the morning paper when the
  // game has that screen (skipToDay without reload), else "Game/Day" =
  // number and straight to the day.
  void jumpToDay(int32_t dayNumber);

  // Before a screen is built: the title forgets the day and the ending; the
  // day, night and news screens get the day (made from "Game/Day" when
  // there is none; a day the table lacks gives the title instead).
  void prepareScreen(std::string& name);

  // The first screen at start-up, as the command line's switches ask: the
  // fast test booth, a soak run from the title, a test scenario, else the
  // stored game when it resumes, else the first screen.
  void begin(const Options& options);

 private:
  void resumeOrStart();
  // Development: the story from the test scenario of that id; false (and a
  // line on the output) when there is no such scenario.
  bool startScenario(const std::string& id);

  StoryHost& host_;
  std::optional<std::string> notice_;
};
