#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/desk/DeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/SerialValue.h"
#include "kit/Serializer.h"
#include "kit/Sprite.h"
#include "kit/Unserializer.h"
#include "media/PxTextField.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashTypes.h"
#include "support/BlockFont.h"

namespace {

using booth::DeskItem;
using booth::FilerType;
using booth::Placement;
using booth::Reveal;
using kit::Point;

constexpr uint32_t kChalk = 0xFFE2DFD8;
constexpr uint32_t kKhaki = 0xFFA9B48C;
constexpr uint32_t kRed = 0xFFCC2E2E;
constexpr uint32_t kHalfInk = 0x80141519;

// A page of 60 x 40 in chalk lying open at (188, 10) with one mark, a
// 10 x 10 khaki sprite at (50, 15) of the page; the stamp's imprint is
// 10 x 6 in stamp red with its top-left pixel half-clear ink.
class DeskItemStampTest : public support::DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    ink = plain(10, 6, kRed);
    ink->setPixel32(0, 0, kHalfInk);
    // The half-clear pixel blended once over chalk.
    auto once = plain(1, 1, kChalk);
    once->copyPixels(*ink, kit::Rectangle(0, 0, 1, 1), Point(0, 0), nullptr, nullptr, true);
    blendedOnce = once->getPixel32(0, 0);
    ASSERT_NE(blendedOnce, kChalk);
  }

  std::shared_ptr<DeskItem> openPage() {
    auto item = makeItem("Passport", Reveal::ONDESK(10, 10));
    frames(*item, 1);
    showPage(*item, 0);
    return item;
  }

  // Draws the page anew, as the document does when it shows a page.
  static void showPage(DeskItem& item, int32_t page) {
    item.setInnerBitmapData(plain(60, 40, kChalk), false, page);
    auto mark = std::make_shared<kit::Sprite>();
    mark->get_graphics().beginFill(kKhaki & 0xFFFFFF);
    mark->get_graphics().drawRect(0, 0, 10, 10);
    mark->get_graphics().endFill();
    mark->set_name("MARK#0");
    mark->set_x(50);
    mark->set_y(15);
    item.addInnerChild(mark);
  }

  // Shows the page as its kind makes it, chalk with a khaki stripe, and
  // lets the item make it again when it is shown again; `made` counts the
  // pictures made.
  void showStripedPage(DeskItem& item) {
    const auto stripedPage = [this] {
      ++made;
      auto picture = plain(60, 40, kChalk);
      picture->fillRect(kit::Rectangle(0, 30, 60, 4), kKhaki);
      return picture;
    };
    item.setInnerBitmapData(stripedPage(), false, 0, stripedPage);
  }

  // The desk layer as shown (booth coordinates).
  std::shared_ptr<kit::BitmapData> deskShown() {
    auto canvas = kit::BitmapData::create(600, 250, true, 0);
    canvas->draw(*deskLayer);
    return canvas;
  }

  // A page pixel of a picture of the desk layer.
  static uint32_t onCanvas(const kit::BitmapData& canvas, double px, double py) {
    return canvas.getPixel32(static_cast<int32_t>(188 + px), static_cast<int32_t>(10 + py));
  }

  // The desk layer as shown, read at a page pixel.
  uint32_t shown(double px, double py) { return onCanvas(*deskShown(), px, py); }

  // The stage position of a page pixel.
  static Point onPage(double px, double py) { return stageAt(188 + px, 10 + py); }

  std::shared_ptr<kit::BitmapData> ink;
  uint32_t blendedOnce = 0;
  int32_t made = 0;
};

TEST_F(DeskItemStampTest, AnImprintHalfOverTheEdgePrintsItsOverlapIntoThePageAndItsMarks) {
  auto item = openPage();
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(55, 20), "approved"));
  const auto& page = *item->openPage().get_bitmapData();
  EXPECT_EQ(page.getPixel32(55, 20), blendedOnce);
  EXPECT_EQ(page.getPixel32(59, 25), kRed);
  EXPECT_EQ(page.getPixel32(54, 20), kChalk);
  EXPECT_EQ(page.getPixel32(55, 26), kChalk);
  EXPECT_EQ(shown(56, 21), kRed) << "printed over the mark too";
  EXPECT_EQ(shown(54, 21), kKhaki) << "the mark beside the imprint";
  EXPECT_EQ(shown(56, 25), kRed);
  ASSERT_EQ(item->get_imprints().size(), 1u);
  EXPECT_EQ(item->get_imprints()[0].page, 0);
  EXPECT_EQ(item->get_imprints()[0].pos.x, 55);
  EXPECT_EQ(item->get_imprints()[0].pos.y, 20);
  // A miss, and a page that is not shown, print nothing.
  EXPECT_FALSE(item->applyStampInkToInner(ink, onPage(-20, 20)));
  EXPECT_FALSE(item->applyStampInkToInner(ink, onPage(60, 0)));
  item->set_placement(Placement::OUTER);
  EXPECT_FALSE(item->applyStampInkToInner(ink, onPage(10, 10)));
  EXPECT_EQ(item->get_imprints().size(), 1u);
}

