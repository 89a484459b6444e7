/*
 * Measures the running program once per stage frame and shows the result as four text lines over a
 * small scrolling graph. Being added to the stage leads to init(), which builds the graph bitmap
 * and hooks update() to the stage's frame event; being removed leads to destroy(), which undoes
 * both. update() counts frames until more than a second has passed, then turns the counts into one
 * new graph column and fresh texts. Those texts reach the fields in two steps: a counted frame
 * copies them to the shown set, and show() writes that set out.
 */
#include "shell/Stats.h"

#include <cmath>
#include <cstdio>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"
#include "kit/Stage.h"
#include "kit/System.h"
#include "media/PxTextField.h"

namespace debug {

namespace {

// Bitmap fills here take a colour with alpha in the top byte, so the plain RGB constants are
// combined with this: 0x000033 becomes 0xFF000033.
constexpr uint32_t kOpaque = 0xFF000000u;
// Bytes to the overlay's megabytes (a round factor, close to 1 / 2^20).
constexpr double kMegabytesPerByte = 9.54e-7;

// A whole number without a fraction, else up to 15 significant digits.
std::string numberText(double value) {
  char buffer[32];
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
  }
  return buffer;
}

// Halves round up: 123.4 gives "123" and 123.5 gives "124".
std::string roundedText(double value) { return numberText(std::floor(value + 0.5)); }

}  // namespace

Stats::Stats(bool alignRight, bool fastUpdate)
    : alignRight_(alignRight), fastUpdate_(fastUpdate), rectangle_(XPOS, 0, 1, GRAPH_HEIGHT) {
  set_name("stats");
  // The order fixes which field is which; the texts array in show() must keep the same one.
  const uint32_t colors[4] = {Colors::fps, Colors::mem, Colors::memmax, Colors::ms};
  const auto font = data::Fonts::get("small_tight");
  for (int32_t i = 0; i < 4; ++i) {
    lines_[i] = font->makeTextField();
    lines_[i]->set_color(static_cast<int32_t>(colors[i]));
    lines_[i]->set_x(2);
    lines_[i]->set_y(1 + i * 12);
    lines_[i]->set_mouseEnabled(false);
  }
  set_mouseEnabled(false);
  set_mouseChildren(false);
  addedHandle_ = addEventListener(kit::Event::ADDED_TO_STAGE, [this](kit::Event&) { init(); });
  removedHandle_ = addEventListener(kit::Event::REMOVED_FROM_STAGE, [this](kit::Event&) { destroy(); });
}

Stats::~Stats() {
  // The listeners capture this object, and the stage's one sits on another object, so all three
  // are taken off before the members go.
  frameHandle_.remove();
  addedHandle_.remove();
  removedHandle_.remove();
}

std::shared_ptr<pxBitmapFont::PxTextField> Stats::line(int32_t index) const {
  return index >= 0 && index < 4 ? lines_[index] : nullptr;
}

void Stats::init() {
  stage_ = get_stage();
  if (stage_ == nullptr) return;
  kit::Graphics& g = get_graphics();
  g.clear();
  g.beginFill(Colors::bg, 1);
  g.drawRect(0, 0, GRAPH_WIDTH, TEXT_HEIGHT);
  g.endFill();
  for (const auto& field : lines_) addChild(field);
  graph_ = kit::BitmapData::create(GRAPH_WIDTH, GRAPH_HEIGHT, false, kOpaque | Colors::bg);
  // Moves the bitmap's top row down to y = 50, where the graph's rectangle starts below the text.
  const kit::Matrix shift(1, 0, 0, 1, 0, TEXT_HEIGHT);
  g.beginBitmapFill(graph_, &shift, true, false);
  g.drawRect(0, TEXT_HEIGHT, GRAPH_WIDTH, GRAPH_HEIGHT);
  g.endFill();
  // Drops an earlier registration first, so a repeated init() does not make update() run twice a
  // frame.
  frameHandle_.remove();
  frameHandle_ = stage_->addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) { update(); });
  if (alignRight_ && get_parent() != nullptr && get_parent()->get_scaleX() != 0) {
    // The stage's width is divided by the parent's scale because x is in the parent's units: stage
    // 800, scale 2 and an overlay 70 wide give x = 330.
    set_x(stage_->get_stageWidth() / get_parent()->get_scaleX() - get_width());
  }
}

