// A damaged picture in the asset pack or in a language pack is refused with
// its file and a reason of its own, and never crashes the game nor stops a
// German player's every start: the whole game started on the headless app
// from a program folder of its own, with the German system language.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../media/LocTestPacks.h"
#include "GameFixture.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Zip.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/title/TitleScreen.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/PixelRows.h"
#include "support/StaticTables.h"

namespace {

using Items = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

class DamagedPicturesTest : public GameTest {
 protected:
  // The game's asset pack and its German pack, written as a program's
  // folder, with `name` holding `bytes` in the German pack (inGerman) or in
  // the asset pack.
  std::string programWith(const std::string& name, const std::vector<uint8_t>& bytes, bool inGerman) {
    Art::load(CHECKPOINT_GAME_DIR "/assets/");
    Items items;
    for (const auto& [item, content] : Art::getItems()) {
      const bool damaged = item == name && !inGerman;
      items.emplace_back(item, damaged        ? bytes
                               : content.text ? bytesOf(*content.text)
                                              : *content.imageOrZipBytes);
    }
    Art::reset();
    std::vector<kit::ZipEntry> german =
        kit::Zip::read(kit::Files::readBytes(CHECKPOINT_GAME_DIR "/loc/de.zip"), "de.zip");
    for (kit::ZipEntry& entry : german)
      if ("assets/" + entry.name == name && inGerman) entry.data = bytes;
    const std::string program = temp.path() + "/program/";
    kit::Files::makeFolders(program + "assets");
    kit::Files::makeFolders(program + "loc");
    kit::Files::writeBytes(program + "assets/Art.dat", Art::pack(items));
    kit::Files::writeBytes(program + "loc/de.zip", kit::Zip::write(german));
    return program;
  }

  // Starts the game with its own title from the program folder; the error
  // that stops the start, "" when the title shows.
  std::string startFrom(const std::string& program) {
    Game::Setup s = setup();
    s.screens.erase("title");
    const std::string saves = temp.path() + "/saves/";
    s.boot = [program, saves](const Options&) {
      SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
      return Boot::setUpFolders(program, saves);
    };
    loc::Importer::setSystemLanguageSource([] { return std::string("de"); });
    return errorOf([&] { startGame(std::move(s)); });
  }

  // The picture the game decodes of a name from its own asset pack.
  static PixelRows gamesOwn(const std::string& name) { return pixelRows(*Art::getBitmapData(name, false)); }
};

TEST_F(DamagedPicturesTest, ADamagedPictureIsRefusedWithItsReasonAndNeverStopsTheTitle) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  const std::vector<uint8_t> gun = Art::getZipBytes("assets/faces/ContraGun.png");
  std::vector<uint8_t> title;
  for (const kit::ZipEntry& entry :
       kit::Zip::read(kit::Files::readBytes(CHECKPOINT_GAME_DIR "/loc/de.zip"), "de.zip"))
    if (entry.name == "Title.png") title = entry.data;
  ASSERT_FALSE(title.empty());
  const auto cutAfterHeader = [](const std::vector<uint8_t>& png) {
    return std::vector<uint8_t>(png.begin(), png.begin() + 33);
  };
  const std::string gunError = "Cannot decode PNG image assets/faces/ContraGun.png: ";
  const struct {
    const char* what;
    std::string name;
    std::vector<uint8_t> bytes;
    // The error that stops the start; "" when the title shows.
    std::string startError;
    // What standard output tells of the picture at the start.
    std::string told;
    // The error decoding the picture gives once the game runs.
    std::string decodeError;
  } cases[] = {
      // A sheet whose data only decoding finds damaged: the start reads
      // only its size, and decoding it is refused (it crashed the start).
      {"a contraband sheet with a block of the reserved type", "assets/faces/ContraGun.png",
       loctest::withReservedBlock(gun), "", "",
       gunError + "its compressed data is damaged (invalid block type)"},
      // Cut short: the start stops on its header, naming it.
      {"a contraband sheet cut after its header", "assets/faces/ContraGun.png", cutAfterHeader(gun),
       "The game cannot play its data files:\n" + gunError +
           "it is cut short: it ends at byte 33, before its IEND chunk",
       "", ""},
      // The German title: the game's own is shown, and the player told.
      {"the German title with a block of the reserved type", "assets/Title.png",
       loctest::withReservedBlock(title), "",
       "Language pack: Cannot decode PNG image assets/Title.png in @de.zip: its compressed data is damaged "
       "(invalid block type); the game's own picture is shown instead\n",
       ""},
      {"the German title cut after its header", "assets/Title.png", cutAfterHeader(title), "",
       "Language pack: Cannot decode PNG image assets/Title.png in @de.zip: it is cut short: it ends at byte "
       "33, before its IEND chunk; the game's own picture is shown instead\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each start as a new run of the program (the message boxes still
    // kept in `boxes`).
    support::resetStaticTables();
    SetUp();
    const std::string program = programWith(c.name, c.bytes, c.name == "assets/Title.png");
    testing::internal::CaptureStdout();
    const std::string error = startFrom(program);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, c.startError);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Told once, and nothing else of a picture.
    std::string told = c.told;
    if (const size_t at = told.find("@"); at != std::string::npos) told.replace(at, 1, program + "loc/");
    if (!told.empty()) {
      EXPECT_NE(out.find(told), std::string::npos) << out;
    }
    size_t tellings = 0;
    for (size_t at = out.find("Cannot decode"); at != std::string::npos;
         at = out.find("Cannot decode", at + 1))
      ++tellings;
    EXPECT_EQ(tellings, told.empty() ? 0u : 1u) << out;
    if (error.empty()) {
      ASSERT_NE(game, nullptr);
      const auto titleScreen = std::dynamic_pointer_cast<screen::TitleScreen>(game->screens().gameScreen());
      ASSERT_NE(titleScreen, nullptr);
      EXPECT_EQ(loc::Importer::get_curLanguageCode(), std::optional<std::string>("de"));
      if (c.name == "assets/Title.png") {
        EXPECT_EQ(pixelRows(*screen::TitleScreenPeer::titleBitmap(*titleScreen)->get_bitmapData()),
                  gamesOwn("assets/Title.png"));
      }
      if (!c.decodeError.empty()) {
        EXPECT_EQ(errorOf([&] { Art::getBitmapData(c.name); }), c.decodeError);
      }
      game->dispose();
      game.reset();
    }
    boxes.clear();
  }
}

}  // namespace
