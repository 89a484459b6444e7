#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/StoryHost.h"

class Day;

namespace endless {
class Endless;
}

// The story's way through the game object's screens: the day the day,
// night and news screens are built for (from the fact "Game/Day") and the
// ending the end screen shows, which it holds; the next day, the ending, an
// endless run's day and the development jumps. Each asks its host
// (StoryHost) for the screen.
class Story {
 public:
  explicit Story(StoryHost& host) : host_(host) {}
  Story(const Story&) = delete;
  Story& operator=(const Story&) = delete;

  // "Game/Day"; 1 without a game state.
  static int32_t currentDayId();

  // The day the day, night and news screens are built for; none until one
  // of them is asked for (then made from "Game/Day"), and after the title.
  const std::shared_ptr<Day>& day() const { return day_; }
  // The ending the end screen shows.
  const std::optional<std::string>& ending() const { return ending_; }
  // The screens are built for this day from now on (tests set one up).
  void useDay(std::shared_ptr<Day> day) { day_ = std::move(day); }

  // The day and the ending together: what a resume changes of the story
  // (GameSnapshots works out a stored game's and hands it over).
  struct Point {
    std::shared_ptr<Day> day;
    std::optional<std::string> ending;
  };
  Point point() const { return {day_, ending_}; }
  // The story at that point from now on: a resumed game's, or the one it
  // had before a resume that failed.
  void moveTo(Point point);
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

  // Development: the story from the test scenario of that id (the command
  // line's "scenario"); false (and a line on the output) when there is no
  // such scenario.
  bool playScenario(const std::string& id);

 private:
  StoryHost& host_;
  std::optional<std::string> notice_;
  std::shared_ptr<Day> day_;
  std::optional<std::string> ending_;
};
