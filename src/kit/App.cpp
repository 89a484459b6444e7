/*
 * Holds the stage, the mixer and the placed game object of one running program, and turns the
 * stage's children into a picture. A new window size is applied to the game object first and to
 * the stage after it, and the stage's size is what later placement and drawing read. For the
 * picture, the visible children become a list of rectangles in stage order; the game object goes
 * through a small canvas that is stretched, while the others are drawn directly. Drawing changes
 * only the target bitmap.
 */
#include "kit/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Mixer.h"
#include "kit/Renderer.h"

namespace kit {

namespace {

std::string sizeText(int32_t w, int32_t h) { return std::to_string(w) + " x " + std::to_string(h); }

std::string numberText(double v) {
  // C libraries may print a NaN with a sign, so it gets one fixed text.
  if (std::isnan(v)) return "nan";
  char buf[32] = {};
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void checkConfig(const App::Config& c) {
  if (c.windowWidth < 1 || c.windowHeight < 1)
    throw std::runtime_error("Window size must be at least 1 x 1: " +
                             sizeText(c.windowWidth, c.windowHeight));
  if (c.canvasWidth < 1 || c.canvasHeight < 1 || c.canvasWidth > BitmapData::kMaxSide ||
      c.canvasHeight > BitmapData::kMaxSide)
    throw std::runtime_error("Canvas size must be from 1 x 1 to " +
                             sizeText(BitmapData::kMaxSide, BitmapData::kMaxSide) + ": " +
                             sizeText(c.canvasWidth, c.canvasHeight));
  // The negated comparison also refuses NaN, for which "> 0" is false.
  if (!(c.frameRate > 0) || !std::isfinite(c.frameRate) || c.frameRate > 1000)
    throw std::runtime_error("Frame rate must be a number above 0 and up to 1000: " +
                             numberText(c.frameRate));
}

// The object's own look as the renderer leaves it to the caller: its alpha
// and colour transform.
ColorTransform ownColor(const DisplayObject& o) {
  // Works on a copy, so the object keeps its transform. A multiplier of 0.5 and an alpha of 0.5
  // give 0.25.
  ColorTransform ct = o.get_colorTransform();
  ct.alphaMultiplier *= o.get_alpha();
  return ct;
}

}  // namespace

App::App(const Config& config) : config_(config) {
  // Throws before the stage is made, and later divisions by the canvas size rely on this check.
  checkConfig(config_);
  stage_ = std::make_shared<Stage>(config_.windowWidth, config_.windowHeight);
  stage_->set_frameRate(config_.frameRate);
  mixer_ = config_.mixer ? config_.mixer : Mixer::shared();
}

App::~App() = default;

void App::setGameObject(std::shared_ptr<DisplayObject> object) {
  gameObject_ = std::move(object);
  // Only the new object is placed; the former one keeps its position and scale.
  if (autoPlacement_) place();
}

void App::setAutoPlacement(bool on) {
  autoPlacement_ = on;
  if (autoPlacement_) place();
}

App::Placement App::fitCanvas(int32_t windowWidth, int32_t windowHeight, int32_t canvasWidth,
                              int32_t canvasHeight) {
  Placement p;
  // The default placement, scale 1 at (0, 0), avoids a division by zero.
  if (canvasWidth < 1 || canvasHeight < 1) return p;
  // A 1200 x 700 window and a 570 x 320 canvas give min(2, 2) = 2, leaving 60 x 60 pixels and a
  // position of (30, 30). A smaller window gives 0, raised to 1.
  p.scale = std::max(1, std::min(windowWidth / canvasWidth, windowHeight / canvasHeight));
  // Floor division, also when the canvas is wider than the window.
  const auto centre = [](int64_t space) {
    // A space of -3 gives -(4 / 2) = -2, where plain division would round towards zero to -1.
    return static_cast<int32_t>(space >= 0 ? space / 2 : -((1 - space) / 2));
  };
  p.x = centre(static_cast<int64_t>(windowWidth) - static_cast<int64_t>(p.scale) * canvasWidth);
  p.y = centre(static_cast<int64_t>(windowHeight) - static_cast<int64_t>(p.scale) * canvasHeight);
  return p;
}

void App::place() { placeFor(stage_->get_stageWidth(), stage_->get_stageHeight()); }

// Takes the size as arguments because changeWindowSize calls it while the stage still has the old
// one.
void App::placeFor(int32_t width, int32_t height) {
  if (!gameObject_) return;
  const Placement p = fitCanvas(width, height, config_.canvasWidth, config_.canvasHeight);
  gameObject_->set_scaleX(p.scale);
  gameObject_->set_scaleY(p.scale);
  gameObject_->set_x(p.x);
  gameObject_->set_y(p.y);
}

void App::quit(int32_t exitCode) {
  // Only sets the flag for the loop to read; a later call replaces the exit code.
  quitRequested_ = true;
  exitCode_ = exitCode;
}

void App::changeWindowSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == stage_->get_stageWidth() && height == stage_->get_stageHeight()) return;
  // Placed before "resize", so that its listeners see the new placement.
  if (autoPlacement_) placeFor(width, height);
  stage_->injectResize(width, height);
}

