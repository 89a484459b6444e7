#include "shell/screen/borderdev/BorderDevScreen.h"

#include <algorithm>

#include "border/Border.h"
#include "border/BorderCam.h"
#include "border/IBooth.h"
#include "core/Random.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "media/PxTextField.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Layout.h"

namespace screen {

// The booth as a stand-in: a traveller called in stays 5 to 9 seconds of
// the screen's frames and leaves west or east; the booth is ready again two
// seconds later. Each traveller taken in counts as made for the day, as the
// real booth's do, so that the day's attack comes after its arrivals.
class DevBooth : public border::IBooth {
 public:
  enum class Phase { EMPTY, CALLED, INSIDE, AFTER };

  explicit DevBooth(Day& day) : day_(day) {}

  bool get_readyForNextTraveler() const override { return phase == Phase::EMPTY; }
  bool get_timeIsUp() const override { return false; }
  void onCallingNextTraveler() override { phase = Phase::CALLED; }
  void acceptNextTraveler() override {
    ++day_.numMadeTravelers;
    phase = Phase::INSIDE;
    left = 5 + 4 * Random::next();
  }
  void goBusyWithBorder() override {}
  void onGuardsReadyToDetain() override {}
  void startIntro() override {}
  std::shared_ptr<kit::DisplayObject> getDraggingDeskItemWithId(const std::string&) override {
    return nullptr;
  }

  void step(double dt) {
    if (phase != Phase::INSIDE && phase != Phase::AFTER) return;
    left -= dt;
    if (left > 0) return;
    if (phase == Phase::INSIDE) {
      phase = Phase::AFTER;
      left = 2;
      if (whenTravelerLeaves) whenTravelerLeaves(Random::next() < 0.3 ? "left" : "right");
    } else {
      phase = Phase::EMPTY;
    }
  }

  Phase phase = Phase::EMPTY;
  double left = 0;

 private:
  Day& day_;
};

namespace {

int32_t borderDevDayNumber(int32_t asked) {
  if (asked > 0) return asked;
  if (GameState::instance && GameState::instance->facts) {
    return std::max(1, GameState::instance->facts->getValueInt("Game/Day", 1));
  }
  return 1;
}

}  // namespace

BorderDevScreen::BorderDevScreen(ScreenHost& host, int32_t dayNumber) : GameScreen(host) {
  set_name("borderDevScreen");
  get_graphics().beginFill(0x1E2029);
  get_graphics().drawRect(0, 0, Layout::current().pixelWidth, Layout::current().pixelHeight);
  get_graphics().endFill();
  day = DayTables::getDay(borderDevDayNumber(dayNumber));
  if (!day) day = DayTables::getDay(1);
  booth_ = std::make_unique<DevBooth>(*day);
  border = std::make_shared<border::Border>(*day, *booth_);
  border->bindGame({.shake = [&host] { host.shake(); }});
  addChild(border);
  // The two monitors below the street, as a booth would hang them.
  const double y = Layout::current().border.bottom() + 24;
  for (int32_t i = 0; i < 2; ++i) {
    cams[i] = std::make_shared<border::BorderCam>(kit::Rectangle(40 + 286 * i, y, 80, 50), i == 0);
    cams[i]->border = border.get();
    addChild(cams[i]);
  }
  auto caption = data::Fonts::get("small_tight")->makeTextField();
  caption->set_color(0xADADAE);
  caption->set_text("Border (development): click the booth to call the next traveller; the monitors pan.");
  caption->set_x(40);
  caption->set_y(y + 60);
  addChild(caption);
}

BorderDevScreen::~BorderDevScreen() = default;

void BorderDevScreen::onEnterFrame() {
  if (!border) return;
  border->onEnterFrame();
  const double dt = border->get_clock().get_dt();
  booth_->step(dt);
  // Nobody clicked for two seconds: call the next traveller.
  if (border->get_stater().isInState("ready-to-call")) {
    if (readySince_ < 0) readySince_ = border->get_clock().get_time();
    if (border->get_clock().get_time() - readySince_ > 2) border->outerBoothButton_onClick();
  } else {
    readySince_ = -1;
  }
  ++frame_;
  cams[frame_ % 2]->update();
}

void BorderDevScreen::onKeyDown(kit::KeyboardEvent& event) {
  if (event.keyCode == kit::Keyboard::ESCAPE) host().quit();
}

void BorderDevScreen::disposeGameScreen() {
  for (auto& cam : cams) {
    if (cam) cam->dispose();
  }
  if (border) border->dispose();
  removeChildren();
  cams = {};
  border.reset();
  booth_.reset();
  GameScreen::disposeGameScreen();
}

}  // namespace screen
