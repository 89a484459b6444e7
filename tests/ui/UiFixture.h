#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PlayingSound.h"
#include "media/PxBitmapFont.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "support/BlockFont.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

// The widgets' surroundings for tests: every font id the widgets ask for
// stands for the block font (3 x 5 blocks advancing 4), the three interface
// sounds play on the null audio device, and the asset pack holds a 2 x 1
// line picture at "assets/InspectLine.png" and the small pictures of
// pictures() (bubble, glow, pointers, resume icon and button).
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::loadText(
        "<fonts><font id='ui_large' file='block'/><font id='ui_regular' file='block'/>"
        "<font id='regular' file='block'/><font id='small_tight' file='block'/></fonts>");
    for (const char* id : {"button-down", "button-up", "text-reveal"})
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
    Speaker::setTextSource([](const std::string&) {
      return std::string(
          "<sounds><sound id='button-down'/><sound id='button-up'/><sound id='text-reveal'/></sounds>");
    });
    Speaker::init();
    auto line = kit::BitmapData::create(2, 1, true, 0xFFE0E9C7);
    line->setPixel32(1, 0, 0xFF808A70);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items = {
        {"assets/InspectLine.png", line->encodePng()}};
    for (const auto& [path, picture] : pictures()) items.emplace_back(path, picture->encodePng());
    Art::loadBytes(Art::pack(items), "Art.dat");
  }

  void TearDown() override { Speaker::setTextSource(nullptr); }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() { return heardSounds_.take(); }

  // Makes the text "wrap_hyphen" read as given (none: no such text).
  static void setWrapHyphen(const std::optional<std::string>& hyphen) {
    Lang::text = LangTextProxy([hyphen](const std::string& id) -> std::optional<std::string> {
      if (id == "wrap_hyphen") return hyphen;
      return std::nullopt;
    });
  }

  // A picture of w x h in one colour with a one-pixel border of another.
  static std::shared_ptr<kit::BitmapData> bordered(int32_t w, int32_t h, uint32_t fill, uint32_t border) {
    auto picture = kit::BitmapData::create(w, h, true, border);
    picture->fillRect(kit::Rectangle(1, 1, w - 2, h - 2), fill);
    return picture;
  }

  // The toolkit's other pictures, at the sizes the game's have: the 20 x 20
  // bubble frame, the 32 x 32 glow, the two pointers (each with its hot
  // spot in red), a custom pointer, a 40 x 30 resume icon, and the resume
  // button's two looks in one picture of odd height 51 (25 rows each,
  // released in blue above pressed in green, the last row unused).
  static std::vector<std::pair<std::string, std::shared_ptr<kit::BitmapData>>> pictures() {
    auto arrow = kit::BitmapData::create(10, 16, true, 0xFFFFFFFF);
    arrow->setPixel32(1, 1, 0xFFFF0000);
    auto hand = kit::BitmapData::create(16, 17, true, 0xFFFFFFFF);
    hand->setPixel32(6, 2, 0xFFFF0000);
    auto button = kit::BitmapData::create(100, 51, true, 0xFF0000FF);
    button->fillRect(kit::Rectangle(0, 25, 100, 25), 0xFF00FF00);
    button->fillRect(kit::Rectangle(0, 50, 100, 1), 0xFFFF0000);
    return {{"assets/SpeechBubble.png", bordered(20, 20, 0xFFEDE0D8, 0xFF34353F)},
            {"assets/TouchGlow.png", bordered(32, 32, 0x00000000, 0xFFE8C547)},
            {"assets/CursorArrow.png", arrow},
            {"assets/CursorHand.png", hand},
            {"assets/CursorMagnify.png", kit::BitmapData::create(9, 7, true, 0xFF00FFFF)},
            {"assets/UnstashIcon.png", kit::BitmapData::create(40, 30, true, 0xFFFFFF00)},
            {"assets/UnstashButton.png", button}};
  }

  SoundRig rig;

 private:
  HeardSounds heardSounds_;
};
