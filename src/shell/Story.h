#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Day;
struct Options;

namespace endless {
class Endless;
}
namespace stash {
class StashedGame;
}

// The story's way through the game object's screens: the day the day,
// night and news screens are built for (from the fact "Game/Day"), the
// next day, the ending, an endless run's day and the development jumps.
// Each asks its host for the screen.
class Story {
 public:
  // What the story (and the snapshots of a game in progress) steer of the
  // game object, which implements it.
  class Host {
   public:
    virtual ~Host() = default;
    // The day the day, night and news screens are built for, and the
    // ending the end screen shows.
    virtual std::shared_ptr<Day>& storyDay() = 0;
    virtual std::optional<std::string>& storyEnding() = 0;
    virtual void fadeToScreen(const std::string& name, bool instant = false) = 0;
    // Whether the game can build a screen of that name.
    virtual bool hasScreen(const std::string& name) const = 0;
    // The screen start-up shows when there is nothing to resume.
    virtual std::string firstScreenName() const = 0;
    // "day" builds the fast test booth from now on.
    virtual void useFastBooth() = 0;
    // Resumes a stored game (GameSnapshots::restoreFromStash).
    virtual bool resume(const std::shared_ptr<stash::StashedGame>& stash) = 0;
    // Starts a soak run of that id (nothing without the development
    // tools); with quitAtEnd the program ends at its ending.
    virtual void startSoak(const std::string& soakId, bool quitAtEnd) = 0;
  };

  explicit Story(Host& host) : host_(host) {}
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

  Host& host_;
  std::optional<std::string> notice_;
};
