// Face pictures follow the language pack in use: a pack loaded mid-run, of
// the same code again too, brings its own palette and sheets at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../media/LocTestPacks.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/loc/Importer.h"
#include "support/TempFolder.h"

namespace {

// A palette picture whose first source colour 0xFF112233 becomes
// `replacement` in palette 1.
std::string paletteWith(uint32_t replacement) {
  auto image = kit::BitmapData::create(50, 20, true, 0);
  image->setPixel32(0, 0, 0xFF112233u);
  image->setPixel32(0, 10, replacement);
  const std::vector<uint8_t> png = image->encodePng();
  return std::string(png.begin(), png.end());
}

uint32_t recoloured() {
  auto pixel = kit::BitmapData::create(1, 1, true, 0xFF112233u);
  face::Face::replaceColors(*pixel, 1);
  return pixel->getPixel32(0, 0);
}

TEST(FacePack, APackLoadedMidRunBringsItsOwnPalette) {
  TempFolder temp;
  const std::string loc = temp.path() + "/";
  loc::Importer::init();
  loc::Importer::setLocDir(loc);
  const struct {
    const char* code;
    uint32_t colour;
  } steps[] = {{"xx", 0xFFAA0000u}, {"xx", 0xFF00BB00u}, {"yy", 0xFF0000CCu}, {"xx", 0xFF00DD00u}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    kit::Files::writeBytes(loc + step.code + ".zip",
                           loctest::makeZip({{"data/Loc.csv", "context,english,translation\n"},
                                             {"data/LocVersion.txt", "1"},
                                             {"FacePalette.png", paletteWith(step.colour)}}));
    loc::Importer::load(step.code);
    EXPECT_EQ(recoloured(), step.colour);
  }
}

}  // namespace
