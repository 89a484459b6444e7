#pragma once

#include <cstdint>

#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/Rectangle.h"

namespace kit {

class BitmapData;
class DisplayObject;

// The software renderer: draws a display subtree, or a picture, into a
// bitmap through a matrix. Pixels are laid source-over (or multiplied)
// with alpha and colour transforms multiplied down the tree; every
// transform samples the nearest source pixel (the one under each target
// pixel's centre), mirrored and turned ones included; scroll rectangles
// and tile maps cut what is below them (a turned one by its bounding
// box); hidden objects and objects whose alpha is 0 are skipped with
// their subtrees. An object's own blend mode applies to it and its
// subtree in place of the one inherited.
class Renderer {
 public:
  // The source is drawn as in its own coordinates: its own position,
  // scale, rotation, alpha, colour transform, visibility and scroll
  // rectangle are not applied, those of everything below it are. The clip
  // rectangle is in the target's pixels.
  static void drawObject(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                         const ColorTransform* colorTransform, BlendMode blendMode,
                         const Rectangle* clipRect);
  static void drawBitmap(BitmapData& target, const BitmapData& source, const Matrix& matrix,
                         const ColorTransform* colorTransform, BlendMode blendMode,
                         const Rectangle* clipRect);
  // Draws `source` as the pixels at (x, y) of a canvasWidth x canvasHeight
  // picture that is transparent elsewhere, placed by `matrix`: the same
  // pixels as drawing that whole canvas (normal blending, no colour
  // transform), for a picture kept without its transparent margins.
  static void drawBitmapInCanvas(BitmapData& target, const BitmapData& source, int32_t x, int32_t y,
                                 int32_t canvasWidth, int32_t canvasHeight, const Matrix& matrix,
                                 const Rectangle* clipRect);

  // Runs of pixels use the widest vectors the processor has (AVX2 where it
  // has it); off, they use only the SSE2 that every x86-64 processor has,
  // pixel for pixel the same. Tests turn it off to check those paths.
  static void set_wideRuns(bool on);
  static void reset();  // wide runs on again
};

}  // namespace kit
