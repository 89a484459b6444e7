#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "core/ScreenSettings.h"
#include "data/Facts.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/PlayingSound.h"
#include "media/PxBitmapFont.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "papers/PaperDef.h"
#include "papers/SoundsDef.h"
#include "rules/EnvFixture.h"
#include "support/BlockFont.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

namespace booth {

// Documents on the desk for tests: the rules environment's surroundings
// (our asset pack, the small facts file, a game state, a day), every font
// the block font (3 x 5 blocks advancing 4, ascent 5), the wide canvas and
// the screen scale 2 with a stage whose root, scaled 2, holds the wall and
// desk layers in booth coordinates, and the pictures of the kinds below
// given through the language pack's picture hook:
//
//   rerivi/T-Outer.png   30 x 20, the closed look
//   rerivi/T-Page.png    100 x 70 chalk, a black marker at (10, 12) and a
//                        red one at (50, 8)
//   rerivi/T-Plain.png   100 x 70 chalk, no markers
//   rerivi/T-Mount.png   24 x 16, the wall picture
//
// Kinds are read from XML with the sound set "paper".
class PaperTest : public EnvTest {
 protected:
  static constexpr uint32_t kChalk = 0xFFE2DFD8;

  void SetUp() override {
    EnvTest::SetUp();
    ScreenSettings::setResMult(2);
    Layout::init();
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::loadText(
        "<fonts><font id='regular' file='block'/><font id='small_tight' file='block'/>"
        "<font id='digits' file='block'/></fonts>");
    auto page = kit::BitmapData::create(100, 70, true, kChalk);
    page->setPixel32(10, 12, 0xFF000000);
    page->setPixel32(50, 8, 0xFFFF0000);
    pictures["assets/rerivi/T-Page.png"] = page;
    pictures["assets/rerivi/T-Plain.png"] = kit::BitmapData::create(100, 70, true, kChalk);
    pictures["assets/rerivi/T-Outer.png"] = kit::BitmapData::create(30, 20, true, 0xFF3E5468);
    pictures["assets/rerivi/T-Mount.png"] = kit::BitmapData::create(24, 16, true, 0xFF556855);
    Art::setLanguagePackHook([this](const std::string& name) -> std::shared_ptr<kit::BitmapData> {
      const auto found = pictures.find(name);
      if (found != pictures.end()) return found->second->clone();
      return Art::getBitmapData(name, false);
    });
    for (const char* id : {"paper-dragstart", "paper-turnpage"}) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
    }
    Speaker::setTextSource([](const std::string&) {
      return std::string("<sounds><sound id='paper-dragstart'/><sound id='paper-turnpage'/></sounds>");
    });
    Speaker::init();
    pugi::xml_document doc;
    doc.load_string("<sounds id='paper' dragstart='paper-dragstart' turnpage='paper-turnpage'/>");
    soundsDefs["paper"] = std::make_shared<SoundsDef>(doc.child("sounds"));
    day = makeDay();
    env = std::make_shared<Env>(day);
    stage = std::make_shared<kit::Stage>(1140, 640);
    root = std::make_shared<kit::Sprite>();
    root->set_scaleX(2);
    root->set_scaleY(2);
    stage->addChild(root);
    wallLayer = std::make_shared<kit::Sprite>();
    deskLayer = std::make_shared<kit::Sprite>();
    root->addChild(wallLayer);
    root->addChild(deskLayer);
  }

  void TearDown() override {
    papers.clear();
    Speaker::setTextSource(nullptr);
    Art::setLanguagePackHook(nullptr);
  }

  // A kind from its "paper" element.
  PaperDefPtr kind(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return std::make_shared<const PaperDef>(doc.child("paper"), soundsDefs, false, data::Facts::getRerivItay);
  }

  // A document of the kind, on the desk (the desk layer, its wall picture
  // in the wall layer), its reveal run.
  Paper& paper(const PaperDefPtr& def, int32_t index = 0, std::optional<int32_t> deskSlot = std::nullopt) {
    papers.push_back(std::make_unique<Paper>(nullptr, def, env, index, nullptr, deskSlot));
    Paper& made = *papers.back();
    made.deskItem->addToParent(*deskLayer, wallLayer.get());
    made.deskItem->onEnterFrame(1.0 / 60);
    return made;
  }

  void setFact(const std::string& path, const std::string& text) { env->facts->setValueText(path, text); }

  // The ids of the sounds started since the last call, in order (each
  // stopped at once).
  std::vector<std::string> heard() { return heardSounds_.take(HeardSounds::Then::STOP); }

  // The stage point of a point of the desk item's page (booth coordinates
  // are the item's position plus the page point).
  static kit::Point stageOf(const Paper& p, double px, double py) {
    return kit::Point(2 * (p.deskItem->get_x() + px), 2 * (p.deskItem->get_y() + py));
  }

  std::map<std::string, std::shared_ptr<kit::BitmapData>> pictures;
  PaperDef::SoundsDefs soundsDefs;
  std::shared_ptr<Day> day;
  std::shared_ptr<Env> env;
  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> root;
  std::shared_ptr<kit::Sprite> wallLayer;
  std::shared_ptr<kit::Sprite> deskLayer;
  std::vector<std::unique_ptr<Paper>> papers;
  SoundRig rig;

 private:
  HeardSounds heardSounds_;
};

}  // namespace booth
