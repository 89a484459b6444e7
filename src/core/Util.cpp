/*
 * Scales and limits numbers, orders and cases text, formats durations, reads points and rectangles
 * from text and blends colours. Results depend on the arguments alone, except in
 * makeShuffledArray, which draws from Random. The two smoothstep curves share stepT and the two
 * parsers share readNumbers, so a change to either helper reaches both of its callers.
 */
#include "core/Util.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"

double Util::lerpScale(double x, double inMin, double inMax, double outMin, double outMax) {
  // Equal bounds are a jump at the bound, not a division by zero.
  if (inMin == inMax) return x != x ? x : (x >= inMax ? outMax : outMin);
  // Expects inMin below inMax: with 10 and 0, x = 5 becomes 0 and then 10, so the result is
  // outMin.
  if (x >= inMax) x = inMax;
  if (x <= inMin) x = inMin;
  return (x - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

// The lower limit is tested first and wins when the limits cross: clamp(5, 10, 3) gives 10.
double Util::clamp(double value, double min, double max) {
  if (min > value) return min;
  if (std::isnan(value) || std::isnan(max)) return std::nan("");
  return max < value ? max : value;
}

namespace {

double stepT(double edge0, double edge1, double x) {
  // Equal edges are a jump at the edge, not a division by zero.
  if (edge0 == edge1) return x != x ? x : (x < edge0 ? 0 : 1);
  // Falling edges work too, as both differences change sign: edges 10 and 0 with x = 2.5 give -7.5
  // / -10 = 0.75.
  const double t = (x - edge0) / (edge1 - edge0);
  if (t > 1) return 1;
  if (t < 0) return 0;
  return t;
}

}  // namespace

double Util::smoothstep(double edge0, double edge1, double x) {
  const double t = stepT(edge0, edge1, x);
  if (t == 1 || t == 0) return t;
  return t * t * (3 - 2 * t);
}

double Util::smootherstep(double edge0, double edge1, double x) {
  const double t = stepT(edge0, edge1, x);
  if (t == 1 || t == 0) return t;
  return t * t * t * (t * (6 * t - 15) + 10);
}

int32_t Util::getGCD(int32_t a, int32_t b) {
  // Euclid on the magnitudes; repeated subtraction gives the same result
  // for non-negative arguments but needs up to 2^31 steps, and never ends
  // for negative ones.
  uint32_t x = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  // Negating as unsigned keeps INT_MIN defined, where a signed negation would overflow.
  uint32_t y = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
  while (y != 0) {
    const uint32_t r = x % y;
    x = y;
    y = r;
  }
  return static_cast<int32_t>(x);
}

std::vector<int32_t> Util::makeShuffledArray(int32_t n) {
  std::vector<int32_t> out;
  if (n <= 0) return out;
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(i);
  // Runs down to i = 0 although that swap changes nothing, so a call takes exactly n draws from
  // Random; stopping at 1 would shift the later numbers of that source.
  for (int32_t i = n - 1; i >= 0; --i) {
    const double r = Random::next();
    int32_t j = Num::truncToInt((i + 1) * r);
    if (j > i) j = i;
    std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(j)]);
  }
  return out;
}

int32_t Util::compareStrings(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t Util::compareNullableStrings(const std::optional<std::string>& a,
                                     const std::optional<std::string>& b) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  return compareStrings(*a, *b);
}

std::string Util::toPronounCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    if ((i == 0 || out[i - 1] == ' ') && out[i] >= 'a' && out[i] <= 'z') {
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
  }
  return out;
}

namespace {

std::string pad2(int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

}  // namespace

std::string Util::formatTime(double seconds) {
  // All three fields come from one floored total, so they cannot disagree: 3725.5 becomes 3725,
  // giving s = 5, m = 2 (62.08 modulo 60) and h = 1.
  const int32_t total = Num::floorToInt(seconds);
  const int32_t s = total % 60;
  const int32_t m = Num::truncToInt(std::fmod(total / 60.0, 60.0));
  const int32_t h = Num::truncToInt(total / 60.0 / 60.0);
  if (h != 0) return pad2(h) + ":" + pad2(m) + ":" + pad2(s);
  return pad2(m) + ":" + pad2(s);
}

namespace {

// The numbers of a text made of `count` parts separated by single spaces,
// or nothing when it has another number of parts.
std::optional<std::vector<double>> readNumbers(std::string_view text, size_t count) {
  const std::vector<std::string> parts = StringUtil::split(text, " ");
  if (parts.size() != count) return std::nullopt;
  std::vector<double> numbers;
  for (const std::string& part : parts) numbers.push_back(Num::parseFloat(StringUtil::trimView(part)));
  return numbers;
}

}  // namespace

kit::Point Util::parsePoint(std::string_view text, const std::optional<kit::Point>& fallback) {
  const auto n = readNumbers(text, 2);
  if (!n) return fallback.value_or(kit::Point(0, 0));
  return {(*n)[0], (*n)[1]};
}

kit::Rectangle Util::parseRectangle(std::string_view text, const std::optional<kit::Rectangle>& fallback) {
  const auto n = readNumbers(text, 4);
  if (!n) return fallback.value_or(kit::Rectangle(0, 0, 100, 100));
  return {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

int32_t Util::mixColors(int32_t a, int32_t b, int32_t weight) {
  const int32_t w = weight < 0 ? 0 : (weight > 256 ? 256 : weight);
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t ca = (a >> shift) & 0xFF;
    const int32_t cb = (b >> shift) & 0xFF;
    // Weights are in 256ths, so the shift by 8 divides the sum back, rounding down: 0 and 255 at
    // weight 128 give 32640 >> 8 = 127. The sum is at most 255 * 256, so no channel spills into
    // its neighbour.
    out |= ((ca * (256 - w) + cb * w) >> 8) << shift;
  }
  return out;
}
