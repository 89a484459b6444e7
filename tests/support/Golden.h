#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "support/Fixtures.h"

// Compares a picture with a golden PNG below tests/fixtures/. Gives "" when
// they are equal pixel for pixel; otherwise writes the picture to the build
// folder under the golden's file name and names the first difference (or
// the missing golden), so that a new or changed golden can be looked at and
// copied over.
inline std::string compareWithGolden(const kit::BitmapData& actual, const std::string& fixture) {
  const std::string written =
      std::string(CHECKPOINT_BUILD_DIR) + "/" + std::filesystem::path(fixture).filename().string();
  const auto writeActual = [&] { kit::Files::writeBytes(written, actual.encodePng()); };
  if (!std::filesystem::exists(fixturePath(fixture))) {
    writeActual();
    return "no golden " + fixture + "; the picture is in " + written;
  }
  const auto golden = kit::BitmapData::fromBytes(fixtureBytes(fixture), fixture);
  std::ostringstream out;
  if (golden->get_width() != actual.get_width() || golden->get_height() != actual.get_height()) {
    out << "size " << actual.get_width() << " x " << actual.get_height() << ", golden " << golden->get_width()
        << " x " << golden->get_height();
  } else {
    for (int32_t y = 0; y < actual.get_height() && out.tellp() == 0; ++y)
      for (int32_t x = 0; x < actual.get_width(); ++x)
        if (actual.getPixel32(x, y) != golden->getPixel32(x, y)) {
          out << std::hex << "pixel (" << std::dec << x << ", " << y << ") is 0x" << std::hex
              << actual.getPixel32(x, y) << ", golden 0x" << golden->getPixel32(x, y);
          break;
        }
  }
  if (out.tellp() == 0) return "";
  writeActual();
  return fixture + ": " + out.str() + "; the picture is in " + written;
}

// The same for a text: "" when it equals the golden file below
// tests/fixtures/ byte for byte; otherwise writes the text to the build
// folder under the golden's file name and names the first line that
// differs with both readings of it.
inline std::string compareTextWithGolden(const std::string& actual, const std::string& fixture) {
  const std::string written =
      std::string(CHECKPOINT_BUILD_DIR) + "/" + std::filesystem::path(fixture).filename().string();
  if (!std::filesystem::exists(fixturePath(fixture))) {
    kit::Files::writeText(written, actual);
    return "no golden " + fixture + "; the text is in " + written;
  }
  const std::string golden = fixtureText(fixture);
  if (golden == actual) return "";
  kit::Files::writeText(written, actual);
  std::istringstream a(actual);
  std::istringstream g(golden);
  std::string lineA;
  std::string lineG;
  for (int32_t n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreG = static_cast<bool>(std::getline(g, lineG));
    if (!moreA && !moreG) break;
    if (moreA && moreG && lineA == lineG) continue;
    std::ostringstream out;
    out << fixture << ":" << n << ": \"" << (moreA ? lineA : "(the text ends)") << "\", golden \""
        << (moreG ? lineG : "(the golden ends)") << "\"; the text is in " << written;
    return out.str();
  }
  return fixture + ": the line ends differ; the text is in " + written;
}
