#pragma once

#include <cstdint>

namespace kit {

// Per-channel multiplier and offset applied to straight ARGB colours:
// channel' = clamp(channel * multiplier + offset, 0, 255).
struct ColorTransform {
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  ColorTransform() = default;
  ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                 double ao = 0)
      : redMultiplier(rm),
        greenMultiplier(gm),
        blueMultiplier(bm),
        alphaMultiplier(am),
        redOffset(ro),
        greenOffset(go),
        blueOffset(bo),
        alphaOffset(ao) {}

  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  // The colour property: setting it makes the transform paint every pixel
  // in that 0xRRGGBB colour (multipliers 0, offsets the channels).
  uint32_t get_color() const;
  void set_color(uint32_t rgb);
  // this = the transform that applies `second` first and then this one
  // (the nesting order of display objects: a child's transform inside its
  // parent's is parent.concat(child)).
  void concat(const ColorTransform& second);
  // Applies the transform to one straight ARGB word.
  uint32_t apply(uint32_t argb) const;
};

}  // namespace kit