void App::runFrameLogic() {
  mixer_->pump();
  stage_->dispatchEnterFrame();
  // Counted after the listeners, so during the first "enterFrame" the count is still 0.
  ++frameCount_;
}

std::vector<App::Layer> App::layers() const {
  std::vector<Layer> out;
  const int32_t ww = stage_->get_stageWidth();
  const int32_t wh = stage_->get_stageHeight();
  const Rectangle window(0, 0, ww, wh);
  for (const auto& child : stage_->children()) {
    if (!child->get_visible()) continue;
    Layer layer;
    // A plain pointer that owns nothing: use the layer only while the child is alive.
    layer.object = child.get();
    if (child == gameObject_) {
      layer.canvas = true;
      const double sx = child->get_scaleX();
      const double sy = child->get_scaleY();
      layer.x = static_cast<int32_t>(std::lround(child->get_x()));
      layer.y = static_cast<int32_t>(std::lround(child->get_y()));
      layer.width = static_cast<int32_t>(std::lround(config_.canvasWidth * sx));
      layer.height = static_cast<int32_t>(std::lround(config_.canvasHeight * sy));
      // A zero or negative scale drops the canvas. Unlike an overlay, its rectangle is not cut to
      // the window.
      if (layer.width <= 0 || layer.height <= 0) continue;
      out.push_back(layer);
      continue;
    }
    const Rectangle b = child->getBounds(stage_.get()).intersection(window);
    if (b.isEmpty()) continue;
    const double left = std::floor(b.x);
    const double top = std::floor(b.y);
    layer.x = static_cast<int32_t>(left);
    layer.y = static_cast<int32_t>(top);
    // Measured from the floored edge: bounds from 10.6 to 15.6 give 16 - 10 = 6 columns, where
    // rounding up the width of 5 would lose one.
    layer.width = static_cast<int32_t>(std::ceil(b.right()) - left);
    layer.height = static_cast<int32_t>(std::ceil(b.bottom()) - top);
    if (layer.width <= 0 || layer.height <= 0) continue;
    out.push_back(layer);
  }
  return out;
}

void App::drawCanvas(BitmapData& canvas) const {
  canvas.fillRect(canvas.get_rect(), 0xFF000000u);
  if (gameObject_ && gameObject_->get_stage() == stage_.get() && gameObject_->get_visible()) {
    const Matrix identity;
    Renderer::drawObject(canvas, *gameObject_, identity, nullptr, BlendMode::NORMAL, nullptr);
  }
}

void App::drawOverlay(const Layer& layer, BitmapData& target) const {
  target.fillRect(target.get_rect(), 0);
  drawOverlayOnto(layer, target);
}

void App::drawOverlayOnto(const Layer& layer, BitmapData& target) const {
  if (layer.object == nullptr) return;
  Matrix m = layer.object->getFullMatrix();
  // Moves window coordinates to the layer's corner: with a layer at (10, 20), the point (12, 25)
  // lands on (2, 5).
  m.translate(-layer.x, -layer.y);
  const ColorTransform ct = ownColor(*layer.object);
  const Rectangle clip(0, 0, layer.width, layer.height);
  Renderer::drawObject(target, *layer.object, m, &ct, layer.object->get_blendMode(), &clip);
}

std::shared_ptr<BitmapData> App::renderCanvas() const {
  auto canvas = BitmapData::create(config_.canvasWidth, config_.canvasHeight, false, 0xFF000000u);
  drawCanvas(*canvas);
  return canvas;
}

std::shared_ptr<BitmapData> App::renderWindow() const {
  // A bitmap cannot have a side of 0, so an empty window still yields one black pixel.
  const int32_t ww = std::max(1, stage_->get_stageWidth());
  const int32_t wh = std::max(1, stage_->get_stageHeight());
  auto window = BitmapData::create(ww, wh, false, 0xFF000000u);
  for (const Layer& layer : layers()) {
    if (layer.canvas) {
      const auto canvas = renderCanvas();
      // Scales from the rounded layer size, so that the canvas fills exactly that rectangle.
      const Matrix m(static_cast<double>(layer.width) / config_.canvasWidth, 0, 0,
                     static_cast<double>(layer.height) / config_.canvasHeight, layer.x, layer.y);
      Renderer::drawBitmap(*window, *canvas, m, nullptr, BlendMode::NORMAL, nullptr);
    } else {
      Matrix m = layer.object->getFullMatrix();
      const ColorTransform ct = ownColor(*layer.object);
      // The target is the whole window here, so the matrix stays unshifted and the clip lies at
      // the layer's position.
      const Rectangle clip(layer.x, layer.y, layer.width, layer.height);
      Renderer::drawObject(*window, *layer.object, m, &ct, layer.object->get_blendMode(), &clip);
    }
  }
  return window;
}

void App::saveCanvasPng(const std::string& path) const {
  // Encoded in full first, so a failure there happens before the file is written.
  const std::vector<uint8_t> png = renderCanvas()->encodePng();
  Files::writeBytes(path, png);
}

void App::saveWindowPng(const std::string& path) const {
  const std::vector<uint8_t> png = renderWindow()->encodePng();
  Files::writeBytes(path, png);
}

}  // namespace kit
