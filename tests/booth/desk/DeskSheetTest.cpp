// Writes build/desk-sheet.png: the desk items of our own documents, read
// from the built asset pack, in four strips of the booth (the wall with its
// window and the counter on the left, the desk on the right): at rest,
// mid-drag, mid-reveal, and stamped with our stamps' inks. The pages show
// their pictures without their marks (the document on the desk writes
// those).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "booth/stamps/Stamp.h"
#include "calendar/Gregorian.h"
#include "core/BitmapDataUtil.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "papers/PaperDef.h"
#include "persistence/stash/RerivItate.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

namespace booth {
namespace {

class DeskSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenSettings::setResMult(2);
    Layout::init();
    support::loadGamePack();
    data::Facts::load();
    data::PaperDefs::loadAll();
  }

  // A strip of the booth: the wall layer and the desk layer over a plain
  // backdrop, on a stage scaled 2 (as the game's).
  struct Strip {
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(1140, 434);
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> backdrop = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> wall = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> desk = std::make_shared<kit::Sprite>();
    Strip() {
      root->set_scaleX(2);
      root->set_scaleY(2);
      stage->addChild(root);
      auto& g = backdrop->get_graphics();
      const auto fill = [&g](const kit::Rectangle& r, uint32_t rgb) {
        g.beginFill(rgb);
        g.drawRect(r.x, r.y, r.width, r.height);
        g.endFill();
      };
      fill(Layout::current().wall, 0x1F2C3A);
      fill(kit::Rectangle(0, Layout::current().counterTopEdgeY, Layout::current().wall.width,
                          217 - Layout::current().counterTopEdgeY),
           0x45474F);
      fill(kit::Rectangle(0, Layout::current().counterTopEdgeY, Layout::current().wall.width, 2), 0x74757A);
      fill(Layout::current().desk, 0x3D322A);
      for (auto layer : {backdrop, wall, desk}) root->addChild(layer);
    }
    std::shared_ptr<kit::BitmapData> picture() const {
      // Drawn without the root's own scale: canvas pixels.
      auto bd = kit::BitmapData::create(570, 217, false, 0xFF000000);
      bd->draw(*root);
      return bd;
    }
  };

  // An item of our kind as the document would make it: the closed look at
  // half size (turned by `degrees` unless docked or mountable), the wall
  // picture, the first page's picture.
  static std::shared_ptr<DeskItem> item(Strip& strip, const std::string& kind, Reveal reveal,
                                        double degrees = 0, const std::string& nation = "") {
    const auto def = data::PaperDefs::find(kind, nation);
    EXPECT_NE(def, nullptr) << kind;
    auto it =
        DeskItem::create(def->id, nullptr, reveal, Hide::OFFBOTTOM, FilerType::NONE, def->sounds, nullptr);
    auto outer = def->getOuterBitmapData();
    if (!def->hasDockPoint && !def->get_isMountable()) {
      outer = BitmapDataUtil::getPixelatedTransformed(outer, degrees, 0.5).bitmapData;
    }
    it->setOuterBitmapData(outer);
    if (def->get_isMountable()) it->setMountBitmapData(def->getMountBitmapData());
    it->setInnerBitmapData(def->pages[0]->getInnerBitmapDataAndMarkPositions().bitmapData, def->oddShape);
    it->bindDesk({.giveable = [](DeskItem&) { return true; }});
    it->startRevealAnim(std::nullopt);
    it->addToParent(*strip.desk, strip.wall.get());
    return it;
  }

  static void frames(DeskItem& it, int32_t n) {
    for (int32_t i = 0; i < n; ++i) it.onEnterFrame(1.0 / 60);
  }

  // The imprint of one of our stamps, dated 23 November 1982, as the stamp
  // makes it.
  static std::shared_ptr<kit::BitmapData> imprint(const std::string& name, ApprovalType type) {
    altdate::Gregorian date;
    date.set(false, nullptr, 1982, 10, 23);
    const auto stamp = Stamp::create(name, type, date);
    auto ink = stamp->inkBitmapData;
    stamp->dispose();
    return ink;
  }
};

