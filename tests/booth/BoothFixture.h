#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/Filer.h"
#include "booth/furniture/Shutter.h"
#include "booth/furniture/TravelerSprite.h"
#include "booth/paper/Paper.h"
#include "booth/scene/StampTray.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Fonts.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PlayingSound.h"
#include "media/PxTextField.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "support/GamePack.h"
#include "support/HeardSounds.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/SpeechChat.h"

namespace booth {

// Puts the booth into scenes a player cannot make step by step (the shift
// clock set, a state entered at once, the shutter and the curtain snapped,
// a running bomb stopped) and reads what only its own tests look at: its
// layers by name, the desk's hint, the bomb's beep countdown.
struct BoothPeer {
  static Clock& clock(Booth& booth) { return booth.clock; }
  static Stater& stater(Booth& booth) { return booth.stater; }
  static Shutter& shutter(Booth& booth) { return *booth.shutter; }
  static Curtain& curtain(Booth& booth) { return *booth.curtain; }
  static Filer& filer(Booth& booth) { return *booth.filer; }
  static void stopTimeBomb(Booth& booth) { booth.timeBombStartTime = 0; }
  static double beepCountdown(const Booth& booth) { return booth.timeBombBeepCountdown; }
  static const kit::DisplayObject& dragHint(const Booth& booth) { return *booth.dragHintTextField; }
  static const pxBitmapFont::PxTextField& shutterHint(const Booth& booth) {
    return *booth.shutterHintTextField;
  }
  // The booth's layer of that name ("wall", "wall layer", "shutter",
  // "curtain", "counter", "console picture", "desk", "shutter switch", "desk
  // layer", "console read-outs", "drop buttons", "speech", "cover"); null for
  // another name.
  static kit::DisplayObject* layer(const Booth& booth, const std::string& name) {
    const std::vector<std::pair<const char*, kit::DisplayObject*>> layers = {
        {"wall", booth.wallBitmap.get()},
        {"wall layer", booth.plaquesRootSprite.get()},
        {"shutter", booth.shutter.get()},
        {"curtain", static_cast<kit::DisplayObject*>(booth.curtain.get())},
        {"counter", booth.counterBitmap.get()},
        {"console picture", booth.consoleUnderOverBitmap.get()},
        {"desk", booth.deskSprite.get()},
        {"shutter switch", static_cast<kit::DisplayObject*>(booth.shutterSwitchButton.get())},
        {"desk layer", booth.reriviRootSprite.get()},
        {"console read-outs", static_cast<kit::DisplayObject*>(booth.consoleSprite.get())},
        {"drop buttons", booth.dropButtonClipSprite.get()},
        {"speech", static_cast<kit::DisplayObject*>(booth.speechChat.get())},
        {"cover", booth.fadeSprite.get()}};
    for (const auto& [layerName, object] : layers) {
      if (name == layerName) return object;
    }
    return nullptr;
  }
};

}  // namespace booth

namespace boothtest {

// The stamp tray as the booth sees it: it remembers what the booth asked of
// it, and `press` brings a stamp down as the real tray reports one (an 8 x 8
// imprint of the stamp's colour named by its kind).
class FakeStampTray : public booth::StampTray {
 public:
  void addToParent(kit::DisplayObjectContainer&, kit::DisplayObjectContainer&) override { added = true; }
  bool get_open() const override { return open; }
  bool set_open(bool value) override {
    if (value && !enabled) return open;
    if (value && !open && whenOpened) whenOpened();
    open = value;
    return open;
  }
  bool set_enabled(bool value) override {
    enabled = value;
    if (!value) open = false;
    return value;
  }
  bool set_reasonStampEnabled(bool value) override { return reason = value; }
  void set_whenApplyInk(InkCallback callback) override { whenApplyInk = std::move(callback); }
  void set_whenOpened(std::function<void()> callback) override { whenOpened = std::move(callback); }
  std::shared_ptr<kit::BitmapData> getInk(const std::string& inkId) const override {
    if (inkId == "approved" || inkId == "denied") return ink(inkId == "approved");
    return nullptr;
  }
  void dispose() override { ++disposed; }

  static std::shared_ptr<kit::BitmapData> ink(bool approved) {
    return kit::BitmapData::create(8, 8, true, approved ? 0xFF3E9A4A : 0xFFCC2E2E);
  }
  void press(booth::ApprovalType type, const kit::Point& stagePos) {
    whenApplyInk(type, ink(type == booth::ApprovalType::APPROVED), stagePos);
  }

