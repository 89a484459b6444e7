#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "core/ScreenSettings.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "papers/SoundsDef.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

namespace booth {

// Puts a desk item into a state or a look that a test wants to start from
// without the motion that leads there.
struct DeskItemPeer {
  static void setState(DeskItem& item, State state) { item.state_ = state; }
  static void showGiveIcon(DeskItem& item) { item.showGiveIcon(true); }
  static kit::Sprite& filedLook(DeskItem& item) { return *item.filerSprite_; }
  static kit::Sprite& openLook(DeskItem& item) { return *item.innerSprite_; }
};

}  // namespace booth

namespace support {

// The desk items' surroundings for tests: the wide canvas laid out, the
// screen scale 2, a stage whose root is scaled by it holding the wall layer
// and the desk layer (both in booth coordinates, so a stage point is twice a
// booth point), the paper sound set and the fixed sounds of the reveals on
// the null audio device, and an asset pack with a 9 x 5 give icon.
class DeskTest : public ::testing::Test {
 protected:
  static constexpr const char* kSoundIds[] = {
      "paper-dragstart", "paper-dragstop", "paper-drop",   "paper-totop",  "paper-turnpage",
      "paper-spit",      "photo-print",    "printer-feed", "printer-line", "printer-tear"};

  void SetUp() override {
    ScreenSettings::setResMult(2);
    Layout::init();
    std::string sounds = "<sounds>";
    for (const char* id : kSoundIds) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
      sounds += std::string("<sound id='") + id + "'/>";
    }
    sounds += "</sounds>";
    Speaker::setTextSource([sounds](const std::string&) { return sounds; });
    Speaker::init();
    Art::loadBytes(Art::pack(packItems()), "Art.dat");
    pugi::xml_document doc;
    doc.load_string(
        "<sounds id='paper' dragstart='paper-dragstart' dragstop='paper-dragstop' drop='paper-drop' "
        "totop='paper-totop' turnpage='paper-turnpage'/>");
    paperSounds = std::make_shared<booth::SoundsDef>(doc.child("sounds"));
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

  void TearDown() override { Speaker::setTextSource(nullptr); }

  // The asset pack's items; a test may add its own before SetUp reads them.
  virtual std::vector<std::pair<std::string, std::vector<uint8_t>>> packItems() {
    return {{"assets/GiveIcon.png", kit::BitmapData::create(9, 5, true, 0xFFE8C22A)->encodePng()}};
  }

  // A picture of w x h in one colour.
  static std::shared_ptr<kit::BitmapData> plain(int32_t w, int32_t h, uint32_t colour) {
    return kit::BitmapData::create(w, h, true, colour);
  }

  // An item of kind `id` with a 20 x 14 closed picture, a 60 x 40 page and a
  // 40 x 30 filed picture, in the desk layer; with `mount`, a 30 x 20 wall
  // picture too.
  // The desk's hooks an item made here is bound to: its giveable test
  // answers `giveable`; a test adds the hooks it listens to.
  booth::DeskHooks deskHooks() {
    return {.giveable = [this](booth::DeskItem&) { return giveable; }};
  }

  std::shared_ptr<booth::DeskItem> makeItem(const std::string& id, booth::Reveal reveal,
                                            booth::FilerType filerType = booth::FilerType::NONE,
                                            bool mount = false, bool withSounds = true) {
    auto item = booth::DeskItem::create(id, nullptr, reveal, booth::Hide::OFFBOTTOM, filerType,
                                        withSounds ? paperSounds : nullptr, nullptr);
    item->setOuterBitmapData(plain(20, 14, 0xFF3E5468));
    if (mount) item->setMountBitmapData(plain(30, 20, 0xFF556855));
    item->setFilerBitmapData(plain(40, 30, 0xFFCDB27C));
    item->setInnerBitmapData(plain(60, 40, 0xFFE2DFD8), false);
    item->bindDesk(deskHooks());
    item->startRevealAnim(std::nullopt);
    item->addToParent(*deskLayer, wallLayer.get());
    return item;
  }

  // The ids of the sounds started since the last call, in order; each is
  // stopped at once so that the mixer's channels never run out.
  std::vector<std::string> sounds() { return heardSounds_.take(HeardSounds::Then::STOP); }

  // A stage point of a booth point.
  static kit::Point stageAt(double x, double y) { return kit::Point(2 * x, 2 * y); }

  // Frames of 1/60 s.
  static void frames(booth::DeskItem& item, int32_t n) {
    for (int32_t i = 0; i < n; ++i) item.onEnterFrame(1.0 / 60);
  }

  // A whole drag through booth points: press at the first, one frame's drag
  // step at each of the others, then twelve more at the last (the pointer
  // held still, so that the item does not coast away), and the release.
  static void drag(booth::DeskItem& item, const std::vector<kit::Point>& boothPoints) {
    ASSERT_TRUE(item.startCustomDrag(stageAt(boothPoints.front().x, boothPoints.front().y)));
    for (size_t i = 1; i < boothPoints.size(); ++i) {
      item.updateCustomDrag(stageAt(boothPoints[i].x, boothPoints[i].y), 1.0 / 60);
    }
    for (int32_t i = 0; i < 12 && boothPoints.size() > 1; ++i) {
      item.updateCustomDrag(stageAt(boothPoints.back().x, boothPoints.back().y), 1.0 / 60);
    }
    item.endCustomDrag(stageAt(boothPoints.back().x, boothPoints.back().y));
  }

  SoundRig rig;
  std::shared_ptr<booth::SoundsDef> paperSounds;
  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> root;
  std::shared_ptr<kit::Sprite> wallLayer;
  std::shared_ptr<kit::Sprite> deskLayer;
  bool giveable = false;

 private:
  HeardSounds heardSounds_;
};

}  // namespace support
