#include <gtest/gtest.h>

#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "media/Lang.h"
#include "media/Music.h"
#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "shell/screen/testcard/TestCard.h"
#include "shell/screen/testcard/TestCardMedia.h"
#include "support/GameMedia.h"

namespace {

class TestCardMediaTest : public ::testing::Test {
 protected:
  void SetUp() override { support::loadGameMedia(); }
};

// The program's own media play on the test card: the song from the start,
// the button sounds on a press and a release, the caption in the game fonts.
TEST_F(TestCardMediaTest, PlaysTheSongAndTheButtonSoundsAndShowsTheCaption) {
  kit::HeadlessApp app;
  TestCard card(app.stage(), [] {});
  TestCardMedia media(app.stage(), *card.gameObject());
  app.setGameObject(card.gameObject());
  app.step(2);
  EXPECT_EQ(media.music().songId, "Theme");
  EXPECT_NE(media.music().soundChannel, nullptr);
  EXPECT_TRUE(Speaker::get_playingSounds().empty());

  app.press(300, 200);
  app.step();
  ASSERT_EQ(Speaker::get_playingSounds().size(), 1u);
  EXPECT_EQ(Speaker::get_playingSounds().begin()->second->soundDef->id, "button-down");
  app.release(300, 200);
  app.step();
  EXPECT_EQ(Speaker::get_playingSounds().size(), 2u);

  const auto caption = app.find("testCard/caption");
  EXPECT_EQ(caption->get_parent(), card.gameObject().get());
  EXPECT_GT(caption->get_width(), 100);
  media.dispose();
  EXPECT_EQ(card.gameObject()->getChildByName("caption"), nullptr);
}

}  // namespace
