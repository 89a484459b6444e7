#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Matrix.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {
class Bitmap;
class BitmapData;
class DisplayObject;
class Graphics;
class Stage;
}  // namespace kit

// Helpers used all over the game: interpolation and clamping, integer
// helpers, the shuffled index list, text ordering and casing, the clock text
// of durations, and points and rectangles written as text. The helpers that
// need texts or fonts are declared in media/UtilMedia.h, in this same
// namespace.
namespace Util {

// (b - a) * t + a; t is not limited to [0, 1].
inline double lerp(double a, double b, double t) { return (b - a) * t + a; }
// x limited to inMax, then to inMin (a NaN x stays NaN), mapped linearly
// from [inMin, inMax] onto [outMin, outMax] (which may decrease).
double lerpScale(double x, double inMin, double inMax, double outMin, double outMax);
// min when min > value, else the smaller of max and value; NaN stays NaN.
double clamp(double value, double min, double max);
// t = (x - edge0) / (edge1 - edge0) limited to [0, 1], then t²(3 - 2t).
double smoothstep(double edge0, double edge1, double x);
// The same t, then t³(t(6t - 15) + 10).
double smootherstep(double edge0, double edge1, double x);
inline int32_t mini(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t maxi(int32_t a, int32_t b) { return a > b ? a : b; }
// The greatest common divisor of |a| and |b| (getGCD(0, 7) = 7,
// getGCD(0, 0) = 0). Defined for every argument: the one result that does
// not fit an Int, 2^31 (from INT_MIN with 0 or with itself), comes out as
// its 32-bit pattern, INT_MIN.
int32_t getGCD(int32_t a, int32_t b);
// The document marks' half-size scale.
inline double getHalfPointScale() { return 0.5; }

// 0 ... n-1 in random order (Fisher-Yates from the end, drawing from the
// general random source); empty for n <= 0.
std::vector<int32_t> makeShuffledArray(int32_t n);

// -1, 0 or 1 by unsigned byte order; a prefix sorts first.
int32_t compareStrings(std::string_view a, std::string_view b);
// The same, with a missing text sorting before every text.
int32_t compareNullableStrings(const std::optional<std::string>& a, const std::optional<std::string>& b);
// The first byte and every byte after a space upper-cased (ASCII only);
// nothing is lower-cased.
std::string toPronounCase(std::string_view text);
// "mm:ss", or "h:mm:ss" once there are hours, each field at least two
// digits: 59.9 gives "00:59", 3725.5 "01:02:05", 360000 "100:00:00".
std::string formatTime(double seconds);
// Two numbers separated by one space; anything else gives the fallback,
// or (0, 0) without one. Each part is trimmed and read as a float (NaN
// when it holds no number).
kit::Point parsePoint(std::string_view text, const std::optional<kit::Point>& fallback = std::nullopt);
// Four numbers x y width height; the fallback, else (0, 0, 100, 100).
kit::Rectangle parseRectangle(std::string_view text,
                              const std::optional<kit::Rectangle>& fallback = std::nullopt);

// Two colours 0xRRGGBB blended channel by channel: weight 0 gives a,
// 256 gives b (the weight is limited to 0 ... 256).
int32_t mixColors(int32_t a, int32_t b, int32_t weight);

// Display helpers (UtilDisplay.cpp).

// The stage of the running program; null until the game sets it.
std::shared_ptr<kit::Stage> get_stage();
void set_stage(const std::shared_ptr<kit::Stage>& stage);
// The stage back to none.
void reset();
// The system the game runs on, as the update page reads it: "win",
// "mac" or "linux" (another Unix gives "unix").
inline std::string getPlatform() {
#if defined(_WIN32)
  return "win";
#elif defined(__APPLE__)
  return "mac";
#elif defined(__linux__)
  return "linux";
#else
  return "unix";
#endif
}
// Leaves the non-interactive full-screen state first, then opens the
// address in the user's browser (kit::System::openUrl, which refuses
// anything but web and mail addresses).
void openExternalLink(const std::string& url);
// A 10 x 10 opaque picture of the colour 0xRRGGBB, scaled to cover
// width x height.
std::shared_ptr<kit::Bitmap> makeFillBitmap(int32_t width, int32_t height, uint32_t colour);
kit::Matrix createTranslationMatrix(double tx, double ty);
// The picture unscaled with its top-left corner at the offset, as a
// bitmap-filled rectangle of the shape.
void drawBitmapDataOffsetIntoGraphics(kit::Graphics& graphics, const std::shared_ptr<kit::BitmapData>& bitmap,
                                      const std::optional<kit::Point>& offset = std::nullopt);
// The object's bounds in stage coordinates: its scroll rectangle's
// corners when it has one, else its bounds on the stage, else (0, 0, 1, 1);
// shifted back by a parent's scroll offset times the scale
// (ScreenSettings::resMult), and with `large` grown by 6 x the scale a side
// while the layout wants larger touch targets.
kit::Rectangle getBoundsInStage(const kit::DisplayObject& object, bool large = false);
// The same rectangle's corners in the coordinates of `space`.
kit::Rectangle getBoundsInSpace(const kit::DisplayObject& object, const kit::DisplayObject& space,
                                bool large = false);
// Shared edges count as inside.
bool getRectContainsRect(const kit::Rectangle& outer, const kit::Rectangle& inner);
kit::Rectangle getScaledRect(const kit::Rectangle& rect, double scale);
// The smallest rectangle holding every pixel of the area (the whole
// picture by default) whose alpha is not 0; with none, x and y are the
// area's right and bottom and the sizes zero or negative.
kit::Rectangle getSolidBoundsRect(const kit::BitmapData& bitmap,
                                  const std::optional<kit::Rectangle>& area = std::nullopt);
}  // namespace Util
