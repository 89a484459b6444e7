#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "border/CustomTileset.h"
#include "core/Random.h"
#include "data/Paths.h"
#include "kit/BitmapData.h"
#include "support/Fixtures.h"

namespace bordertest {

// A tileset of the named frames, each its own colour, 8 pixels apart on one
// row; frame i is w x h (sizes cycle through `sizes`, 4 x 6 when none).
inline std::shared_ptr<border::CustomTileset> makeTileset(
    const std::vector<std::string>& names, const std::vector<std::pair<int, int>>& sizes = {}) {
  const int32_t n = static_cast<int32_t>(names.size());
  auto image = kit::BitmapData::create(std::max(1, n * 24), 24, true, 0);
  std::string atlas = "<TextureAtlas imagePath='t.png'>\n";
  for (int32_t i = 0; i < n; ++i) {
    const auto [w, h] = sizes.empty() ? std::make_pair(4, 6) : sizes[i % sizes.size()];
    image->fillRect(kit::Rectangle(i * 24, 0, w, h), 0xFF000000u | static_cast<uint32_t>(0x102030 * (i + 1)));
    atlas += "<SubTexture name='" + names[i] + "' x='" + std::to_string(i * 24) + "' y='0' width='" +
             std::to_string(w) + "' height='" + std::to_string(h) + "'/>\n";
  }
  atlas += "</TextureAtlas>";
  auto tileset = std::make_shared<border::CustomTileset>(image);
  tileset->loadRectsFromSparrow(atlas, "test-atlas.xml");
  return tileset;
}

// The frames of one walker look: two idle frames, four of each walk, one of
// each run, three to fall down and three to wave.
inline std::vector<std::string> walkerFrames(const std::string& look) {
  std::vector<std::string> names;
  for (const char* suffix :
       {"-Idle0", "-Idle1", "-WalkH0", "-WalkH1", "-WalkH2", "-WalkH3", "-WalkV0", "-WalkV1", "-WalkV2",
        "-WalkV3", "-RunH0", "-RunV0", "-Down0", "-Down1", "-Down2", "-Wave0", "-Wave1", "-Wave2"})
    names.push_back(look + suffix);
  return names;
}

// The walker tests' paths (tests/fixtures/border/Paths.xml).
inline void loadWalkerPaths() { data::Paths::loadText(fixtureText("border/Paths.xml"), "Paths.xml"); }

// Every draw of the random source gives `value` (0.5: no randomize offset).
inline void fixRandom(double value) {
  Random::setSource([value] { return value; });
}

}  // namespace bordertest
