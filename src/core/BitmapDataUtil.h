#pragma once

#include <cstdint>
#include <memory>

#include "kit/BitmapData.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"

// Picture operations: cutting a rectangle out of a sheet, one-colour
// silhouettes, exact colour replacement, greying from the red channel, a
// checkerboard thinning, and rotated or scaled copies with hard pixel-art
// edges. Operations that return a new picture leave the one given alone;
// the others change it in place and return it.
class BitmapDataUtil {
 public:
  struct Transformed {
    // Maps the pixels of the picture given onto `bitmapData`.
    kit::Matrix matrix;
    std::shared_ptr<kit::BitmapData> bitmapData;
  };

  // A new transparent picture of the rectangle's size (fractions cut off),
  // holding the source's pixels of that rectangle unchanged; parts outside
  // the source stay transparent black. Throws naming the rectangle when its
  // size is not a valid picture size.
  static std::shared_ptr<kit::BitmapData> copy(const kit::BitmapData& source, const kit::Rectangle& rect);
  static std::shared_ptr<kit::BitmapData> copy2(const kit::BitmapData& source, int32_t x, int32_t y,
                                                int32_t width, int32_t height);
  static const std::shared_ptr<kit::BitmapData>& applyColorTransform(
      const std::shared_ptr<kit::BitmapData>& picture, const kit::ColorTransform& transform);
  // Paints every pixel in the colour's RGB and scales its alpha by the
  // colour's alpha.
  static kit::ColorTransform createForceColorTransform(uint32_t color);
  // A silhouette of the picture in that colour, with the picture's own
  // transparency scaled by the colour's alpha.
  static std::shared_ptr<kit::BitmapData> createShadow(const kit::BitmapData& picture,
                                                       uint32_t color = 0xFF000000);
  // Every pixel equal to `from` in all 32 bits becomes `to`.
  static void replaceColor(kit::BitmapData& picture, uint32_t from, uint32_t to);
  // Red copied into green and blue.
  static const std::shared_ptr<kit::BitmapData>& makeGreyscaleFromRed(
      const std::shared_ptr<kit::BitmapData>& picture);
  // Clears every pixel whose x and y are both even or both odd.
  static const std::shared_ptr<kit::BitmapData>& dither(const std::shared_ptr<kit::BitmapData>& picture);
  // A copy rotated by `angle` degrees about the picture's centre and scaled,
  // drawn without smoothing, with every pixel of alpha below 240 (and the
  // value 0xFEFFFFFF) cleared; and the matrix that places it. Angle 0 and a
  // scale within 0.00001 of 1 give the picture itself and the identity.
  static Transformed getPixelatedTransformed(const std::shared_ptr<kit::BitmapData>& picture, double angle,
                                             double scale = 1.0);
};
