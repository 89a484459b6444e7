// Envelopes in the open filer: they lie in a column of slots 10 pixels
// apart, and the texts of those that the ones above hide whole let their
// pictures go, and take them again, the same pixels, as soon as anything
// could uncover them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/desk/DeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/Filer.h"
#include "core/Stater.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "support/BlockFont.h"
#include "ui/Layout.h"

namespace {

using booth::DeskItem;
using booth::Filer;
using booth::FilerType;
using booth::Placement;
using booth::Reveal;
using kit::Point;
using pxBitmapFont::PxTextField;

constexpr uint32_t kSand = 0xFFD8C49A;
constexpr uint32_t kOchre = 0xFFB08A4A;
constexpr uint32_t kInk = 0x3D322A;

// The open filer holding envelopes of 150 x 100 (sand, an ochre flap over
// the top), each with its title at the middle and a word near its foot, as
// the confiscation envelopes are drawn.
class DeskItemFilerTest : public support::DeskTest {
 protected:
  std::vector<std::pair<std::string, std::vector<uint8_t>>> packItems() override {
    auto items = DeskTest::packItems();
    items.emplace_back("assets/Filer.png", kit::BitmapData::create(124, 176, true, 0xFF5E4B3B)->encodePng());
    items.emplace_back("assets/FilerBigHandle.png",
                       kit::BitmapData::create(124, 12, true, 0xFF3D322A)->encodePng());
    return items;
  }

  void SetUp() override {
    DeskTest::SetUp();
    // The filer's own sounds beside the paper's.
    std::string sounds = "<sounds>";
    for (const char* id : kSoundIds) sounds += std::string("<sound id='") + id + "'/>";
    for (const char* id : {"filer-open", "filer-close"}) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
      sounds += std::string("<sound id='") + id + "'/>";
    }
    sounds += "</sounds>";
    Speaker::setTextSource([sounds](const std::string&) { return sounds; });
    Speaker::init();
    pxBitmapFont::PxBitmapFont::store("block", blockFont());
    data::Fonts::loadText("<fonts><font id='regular' file='block'/></fonts>");
    filer = Filer::create("Keep every passport of Yelvaria.");
    filer->set_x(Layout::current().filer.x);
    deskLayer->addChild(filer);
    filer->openIfClosed();
    for (int32_t i = 0; i < 60; ++i) Stater::stepAll(1.0 / 60);
    ASSERT_EQ(filer->get_openT(), 1);
  }

  static std::shared_ptr<kit::BitmapData> envelopePicture() {
    auto picture = plain(150, 100, kSand);
    picture->fillRect(kit::Rectangle(0, 0, 150, 12), kOchre);
    return picture;
  }

  // An envelope revealed in its slot, on top of those filed before.
  std::shared_ptr<DeskItem> fileEnvelope(const std::string& title,
                                         std::shared_ptr<kit::BitmapData> picture = envelopePicture()) {
    auto item = DeskItem::create("FilerEnvelope", filer, Reveal::INFILER(), booth::Hide::OFFBOTTOM,
                                 FilerType::ONLYFILER, paperSounds, nullptr);
    item->setOuterBitmapData(plain(20, 14, 0xFF3E5468));
    item->setInnerBitmapData(picture, false);
    for (const auto& [text, y] : {std::pair<std::string, double>{title, 46}, {"KEPT", 82}}) {
      auto field = PxTextField::create(blockFont());
      field->set_color(kInk);
      field->set_text(text);
      field->set_x(20);
      field->set_y(y);
      item->addInnerChild(field);
    }
    item->bindDesk(deskHooks());
    item->startRevealAnim(std::nullopt);
    item->addToParent(*deskLayer, wallLayer.get());
    items.push_back(item);
    return item;
  }

  static std::vector<PxTextField*> texts(const DeskItem& item) {
    std::vector<PxTextField*> out;
    for (const auto& child : item.openLook().children()) {
      if (auto* field = dynamic_cast<PxTextField*>(child.get())) out.push_back(field);
    }
    return out;
  }

  // How many of the item's texts hold their pictures.
  static int32_t held(const DeskItem& item) {
    int32_t n = 0;
    for (PxTextField* field : texts(item)) n += field->holdsPicture() ? 1 : 0;
    return n;
  }

  // A frame as the booth runs it: everything moves, then the covered texts
  // are sorted out.
  void frame() {
    for (const auto& item : items) item->onEnterFrame(1.0 / 60);
    Stater::stepAll(1.0 / 60);
    for (const auto& item : items) item->updateCoveredTexts();
  }

  std::shared_ptr<kit::BitmapData> desk() {
    auto canvas = kit::BitmapData::create(600, 340, true, 0);
    canvas->draw(*deskLayer);
    return canvas;
  }

  static std::vector<uint32_t> pixels(const kit::BitmapData& picture) {
    const uint32_t* p = picture.pixels();
    return std::vector<uint32_t>(p, p + static_cast<size_t>(picture.get_width()) * picture.get_height());
  }

  // The desk as shown equals the desk with every text held: no pixel
  // depends on a picture let go. The texts let go are let go again.
  void expectSamePixelsAsAllHeld(const std::string& when) {
    SCOPED_TRACE(when);
    const auto shown = pixels(*desk());
    std::vector<PxTextField*> dropped;
    for (const auto& item : items) {
      for (PxTextField* field : texts(*item)) {
        if (field->holdsPicture()) continue;
        dropped.push_back(field);
        field->holdPicture();
      }
    }
    EXPECT_TRUE(shown == pixels(*desk())) << "a text let go showed";
    for (PxTextField* field : dropped) field->dropPicture();
  }

