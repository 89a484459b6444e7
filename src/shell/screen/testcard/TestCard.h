#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/EventDispatcher.h"

namespace kit {
class Bitmap;
class Sprite;
class Stage;
class Tilemap;
}  // namespace kit

// The picture the program shows until the game itself is built: it proves
// the window, the renderer and the input path end to end. On the canvas
// ("testCard"): a frame of colour bars and a grey ramp with a label, a
// turning picture ("spinner"), a tile map ("tiles") and vector shapes; on
// the stage at window resolution, a pointer ("pointer") that follows the
// mouse and turns into a filled red square while a button is held.
// Escape asks to quit; F11 switches between full screen and a window (on
// its own, with a quit; inside the game, the game switches).
// Everything is drawn in code.
class TestCard {
 public:
  TestCard(kit::Stage& stage, std::function<void()> quit);
  TestCard(const TestCard&) = delete;
  TestCard& operator=(const TestCard&) = delete;
  ~TestCard();

  // The canvas content: the app's game object.
  const std::shared_ptr<kit::Sprite>& gameObject() const { return card_; }
  const std::shared_ptr<kit::Sprite>& pointer() const { return pointer_; }
  bool pressed() const { return pressed_; }
  // Takes everything off the stage and drops the listeners.
  void dispose();

 private:
  void drawPointer();
  void followPointer();

  kit::Stage* stage_ = nullptr;
  std::function<void()> quit_;
  std::shared_ptr<kit::Sprite> card_;
  std::shared_ptr<kit::Sprite> spinner_;
  std::shared_ptr<kit::Tilemap> tiles_;
  std::shared_ptr<kit::Sprite> pointer_;
  std::vector<kit::ListenerHandle> listeners_;
  bool pressed_ = false;
};