TEST_F(DeskItemStampTest, AStampedPageTurnedAwayAndBackAndRedrawnIsStillStamped) {
  auto item = openPage();
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(55, 20), "approved"));
  showPage(*item, 1);
  EXPECT_EQ(shown(56, 21), kKhaki) << "the next page is clean";
  EXPECT_EQ(item->openPage().get_bitmapData()->getPixel32(56, 25), kChalk);
  showPage(*item, 0);
  EXPECT_EQ(shown(56, 21), kRed);
  EXPECT_EQ(shown(56, 25), kRed);
  showPage(*item, 0);
  EXPECT_EQ(item->openPage().get_bitmapData()->getPixel32(55, 20), blendedOnce) << "printed once per drawing";
  EXPECT_EQ(shown(56, 21), kRed);
}

TEST_F(DeskItemStampTest, AStampedPageRestoredFromItsSnapshotIsStillStamped) {
  auto item = openPage();
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(55, 20), "approved"));
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(5, 5)));  // no ink id: not kept in the snapshot
  stash::RerivItate record;
  ASSERT_TRUE(item->makeStash(record));
  ASSERT_EQ(record.imprints.size(), 1u);
  const std::string text =
      kit::Serializer::run(kit::SerialValue::instance(std::make_shared<stash::RerivItate>(record)));
  const auto back =
      kit::Unserializer::run(text, stash::StashTypes::registry()).asInstanceOf<stash::RerivItate>();
  EXPECT_EQ(back->imprints, record.imprints);
  EXPECT_EQ(back->imprints[0].ink, "approved");

  const auto inks = [this](const std::string& id) { return id == "approved" ? ink : nullptr; };
  auto restored = openPage();
  restored->restoreFromStash(*back, std::nullopt, inks);
  EXPECT_EQ(restored->get_state(), booth::State::NORMAL);
  EXPECT_EQ(restored->get_placement(), Placement::INNER);
  EXPECT_EQ(restored->openPage().get_bitmapData()->getPixel32(55, 20), blendedOnce);
  EXPECT_EQ(shown(56, 21), kRed);
  EXPECT_EQ(restored->openPage().get_bitmapData()->getPixel32(6, 6), kChalk) << "the unnamed one is gone";
  restored->removeFromParent();

  // Restored onto another page, the imprint waits for its own.
  auto elsewhere = openPage();
  showPage(*elsewhere, 1);
  elsewhere->restoreFromStash(*back, std::nullopt, inks);
  EXPECT_EQ(shown(56, 21), kKhaki);
  showPage(*elsewhere, 0);
  EXPECT_EQ(shown(56, 21), kRed);
  elsewhere->removeFromParent();

  // An ink the booth no longer knows is dropped.
  auto unknown = openPage();
  unknown->restoreFromStash(*back, std::nullopt, [](const std::string&) { return nullptr; });
  EXPECT_TRUE(unknown->get_imprints().empty());
  EXPECT_EQ(shown(56, 21), kKhaki);
}