  std::shared_ptr<Filer> filer;
  std::vector<std::shared_ptr<DeskItem>> items;
};

TEST_F(DeskItemFilerTest, FiledItemsLieInAColumnTenPixelsApartAndCloseUpWhenOneLeaves) {
  auto first = fileEnvelope("Passport of Ana Ek");
  auto second = fileEnvelope("Permit of Bo Li");
  auto third = fileEnvelope("Ticket of Oren Vale");
  for (int32_t i = 0; i < 10; ++i) frame();
  const Point slot0 = filer->localToParent(Point(Filer::kSlotX, filer->shiftY + Filer::kFirstSlotY));
  const auto at = [](const DeskItem& item) { return Point(item.get_x(), item.get_y()); };
  EXPECT_EQ(at(*first), slot0);
  EXPECT_EQ(at(*second), Point(slot0.x, slot0.y + 10));
  EXPECT_EQ(at(*third), Point(slot0.x, slot0.y + 20));
  // The lowest in the column is drawn over the others.
  EXPECT_GT(deskLayer->getChildIndex(*third), deskLayer->getChildIndex(*second));
  EXPECT_GT(deskLayer->getChildIndex(*second), deskLayer->getChildIndex(*first));
  // An item laid open on the desk no longer counts: the one below it moves up.
  second->set_placement(Placement::INNER);
  second->set_y(0);
  for (int32_t i = 0; i < 10; ++i) frame();
  EXPECT_EQ(at(*first), slot0);
  EXPECT_EQ(at(*third), Point(slot0.x, slot0.y + 10));
}

TEST_F(DeskItemFilerTest, TextsUnderTheTopEnvelopeLetTheirPicturesGoAndShowTheSamePixelsWhenUncovered) {
  auto first = fileEnvelope("Passport of Ana Ek");
  auto second = fileEnvelope("Permit of Bo Li");
  auto top = fileEnvelope("Ticket of Oren Vale");
  const kit::Rectangle held0 = texts(*first)[0]->getBounds(deskLayer.get());
  frame();
  ASSERT_TRUE(top->isInFiler());
  EXPECT_EQ(held(*first), 0) << "under two envelopes";
  EXPECT_EQ(held(*second), 0);
  EXPECT_EQ(held(*top), 2) << "the top one shows its texts";
  expectSamePixelsAsAllHeld("three filed");
  const kit::Rectangle before = texts(*first)[0]->getBounds(deskLayer.get());
  EXPECT_EQ(before, held0) << "a text let go still measures where it stands";
  EXPECT_GT(before.width, 0);

  struct Case {
    const char* name;
    std::function<void()> uncover;
  };
  // Each uncovers the envelope below the top one between two frames: its
  // texts are back before anything is drawn.
  const std::vector<Case> cases = {
      {"the top one picked up",
       [&] { ASSERT_TRUE(top->startCustomDrag(top->localToGlobal(Point(75, 50)))); }},
      {"the top one laid open on the desk", [&] { top->set_placement(Placement::INNER); }},
      {"the top one sliding away", [&] { top->startHideAnim(booth::Hide::OFFBOTTOM); }},
      {"the top one handed back", [&] { top->handBackAtOnce(); }},
      {"the top one taken off the desk", [&] { top->removeFromParent(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.uncover();
    EXPECT_EQ(held(*second), 2);
    expectSamePixelsAsAllHeld("at once");
    for (int32_t i = 0; i < 15; ++i) {
      frame();
      expectSamePixelsAsAllHeld("frame " + std::to_string(i));
    }
    EXPECT_EQ(held(*first), 0) << "still under the second";
    // Put back on top, lying still in the filer: the second is covered again.
    top->removeFromParent();
    items.pop_back();
    top = fileEnvelope("Ticket of Oren Vale");
    for (int32_t i = 0; i < 3; ++i) frame();
    EXPECT_EQ(held(*second), 0);
    EXPECT_EQ(held(*top), 2);
    expectSamePixelsAsAllHeld("filed again");
  }
  EXPECT_EQ(texts(*first)[0]->getBounds(deskLayer.get()), before);
}

TEST_F(DeskItemFilerTest, OnlyAnOpaqueEnvelopeDrawnPlainlyCoversTexts) {
  struct Case {
    const char* name;
    std::function<void(DeskItem& top)> make;
  };
  const std::vector<Case> cases = {
      {"a see-through pixel in its page",
       [](DeskItem& top) {
         auto picture = envelopePicture();
         picture->setPixel32(149, 99, 0x80D8C49A);
         top.setInnerBitmapData(picture, false);
       }},
      {"half faded", [](DeskItem& top) { top.set_alpha(0.5); }},
      {"hidden", [](DeskItem& top) { top.set_visible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& item : items) item->removeFromParent();
    items.clear();
    auto under = fileEnvelope("Passport of Ana Ek");
    auto top = fileEnvelope("Permit of Bo Li");
    frame();
    ASSERT_EQ(held(*under), 0);
    c.make(*top);
    frame();
    EXPECT_EQ(held(*under), 2);
    expectSamePixelsAsAllHeld(c.name);
  }
}

}  // namespace
