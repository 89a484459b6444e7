#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "border/CustomTileset.h"
#include "kit/Rectangle.h"
#include "kit/Tile.h"

namespace border {

// A tile of the border tileset that plays a frame sequence (every frame
// whose name starts with `prefix`) at `fps` frames a second, looping or
// stopping on its last frame. Its origin is the centre of the frame it
// shows, so frames of different sizes and the mirrored frame (horizontal
// scale -1) stay centred on the tile's position.
//
// A prefix that matches no frame draws nothing (the tile shows no frame);
// its current frame reads 0, setting it changes nothing, and stepping it
// neither moves nor ends it.
class CustomTile : public kit::Tile {
 public:
  CustomTile(std::shared_ptr<CustomTileset> tileset, std::string prefix, double fps = 18);

  // Called each time the sequence wraps or ends (see stepAnim).
  std::function<void(CustomTile&)> onComplete;
  std::string prefix;
  // (0, 0, width, height) of the sequence's first frame, set by init.
  kit::Rectangle size;
  double fps = 18;
  bool loop = true;
  // Whether stepAnim is meant to advance the sequence (the owner decides).
  bool animated = true;
  // The playing position, in frames.
  double frame = 0;
  std::shared_ptr<const CustomTileset::Sequence> frames;
  std::shared_ptr<CustomTileset> customTileset;

  // Takes the sequence of `prefix` and shows its first frame; keeps `frame`.
  // Owners change the prefix and then call this.
  void init();
  // Advances by dt x fps frames: a looping sequence wraps (onComplete once
  // a lap), another stops on its last frame with `animated` false and
  // calls onComplete at every step past its end.
  void stepAnim(double dt);
  // Plays again from the start: animated, frame 0 (shown at the next step).
  void restartAnim();
  int32_t get_currentFrame() const;
  void set_currentFrame(int32_t index);
  bool get_mirror() const { return get_scaleX() < 0; }
  void set_mirror(bool mirrored) { set_scaleX(mirrored ? -1 : 1); }
  // The origin to the centre of the frame shown.
  void updateOrigin();

 private:
  void show(int32_t index);
};

}  // namespace border
