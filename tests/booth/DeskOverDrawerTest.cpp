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
#include <functional>
#include <memory>
#include <optional>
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
    if (!paper.deskItem->isOnDesk()) {
      // Out of the pile on the counter, whatever lies over it there.
      paper.deskItem->moveDepthToTop();
      drag(middleOf(*paper.deskItem), kit::Point(400, 103 + 100));
    }
    settle(*paper.deskItem);
    const kit::Rectangle page = paper.deskItem->openPage().getBounds(booth.get());
    const double in = std::min(20.0, page.width / 2);
    const kit::Point grab(std::floor(heldRight ? page.right() - in : page.x + in), std::floor(page.y + 10));
    const kit::Point from = booth->localToGlobal(grab);
    drag(from, kit::Point(from.x + to.x - page.x, from.y + to.y - page.y));
    settle(*paper.deskItem);
  }
  const booth::Filer& drawer() const { return booth::BoothPeer::filer(*booth); }

  // The desk as the stage draws it, with `margin` pixels round it (booth
  // pixels shifted by the desk's corner less the margin).
  std::shared_ptr<kit::BitmapData> deskPicture(int32_t margin) {
    const kit::Rectangle& desk = Layout::current().desk;
    auto picture = kit::BitmapData::create(int32_t(desk.width) + 2 * margin,
                                           int32_t(desk.height) + 2 * margin, false, 0xFF000000);
    const kit::Point corner = booth->localToGlobal(kit::Point(desk.x - margin, desk.y - margin));
    const kit::Matrix at(1, 0, 0, 1, -corner.x, -corner.y);
    picture->draw(*stage, &at);
    return picture;
  }
  // The desk drawn with only the papers that `shown` keeps in sight.
  std::shared_ptr<kit::BitmapData> deskPictureWith(const std::vector<booth::Paper*>& papers,
                                                   const std::function<bool(const booth::Paper&)>& shown,
                                                   int32_t margin) {
    for (booth::Paper* paper : papers) paper->deskItem->set_visible(shown(*paper));
    auto picture = deskPicture(margin);
    for (booth::Paper* paper : papers) paper->deskItem->set_visible(true);
    return picture;
  }
};

// Where a paper differs between two pictures of the same size.
std::vector<bool> differences(const kit::BitmapData& a, const kit::BitmapData& b) {
  std::vector<bool> out(size_t(a.get_width()) * size_t(a.get_height()));
  for (int32_t y = 0; y < a.get_height(); ++y)
    for (int32_t x = 0; x < a.get_width(); ++x)
      out[size_t(y) * size_t(a.get_width()) + size_t(x)] = a.getPixel32(x, y) != b.getPixel32(x, y);
  return out;
}

// The top-left corner of the first square of that side all of whose
// pixels are set, row by row; none when there is no such square.
std::optional<kit::Point> squareIn(const std::vector<bool>& set, int32_t width, int32_t height,
                                   int32_t side) {
  // Summed areas: sums[(y) * (width + 1) + x] counts the set pixels above
  // and left of (x, y).
  std::vector<int32_t> sums(size_t(width + 1) * size_t(height + 1), 0);
  const auto at = [&](int32_t x, int32_t y) -> int32_t& {
    return sums[size_t(y) * size_t(width + 1) + size_t(x)];
  };
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      at(x + 1, y + 1) =
          at(x, y + 1) + at(x + 1, y) - at(x, y) + (set[size_t(y) * size_t(width) + size_t(x)] ? 1 : 0);
  for (int32_t y = 0; y + side <= height; ++y)
    for (int32_t x = 0; x + side <= width; ++x)
      if (at(x + side, y + side) - at(x, y + side) - at(x + side, y) + at(x, y) == side * side)
        return kit::Point(x, y);
  return std::nullopt;
}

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
    // the desk without it, and the drawer shows whole beside them, but for
    // the strip along its right edge that the rule book, wider than the
    // desk beside the open drawer and kept whole on the desk, lies over.
    for (booth::Paper* paper : papers) {
      const kit::Rectangle page = paper->deskItem->openPage().getBounds(booth.get());
      EXPECT_EQ(hiddenOf(*open, *bare, *paper), 0)
          << paper->idWithIndex << " at " << page.toString() << " is covered by the drawer at "
          << drawerOpen.toString();
    }
    const double rulesWidth = rules->deskItem->openSize().x;
    const double strip = std::max(0.0, rulesWidth - (desk.right() - drawerOpen.right()));
    EXPECT_EQ(rules->deskItem->get_openRect().x, desk.right() - rulesWidth)
        << "the rule book lies against the desk's right edge, as little over the drawer as it can";
    int32_t drawerShows = 0;
    for (int32_t y = int32_t(drawerOpen.y); y < 217; ++y)
      for (int32_t x = int32_t(drawerOpen.x); x < int32_t(drawerOpen.right() - strip); ++x)
        drawerShows += open->getPixel32(x, y) != bare->getPixel32(x, y);
    EXPECT_GT(drawerShows, int32_t((drawerOpen.width - strip) * (217 - drawerOpen.y) * 0.9))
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

