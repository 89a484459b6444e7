#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "border/WaitingLine.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/Lang.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "rules/engine/BoothEngine.h"
#include "shell/screen/day/DayScreen.h"
#include "support/FakeHost.h"
#include "ui/Layout.h"

// One busy frame of the day screen of day 3: the border with a queue of
// 30, every guard and the traffic; in the booth an entrant at the window,
// six documents open on the desk and one of them dragged in a circle by
// the mouse. The frame steps both scenes, the state machines and tweens,
// and draws the screen into the canvas, as the game does. The counter
// pictures_per_frame tells how many pictures a frame makes (none, where
// nothing changes what a picture shows).
static void BM_DayScreenBusyFrame(benchmark::State& state) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  loc::Importer::init();
  Lang::load();
  SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
  Speaker::init();
  Debug::mute = true;
  ScreenSettings::setResMult(1);
  Layout::initForWindow(570, 320);
  GameState::create();
  Random::seed(49);
  Clock::fixedFrameDelta = 1.0 / 60;
  std::shared_ptr<Day> day = DayTables::getDay(3);
  day->waitingLineLength = 30;
  day->guardFlags = 0b11111;
  kit::Stage stage(570, 320);
  FakeHost host;
  auto page = std::make_shared<screen::DayScreen>(host, day);
  stage.addChild(page);
  booth::Booth& booth = *page->booth;
  border::Border& border = *page->border;
  Clock game;
  game.start();
  kit::BitmapData canvas(570, 320, false, 0xFF000000);
  const auto step = [&] {
    page->onEnterFrameBase();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
  };
  // The morning: the inspector walks in, the booth opens (the day's
  // visitor has his word), the first entrant is called and hands over his
  // documents.
  for (int i = 0; i < 60 * 120 &&
                  !(booth.get_stater().isInState("working") && border.get_stater().isInState("inspecting"));
       ++i) {
    if (border.get_stater().isInState("ready-to-call") && booth.get_stater().isInState("empty")) {
      border.outerBoothButton_onClick();
    }
    step();
  }
  // Two documents more (a photograph and an identity record), as a search
  // and a fingerprint check would bring, make six.
  booth.get_engine()->debugAddPaper("Photo");
  booth.get_engine()->debugAddPaper("IdentityRecord");
  for (int i = 0; i < 60 * 4; ++i) step();
  // Six documents open on the desk, side by side.
  int open = 0;
  for (const auto& paper : booth.get_rerivi()) {
    if (open == 6 || !paper->deskItem) continue;
    booth::DeskItem& item = *paper->deskItem;
    item.set_placement(booth::Placement::INNER);
    item.set_x(Layout::current().desk.x + 10 + 30 * open);
    item.set_y(Layout::current().desk.y + 10 + 12 * open);
    item.moveDepthToTop();
    item.updateClipRects();
    ++open;
  }
  // The last one is taken up by the mouse.
  const booth::DeskItem& held = *booth.get_rerivi().at(static_cast<size_t>(open - 1))->deskItem;
  const kit::Rectangle b = held.getBounds(nullptr);
  const double cx = std::floor(b.x + b.width / 2);
  const double cy = std::floor(b.y + b.height / 2);
  stage.injectMouseMove(cx, cy);
  stage.injectMouseDown(cx, cy);
  step();
  double angle = 0;
  const auto frame = [&] {
    angle += 0.1;
    stage.injectMouseMove(std::floor(cx + 20 * std::cos(angle)), std::floor(cy + 12 * std::sin(angle)));
    step();
    canvas.draw(*page);
  };
  for (int i = 0; i < 30; ++i) frame();
  // Pictures made in the frames timed: a frame that only moves what is
  // there makes none.
  const uint64_t madeBefore = kit::BitmapData::madeCount();
  for (auto _ : state) frame();
  const uint64_t made = kit::BitmapData::madeCount() - madeBefore;
  if (const char* out = std::getenv("CHECKPOINT_BENCH_DAY_PNG")) {
    kit::Files::writeBytes(out, canvas.encodePng());
  }
  state.counters["pictures_per_frame"] =
      static_cast<double>(made) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["papers_open"] = open;
  state.counters["dragging"] = booth.isDragging() ? 1.0 : 0.0;
  state.counters["walkers"] =
      static_cast<double>(border.get_people().size() + border.get_waitingLine().people.size());
  stage.injectMouseUp(cx, cy);
  page->disposeGameScreen();
  Tweener::stopAll();
  Stater::reset();
  Clock::reset();
  Speaker::reset();
  Layout::reset();
  ScreenSettings::reset();
  Debug::mute = false;
}
BENCHMARK(BM_DayScreenBusyFrame)->Unit(benchmark::kMicrosecond);
