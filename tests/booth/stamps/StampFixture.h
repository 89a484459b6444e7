#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booth/stamps/StampBar.h"
#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "core/ScreenSettings.h"
#include "core/Stater.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/PlayingSound.h"
#include "media/PxBitmapFont.h"
#include "media/SoundDef.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"
#include "support/BlockFont.h"
#include "support/HeardSounds.h"
#include "ui/Layout.h"

namespace booth {

// The stamp tray's surroundings for tests: the wide canvas at scale 2 on a
// stage of 1600 x 640 (a window wider than the canvas), whose game root,
// scaled 2, holds the booth layer at the booth's place, y 103, and the
// desk layer at the desk's left edge in it; the block font (3 x 5 blocks
// advancing 4, "." one pixel advancing 2) for every font; inks of our
// content's colours with their dates in the block font; every sound the
// tray plays; and small pictures of the sizes of ours, each part in its
// own colour:
//
//   main bar      top 240 x 16, middle 240 x 12, bottom 240 x 4   (32 high)
//   reason bar    top 56 x 40, middle 56 x 6, bottom 56 x 4        (50 high)
//   handles       20 x 24 (decision), 14 x 10 (reason)
//   heads         56 x 26 (approved, denied), 44 x 18 (reason)
//   inks          52 x 24 (approved, denied), 40 x 16 (reason): clear,
//                 with an opaque 1-pixel frame in the ink's colour
//
// The day is 23 November 1982, printed "1982.11.23".
class StampTrayTest : public ::testing::Test {
 public:
  static constexpr uint32_t kBarTop = 0xFF3E5468;
  static constexpr uint32_t kBarMid = 0xFF58728A;
  static constexpr uint32_t kBarBot = 0x78141519;
  static constexpr uint32_t kHandle = 0xFF2A2C35;
  static constexpr uint32_t kHeadApproved = 0xFF22602C;
  static constexpr uint32_t kHeadDenied = 0xFF8A1E22;
  static constexpr uint32_t kHeadReason = 0xFF5E4B3B;
  static constexpr uint32_t kGreen = 0xFF3E9A4A;
  static constexpr uint32_t kRed = 0xFFCC2E2E;
  static constexpr uint32_t kAmber = 0xFFA8841A;
  static constexpr const char* kInks =
      "<rerivi>"
      "<ink id='approved' datefont='small_tight' datepos='8 14' datecolor='0x3E9A4A'/>"
      "<ink id='denied' datefont='small_tight' datepos='8 14' datecolor='0xCC2E2E'/>"
      "<ink id='reason' datefont='small_tight' datepos='3 9' datecolor='0xA8841A'/>"
      "</rerivi>";

  // One reported imprint.
  struct Imprinted {
    ApprovalType type;
    std::shared_ptr<kit::BitmapData> ink;
    kit::Point at;
  };

 protected:
  void SetUp() override {
    ScreenSettings::setResMult(2);
    Layout::init();
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::loadText(
        "<fonts><font id='ui_large' file='block'/><font id='small_tight' file='block'/>"
        "<font id='regular' file='block'/></fonts>");
    data::PaperDefs::loadText(kInks);
    std::string defs = "<sounds>";
    for (const char* id : kTraySounds) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
      defs += std::string("<sound id='") + id + "'/>";
    }
    defs += "</sounds>";
    Speaker::setTextSource([defs](const std::string&) { return defs; });
    Speaker::init();
    Art::setLanguagePackHook([](const std::string& path) -> std::shared_ptr<kit::BitmapData> {
      const auto it = trayPictures().find(path);
      return it == trayPictures().end() ? nullptr : it->second->clone();
    });
    stage = std::make_shared<kit::Stage>(1600, 640);
    root = std::make_shared<kit::Sprite>();
    root->set_scaleX(2);
    root->set_scaleY(2);
    stage->addChild(root);
    boothLayer = std::make_shared<kit::Sprite>();
    boothLayer->set_y(Layout::current().booth.y);
    root->addChild(boothLayer);
    deskLayer = std::make_shared<kit::Sprite>();
    deskLayer->set_x(Layout::current().desk.x);
    boothLayer->addChild(deskLayer);
    day.set(false, nullptr, 1982, 10, 23);
  }

  void TearDown() override {
    if (tray) tray->dispose();
    tray.reset();
    Speaker::setTextSource(nullptr);
    Art::setLanguagePackHook(nullptr);
  }

