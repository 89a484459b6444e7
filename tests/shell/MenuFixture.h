#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "media/Art.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "shell/Game.h"
#include "support/FakeHost.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

// Menus and question boxes on a headless stage of the canvas size, with the
// built asset pack (pictures, fonts, sounds) and the wide layout. `root` is
// on the stage at (0, 0), scale 1, so stage and canvas pixels agree; a
// screen built here gets `host`.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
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

  std::unique_ptr<kit::HeadlessApp> app;
  std::shared_ptr<kit::Sprite> root;
  FakeHost host;
};