void Stats::destroy() {
  frameHandle_.remove();
  get_graphics().clear();
  removeChildren();
  if (graph_) graph_->dispose();
  graph_.reset();
  stage_ = nullptr;
}

// The fourth root squeezes a wide range into few rows: 100 MB gives about 26.6 - 2, so 24, which
// update() plots at row 50 - 24 = 26. Zero gives -2, row 52, which lies outside the graph and is
// not drawn.
int32_t Stats::normalizeMem(double megabytes) {
  const double v = std::fmin(50.0, std::pow(megabytes * 5000, 0.25)) - 2;
  return std::isfinite(v) ? static_cast<int32_t>(v) : 0;
}

void Stats::update() {
  timer_ = kit::System::getTimer();
  if (timer_ - 1000 > msPrev_) {
    mem_ = static_cast<double>(kit::System::getProcessMemory()) * kMegabytesPerByte;
    memMax_ = std::fmax(memMax_, mem_);
    const double frameRate = stage_ != nullptr ? stage_->get_frameRate() : 60;
    // Row 0 is the top: 30 frames at a rate of 60 land on row 25, and a full 60 on row 0.
    const int32_t fpsGraph = 50 - static_cast<int32_t>(std::fmin(50.0, fps_ / frameRate * 50));
    const int32_t memGraph = 50 - normalizeMem(mem_);
    const int32_t memMaxGraph = 50 - normalizeMem(memMax_);
    // Two milliseconds per row: a 16 ms frame lands on row 42, and one of 102 ms or more falls
    // above the graph and is left out.
    const int32_t msGraph = 50 - ((timer_ - ms_) >> 1);
    if (graph_) {
      graph_->scroll(-1, 0);
      // Clears the rightmost column after the shift, so the new dots stand on plain background.
      graph_->fillRect(rectangle_, kOpaque | Colors::bg);
      const auto dot = [this](int32_t y, uint32_t color) {
        if (y >= 0 && y < GRAPH_HEIGHT) graph_->setPixel(XPOS, y, color);
      };
      // Later dots cover earlier ones on the same row; while memory is at its peak, the maximum's
      // colour is the one seen.
      dot(fpsGraph, Colors::fps);
      dot(memGraph, Colors::mem);
      dot(memMaxGraph, Colors::memmax);
      dot(msGraph, Colors::ms);
    }
    fpsStr_ = "FPS: " + std::to_string(fps_) + " / " + numberText(frameRate);
    memStr_ = "MEM: " + roundedText(mem_);
    memMaxStr_ = "MAX: " + roundedText(memMax_);
    msPrev_ = timer_;
    fps_ = 0;
    if (!fastUpdate_) show();
    return;
  }
  ++fps_;
  msStr_ = "MS:  " + std::to_string(timer_ - ms_);
  ms_ = timer_;
  // Without fastUpdate_ these copies wait for the next one-second step, so the figures composed in
  // one step appear at the following one.
  shownFps_ = fpsStr_;
  shownMem_ = memStr_;
  shownMemMax_ = memMaxStr_;
  shownMs_ = msStr_;
  if (fastUpdate_) show();
}

void Stats::show() {
  const std::string* texts[4] = {&shownFps_, &shownMem_, &shownMemMax_, &shownMs_};
  for (int32_t i = 0; i < 4; ++i) {
    if (lines_[i]->get_text() != *texts[i]) lines_[i]->set_text(*texts[i]);
  }
}

}  // namespace debug