namespace boothtest {
namespace {

// One step of laying out a desk: the paper of that kind laid open with
// its top-left corner at (x, y) in booth pixels, held by its top-right
// corner when `heldRight`. The last laid lies on top.
struct Laying {
  std::string kind;
  double x = 0;
  double y = 0;
  bool heldRight = false;
};
struct DeskLayout {
  std::string name;
  int32_t day = 7;
  std::vector<Laying> steps;
};

// Desks the drawer is pulled open under, crowded ones among them: the rule
// book (260 x 214) just fits the desk beside the open drawer (262), so
// what else goes beside the drawer lies over it or under it; the desk is
// 392 x 217 from (178, 0), the open drawer 124 x 176 from (184, 41).
const std::vector<DeskLayout>& deskLayouts() {
  static const std::vector<DeskLayout> layouts = {
      {"rule book hanging off the foot, bulletin and passport over the drawer, slip beside it",
       7,
       {{"EntrySlip", 434, 0}, {"Rules", 184, 23}, {"Bulletin", 186, 30}, {"Passport", 258, 90}}},
      {"the entrant's papers beside the drawer, rule book and bulletin over it",
       7,
       {{"Passport", 420, 50}, {"EntrySlip", 330, 118}, {"Rules", 178, 0}, {"Bulletin", 190, 10}}},
      {"everything over the drawer, the rule book laid last over the others",
       7,
       {{"Rules", 310, 3},
        {"Bulletin", 180, 5},
        {"Passport", 200, 40},
        {"EntrySlip", 230, 110},
        {"Rules", 190, 3, true}}},
      {"rule book, passport and slip piled beside the drawer, the bulletin laid over the drawer last",
       7,
       {{"Rules", 300, 0}, {"Passport", 434, 40}, {"EntrySlip", 400, 120}, {"Bulletin", 200, 10}}},
      {"the rifles' keys beside the drawer, everything else over it",
       25,
       {{"Rules", 184, 0}, {"Bulletin", 186, 12}, {"Passport", 262, 58}, {"ResidentCard", 200, 100}}},
  };
  return layouts;
}

// The drawer pulled open under papers lying open over its column, on
// crowded desks in English and German: every paper laid aside lies whole
// on the desk, and every paper shows a part to take hold of, as the drawn
// pixels show; the drawer shows but for the strip the rule book cannot
// leave. build/drawer-push-sheet.png shows each desk before and after.
TEST_F(DeskOverDrawerTest, PapersLaidAsideLieWholeOnTheDeskAndEachShowsAPartToTakeHoldOf) {
  constexpr int32_t kMargin = 16;
  constexpr int32_t kGrip = 10;
  const kit::Rectangle& desk = Layout::current().desk;
  const int32_t W = int32_t(desk.width) + 2 * kMargin;
  const int32_t H = int32_t(desk.height) + 2 * kMargin;
  auto sheet = kit::BitmapData::create(2 * W + 12, 1, false, 0xFF1E2029);
  // English first: the German pack, once loaded, stays for the test.
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    for (const DeskLayout& layout : deskLayouts()) {
      SCOPED_TRACE(layout.name + (code.empty() ? " (English)" : " (" + code + ")"));
      buildReal(layout.day);
      openBooth();
      callEntrant();
      ASSERT_NE(booth->get_filer(), nullptr) << "day " << layout.day << " has the filer";
      std::vector<booth::Paper*> papers;
      for (const Laying& step : layout.steps) {
        booth::Paper* paper = paperOfKind(step.kind);
        ASSERT_NE(paper, nullptr) << step.kind;
        layOpen(*paper, kit::Point(step.x, step.y), step.heldRight);
        ASSERT_TRUE(paper->deskItem->isOnDesk()) << step.kind;
        if (std::find(papers.begin(), papers.end(), paper) == papers.end()) papers.push_back(paper);
      }
      frames(10);
      // Every paper on the desk, the keys too.
      for (const auto& paper : booth->get_rerivi()) {
        if (paper->deskItem->isOnDesk() &&
            std::find(papers.begin(), papers.end(), paper.get()) == papers.end())
          papers.push_back(paper.get());
      }
      const kit::Rectangle drawerOpen(Layout::current().filer.x, desk.bottom() - 176, 124, 176);
      bool anyInTheWay = false;
      for (booth::Paper* paper : papers)
        anyInTheWay = anyInTheWay || paper->deskItem->get_openRect().intersects(drawerOpen);
      ASSERT_TRUE(anyInTheWay) << "a paper lies where the drawer comes up";
      const auto before = deskPicture(kMargin);

      const kit::Point handle =
          booth->localToGlobal(kit::Point(Layout::current().filer.x + 62, desk.bottom() - 5));
      stage->injectMouseMove(handle.x, handle.y);
      stage->injectMouseDown(handle.x, handle.y);
      frame();
      stage->injectMouseUp(handle.x, handle.y);
      ASSERT_TRUE(until(
          [&] {
            return drawer().get_open() && drawer().stater.interpCountdown == 0 &&
                   std::all_of(papers.begin(), papers.end(),
                               [](const booth::Paper* p) { return p->deskItem->isAtRest(); });
          },
          240))
          << "the drawer opens and the papers come to rest";
      frames(10);
      ASSERT_EQ(drawerOpen, booth->get_filer()->getBounds(booth.get()));
      const auto after = deskPicture(kMargin);
      const auto bare = deskPictureWith(
          papers, [](const booth::Paper&) { return false; }, kMargin);

      for (booth::Paper* paper : papers) {
        SCOPED_TRACE(paper->idWithIndex);
        const kit::Rectangle page = paper->deskItem->get_openRect();
        // Whole on the desk: drawn alone, the paper's pixels fill its
        // page's rectangle, and lie on the desk.
        const auto alone = deskPictureWith(
            papers, [&](const booth::Paper& p) { return &p == paper; }, kMargin);
        const std::vector<bool> drawn = differences(*alone, *bare);
        int32_t left = W, top = H, right = -1, bottom = -1;
        for (int32_t y = 0; y < H; ++y)
          for (int32_t x = 0; x < W; ++x)
            if (drawn[size_t(y) * size_t(W) + size_t(x)]) {
              left = std::min(left, x), right = std::max(right, x);
              top = std::min(top, y), bottom = std::max(bottom, y);
            }
        const kit::Rectangle seen(desk.x - kMargin + left, desk.y - kMargin + top, right - left + 1,
                                  bottom - top + 1);
        // (The page's picture may leave a clear edge round it, as a key's.)
        const kit::BitmapData& look = *paper->deskItem->openPage().get_bitmapData();
        int32_t lookLeft = look.get_width(), lookTop = look.get_height(), lookRight = -1, lookBottom = -1;
        for (int32_t y = 0; y < look.get_height(); ++y)
          for (int32_t x = 0; x < look.get_width(); ++x)
            if ((look.getPixel32(x, y) >> 24) != 0) {
              lookLeft = std::min(lookLeft, x), lookRight = std::max(lookRight, x);
              lookTop = std::min(lookTop, y), lookBottom = std::max(lookBottom, y);
            }
        const kit::Rectangle inked(page.x + lookLeft, page.y + lookTop, lookRight - lookLeft + 1,
                                   lookBottom - lookTop + 1);
        EXPECT_EQ(seen, inked) << "drawn at " << seen.toString() << ", its page at " << inked.toString();
        EXPECT_TRUE(desk.containsRect(seen))
            << "drawn at " << seen.toString() << " off the desk " << desk.toString();
        // A square of it to take hold of: pixels it shows, the others over
        // it as they lie.
        const auto without = deskPictureWith(
            papers, [&](const booth::Paper& p) { return &p != paper; }, kMargin);
        EXPECT_TRUE(squareIn(differences(*after, *without), W, H, kGrip))
            << "nothing of it shows, at " << page.toString();
      }
      // The drawer shows beside the papers: all of it but the strip along
      // its right edge that the rule book, wider than the desk beside the
      // drawer, must lie over.
      const auto noDrawer = [&] {
        booth::BoothPeer::filer(*booth).set_visible(false);
        auto picture = deskPicture(kMargin);
        booth::BoothPeer::filer(*booth).set_visible(true);
        return picture;
      }();
      const double strip = std::max(0.0, 260 - (desk.right() - drawerOpen.right()));
      int32_t shows = 0, area = 0;
      for (int32_t y = int32_t(drawerOpen.y); y < int32_t(drawerOpen.bottom()); ++y)
        for (int32_t x = int32_t(drawerOpen.x); x < int32_t(drawerOpen.right() - strip); ++x, ++area)
          shows += after->getPixel32(x - int32_t(desk.x) + kMargin, y - int32_t(desk.y) + kMargin) !=
                   noDrawer->getPixel32(x - int32_t(desk.x) + kMargin, y - int32_t(desk.y) + kMargin);
      EXPECT_GT(shows, area * 0.9) << "the open drawer shows beside the papers";

      // build/drawer-push-sheet.png: the desk before and after, a row each.
      const int32_t rowTop = sheet->get_height();
      auto grown = kit::BitmapData::create(sheet->get_width(), rowTop + H + 6, false, 0xFF1E2029);
      grown->copyPixels(*sheet, kit::Rectangle(0, 0, sheet->get_width(), rowTop), kit::Point(0, 0));
      grown->copyPixels(*before, kit::Rectangle(0, 0, W, H), kit::Point(0, rowTop + 3));
      grown->copyPixels(*after, kit::Rectangle(0, 0, W, H), kit::Point(W + 12, rowTop + 3));
      sheet = grown;
      booth->dispose();
      booth.reset();
      stage->removeChildren();
      gameRoot.reset();
    }
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/drawer-push-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace boothtest
