// The filer drawer and the papers on the desk, on the booth of day 7 (the
// first day with the drawer) in English and in the German pack: the rule
// book, the bulletin and the entrant's passport laid open over the
// drawer's column, the drawer pulled open by its handle. Every pixel where
// a paper lies is the paper's, as on a desk without the drawer; the
// drawer shows beside them. Shut, its handle lies over the papers along
// the desk's edge, within reach. Measured on the drawn pixels;
// build/desk-over-drawer-sheet.png shows the booth shut and open in both
// languages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/BoothFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/Filer.h"
#include "booth/paper/Paper.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "support/GameLanguage.h"
#include "ui/Layout.h"

namespace boothtest {
namespace {

class DeskOverDrawerTest : public BoothTest {
 protected:
  // The booth as the stage draws it, in booth pixels.
  std::shared_ptr<kit::BitmapData> boothPicture() {
    const kit::Rectangle& area = Layout::current().booth;
    auto picture = kit::BitmapData::create(static_cast<int32_t>(area.width),
                                           static_cast<int32_t>(area.height), false, 0xFF000000);
    const kit::Point corner = booth->localToGlobal(kit::Point(0, 0));
    const kit::Matrix at(1, 0, 0, 1, -corner.x, -corner.y);
    picture->draw(*stage, &at);
    return picture;
  }
  // The paper's open page moved by a drag held near its top-left corner
  // (or its top-right one) so that that corner comes to `to` (booth pixels).
  void layOpen(booth::Paper& paper, const kit::Point& to, bool heldRight = false) {
    settle(*paper.deskItem);
    if (!paper.deskItem->isOnDesk()) drag(middleOf(*paper.deskItem), kit::Point(400, 103 + 100));
    settle(*paper.deskItem);
    const kit::Rectangle page = paper.deskItem->openPage().getBounds(booth.get());
    const double in = std::min(20.0, page.width / 2);
    const kit::Point grab(std::floor(heldRight ? page.right() - in : page.x + in), std::floor(page.y + 10));
    const kit::Point from = booth->localToGlobal(grab);
    drag(from, kit::Point(from.x + to.x - page.x, from.y + to.y - page.y));
    settle(*paper.deskItem);
  }
  const booth::Filer& drawer() const { return booth::BoothPeer::filer(*booth); }
};

TEST_F(DeskOverDrawerTest, PapersOnTheDeskLieOverTheOpenDrawerAndItsHandleOverThemShut) {
  auto sheet = kit::BitmapData::create(570 * 2 + 4, 1, false, 0xFF1E2029);
  for (const std::string code : {"", "de"}) {
    SCOPED_TRACE(code.empty() ? "English" : code);
    support::useGameLanguage(code);
    buildReal(7);
    openBooth();
    callEntrant();
    ASSERT_NE(booth->get_filer(), nullptr) << "day 7 has the filer";
    const kit::Rectangle& desk = Layout::current().desk;
    const kit::Point drawerAt = Layout::current().filer;
    // The rule book along the desk's left edge down to its bottom, the
    // bulletin and the passport over it, all across the drawer's column.
    booth::Paper* rules = paperOfKind("Rules");
    booth::Paper* bulletin = paperOfKind("Bulletin");
    booth::Paper* passport = paperOfKind("Passport");
    ASSERT_TRUE(rules && bulletin && passport);
    layOpen(*rules, kit::Point(desk.x + 6, desk.bottom() - rules->deskItem->openPage().get_height() + 20));
    layOpen(*bulletin, kit::Point(desk.x + 8, desk.y + 30));
    layOpen(*passport, kit::Point(drawerAt.x + 60, desk.y + 90));
    frames(10);
    std::vector<booth::Paper*> papers;
    for (booth::Paper* paper : {rules, bulletin, passport}) {
      ASSERT_TRUE(paper->deskItem->isOnDesk()) << paper->idWithIndex;
      const kit::Rectangle page = paper->deskItem->openPage().getBounds(booth.get());
      ASSERT_TRUE(page.intersects(kit::Rectangle(drawerAt.x, desk.bottom() - 176, 124, 176)))
          << paper->idWithIndex << " at " << page.toString() << " lies clear of the drawer";
      papers.push_back(paper);
    }
    ASSERT_TRUE(!drawer().get_open() && drawer().stater.interpCountdown == 0) << "the drawer is shut";
    const auto shut = boothPicture();

    // Shut, the drawer's handle lies over the rule book: a press on it
    // reaches the drawer, and opens it.
    const kit::Point handle = booth->localToGlobal(kit::Point(drawerAt.x + 62, desk.bottom() - 5));
    const kit::Rectangle rulesPage = rules->deskItem->openPage().getBounds(booth.get());
    ASSERT_TRUE(rulesPage.contains(drawerAt.x + 62, desk.bottom() - 5))
        << "the rule book runs under the handle";
    stage->injectMouseMove(handle.x, handle.y);
    stage->injectMouseDown(handle.x, handle.y);
    frame();
    stage->injectMouseUp(handle.x, handle.y);
    ASSERT_TRUE(until([&] { return drawer().get_open() && drawer().stater.interpCountdown == 0; }, 120))
        << "a press on the handle opens the drawer";
    frames(10);
    const auto open = boothPicture();
    // The same desk without the drawer.
    booth::BoothPeer::filer(*booth).set_visible(false);
    const auto bare = boothPicture();
    booth::BoothPeer::filer(*booth).set_visible(true);

    const kit::Rectangle drawerOpen = booth->get_filer()->getBounds(booth.get());
    // How many of the paper's opaque pixels differ from the bare desk's.
    const auto hiddenOf = [&](const kit::BitmapData& now, const kit::BitmapData& without,
                              const booth::Paper& paper) {
      const kit::Bitmap& look = paper.deskItem->openPage();
      const kit::Rectangle r = look.getBounds(booth.get());
      const kit::BitmapData& picture = *look.get_bitmapData();
      int32_t hidden = 0;
      for (int32_t y = std::max(0, int32_t(r.y)); y < std::min(int32_t(r.bottom()), 217); ++y)
        for (int32_t x = std::max(0, int32_t(r.x)); x < std::min(int32_t(r.right()), 570); ++x)
          if ((picture.getPixel32(x - int32_t(r.x), y - int32_t(r.y)) >> 24) == 0xFF)
            hidden += now.getPixel32(x, y) != without.getPixel32(x, y);
      return hidden;
    };
    // The drawer opened where no paper lies: every paper shows whole, as on
    // the desk without it, and the drawer shows whole beside them.
    for (booth::Paper* paper : papers) {
      const kit::Rectangle page = paper->deskItem->openPage().getBounds(booth.get());
      EXPECT_EQ(hiddenOf(*open, *bare, *paper), 0)
          << paper->idWithIndex << " at " << page.toString() << " is covered by the drawer at "
          << drawerOpen.toString();
      // Glided aside, it stays on the desk from side to side: the rule
      // book, the widest paper, fits beside the open drawer.
      EXPECT_TRUE(page.x >= desk.x && page.right() <= desk.right())
          << paper->idWithIndex << " at " << page.toString() << " hangs off the desk " << desk.toString();
    }
    int32_t drawerShows = 0;
    for (int32_t y = int32_t(drawerOpen.y); y < 217; ++y)
      for (int32_t x = int32_t(drawerOpen.x); x < int32_t(drawerOpen.right()); ++x)
        drawerShows += open->getPixel32(x, y) != bare->getPixel32(x, y);
    EXPECT_GT(drawerShows, int32_t(drawerOpen.width * (217 - drawerOpen.y) * 0.9))
        << "the open drawer shows beside the papers";

    // A paper laid over the open drawer, held clear of it, stays over it.
    layOpen(*passport, kit::Point(drawerOpen.right() - 50, desk.y + 60), true);
    frames(10);
    ASSERT_TRUE(passport->deskItem->isOnDesk());
    const kit::Rectangle laid = passport->deskItem->openPage().getBounds(booth.get());
    ASSERT_TRUE(laid.intersects(drawerOpen)) << laid.toString();
    const auto over = boothPicture();
    booth::BoothPeer::filer(*booth).set_visible(false);
    const auto overBare = boothPicture();
    booth::BoothPeer::filer(*booth).set_visible(true);
    EXPECT_EQ(hiddenOf(*over, *overBare, *passport), 0)
        << "the passport laid over the open drawer is hidden by it";

    // build/desk-over-drawer-sheet.png: shut and open, a row a language.
    const int32_t top = sheet->get_height();
    auto grown = kit::BitmapData::create(sheet->get_width(), top + 217 + 4, false, 0xFF1E2029);
    grown->copyPixels(*sheet, kit::Rectangle(0, 0, sheet->get_width(), top), kit::Point(0, 0));
    grown->copyPixels(*shut, kit::Rectangle(0, 0, 570, 217), kit::Point(0, top));
    grown->copyPixels(*open, kit::Rectangle(0, 0, 570, 217), kit::Point(574, top));
    sheet = grown;
    booth->dispose();
    booth.reset();
    stage->removeChildren();
    gameRoot.reset();
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/desk-over-drawer-sheet.png",
                         sheet->encodePng());
}

}  // namespace
}  // namespace boothtest
