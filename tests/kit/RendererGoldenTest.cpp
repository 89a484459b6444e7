// The busy frame, pixel for pixel: the renderer's fast paths may change how
// a frame is drawn, never what it looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/BitmapData.h"
#include "kit/Renderer.h"
#include "kit/Sprite.h"
#include "support/BusyScene.h"
#include "support/Golden.h"

namespace kit {

TEST(RendererGolden, TheBusySceneOnTheCanvas) {
  const auto scene = busy::scene();
  // As the app draws a frame: an opaque black canvas, then the scene.
  BitmapData canvas(570, 320, false, 0xFF000000u);
  canvas.draw(*scene);
  EXPECT_EQ(compareWithGolden(canvas, "kit/busy-scene.png"), "");
}

// The same frame with only the SSE2 every x86-64 processor has.
TEST(RendererGolden, TheBusySceneWithoutWideRuns) {
  Renderer::set_wideRuns(false);
  const auto scene = busy::scene();
  BitmapData canvas(570, 320, false, 0xFF000000u);
  canvas.draw(*scene);
  EXPECT_EQ(compareWithGolden(canvas, "kit/busy-scene.png"), "");
}

// The same scene through the other paths: onto a transparent target, turned
// and scaled, tinted and multiplied, mirrored and faded. Each is drawn whole
// and its middle quarter kept, in a sheet of 2 x 2 cells.
TEST(RendererGolden, TheBusySceneTransformedTintedAndOnTransparency) {
  const auto scene = busy::scene();
  BitmapData sheet(570, 320, true, 0);
  const auto cell = [&](int index, bool transparent, uint32_t fill, const Matrix& m, const ColorTransform* ct,
                        BlendMode blend) {
    BitmapData target(570, 320, transparent, fill);
    target.draw(*scene, &m, ct, blend);
    sheet.copyPixels(target, Rectangle(142, 80, 285, 160), Point(285.0 * (index % 2), 160.0 * (index / 2)));
  };
  cell(0, true, 0, Matrix(), nullptr, BlendMode::NORMAL);

  Matrix turned;
  turned.scale(0.8, 0.7);
  turned.rotate(9 * std::numbers::pi / 180);
  turned.translate(60, -10);
  ColorTransform faded;
  faded.alphaMultiplier = 0.75;
  cell(1, false, 0xFF102030u, turned, &faded, BlendMode::NORMAL);

  ColorTransform tint(0.9, 0.6, 1.0, 1.0, 30, 0, -20, 0);
  cell(2, false, 0xFFC0C0C0u, Matrix(1, 0, 0, 1, -7, 5), &tint, BlendMode::MULTIPLY);

  ColorTransform half;
  half.alphaMultiplier = 0.6;
  cell(3, true, 0x20FFFFFFu, Matrix(-1, 0, 0, 1.5, 570, -40), &half, BlendMode::NORMAL);
  EXPECT_EQ(compareWithGolden(sheet, "kit/busy-scene-variants.png"), "");
}

}  // namespace kit
