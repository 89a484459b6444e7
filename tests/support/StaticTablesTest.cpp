#include <gtest/gtest.h>

#include "media/Debug.h"
#include "media/PxBitmapFont.h"
#include "media/PxDefaultFontGenerator.h"
#include "support/StaticTables.h"

// The listener's list forgets what a test leaves behind: a test card that
// made the built-in font must not hand it to the next test.
TEST(StaticTablesTest, ResetForgetsStoredFontsAndSwitches) {
  pxBitmapFont::PxDefaultFontGenerator::generateAndStoreDefaultFont();
  Debug::mute = true;
  ASSERT_NE(pxBitmapFont::PxBitmapFont::fetch("default"), nullptr);

  support::resetStaticTables();

  EXPECT_EQ(pxBitmapFont::PxBitmapFont::fetch("default"), nullptr);
  EXPECT_FALSE(Debug::mute);
}
