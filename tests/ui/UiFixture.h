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
#include "ui/Layout.h"

// The widgets' surroundings for tests: every font id the widgets ask for
// stands for the block font (3 x 5 blocks advancing 4), the three interface
// sounds play on the null audio device, and the asset pack holds a 2 x 1
// line picture at "assets/InspectLine.png".
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pxBitmapFont::PxBitmapFont::clearStore();
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::reset();
    data::Fonts::loadText(
        "<fonts><font id='ui_large' file='block'/><font id='ui_regular' file='block'/>"
        "<font id='regular' file='block'/></fonts>");
    for (const char* id : {"button-down", "button-up", "text-reveal"})
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
    Speaker::setTextSource([](const std::string&) {
      return std::string(
          "<sounds><sound id='button-down'/><sound id='button-up'/><sound id='text-reveal'/></sounds>");
    });
    Speaker::init();
    Art::reset();
    auto line = kit::BitmapData::create(2, 1, true, 0xFFE0E9C7);
    line->setPixel32(1, 0, 0xFF808A70);
    Art::loadBytes(Art::pack({{"assets/InspectLine.png", line->encodePng()}}), "Art.dat");
    Layout::reset();
  }

  void TearDown() override {
    Speaker::setTextSource(nullptr);
    data::Fonts::reset();
    Art::reset();
    Lang::reset();
    pxBitmapFont::PxBitmapFont::clearStore();
    Layout::reset();
  }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& [playId, sound] : Speaker::playingSounds) {
      if (playId <= lastPlayId_) continue;
      out.push_back(sound->soundDef->id);
      lastPlayId_ = playId;
    }
    return out;
  }

  // Makes the text "wrap_hyphen" read as given (none: no such text).
  static void setWrapHyphen(const std::optional<std::string>& hyphen) {
    Lang::text = LangTextProxy([hyphen](const std::string& id) -> std::optional<std::string> {
      if (id == "wrap_hyphen") return hyphen;
      return std::nullopt;
    });
  }

  SoundRig rig;

 private:
  int32_t lastPlayId_ = 0;
};