TEST_F(DeskItemStampTest, AClosedPageLetsItsPictureGoAndOpenedAgainDrawsTheSamePixels) {
  auto item = openPage();
  showStripedPage(*item);
  auto mark = std::make_shared<kit::Sprite>();
  mark->get_graphics().beginFill(kKhaki & 0xFFFFFF);
  mark->get_graphics().drawRect(0, 0, 10, 10);
  mark->get_graphics().endFill();
  mark->set_x(50);
  mark->set_y(15);
  item->addInnerChild(mark);
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(55, 20), "approved"));
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(2, 28)));
  const kit::Rectangle all(0, 0, 60, 40);
  const std::vector<uint32_t> open = item->openPage().get_bitmapData()->getVector(all);
  const uint32_t overMark = shown(56, 21);
  ASSERT_EQ(overMark, kRed);
  made = 0;

  // Closed on the counter, and mounted on the wall (the fixture has no
  // filer: a filed look would be the open one).
  for (Placement away : {Placement::OUTER, Placement::MOUNT}) {
    SCOPED_TRACE(static_cast<int>(away));
    item->set_placement(away);
    EXPECT_EQ(item->openPage().get_bitmapData(), nullptr) << "let go while the page is not shown";
    EXPECT_EQ(item->openSize(), Point(60, 40));
    item->set_placement(Placement::INNER);
    ASSERT_NE(item->openPage().get_bitmapData(), nullptr);
    EXPECT_EQ(item->openPage().get_bitmapData()->getVector(all), open) << "imprints printed once, as before";
    EXPECT_EQ(shown(56, 21), overMark) << "the mark keeps its own imprint";
  }
  EXPECT_EQ(made, 2);

  // Drawn again while closed, it is not held; stamped pages keep their
  // imprints through it.
  item->set_placement(Placement::OUTER);
  made = 0;
  showStripedPage(*item);
  EXPECT_EQ(item->openPage().get_bitmapData(), nullptr);
  item->set_placement(Placement::INNER);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(item->openPage().get_bitmapData()->getVector(all), open);

  // A page that cannot be made again stays whatever the look.
  item->setInnerBitmapData(plain(60, 40, kChalk), false, 1);
  const auto kept = item->openPage().get_bitmapData();
  item->set_placement(Placement::OUTER);
  EXPECT_EQ(item->openPage().get_bitmapData(), kept);
}

