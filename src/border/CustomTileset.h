#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Rectangle.h"
#include "kit/Tileset.h"

namespace kit {
class BitmapData;
}

namespace border {

// The border scene's sprite sheet: one picture cut into the frames that a
// texture atlas in the Sparrow XML form names, grouped into frame sequences
// by name prefix. Every walker, the waiting line, the explosion and the
// grenades draw from the one tileset of the scene.
class CustomTileset : public kit::Tileset {
 public:
  using Sequence = std::vector<int32_t>;

  explicit CustomTileset(std::shared_ptr<kit::BitmapData> image);

  // The frame names, index = tile id.
  std::vector<std::string> names;
  // The sequences asked for so far, by prefix; each array is shared by
  // every tile that plays that prefix.
  std::map<std::string, std::shared_ptr<const Sequence>> sequences;

  // Appends a frame for each `SubTexture` child of the atlas's root, in
  // file order: its name and its rectangle (x, y, width, height). Trimming
  // attributes (frameX and the like) are not used: a frame is drawn from
  // its own rectangle, centred. Throws "<file>:<line>: SubTexture is
  // missing attribute <name>" for a frame without name, x, y, width or
  // height, and "<file>:<line>: SubTexture <name>: <attribute> is not a
  // number" for a number that does not read; the tileset is then as it was.
  void loadRectsFromSparrow(const std::string& atlasText, const std::string& fileName = kAtlasPath);

  // Every tile whose name starts with the prefix, in id order; the same
  // array for every request of one prefix. A prefix matching no frame
  // gives an empty sequence.
  const std::shared_ptr<const Sequence>& getSequence(const std::string& prefix);
  // (0, 0, width, height) of a tile; all zero for an unknown id.
  kit::Rectangle getSize(int32_t id) const;

  static constexpr const char* kImagePath = "assets/BorderAnim.png";
  static constexpr const char* kAtlasPath = "assets/data/BorderAnim.xml";
};

}  // namespace border
