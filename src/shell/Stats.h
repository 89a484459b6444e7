#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/EventDispatcher.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace kit {
class BitmapData;
class Stage;
}  // namespace kit
namespace pxBitmapFont {
class PxTextField;
}

namespace debug {

// The overlay's colours (RGB).
struct Colors {
  static constexpr uint32_t bg = 0x000033;
  static constexpr uint32_t fps = 0xFFFF00;
  static constexpr uint32_t ms = 0x00FF00;
  static constexpr uint32_t mem = 0x00FFFF;
  static constexpr uint32_t memmax = 0xFF0070;
};

// The developer's frame-rate and memory overlay, 70 x 100 pixels: four
// coloured lines (frames per second against the stage's rate, memory in use
// and the highest seen, milliseconds per frame) over a graph that scrolls
// one pixel column a second. The game makes one, hidden; it measures every
// frame all the same while it is on the stage.
class Stats : public kit::Sprite {
 public:
  static constexpr int32_t GRAPH_WIDTH = 70;
  static constexpr int32_t XPOS = GRAPH_WIDTH - 1;
  static constexpr int32_t GRAPH_HEIGHT = 50;
  static constexpr int32_t TEXT_HEIGHT = 50;

  // alignRight: placed at the stage's right edge when added; fastUpdate:
  // the text is rewritten every frame instead of once a second. The lines
  // are drawn in the font "small_tight".
  explicit Stats(bool alignRight = true, bool fastUpdate = false);
  ~Stats() override;

  // Added to the stage: draws the background and the graph and starts
  // measuring. Removed: stops and lets the graph go.
  void init();
  void destroy();
  // One frame's measurement (the stage's frame event calls it).
  void update();

  // min(50, (megabytes x 5000)^(1/4)) - 2, truncated toward zero.
  static int32_t normalizeMem(double megabytes);

  // The four lines as they read now.
  const std::string& get_fpsStr() const { return fpsStr_; }
  const std::string& get_memStr() const { return memStr_; }
  const std::string& get_memMaxStr() const { return memMaxStr_; }
  const std::string& get_msStr() const { return msStr_; }
  const std::shared_ptr<kit::BitmapData>& get_graph() const { return graph_; }
  // The four lines' fields, top to bottom.
  std::shared_ptr<pxBitmapFont::PxTextField> line(int32_t index) const;

 private:
  void show();

  bool alignRight_;
  bool fastUpdate_;
  int32_t timer_ = 0;
  int32_t fps_ = 0;
  int32_t ms_ = 0;
  int32_t msPrev_ = 0;
  double mem_ = 0;
  double memMax_ = 0;
  std::shared_ptr<kit::BitmapData> graph_;
  kit::Rectangle rectangle_;
  std::string fpsStr_;
  std::string memStr_;
  std::string memMaxStr_;
  std::string msStr_;
  // What the lines show next (composed on the last counted frame).
  std::string shownFps_, shownMem_, shownMemMax_, shownMs_;
  std::shared_ptr<pxBitmapFont::PxTextField> lines_[4];
  kit::Stage* stage_ = nullptr;
  kit::ListenerHandle frameHandle_;
  kit::ListenerHandle addedHandle_;
  kit::ListenerHandle removedHandle_;
};

}  // namespace debug
