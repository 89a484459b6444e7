/*
 * Loads bitmap fonts by name through Util::getFont, from the built game pack and then from an
 * empty one, and checks that a font is shared and that a missing picture is named in the error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/UtilMedia.h"
#include "media/loc/Importer.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"

namespace {

class UtilFontTest : public ::testing::Test {};

// The game's fonts come out of the built asset pack, once each.
TEST_F(UtilFontTest, LoadsAGameFontFromThePackOnceAndSharesIt) {
  support::loadGamePack();
  loc::Importer::init();
  const auto font = Util::getFont("ui_large");
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->getFontHeight(), 0);
  EXPECT_EQ(pxBitmapFont::PxBitmapFont::fetch("ui_large"), font);
  EXPECT_EQ(Util::getFont("ui_large"), font);
  EXPECT_NE(Util::getFont("regular"), font);
}

TEST_F(UtilFontTest, AMissingFontNamesThePictureItCouldNotFind) {
  // With an empty pack the lookup fails at the picture. The null from fetch shows that nothing was
  // kept under that name.
  Art::loadBytes(Art::pack({}), "test Art.dat");
  loc::Importer::init();
  EXPECT_EQ(errorOf([] { Util::getFont("nope"); }), "Art item not found: assets/fonts/nope.png");
  EXPECT_EQ(pxBitmapFont::PxBitmapFont::fetch("nope"), nullptr);
}

}  // namespace
