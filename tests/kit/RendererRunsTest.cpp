// The renderer's runs into an opaque canvas (copied, skipped, blended and
// faded eight pixels at a time, forward and mirrored, with a short last
// group) against the same drawing worked out one pixel at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/PixelMath.h"
#include "kit/Rectangle.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"

namespace kit {

namespace {

// A 37 x 8 picture whose rows are the edge cases of a row's runs: all
// opaque; all transparent; one-pixel runs of each kind in turn; partly
// transparent everywhere; a sprite-like row (transparent, a rim, opaque, a
// rim, transparent); one opaque pixel; opaque but for one partly
// transparent pixel in each group of eight; transparent but for the last
// pixel. Every pixel has its own colour.
std::shared_ptr<BitmapData> runsPicture() {
  constexpr int kW = 37;
  auto bd = BitmapData::create(kW, 8, true, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < kW; ++x) {
      uint32_t a = 0;
      switch (y) {
        case 0:
          a = 255;
          break;
        case 1:
          a = 0;
          break;
        case 2:
          a = x % 3 == 0 ? 255 : x % 3 == 1 ? 0 : 0x80;
          break;
        case 3:
          a = 1 + (x * 53) % 254;
          break;
        case 4:
          a = x < 5 || x >= 31 ? 0 : x < 8 || x >= 28 ? 0x80 : 255;
          break;
        case 5:
          a = x == 18 ? 255 : 0;
          break;
        case 6:
          a = x % 8 == 5 ? 0x40 : 255;
          break;
        default:
          a = x == kW - 1 ? 255 : 0;
          break;
      }
      const uint32_t rgb = (static_cast<uint32_t>(x * 37 + y * 101) & 0xFF) << 16 |
                           (static_cast<uint32_t>(x * 11 + y * 7) & 0xFF) << 8 |
                           (static_cast<uint32_t>(200 - x * 5 - y) & 0xFF);
      bd->setPixel32(x, y, a << 24 | rgb);
    }
  }
  return bd;
}

// An opaque canvas of varied colours.
std::shared_ptr<BitmapData> noiseCanvas() {
  auto bd = BitmapData::create(48, 40, false, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      bd->setPixel32(x, y,
                     0xFF000000u | ((static_cast<uint32_t>(x * 97 + y * 31) * 2654435761u >> 8) & 0xFFFFFF));
  return bd;
}

// The drawing worked out pixel by pixel: the source pixel under each target
// pixel's centre inside the clip, through the colour transform, laid
// source-over.
void drawByHand(BitmapData& target, const BitmapData& src, const Matrix& m, const ColorTransform& ct,
                const Rectangle& clip) {
  Matrix inv;
  ASSERT_TRUE(m.invertInto(inv));
  for (int j = 0; j < target.get_height(); ++j) {
    for (int i = 0; i < target.get_width(); ++i) {
      const double x = i + 0.5, y = j + 0.5;
      if (x < clip.x || x >= clip.right() || y < clip.y || y >= clip.bottom()) continue;
      const Point p = inv.transformPoint({x, y});
      const int u = static_cast<int>(std::floor(p.x)), v = static_cast<int>(std::floor(p.y));
      if (u < 0 || v < 0 || u >= src.get_width() || v >= src.get_height()) continue;
      const uint32_t s = ct.apply(src.getPixel32(u, v));
      if ((s >> 24) == 0) continue;
      target.setPixel32(i, j, pixel::overOpaque(s, target.getPixel32(i, j)));
    }
  }
}

}  // namespace

TEST(RendererRuns, EveryKindOfRunComesOutAsPixelByPixel) {
  const auto src = runsPicture();
  struct Place {
    const char* name;
    Matrix m;
  };
  Matrix turned;
  turned.translate(-18.5, -4);
  turned.rotate(23 * std::numbers::pi / 180);
  turned.translate(24.3, 20.1);
  const Place places[] = {
      {"inside", Matrix(1, 0, 0, 1, 5, 3)},
      {"cut on the left", Matrix(1, 0, 0, 1, -9, 3)},
      {"cut on the right", Matrix(1, 0, 0, 1, 22, 30)},
      {"mirrored", Matrix(-1, 0, 0, 1, 42, 3)},
      {"mirrored, cut on both sides", Matrix(-1, 0, 0, 1, 40, 3)},
      {"flipped upside down", Matrix(1, 0, 0, -1, 6, 20)},
      {"scaled", Matrix(1.25, 0, 0, 2, 1, 2)},
      {"mirrored and scaled", Matrix(-1.25, 0, 0, 1, 47, 5)},
      {"a quarter turn", Matrix(0, 1, -1, 0, 20, 2)},
      {"turned", turned},
  };
  struct Look {
    const char* name;
    ColorTransform ct;
  };
  const Look looks[] = {
      {"as it is", ColorTransform()},
      {"faded", ColorTransform(1, 1, 1, 0.5)},
      {"faded less", ColorTransform(1, 1, 1, 0.7)},
      {"nearly hidden", ColorTransform(1, 1, 1, 0.02)},
      {"faded by a product that rounds down", ColorTransform(1, 1, 1, 0.58)},
      {"faded with an offset", ColorTransform(1, 1, 1, 0.8, 0, 0, 0, -20)},
      {"made more opaque", ColorTransform(1, 1, 1, 1.7)},
      {"faded and tinted", ColorTransform(0.5, 1, 1, 0.7, 0, 40)},
  };
  // The whole canvas, a window, and windows eight and sixteen pixels wide
  // (runs of exactly one and two groups).
  const Rectangle clips[] = {Rectangle(0, 0, 48, 40), Rectangle(9, 2, 21, 35), Rectangle(9, 0, 8, 40),
                             Rectangle(5, 0, 16, 40)};
  for (const bool wide : {true, false}) {
    Renderer::set_wideRuns(wide);
    for (const Place& place : places) {
      for (const Look& look : looks) {
        for (const Rectangle& clip : clips) {
          const auto drawn = noiseCanvas();
          const auto want = noiseCanvas();
          drawn->draw(*src, &place.m, &look.ct, BlendMode::NORMAL, &clip);
          drawByHand(*want, *src, place.m, look.ct, clip);
          const std::string what = std::string(place.name) + ", " + look.name +
                                   (clip.width < 48 ? ", clipped to " + clip.toString() : "") +
                                   (wide ? "" : ", SSE2 only");
          int wrong = 0;
          for (int j = 0; j < 40 && wrong < 3; ++j)
            for (int i = 0; i < 48 && wrong < 3; ++i)
              if (drawn->getPixel32(i, j) != want->getPixel32(i, j)) {
                ++wrong;
                ADD_FAILURE() << what << ": pixel (" << i << ", " << j << ") is " << std::hex
                              << drawn->getPixel32(i, j) << ", by hand " << want->getPixel32(i, j);
              }
        }
      }
    }
  }
}

// Every alpha faded by multipliers whose products land on or just beside
// whole numbers (0.7 * 90 is 62.99999999999999 in doubles, and fades to
// 62, while 0.7 * 10 fades to 7): each pixel as the colour transform
// makes it, whether the run works the alpha out or looks it up.
TEST(RendererRuns, EveryAlphaFadesAsTheColourTransformMakesIt) {
  auto src = BitmapData::create(16, 16, true, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      src->setPixel32(x, y,
                      static_cast<uint32_t>(y * 16 + x) << 24 | static_cast<uint32_t>(x * 16) << 16 |
                          static_cast<uint32_t>(y * 16) << 8 | 0x5A);
  const double multipliers[] = {0.5,     0.6,  0.7,   0.8,  0.9,         0.35,        0.575, 0.58, 0.82,
                                1.0 / 3, 0.99, 0.001, 0.56, 147.0 / 255, 200.0 / 255, 1.5,   2.0,  100};
  const Matrix places[] = {Matrix(1, 0, 0, 1, 3, 2), Matrix(-1, 0, 0, 1, 40, 20), Matrix(0, 1, -1, 0, 30, 4)};
  const Rectangle all(0, 0, 48, 40);
  for (const bool wide : {true, false}) {
    Renderer::set_wideRuns(wide);
    for (const double m : multipliers) {
      for (const Matrix& place : places) {
        const ColorTransform ct(1, 1, 1, m);
        const auto drawn = noiseCanvas();
        const auto want = noiseCanvas();
        drawn->draw(*src, &place, &ct, BlendMode::NORMAL, &all);
        drawByHand(*want, *src, place, ct, all);
        for (int j = 0; j < 40; ++j)
          for (int i = 0; i < 48; ++i)
            ASSERT_EQ(drawn->getPixel32(i, j), want->getPixel32(i, j))
                << "alpha times " << m << " at (" << place.tx << ", " << place.ty << ")"
                << (wide ? "" : ", SSE2 only") << ": pixel (" << i << ", " << j << ")";
      }
    }
  }
}

// A picture repeated over a rectangle at its own size: its rows copied a
// piece at a time, wrapping at its edges, whatever its phase.
TEST(RendererRuns, RepeatedPictureFillsComeOutAsPixelByPixel) {
  auto tile = BitmapData::create(5, 3, true, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      tile->setPixel32(x, y,
                       static_cast<uint32_t>((x + y) % 3 == 0 ? 0
                                             : x == 2         ? 0x80
                                                              : 0xFF)
                               << 24 |
                           static_cast<uint32_t>(x * 50 + y * 7) << 8 | static_cast<uint32_t>(y * 60));
  struct Case {
    const char* name;
    double tx, ty;
    ColorTransform ct;
  };
  const Case cases[] = {
      {"in phase", 2, 3, ColorTransform()},
      {"moved by fractions", 1.25, -7.5, ColorTransform()},
      {"moved far to the left", -1003.75, 0.5, ColorTransform()},
      {"faded", 4.5, 1, ColorTransform(1, 1, 1, 0.6)},
  };
  for (const bool wide : {true, false}) {
    Renderer::set_wideRuns(wide);
    for (const Case& c : cases) {
      Shape shape;
      const Matrix m(1, 0, 0, 1, c.tx, c.ty);
      shape.get_graphics().beginBitmapFill(tile, &m, true, false);
      shape.get_graphics().drawRect(2, 3, 41, 30);
      shape.get_graphics().endFill();
      const auto drawn = noiseCanvas();
      drawn->draw(shape, nullptr, &c.ct);
      const auto want = noiseCanvas();
      for (int j = 3; j < 33; ++j) {
        for (int i = 2; i < 43; ++i) {
          const auto wrap = [](double p, int size) {
            const int k = static_cast<int>(std::floor(p)) % size;
            return k < 0 ? k + size : k;
          };
          const uint32_t s = c.ct.apply(tile->getPixel32(wrap(i + 0.5 - c.tx, 5), wrap(j + 0.5 - c.ty, 3)));
          if ((s >> 24) != 0) want->setPixel32(i, j, pixel::overOpaque(s, want->getPixel32(i, j)));
        }
      }
      for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 48; ++i)
          ASSERT_EQ(drawn->getPixel32(i, j), want->getPixel32(i, j))
              << c.name << (wide ? "" : ", SSE2 only") << ": pixel (" << i << ", " << j << ")";
    }
  }
}

}  // namespace kit
