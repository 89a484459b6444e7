#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "data/EndlessCourse.h"
#include "data/EndlessId.h"
#include "data/EndlessStyle.h"

namespace endless {

class Result;

// What a run tells its scoreboard: points just added (negative for a loss),
// seconds given or taken (the action's own sign), or that the end is
// queued.
struct Notification {
  enum Kind { ADD_SCORE, LOSE_TIME, END_GAME };
  Kind kind = ADD_SCORE;
  int32_t value = 0;

  static Notification addScore(int32_t points) { return {ADD_SCORE, points}; }
  static Notification loseTime(int32_t seconds) { return {LOSE_TIME, seconds}; }
  static Notification endGame() { return {END_GAME, 0}; }
  bool operator==(const Notification& other) const = default;
};

// One endless run: a working day at the booth played for points under one
// style on one course. The endless screen makes it; the day of the run
// keeps it (Day::endless); the booth starts it at the first entrant and
// steps it every frame; the visit engine reports every finished visit
// ("mistake", "detain" or "process"); the scoreboard listens.
//
// The run keeps its own clock, which stands still until start and while
// the game is paused. It ends when the score falls below 0, an outcome
// says so, or the clock passes the style's time limit: the end is queued
// with a foghorn, 5 s of countdown follow (outcomes are ignored then), and
// end records the score and shows the result on the endless screen.
//
// Recording and the change of screen belong to layers above the day's; the
// game binds them at start-up (whenRecordScore, whenShowResult).
class Endless {
 public:
  static constexpr double kEndCountdown = 5;

  // A run of no style or course (the day table's checks, tests).
  Endless();
  // A run of these two; its leaderboard id is made from their fragments.
  Endless(std::shared_ptr<const Course> course, std::shared_ptr<const Style> style);
  // A run of the id's style and course. Throws "Endless style not found: "
  // or "Endless course not found: " + id for an id naming neither.
  explicit Endless(const Id& id);

  Id id;
  Clock clock;
  std::shared_ptr<const Course> course;
  std::shared_ptr<const Style> style;
  // The single listener (the scoreboard sets it and clears it).
  std::function<void(const Notification&)> whenNotifyScoreboard;
  int32_t score = 0;
  // The highest score after any scored outcome.
  int32_t scoreMax = 0;
  bool running = false;
  // 0 while the run goes on; counts down from kEndCountdown once queued.
  double endCountdown = 0;
  // How many times each action id has been handled.
  std::map<std::string, int32_t> actionCounts;

  // The clock from 0 now; running.
  void start();
  // Scores one outcome (ignored while the end is queued and for ids the
  // style does not score). The k-th time an action is worth
  // scoreDeltaDelta x (k - 1) + scoreDelta x the multiplier at the run's
  // time, cut toward zero and held within the Int range; so is the score.
  void handleAction(const std::string& actionId);
  // Queues the end once, only while running: countdown, foghorn,
  // END_GAME.
  void queEnd();
  // While running: the clock steps (at most 0.1 s a frame); a queued end
  // counts down and ends the run at 0; otherwise a clock strictly past the
  // time limit queues the end.
  void onEnterFrame();
  // Ends the run (without force only while running): records the best
  // score (reportScoreMax) or the last one with the clock's whole seconds
  // (none when time given back put the clock below zero),
  // leaves the result for the endless screen and asks for it. A run records
  // once: ending it again (the main menu during the fade) only asks for the
  // endless screen again.
  void end(bool force = false);

  // The recorded score: scoreMax when the style says so, else score.
  int32_t get_reportedScore() const;
  // The key of the run's best score: the style's and the course's
  // leaderboard fragments joined by a space.
  std::string get_leaderboardId() const;
  bool get_hasEnded() const { return ended_; }

  // Set by the game: records a finished run's score (leaderboard id,
  // score, whole seconds), and changes to the endless screen, which shows
  // `fresh`: the run's result when it has just ended, null when end is
  // called again on a run that had ended.
  static std::function<void(const std::string& leaderboardId, int32_t score, int32_t seconds)>
      whenRecordScore;
  static std::function<void(const std::shared_ptr<const Result>& fresh)> whenShowResult;
  static void reset();

 private:
  void notify(const Notification& notification);
  bool ended_ = false;
};

}  // namespace endless