TEST_F(DeskItemStampTest, TextMarksOutOfSightLetTheirPicturesGoAndShowTheSamePixelsAgain) {
  // The page of its kind, a text mark over its stripe and an imprint half
  // over the text.
  auto item = openPage();
  const auto draw = [&] {
    showStripedPage(*item);
    auto text = pxBitmapFont::PxTextField::create(blockFont());
    text->set_color(0x141519);
    text->set_text("ab cd");
    text->set_x(4);
    text->set_y(28);
    item->addInnerChild(text);
    return text;
  };
  auto text = draw();
  ASSERT_TRUE(item->applyStampInkToInner(ink, onPage(10, 30)));
  const kit::Rectangle all(-4, -4, 68, 48);
  // Every pixel around the page, from one picture of the desk.
  const auto look = [&] {
    const auto canvas = deskShown();
    std::vector<uint32_t> pixels;
    for (double y = all.y; y < all.bottom(); ++y)
      for (double x = all.x; x < all.right(); ++x) pixels.push_back(onCanvas(*canvas, x, y));
    return pixels;
  };
  const std::vector<uint32_t> open = look();
  ASSERT_EQ(shown(12, 32), kRed) << "the imprint over the text";
  ASSERT_NE(shown(4, 29), kChalk) << "the text";
  const Point at(item->get_x(), item->get_y());

  struct Case {
    const char* name;
    std::function<void()> away;
    std::function<void()> back;
  };
  const std::vector<Case> cases = {
      {"closed on the counter", [&] { item->set_placement(Placement::OUTER); },
       [&] { item->set_placement(Placement::INNER); }},
      {"mounted", [&] { item->set_placement(Placement::MOUNT); },
       [&] { item->set_placement(Placement::INNER); }},
      {"wholly below the desk's edge (a closed filer's envelope)",
       [&] {
         item->set_y(Layout::current().boothInnerClip.bottom() + 1);
         item->updateClipRects();
       },
       [&] {
         item->set_y(at.y);
         item->updateClipRects();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made = 0;
    c.away();
    EXPECT_FALSE(text->holdsPicture());
    EXPECT_EQ(item->openPage().get_bitmapData(), nullptr);
    c.back();
    EXPECT_TRUE(text->holdsPicture());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(look(), open) << "page, text and imprint as before";
  }

  // Half over the desk's edge it still shows, and holds its pictures.
  item->set_y(Layout::current().boothInnerClip.bottom() - 20);
  item->updateClipRects();
  EXPECT_TRUE(text->holdsPicture());
  item->set_y(at.y);
  item->updateClipRects();

  // Drawn again while closed: the new text is not held, and shows the
  // imprint once opened.
  item->set_placement(Placement::OUTER);
  text = draw();
  EXPECT_FALSE(text->holdsPicture());
  item->set_placement(Placement::INNER);
  EXPECT_EQ(look(), open);
}

TEST_F(DeskItemStampTest, DocumentsSharingAPagePictureEachGetTheirOwnCopyWhenStamped) {
  auto shared = plain(60, 40, kChalk);
  const auto kind = [shared] { return shared; };
  auto stamped = openPage();
  auto other = openPage();
  stamped->setInnerBitmapData(shared, false, 0, kind);
  other->setInnerBitmapData(shared, false, 0, kind);
  ASSERT_TRUE(stamped->applyStampInkToInner(ink, onPage(55, 20), "approved"));
  EXPECT_NE(stamped->openPage().get_bitmapData(), shared) << "its own copy";
  EXPECT_EQ(stamped->openPage().get_bitmapData()->getPixel32(57, 22), kRed);
  EXPECT_EQ(other->openPage().get_bitmapData(), shared);
  EXPECT_EQ(shared->getPixel32(57, 22), kChalk) << "the shared picture is not drawn into";
  // Closed and opened again, the stamped one prints its imprint into a new
  // copy; the other takes the shared picture again.
  for (auto& item : {stamped, other}) {
    item->set_placement(Placement::OUTER);
    item->set_placement(Placement::INNER);
  }
  EXPECT_NE(stamped->openPage().get_bitmapData(), shared);
  EXPECT_EQ(stamped->openPage().get_bitmapData()->getPixel32(57, 22), kRed);
  EXPECT_EQ(other->openPage().get_bitmapData(), shared);
  EXPECT_EQ(shared->getPixel32(57, 22), kChalk);
}

TEST_F(DeskItemStampTest, ASnapshotWithoutImprintsReadsAsNone) {
  stash::RerivItate record;
  record.id = "Passport";
  record.imprints.push_back({"denied", 2, Point(1, 2)});
  auto fields = record.serialFields();
  std::erase_if(fields, [](const auto& field) { return field.first == "imprints"; });
  stash::RerivItate older;
  older.imprints.push_back({"approved", 0, Point(0, 0)});
  older.setSerialFields(fields);
  EXPECT_EQ(older.id, "Passport");
  EXPECT_TRUE(older.imprints.empty());
}

TEST_F(DeskItemStampTest, OnlyItemsRevealingLyingStillOrReturningAreWrittenAndRevealsReplayOnRestore) {
  auto item = openPage();
  item->set_x(250.5);
  stash::RerivItate record;
  ASSERT_TRUE(item->makeStash(record));
  EXPECT_EQ(record.state, booth::State::NORMAL);
  EXPECT_EQ(record.pos.x, 250.5);
  EXPECT_EQ(record.placement, Placement::INNER);
  for (booth::State state :
       {booth::State::HIDING, booth::State::HIDDEN, booth::State::GIVING, booth::State::GIVEN}) {
    stash::RerivItate untouched;
    untouched.pos = Point(-1, -1);
    booth::DeskItemPeer::setState(*item, state);
    EXPECT_FALSE(item->makeStash(untouched));
    EXPECT_EQ(untouched.pos.x, -1);
    EXPECT_EQ(untouched.state, booth::State::NONE);
  }
  // A printing reveal recorded mid-way ends at once, where it ends.
  auto printed = makeItem("Passport", Reveal::PRINTBOTTOM());
  stash::RerivItate revealing;
  revealing.state = booth::State::REVEALING;
  printed->restoreFromStash(revealing, std::nullopt);
  EXPECT_EQ(printed->get_state(), booth::State::NORMAL);
  EXPECT_EQ(printed->get_y(), 157);
  // One out of the slot goes on dropping.
  auto slot = makeItem("Passport", Reveal::FROMSLOT());
  slot->restoreFromStash(revealing, std::nullopt);
  EXPECT_EQ(slot->get_state(), booth::State::REVEALING);
  frames(*slot, 6);
  EXPECT_EQ(slot->get_state(), booth::State::NORMAL);
  // A docked item counts as picked up once restored.
  auto docked = makeItem("Rules", Reveal::DOCKED());
  stash::RerivItate home;
  home.state = booth::State::NORMAL;
  home.pos = Point(113, 174);
  home.placement = Placement::OUTER;
  docked->restoreFromStash(home, std::nullopt);
  EXPECT_TRUE(docked->get_wasDragged());
  EXPECT_EQ(docked->get_placement(), Placement::OUTER);
}

}  // namespace