TEST_F(DeskSheetTest, TheDeskSheet) {
  Random::seed(43);
  std::vector<std::shared_ptr<kit::BitmapData>> strips;

  // At rest: the docked books on the counter, a passport dropped out of
  // the slot, the family photograph on the wall, an entry slip open.
  {
    Strip s;
    for (const char* kind : {"Rules", "Bulletin", "Transcript"}) frames(*item(s, kind, Reveal::DOCKED()), 1);
    frames(*item(s, "Passport", Reveal::FROMSLOT(), -12, "Yelvaria"), 30);
    auto photo = item(s, "FamilyPhoto", Reveal::ONWALL());
    photo->restoreFromStash(
        [] {
          stash::RerivItate r;
          r.state = State::NORMAL;
          r.pos = kit::Point(120, 18);
          r.placement = Placement::MOUNT;
          return r;
        }(),
        std::nullopt);
    frames(*item(s, "EntrySlip", Reveal::ONDESK(30, 20)), 1);
    frames(*item(s, "Passport", Reveal::ONDESK(200, 30), 0, "Velmora"), 1);
    strips.push_back(s.picture());
  }
  // Mid-drag: a page lifted over the desk with its shadow, a passport held
  // over the hand-over area with the give icon.
  {
    Strip s;
    auto slip = item(s, "EntrySlip", Reveal::ONDESK(40, 40));
    frames(*slip, 1);
    ASSERT_TRUE(slip->startCustomDrag(kit::Point(2 * 240, 2 * 60)));
    slip->updateCustomDrag(kit::Point(2 * 330, 2 * 90), 1.0 / 60);
    EXPECT_TRUE(slip->openShadow().get_visible());
    // The passport lies in a layer of its own: a second drag in the desk
    // layer would let the slip go (only one drag is under way at a time).
    auto second = std::make_shared<kit::Sprite>();
    s.root->addChild(second);
    auto passport = item(s, "Passport", Reveal::FROMSLOT(), 8, "Ostrelund");
    passport->removeFromParent();
    passport->addToParent(*second, s.wall.get());
    frames(*passport, 30);
    ASSERT_TRUE(passport->startCustomDrag(kit::Point(2 * 89, 2 * 145)));
    passport->updateCustomDrag(kit::Point(2 * 95, 2 * 60), 1.0 / 60);
    EXPECT_TRUE(passport->giveIcon().get_visible());
    strips.push_back(s.picture());
  }
  // Mid-reveal: a seizure slip printing up from the desk's edge, an
  // identity record pulled down from its top, a passport coming out of the
  // slot, a note thrown in from the right.
  {
    Strip s;
    frames(*item(s, "SeizureSlip", Reveal::PRINTBOTTOM()), 300);
    frames(*item(s, "IdentityRecord", Reveal::PRINTTOP()), 150);
    frames(*item(s, "Passport", Reveal::FROMSLOT(), 20, "Quenna"), 3);
    frames(*item(s, "CorvaneNote", Reveal::SPITFROMRIGHT()), 6);
    strips.push_back(s.picture());
  }
  // Stamped: a passport page stamped half over its edge, turned to its
  // next page and back; a second imprint pressed after the turn.
  {
    Strip s;
    const auto def = data::PaperDefs::find("Passport", "Sarvonne");
    auto passport = item(s, "Passport", Reveal::ONDESK(60, 40), 0, "Sarvonne");
    frames(*passport, 1);
    const double w = passport->openSize().x;
    ASSERT_TRUE(passport->applyStampInkToInner(imprint("Approved", ApprovalType::APPROVED),
                                               kit::Point(2 * (238 + w - 24), 2 * 60), "approved"));
    if (def->pages.size() > 1) {
      passport->setInnerBitmapData(def->pages[1]->getInnerBitmapDataAndMarkPositions().bitmapData, false, 1);
    }
    passport->setInnerBitmapData(def->pages[0]->getInnerBitmapDataAndMarkPositions().bitmapData, false, 0);
    ASSERT_TRUE(passport->applyStampInkToInner(imprint("Denied", ApprovalType::DENIED),
                                               kit::Point(2 * 250, 2 * 100), "denied"));
    strips.push_back(s.picture());
  }

  auto sheet = kit::BitmapData::create(570, 4 * 217 + 3 * 2, false, 0xFF141519);
  for (size_t i = 0; i < strips.size(); ++i) {
    kit::Matrix move;
    move.translate(0, static_cast<double>(i) * 219);
    sheet->draw(*strips[i], &move);
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/desk-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
