/*
 * Keeps the score and time of one run and carries it to its end. Outcomes enter through
 * handleAction, which changes score and clock; a negative score, an ending outcome or the time
 * limit leads to queEnd, after which onEnterFrame counts down and calls end. Nothing can be queued
 * before start sets running. Results leave through static callbacks shared between runs, each
 * skipped when unset.
 */
#include "entrants/Endless.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/Num.h"
#include "data/EndlessResult.h"
#include "data/Endlesses.h"
#include "media/Speaker.h"

namespace endless {

std::function<void(const std::string&, int32_t, int32_t)> Endless::whenRecordScore;
std::function<void(const std::shared_ptr<const Result>&)> Endless::whenShowResult;

namespace {

// Adds in double, where two int32_t values cannot overflow, and clamps before truncating:
// 2147483647 plus 5 stays 2147483647.
int32_t clampedSum(int32_t a, double b) {
  const double sum = static_cast<double>(a) + b;
  return Num::truncToInt(
      std::clamp<double>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

Endless::Endless() { clock.start(); }

Endless::Endless(std::shared_ptr<const Course> course_, std::shared_ptr<const Style> style_)
    : course(std::move(course_)), style(std::move(style_)) {
  if (style) id.styleId = style->id;
  if (course) id.courseId = course->id;
  clock.start();
}

Endless::Endless(const Id& id_)
    : id(id_),
      course(data::Endlesses::getCourse(id_.courseId)),
      style(data::Endlesses::getStyle(id_.styleId)) {
  clock.start();
}

void Endless::start() {
  clock.start();
  running = true;
}

void Endless::handleAction(const std::string& actionId) {
  if (endCountdown > 0 || !style) return;
  const Action* action = style->getAction(actionId);
  if (action == nullptr) return;
  int32_t& count = actionCounts[actionId];
  // The count before this outcome, so growth begins at zero: if transform gives 10 and
  // scoreDeltaDelta is 5, the first three outcomes are worth 10, 15 and 20.
  const int32_t n = count;
  if (count < std::numeric_limits<int32_t>::max()) ++count;

  if (action->scoreDelta != 0) {
    const int32_t base = style->scoreScale.transform(action->scoreDelta, clock.get_time());
    // The multiplier scales scoreDelta only, not the growth.
    const int32_t points = clampedSum(0, static_cast<double>(action->scoreDeltaDelta) * n + base);
    score = clampedSum(score, points);
    scoreMax = std::max(score, scoreMax);
    notify(Notification::addScore(points));
    if (score < 0) queEnd();
  }
  if (action->timeDelta != 0) {
    // A positive timeDelta moves the clock back, which leaves more time before the limit; a
    // negative one uses time up.
    clock.setTime(clock.get_time() - action->timeDelta);
    notify(Notification::loseTime(action->timeDelta));
  }
  if (action->endGame) queEnd();
}

void Endless::queEnd() {
  if (endCountdown > 0 || !running) return;
  endCountdown = kEndCountdown;
  Speaker::play("border-foghorn");
  notify(Notification::endGame());
}

void Endless::onEnterFrame() {
  if (!running) return;
  clock.update();
  if (endCountdown > 0) {
    endCountdown -= clock.get_dt();
    if (endCountdown <= 0) end();
  } else if (style && style->get_hasTimeLimit() && clock.get_time() > style->timeLimit) {
    queEnd();
  }
}

void Endless::end(bool force) {
  if (!running && !force) return;
  // Cleared before the callbacks run, so an unforced end called from inside one of them returns at
  // once.
  running = false;
  std::shared_ptr<const Result> fresh;
  if (!ended_) {
    ended_ = true;
    const int32_t reported = get_reportedScore();
    // Time given back may have put the clock below zero: no time at all.
    const double time = std::max(0.0, clock.get_time());
    if (whenRecordScore) whenRecordScore(get_leaderboardId(), reported, Num::truncToInt(time));
    fresh = std::make_shared<const Result>(style, course, reported, time);
  }
  if (whenShowResult) whenShowResult(fresh);
}

int32_t Endless::get_reportedScore() const { return style && style->reportScoreMax ? scoreMax : score; }

std::string Endless::get_leaderboardId() const {
  return (style ? style->leaderboardIdFragment : std::string()) + " " +
         (course ? course->leaderboardIdFragment : std::string());
}

void Endless::notify(const Notification& notification) {
  if (whenNotifyScoreboard) whenNotifyScoreboard(notification);
}

// Affects runs already under way too: one that ends afterwards is still marked as ended, but its
// score is not recorded.
void Endless::reset() {
  whenRecordScore = nullptr;
  whenShowResult = nullptr;
}

}  // namespace endless
