#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "media/Art.h"
#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "night/NightWorld.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

namespace nighttest {

// The night's world on a headless stage of the wide canvas, with the
// built asset pack's pictures, fonts and sounds: `root` is on the stage at
// (0, 0), scale 1, so stage and canvas pixels agree.
class NightDisplay : public NightWorld {
 protected:
  void SetUp() override {
    NightWorld::SetUp();
    loc::Importer::init();
    SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
    Speaker::init();
    Layout::initForWindow(1140, 640);
    kit::App::Config config;
    config.windowWidth = 570;
    config.windowHeight = 320;
    app = std::make_unique<kit::HeadlessApp>(config);
    root = std::make_shared<kit::Sprite>();
    root->set_name("root");
    app->stage().addChild(root);
  }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() { return heardSounds_.take(); }

  // Whether a bitmap shows exactly the rectangle of a picture of the pack.
  static bool shows(const kit::Bitmap& bitmap, const std::string& picture, const kit::Rectangle& rect) {
    const auto expected = BitmapDataUtil::copy(*Art::getBitmapData(picture), rect);
    const auto& actual = bitmap.get_bitmapData();
    return actual && actual->get_width() == expected->get_width() &&
           actual->get_height() == expected->get_height() &&
           actual->getVector(actual->get_rect()) == expected->getVector(expected->get_rect());
  }

  std::unique_ptr<kit::HeadlessApp> app;
  std::shared_ptr<kit::Sprite> root;

 private:
  HeardSounds heardSounds_;
};

}  // namespace nighttest
