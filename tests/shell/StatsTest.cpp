// The frame-rate and memory overlay on the running game: measured once a
// second on the headless app's fixed 60 frames a second, and drawn (made
// visible for the picture only) into build/stats-sheet.png at four times.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "shell/GameFixture.h"
#include "shell/Stats.h"

namespace {

TEST(StatsTest, NormalisesMemoryToTheGraphsHeight) {
  const std::pair<double, int32_t> cases[] = {
      {0, -2}, {0.0002, -1}, {1, 6}, {100, 24}, {1000, 45}, {1250, 48}, {1e9, 48},
  };
  for (const auto& [megabytes, y] : cases) EXPECT_EQ(debug::Stats::normalizeMem(megabytes), y) << megabytes;
}

TEST_F(GameTest, TheOverlayMeasuresOnceASecondWhileHidden) {
  startGame();
  const debug::Stats& stats = game->stats();
  EXPECT_FALSE(stats.get_visible());
  EXPECT_EQ(stats.get_parent(), game.get());
  EXPECT_EQ(stats.get_x(), 0) << "not aligned right";
  game->step(130);
  EXPECT_EQ(stats.get_fpsStr(), "FPS: 60 / 60");
  EXPECT_EQ(stats.get_msStr().substr(0, 5), "MS:  ");
  EXPECT_EQ(stats.get_memStr().substr(0, 5), "MEM: ");
  EXPECT_EQ(stats.get_memMaxStr().substr(0, 5), "MAX: ");
  EXPECT_EQ(stats.line(0)->get_text(), "FPS: 60 / 60");
  // The newest column holds the frames dot at 60 of 60: the graph's top.
  EXPECT_EQ(stats.get_graph()->getPixel(debug::Stats::XPOS, 0), debug::Colors::fps);

  // Drawn as it would show (a drawing leaves out hidden children, never
  // the hidden object drawn itself).
  auto sheet = kit::BitmapData::create(86 * 4, 116 * 4, false, 0xFF50545Cu);
  const kit::Matrix four(4, 0, 0, 4, 32, 32);
  sheet->draw(stats, &four);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/stats-sheet.png", sheet->encodePng());
}

}  // namespace
