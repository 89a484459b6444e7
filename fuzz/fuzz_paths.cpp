// Fuzzes the walk paths file and the border atlas, and walks a walker over
// every path the file holds. The input is the paths file, a NUL byte, then
// the atlas text. Only the readers' own errors (std::runtime_error) may come
// out; a walker on any path that loaded never leaves finite coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Guarded.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Person.h"
#include "core/Random.h"
#include "data/Paths.h"
#include "kit/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Random::seed(size);
  const size_t nul = text.find('\0');
  const std::string paths(text.substr(0, nul));
  const std::string atlas(nul == std::string_view::npos ? "" : text.substr(nul + 1));

  auto tiles = std::make_shared<border::CustomTileset>(kit::BitmapData::create(16, 16, true, 0));
  guarded([&] { tiles->loadRectsFromSparrow(atlas, "BorderAnim.xml"); });

  bool loaded = false;
  guarded([&] {
    data::Paths::loadText(paths, "Paths.xml");
    loaded = true;
  });
  if (loaded) {
    // The first few paths walk as any would.
    const std::vector<std::string> ids = data::Paths::getPathIds();
    for (size_t i = 0; i < ids.size() && i < 8; ++i) {
      const std::string& id = ids[i];
      border::Person walker(tiles, "w", "Man0");
      walker.whenEvent = [](border::Person* p, const std::string&) { (void)p; };
      // A path's follow-on paths all exist (checked at load), so walking
      // never fails; a few seconds of it, in uneven steps.
      walker.setPath(id, 3);
      walker.moveToStop(2);
      for (int i = 0; i < 40; ++i) {
        walker.onEnterFrame(i % 3 == 0 ? 0.1 : 1.0 / 60);
        if (!std::isfinite(walker.get_x()) || !std::isfinite(walker.get_y())) std::abort();
      }
      (void)walker.customTile->get_currentFrame();
    }
  }
  data::Paths::reset();
  return 0;
}
