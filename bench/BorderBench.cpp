#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "border/Border.h"
#include "border/IBooth.h"
#include "border/WaitingLine.h"
#include "core/Clock.h"
#include "core/CsvTable.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "ui/Layout.h"

namespace {

// A booth that takes each traveller in for three seconds and sends him east.
class BenchBooth : public border::IBooth {
 public:
  bool get_readyForNextTraveler() const override { return !inside; }
  bool get_timeIsUp() const override { return false; }
  void onCallingNextTraveler() override {}
  void acceptNextTraveler() override {
    inside = true;
    left = 3;
  }
  void goBusyWithBorder() override {}
  void onGuardsReadyToDetain() override {}
  void startIntro() override {}
  std::shared_ptr<kit::DisplayObject> getDraggingDeskItemWithId(const std::string&) override {
    return nullptr;
  }
  void step(double dt) {
    if (!inside || (left -= dt) > 0) return;
    inside = false;
    if (whenTravelerLeaves) whenTravelerLeaves("right");
  }
  bool inside = false;
  double left = 0;
};

}  // namespace

// One frame of a full border: a queue of 30, every guard at his post, the
// traffic, travellers called in and walking out east, the view panned; the
// scene stepped (walkers, queue, depth order, pan), its timers and state
// machine stepped, and the scene drawn into the canvas.
static void BM_BorderStepAndDraw(benchmark::State& state) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  loc::Importer::init();
  Lang::load();
  Debug::mute = true;
  Layout::initForWindow(1140, 640);
  GameState::create();
  Random::seed(47);
  Clock::fixedFrameDelta = 1.0 / 60;
  auto day = std::make_shared<Day>(1, CsvTable("DAY,1\nRULES,+r\n"));
  day->waitingLineLength = 30;
  day->guardFlags = 0b11111;
  BenchBooth booth;
  auto border = std::make_shared<border::Border>(*day, booth);
  kit::Stage stage(570, 320);
  stage.addChild(border);
  Clock game;
  game.start();
  kit::BitmapData canvas(570, 320, false, 0xFF000000);
  auto frame = [&] {
    border->onEnterFrame();
    booth.step(border->get_clock().get_dt());
    if (border->get_stater().isInState("ready-to-call")) border->outerBoothButton_onClick();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
    canvas.draw(*border);
  };
  // Twenty seconds in: the guards at their posts, the first travellers out.
  for (int i = 0; i < 60 * 20; ++i) frame();
  border->panToSide(false);
  for (auto _ : state) frame();
  if (const char* out = std::getenv("CHECKPOINT_BENCH_BORDER_PNG")) {
    kit::Files::writeBytes(out, canvas.encodePng());
  }
  state.counters["walkers"] =
      static_cast<double>(border->get_people().size() + border->get_waitingLine().people.size());
  border->dispose();
  Tweener::stopAll();
  Stater::reset();
  Clock::reset();
  Debug::mute = false;
}
BENCHMARK(BM_BorderStepAndDraw)->Unit(benchmark::kMicrosecond);
