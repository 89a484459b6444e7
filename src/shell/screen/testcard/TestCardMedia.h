#pragma once

#include <memory>
#include <vector>

#include "kit/EventDispatcher.h"

class Music;

namespace kit {
class Sprite;
class Stage;
}  // namespace kit

namespace pxBitmapFont {
class PxTextField;
}

// The game's own media on the test card, so that the program proves the
// whole asset path until the game's screens exist: a caption in the game's
// fonts, the song "Theme", and the button sounds on every press and release.
// Needs the asset pack, the texts and the sound definitions loaded.
class TestCardMedia {
 public:
  TestCardMedia(kit::Stage& stage, kit::Sprite& card);
  TestCardMedia(const TestCardMedia&) = delete;
  TestCardMedia& operator=(const TestCardMedia&) = delete;
  ~TestCardMedia();

  Music& music() { return *music_; }
  // Drops the listeners, stops every sound and takes the caption away.
  void dispose();

 private:
  kit::Stage* stage_ = nullptr;
  std::unique_ptr<Music> music_;
  std::shared_ptr<kit::Sprite> caption_;
  std::vector<kit::ListenerHandle> listeners_;
};