  bool added = false;
  bool open = false;
  bool enabled = true;
  bool reason = false;
  int disposed = 0;
  InkCallback whenApplyInk;
  std::function<void()> whenOpened;
};

// The booth of a story day built from our content (the built asset pack,
// its texts, fonts and data), on a headless stage of the wide canvas at
// scale 1, with a fake stamp tray. Every clock moves 1/60 s an update;
// frame() runs one frame as the day screen does (the booth, then every
// state machine). The sounds the booth plays are written down (sounds()).
class BoothTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    GameState::create();
    Random::seed(4901);
    ScreenSettings::setResMult(1);
    Layout::initForWindow(570, 320);
    Clock::fixedFrameDelta = kFrame;
    std::vector<std::string> ids = {"booth-intro",    "timebomb-beep",    "booth-boom",   "poison-apply",
                                    "speech-entrant", "speech-inspector", "time-up",      "timebomb-wirecut",
                                    "border-ambient", "booth-ambient",    "shutter-drop", "shutter-rise"};
    for (const auto& id : ids) rig.writeLevelWav("assets/sound/" + id + ".wav", 0.1, 30);
    Speaker::setTextSource([ids](const std::string&) {
      std::string xml = "<sounds>";
      for (const auto& id : ids) xml += "<sound id='" + id + "'/>";
      return xml + "</sounds>";
    });
    Speaker::init();
    stage = std::make_shared<kit::Stage>(570, 320);
    tweenClock.start();
  }

  void TearDown() override {
    if (booth) booth->dispose();
    booth.reset();
    gameRoot.reset();
    stage.reset();
    Tweener::stopAll();
    Speaker::setTextSource(nullptr);
  }

  // The booth of that story day (or of the given day), on the stage.
  booth::Booth& build(int32_t dayNumber = 1) { return build(DayTables::getDay(dayNumber)); }
  booth::Booth& build(std::shared_ptr<Day> theDay) {
    booth::Booth::Options options;
    options.makeStampTray = [this](const Day&) {
      tray = std::make_shared<FakeStampTray>();
      return tray;
    };
    return build(std::move(theDay), std::move(options));
  }
  // The booth of that story day with the game's own stamp tray and inspect
  // mode, inside a game root on the stage (which takes the tray's margin
  // area).
  booth::Booth& buildReal(int32_t dayNumber) { return buildReal(DayTables::getDay(dayNumber)); }
  booth::Booth& buildReal(std::shared_ptr<Day> theDay) {
    gameRoot = std::make_shared<kit::Sprite>();
    stage->addChild(gameRoot);
    booth::Booth& built = build(std::move(theDay), booth::Booth::realParts(gameRoot));
    gameRoot->addChild(booth);
    return built;
  }
  booth::Booth& build(std::shared_ptr<Day> theDay, booth::Booth::Options options) {
    day = std::move(theDay);
    booth = booth::Booth::create(day, std::move(options));
    booth->bindGame({
        .makeDayStash = [this] { calls.push_back("makeDayStash"); },
        .fadeToScreen = [this](const std::string& s) { calls.push_back("fadeToScreen " + s); },
        .fadeToEnd = [this](const std::string& e) { calls.push_back("fadeToEnd " + e); },
        .flashToTitle = [this](double d) { calls.push_back("flashToTitle " + num(d)); },
        .shake = [this](double d, double m) { calls.push_back("shake " + num(d) + " " + num(m)); },
    });
    booth->whenTravelerLeaves = [this](const std::string& dir) { calls.push_back("travelerLeaves " + dir); };
    booth->whenDetainStart = [this](bool r) {
      calls.push_back(std::string("detainStart ") + (r ? "1" : "0"));
    };
    booth->whenDetaineeLeaves = [this](bool r) {
      calls.push_back(std::string("detaineeLeaves ") + (r ? "1" : "0"));
    };
    stage->addChild(booth);
    return *booth;
  }

  static std::string num(double v) {
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  }

  void frame() {
    booth->onEnterFrame();
    Stater::stepAll(kFrame);
    tweenClock.update();
    Tweener::stepAll(tweenClock);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the test holds (at most `limit`); whether it came.
  bool until(const std::function<bool()>& test, int limit = 60 * 60) {
    for (int i = 0; i < limit; ++i) {
      if (test()) return true;
      frame();
    }
    return test();
  }
  std::string state() const { return booth->get_stateName(); }

  // The intro runs out; the booth waits, empty, for the first entrant.
  void openBooth() {
    booth->startIntro();
    ASSERT_TRUE(until([&] { return state() == "empty"; }, 200)) << state();
  }
  // The next entrant is called, walks in and is greeted; the booth works.
  void callEntrant() {
    booth->onCallingNextTraveler();
    booth->acceptNextTraveler();
    ASSERT_TRUE(until([&] { return state() == "working"; }, 600)) << state();
  }

  // The documents of the booth that come from the entrant.
  std::vector<booth::Paper*> entrantPapers() const {
    std::vector<booth::Paper*> out;
    for (const auto& paper : booth->get_rerivi()) {
      if (paper->def->fromTraveler) out.push_back(paper.get());
    }
    return out;
  }
  booth::Paper* paperOfKind(const std::string& kind) const {
    for (const auto& paper : booth->get_rerivi()) {
      if (paper->def->id == kind) return paper.get();
    }
    return nullptr;
  }

  // A paper taken from the counter to the middle of the desk and stamped
  // there, as a player does: settled, dragged, settled, the stamp pressed
  // just below its middle.
  void stampOnDesk(booth::Paper& paper, booth::ApprovalType type) {
    settle(*paper.deskItem);
    drag(middleOf(*paper.deskItem), kit::Point(470, 103 + 120));
    settle(*paper.deskItem);
    const kit::Point mid = middleOf(*paper.deskItem);
    tray->press(type, kit::Point(mid.x - 4, mid.y + 10));
  }

  // The stage point of a desk item's middle.
  static kit::Point middleOf(const booth::DeskItem& item) {
    const kit::Rectangle b = item.getBounds(nullptr);
    return kit::Point(std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2));
  }
  // A drag with the mouse from one stage point to another, over some frames,
  // held still at the end so that nothing is thrown.
  void drag(const kit::Point& from, const kit::Point& to, int steps = 20) {
    stage->injectMouseMove(from.x, from.y);
    stage->injectMouseDown(from.x, from.y);
    frame();
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      stage->injectMouseMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      frame();
    }
    frames(6);
    stage->injectMouseUp(to.x, to.y);
    frame();
  }
  // Waits until the item lies still (its reveal or fall over).
  void settle(const booth::DeskItem& item) {
    until([&] { return item.isAtRest(); }, 600);
  }

  // The entrant's stampable documents are opened on the desk and stamped
  // with that kind, then every document of the entrant is handed back
  // through the window.
  void decide(booth::ApprovalType type) {
    for (booth::Paper* paper : entrantPapers()) {
      if (!paper->def->stampable) continue;
      settle(*paper->deskItem);
      if (!paper->deskItem->isOnDesk()) drag(middleOf(*paper->deskItem), kit::Point(470, 103 + 120));
      settle(*paper->deskItem);
      const kit::Point mid = middleOf(*paper->deskItem);
      tray->press(type, kit::Point(mid.x - 4, mid.y + 10));
      frame();
    }
    for (booth::Paper* paper : entrantPapers()) {
      settle(*paper->deskItem);
      if (paper->deskItem->wasGiven()) continue;
      drag(middleOf(*paper->deskItem), kit::Point(89, 103 + 40));
    }
  }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() { return heardSounds_.take(); }

  // The booth as the stage draws it, in booth pixels (570 x 217).
  std::shared_ptr<kit::BitmapData> boothPicture() {
    auto picture = kit::BitmapData::create(570, 217, false, 0xFF000000);
    const kit::Point corner = booth->localToGlobal(kit::Point(0, 0));
    const kit::Matrix at(1, 0, 0, 1, -corner.x, -corner.y);
    picture->draw(*stage, &at);
    return picture;
  }
  // Where the item shows in `all` (a boothPicture): the box of the pixels
  // that change when it is hidden, and how many do.
  std::pair<kit::Rectangle, int32_t> shows(booth::DeskItem& item, const kit::BitmapData& all) {
    const bool visible = item.get_visible();
    item.set_visible(false);
    const auto without = boothPicture();
    item.set_visible(visible);
    int32_t count = 0;
    kit::Rectangle box;
    for (int32_t y = 0; y < 217; ++y) {
      for (int32_t x = 0; x < 570; ++x) {
        if (all.getPixel32(x, y) == without->getPixel32(x, y)) continue;
        box = count++ == 0 ? kit::Rectangle(x, y, 1, 1) : box.unionWith(kit::Rectangle(x, y, 1, 1));
      }
    }
    return {box, count};
  }

  SoundRig rig;
  Clock tweenClock;
  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<Day> day;
  std::shared_ptr<booth::Booth> booth;
  std::shared_ptr<FakeStampTray> tray;
  // The game root of a booth with the game's own parts.
  std::shared_ptr<kit::Sprite> gameRoot;
  std::vector<std::string> calls;

 private:
  HeardSounds heardSounds_;
};

}  // namespace boothtest
