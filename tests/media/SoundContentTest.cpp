// The game's own sound content, as built into the program folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/Sound.h"
#include "media/Art.h"
#include "media/MusicBeat.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "support/GamePack.h"

namespace {

// Fixture that runs against the real built content instead of files written by the test, so a
// failure here points at the assets or their definitions as well as at the code.
class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slash is joined to the folder at compile time; the asset paths asked for below start
    // with "assets/" and bring none of their own.
    SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
    // Set before anything is loaded, so that problems met on the way are collected too and can
    // fail a test.
    SoundLibrary::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    // The definitions come from the built asset pack, as in the game.
    support::loadGamePack();
    // Reading the definitions throws on a repeated id or a sound without an id, so content with
    // either fault fails in SetUp, before the test body runs.
    Speaker::init();
  }
  std::vector<std::string> warnings;
};

TEST_F(SoundContentTest, EveryDefinedFileWasMadeAndDecodes) {
  // Guards the loop below: with an empty or badly cut table it would check little or nothing and
  // still pass.
  ASSERT_GT(Speaker::get_soundDefs().size(), 50u);
  for (const auto& [id, def] : Speaker::get_soundDefs()) {
    // Goes through each file a definition names, not just the one a play would choose, so a bad
    // variant cannot hide behind the random choice.
    for (const std::string& file : def->filenames) {
      SCOPED_TRACE(id + ": " + file);
      const auto sound = SoundLibrary::getSound("assets/sound/" + file);
      ASSERT_TRUE(sound);
      // Lengths are in milliseconds. This catches a file that decodes but holds next to no sound.
      EXPECT_GT(sound->get_length(), 20.0);
    }
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Playing an unknown id just returns 0 and gives no warning, so a misspelt or dropped definition
// would go unnoticed in the game. The list is kept by hand: an id newly played by the game has to
// be added here to be covered.
TEST_F(SoundContentTest, EveryIdTheGamePlaysIsDefined) {
  const std::vector<std::string> played = {"button-down",
                                           "button-up",
                                           "button-drop",
                                           "text-reveal",
                                           "ui-achievement",
                                           "booth-ambient",
                                           "border-ambient",
                                           "booth-intro",
                                           "booth-boom",
                                           "stamp-down",
                                           "stamp-up",
                                           "stampbar-open",
                                           "stampbar-close",
                                           "shutter-drop",
                                           "shutter-rise",
                                           "filer-open",
                                           "filer-close",
                                           "inspect-open",
                                           "inspect-close",
                                           "inspect-highlight",
                                           "inspect-unhighlight",
                                           "inspect-diagramon",
                                           "inspect-interrogateon",
                                           "speech-inspector",
                                           "speech-entrant",
                                           "speech-announce",
                                           "speech-bomber",
                                           "speech-out",
                                           "time-up",
                                           "poison-apply",
                                           "timebomb-beep",
                                           "timebomb-wirecut",
                                           "rifle-keyinsert",
                                           "rifle-unlock",
                                           "rifle-cock",
                                           "camera-flash",
                                           "curtain-open",
                                           "clothes-shuffle",
                                           "traveler-walkin",
                                           "traveler-walkout",
                                           "traveler-riflehit",
                                           "traveler-breathein",
                                           "traveler-breatheout",
                                           "paper-spit",
                                           "photo-print",
                                           "printer-feed",
                                           "printer-line",
                                           "printer-tear",
                                           "border-foghorn",
                                           "border-alarm",
                                           "border-boom",
                                           "border-gunshot",
                                           "border-tranqshot",
                                           "border-truckwreck",
                                           "border-pan",
                                           "crowd-panic",
                                           "grenade-roll",
                                           "paper-dragstart",
                                           "paper-dragstop",
                                           "paper-drop",
                                           "paper-totop",
                                           "paper-turnpage"};
  // A non-fatal check, so that one run names every id that is absent.
  for (const std::string& id : played) EXPECT_TRUE(Speaker::get_soundDefs().count(id)) << id;
  // The two background sounds loop; the booth fades between them.
  EXPECT_TRUE(Speaker::get_soundDefs().at("booth-ambient")->loop);
  // The flag is set only by the exact attribute text "true"; with "True" or "1" the sound would
  // play through once and then fall silent.
  EXPECT_TRUE(Speaker::get_soundDefs().at("border-ambient")->loop);
}

TEST_F(SoundContentTest, TheSongsWereMadeAndTheThemeKeepsToTheBeatMap) {
  for (const char* id : {"Theme", "Victory", "Defeat"}) {
    SCOPED_TRACE(id);
    // The first piece has to be a std::string, because two character pointers cannot be joined
    // with a plus.
    const auto song = SoundLibrary::getSong(std::string("assets/music/") + id + ".ogg");
    ASSERT_TRUE(song);
    // Between 15 and 60 seconds, in milliseconds: a wide range that catches a cut-off or runaway
    // render without fixing the exact length.
    EXPECT_GT(song->get_length(), 15000.0);
    EXPECT_LT(song->get_length(), 60000.0);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Sixteen bars at the beat map's tempos: the title screen moves in time.
  const auto theme = SoundLibrary::getSong("assets/music/Theme.ogg");
  // getBeat takes seconds, hence the division by 1000. Sixteen bars of four beats make 64. The
  // tolerance is a twentieth of a beat, which at 120 beats a minute would be 25 ms, so a change to
  // the song's length or to the tempos must be matched in the other.
  EXPECT_NEAR(MusicBeat().getBeat(theme->get_length() / 1000.0), 64.0, 0.05);
}

}  // namespace
