#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Stater.h"
#include "data/Fonts.h"
#include "data/TravelerSpec.h"
#include "entrants/Traveler.h"
#include "entrants/face/Cycler.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PlayingSound.h"
#include "media/PxBitmapFont.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "support/BlockFont.h"
#include "support/GamePack.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

// The booth furniture's surroundings for tests: the wide canvas's layout,
// the block font (3 x 5 blocks advancing 4) for every font id the pieces
// ask for, every sound they play on the null audio device, and small
// pictures of the sizes ours have, painted so that each part can be told
// apart: the six shutter slats each in its own colour, the drop button's
// three rows, the curtain's two halves. The pictures come through the
// language-pack hook, so a test that loads the real asset pack (for the
// entrants' faces) still gets them.
class FurnitureTest : public ::testing::Test {
 public:
  static constexpr uint32_t kSlatColor0 = 0xFF101010;  // slat i: + i * 0x00101010
  static constexpr uint32_t kButtonNormal = 0xFF556855;
  static constexpr uint32_t kButtonFlash = 0xFFE8C22A;
  static constexpr uint32_t kButtonPressed = 0xFF3B483B;
  static constexpr uint32_t kCurtainLeft = 0xFF7A3B30;
  static constexpr uint32_t kCurtainRight = 0xFF9C5A3C;

 protected:
  void SetUp() override {
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::loadText(
        "<fonts><font id='ui_large' file='block'/><font id='regular' file='block'/>"
        "<font id='digits' file='block'/><font id='small_tight' file='block'/></fonts>");
    std::string defs = "<sounds>";
    for (const char* id : kSounds) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
      defs += std::string("<sound id='") + id + "'/>";
    }
    defs += "</sounds>";
    Speaker::setTextSource([defs](const std::string&) { return defs; });
    Speaker::init();
    installPictures();
    Layout::init();
  }

  // The small pictures below, ahead of whatever asset pack is loaded.
  static void installPictures() {
    Art::setLanguagePackHook([](const std::string& path) -> std::shared_ptr<kit::BitmapData> {
      const auto it = pictures().find(path);
      return it == pictures().end() ? nullptr : it->second->clone();
    });
  }

  void TearDown() override { Speaker::setTextSource(nullptr); }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() { return heardSounds_.take(); }

  // n steps of the game's fixed 60 a second.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(1.0 / 60);
  }

  static std::map<std::string, std::shared_ptr<kit::BitmapData>>& pictures() {
    static std::map<std::string, std::shared_ptr<kit::BitmapData>> all = makePictures();
    return all;
  }

  SoundRig rig;

 private:
  static constexpr const char* kSounds[] = {"button-down",       "button-up",          "button-drop",
                                            "shutter-drop",      "shutter-rise",       "filer-open",
                                            "filer-close",       "curtain-open",       "clothes-shuffle",
                                            "camera-flash",      "traveler-walkin",    "traveler-walkout",
                                            "traveler-riflehit", "traveler-breathein", "traveler-breatheout"};

  static std::map<std::string, std::shared_ptr<kit::BitmapData>> makePictures() {
    std::map<std::string, std::shared_ptr<kit::BitmapData>> out;
    auto shutter = kit::BitmapData::create(178, 120, true, 0);
    for (int i = 0; i < 6; ++i)
      shutter->fillRect(kit::Rectangle(0, i * 20, 178, 20),
                        kSlatColor0 + static_cast<uint32_t>(i) * 0x00101010u);
    out["assets/Shutter.png"] = shutter;
    out["assets/Filer.png"] = kit::BitmapData::create(124, 176, true, 0xFF5E4B3B);
    out["assets/FilerBigHandle.png"] = kit::BitmapData::create(124, 12, true, 0xFF3D322A);
    for (const char* path : {"assets/FingerprintButton.png", "assets/SearchButton.png",
                             "assets/DetainButton.png", "assets/ReasonButton.png"}) {
      auto button = kit::BitmapData::create(71, 90, true, kButtonNormal);
      button->fillRect(kit::Rectangle(0, 30, 71, 30), kButtonFlash);
      button->fillRect(kit::Rectangle(0, 60, 71, 30), kButtonPressed);
      out[path] = button;
    }
    out["assets/ConsoleOver.png"] = kit::BitmapData::create(170, 51, true, 0xFF45474F);
    out["assets/ConsoleUnder.png"] = kit::BitmapData::create(178, 51, true, 0xFF34353F);
    out["assets/ConsoleBolt.png"] = kit::BitmapData::create(7, 9, true, 0xFFE8C22A);
    out["assets/ClockPin.png"] = kit::BitmapData::create(2, 2, true, 0xFFCC2E2E);
    auto curtain = kit::BitmapData::create(178, 107, true, kCurtainLeft);
    curtain->fillRect(kit::Rectangle(89, 0, 89, 107), kCurtainRight);
    out["assets/Curtain.png"] = curtain;
    out["assets/RifleButt.png"] = kit::BitmapData::create(60, 20, true, 0xFF5E4B3B);
    return out;
  }

  HeardSounds heardSounds_;
};

// Entrants of our own content for the figure in the window: faces dealt
// from the built asset pack's sheets after a fixed seed, so every run
// draws the same people. Loads the pack and the texts.
class FurnitureEntrants {
 public:
  explicit FurnitureEntrants(uint32_t seed) {
    support::loadGamePack();
    Lang::load();
    Random::seed(seed);
    cycler_.emplace();
    draws_.nextFaceSpec = [this](bool male) { return cycler_->getNextFaceSpec(male); };
  }

  // An entrant standing 5 pixels below its face's nominal height, so that
  // the figure's offset is 5 - 12 = -7 pixels.
  std::shared_ptr<booth::Traveler> make(bool male, std::optional<std::string> special = std::nullopt) {
    booth::TravelerSpec spec;
    spec.id = "WALKIN";
    spec.vars = {{"gender", male ? "M" : "F"}};
    spec.initialPaperIds->push_back("Passport");
    auto t = std::make_shared<booth::Traveler>(spec, nullptr, draws_);
    t->heightInMeters = t->face->get_heightInMeters() - 5 * face::Face::kHeightMetersPerPixel;
    t->special = std::move(special);
    return t;
  }

 private:
  std::optional<face::Cycler> cycler_;
  booth::Traveler::DayDraws draws_;
};