  // A new tray placed in the booth, its imprints recorded, the sounds of
  // its construction forgotten.
  void makeTray() {
    tray = std::make_shared<StampBar>(day, root);
    tray->addToParent(*boothLayer, *deskLayer);
    tray->set_whenApplyInk(
        [this](ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& at) {
          imprints.push_back({type, ink, at});
        });
    sounds();
  }

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> sounds() { return heardSounds_.take(); }

  // n steps of the game's fixed 60 a second.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(1.0 / 60);
  }

  // A press of the mouse at a canvas point (the stage point is twice it).
  void pressAt(double canvasX, double canvasY) {
    stage->injectMouseDown(2 * canvasX, 2 * canvasY);
    stage->injectMouseUp(2 * canvasX, 2 * canvasY);
  }

  // The canvas point of a point of the main bar.
  kit::Point onMainBar(double bx, double by) const {
    return kit::Point(tray->approveDenySprite->get_x() + bx,
                      Layout::current().booth.y + tray->approveDenySprite->get_y() + by);
  }

  static std::map<std::string, std::shared_ptr<kit::BitmapData>>& trayPictures() {
    static std::map<std::string, std::shared_ptr<kit::BitmapData>> all = makeTrayPictures();
    return all;
  }

  std::shared_ptr<kit::Stage> stage;
  std::shared_ptr<kit::Sprite> root;
  std::shared_ptr<kit::Sprite> boothLayer;
  std::shared_ptr<kit::Sprite> deskLayer;
  altdate::Gregorian day;
  std::shared_ptr<StampBar> tray;
  std::vector<Imprinted> imprints;
  SoundRig rig;

 private:
  static constexpr const char* kTraySounds[] = {
      "stamp-down", "stamp-up", "stampbar-open", "stampbar-close", "button-drop", "button-down", "button-up"};

  static std::shared_ptr<kit::BitmapData> framed(int32_t w, int32_t h, uint32_t colour) {
    auto ink = kit::BitmapData::create(w, h, true, 0);
    ink->fillRect(kit::Rectangle(0, 0, w, 1), colour);
    ink->fillRect(kit::Rectangle(0, h - 1, w, 1), colour);
    ink->fillRect(kit::Rectangle(0, 0, 1, h), colour);
    ink->fillRect(kit::Rectangle(w - 1, 0, 1, h), colour);
    return ink;
  }

  static std::map<std::string, std::shared_ptr<kit::BitmapData>> makeTrayPictures() {
    std::map<std::string, std::shared_ptr<kit::BitmapData>> out;
    out["assets/StampBarTop.png"] = kit::BitmapData::create(240, 16, true, kBarTop);
    out["assets/StampBarMid.png"] = kit::BitmapData::create(240, 12, true, kBarMid);
    out["assets/StampBarBot.png"] = kit::BitmapData::create(240, 4, true, kBarBot);
    out["assets/ReasonStampBarTop.png"] = kit::BitmapData::create(56, 40, true, kBarTop);
    out["assets/ReasonStampBarMid.png"] = kit::BitmapData::create(56, 6, true, kBarMid);
    out["assets/ReasonStampBarBot.png"] = kit::BitmapData::create(56, 4, true, kBarBot);
    out["assets/StampTop.png"] = kit::BitmapData::create(20, 24, true, kHandle);
    out["assets/ReasonStampTop.png"] = kit::BitmapData::create(14, 10, true, kHandle);
    out["assets/StampBotApproved.png"] = kit::BitmapData::create(56, 26, true, kHeadApproved);
    out["assets/StampBotDenied.png"] = kit::BitmapData::create(56, 26, true, kHeadDenied);
    out["assets/ReasonStampBot.png"] = kit::BitmapData::create(44, 18, true, kHeadReason);
    out["assets/InkApproved.png"] = framed(52, 24, kGreen);
    out["assets/InkDenied.png"] = framed(52, 24, kRed);
    out["assets/InkReason.png"] = framed(40, 16, kAmber);
    auto button = kit::BitmapData::create(56, 90, true, 0xFF556855);
    button->fillRect(kit::Rectangle(0, 30, 56, 30), 0xFFE8C22A);
    button->fillRect(kit::Rectangle(0, 60, 56, 30), 0xFF3B483B);
    out["assets/ReasonButton.png"] = button;
    return out;
  }

  HeardSounds heardSounds_;
};

}  // namespace booth
