#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/DisplayObjectContainer.h"
#include "shell/screen/ScreenHost.h"

// A host for a screen built without the game: it writes what the screen
// asks of it into `calls` ("fade news", "fade night instant", "end
// ENDING", "shake 1 2", "toggle pause", "main menu", "flash 1", "next day",
// "endless day", "store day", "quit", "test ENTRANT", "jump DAY", "soak
// ID"), answers hasScreen from `screens`
// and gives `day`, `ending`, `notice` and `endlessResult` (once), `beat`, `built`, `rootContainer`
// (none: a screen without a game around it) and `switches` (the command
// line) as they are set.
class FakeHost : public screen::ScreenHost {
 public:
  std::vector<std::string> calls;
  std::set<std::string> screens;
  std::shared_ptr<Day> day;
  std::optional<std::string> ending;
  std::optional<std::string> notice;
  std::shared_ptr<const endless::Result> endlessResult;
  double beat = 0;
  bool endlessRun = false;
  uint64_t built = 0;
  std::shared_ptr<kit::DisplayObjectContainer> rootContainer;
  Options switches;

  void fadeToScreen(const std::string& name, bool instant = false) override {
    calls.push_back("fade " + name + (instant ? " instant" : ""));
  }
  void fadeToMainMenu() override { calls.push_back("main menu"); }
  void flashToTitle(double duration) override { calls.push_back("flash " + number(duration)); }
  bool hasScreen(const std::string& name) const override { return screens.count(name) > 0; }
  bool inEndlessRun() const override { return endlessRun; }
  void togglePause() override { calls.push_back("toggle pause"); }
  uint64_t screensBuilt() const override { return built; }
  void advanceToNextDay() override { calls.push_back("next day"); }
  void fadeToEnd(const std::string& endId) override { calls.push_back("end " + endId); }
  void fadeToEndlessDay(const std::shared_ptr<endless::Endless>&) override { calls.push_back("endless day"); }
  std::optional<std::string> takeNotice() override {
    std::optional<std::string> told;
    told.swap(notice);
    return told;
  }
  std::shared_ptr<const endless::Result> takeEndlessResult() override {
    std::shared_ptr<const endless::Result> taken;
    taken.swap(endlessResult);
    return taken;
  }
  std::shared_ptr<Day> currentDay() const override { return day; }
  std::optional<std::string> currentEnding() const override { return ending; }
  void shake(double duration = 1.0, double magnitude = 2.0) override {
    calls.push_back("shake " + number(duration) + " " + number(magnitude));
  }
  double musicBeat() const override { return beat; }
  void storeDay() override { calls.push_back("store day"); }
  std::shared_ptr<kit::DisplayObjectContainer> root() override { return rootContainer; }
  void quit() override { calls.push_back("quit"); }
  const Options& options() const override { return switches; }
  void testTraveler(const std::string& travelerId) override { calls.push_back("test " + travelerId); }
  void jumpToDay(int32_t dayNumber) override { calls.push_back("jump " + std::to_string(dayNumber)); }
  void startSoak(const std::string& soakId) override { calls.push_back("soak " + soakId); }

  // The calls so far, and none after.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

 private:
  static std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
};
