// The rifles' keys on the desk of every day that has them (the
// tranquilliser's from day 16, the rifle's own from day 21), on the real day
// screen: each lies whole and uncovered at the day's start, clear of what
// comes over the desk as the day goes on (where the open tray's stamps
// print, the action buttons hanging from the desk's top, the rule book as
// it lies open, the inspect button's corner, the filer drawer opened, the
// other case coming out or opened, its own case coming out locked), and
// of where the printer lays its citations, one beside the other.
// build/rifle-keys-desks-sheet.png shows each day's desk with the tray
// open, and with both cases out for the alarm.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/DropButton.h"
#include "booth/paper/Paper.h"
#include "booth/stamps/Stamp.h"
#include "booth/stamps/StampBar.h"
#include "border/Border.h"
#include "border/RifleButton.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "papers/PaperId.h"
#include "persistence/SaveManager.h"
#include "records/Citation.h"
#include "rules/engine/BoothEngine.h"
#include "shell/DayGameFixture.h"
#include "steps/Op.h"
#include "support/HandPlayer.h"
#include "ui/Layout.h"

namespace {

class RifleKeysDeskTest : public DayGameTest {
 protected:
  // The desk of the day screen in canvas pixels (the booth's part of the
  // picture right of the wall).
  static std::shared_ptr<kit::BitmapData> deskPicture(screen::DayScreen& page) {
    const kit::Rectangle& desk = Layout::current().desk;
    const double top = Layout::current().booth.y + desk.y;
    auto picture = kit::BitmapData::create(static_cast<int32_t>(desk.width),
                                           static_cast<int32_t>(desk.height), false, 0xFF000000u);
    const kit::Matrix at(1, 0, 0, 1, -desk.x, -top);
    picture->draw(page, &at);
    return picture;
  }
};

TEST_F(RifleKeysDeskTest, EachKeyLiesWhereNothingTheDayBringsNeedsItsPlace) {
  constexpr int32_t kGap = 4;
  int32_t w = 0, h = 0;
  std::shared_ptr<kit::BitmapData> sheet;
  int32_t row = 0;
  for (int32_t dayNumber = 16; dayNumber <= 25; ++dayNumber, ++row) {
    SCOPED_TRACE("day " + std::to_string(dayNumber));
    if (game) {
      // The next day from its start, not from this one's snapshot.
      save::SaveManager::deleteStashedGame();
      game->dispose();
      game.reset();
    }
    screen::DayScreen& page = startDay(dayNumber, 7300 + static_cast<uint64_t>(dayNumber));
    HandPlayer p(*game, *app);
    ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30));
    if (!sheet) {
      w = static_cast<int32_t>(Layout::current().desk.width);
      h = static_cast<int32_t>(Layout::current().desk.height);
      sheet = kit::BitmapData::create(2 * w + kGap, 10 * (h + kGap), false, 0xFF1E2029u);
    }
    std::vector<booth::Paper*> keys = {p.paperOf("KeyTranq")};
    if (dayNumber >= 21) keys.push_back(p.paperOf("KeyKill"));
    for (booth::Paper* key : keys) ASSERT_NE(key, nullptr);
    if (dayNumber < 21) {
      EXPECT_EQ(p.paperOf("KeyKill"), nullptr);
    }
    for (booth::Paper* key : keys) ASSERT_TRUE(p.until([&] { return DayPlayer::still(*key); }, 600));
    const auto keyAt = [&](size_t i) { return keys[i]->deskItem->openPage().getBounds(nullptr); };
    const kit::Rectangle deskOnStage = p.booth().get_deskBounds();
    // What lies clear of every key, by name.
    const auto clearOfKeys = [&](const std::string& what, const kit::Rectangle& area) {
      for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FALSE(area.intersects(keyAt(i)))
            << what << " " << area.toString() << " over " << keys[i]->idWithIndex << " "
            << keyAt(i).toString() << p.debugDesk();
      }
    };
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_TRUE(deskOnStage.containsRect(keyAt(i))) << keys[i]->idWithIndex << " is not whole on the desk";
      EXPECT_TRUE(p.uncovered(*keys[i])) << keys[i]->idWithIndex << " is covered" << p.debugDesk();
    }
    clearOfKeys("the rule book", p.paperOf("Rules")->deskItem->openPage().getBounds(nullptr));
    if (p.booth().get_inspectMode() != nullptr) {
      clearOfKeys("the inspect button", p.inspect().openButtonSprite->getBounds(nullptr));
    }

    // The open tray's stamps, and the reason stamp beside them.
    p.openTray();
    for (const auto& stamp : {p.tray().approvedStamp, p.tray().deniedStamp}) {
      const std::string name = stamp == p.tray().approvedStamp ? "approval" : "denial";
      const kit::Point corner = stamp->get_parent()->localToGlobal(stamp->inkCorner());
      const kit::Point end = stamp->get_parent()->localToGlobal(
          kit::Point(stamp->inkCorner().x + stamp->inkBitmapData->get_width(),
                     stamp->inkCorner().y + stamp->inkBitmapData->get_height()));
      clearOfKeys("where the " + name + " stamp prints",
                  kit::Rectangle(corner.x, corner.y, end.x - corner.x, end.y - corner.y));
    }
    sheet->copyPixels(*deskPicture(page), kit::Rectangle(0, 0, w, h), kit::Point(0, row * (h + kGap)));
    p.tray().set_reasonStampEnabled(true);
    for (const kit::Rectangle& area : p.tray().inkAreas(*game->get_stage()))
      clearOfKeys("a stamp's print", area);
    p.tray().set_reasonStampEnabled(false);
    p.tray().set_open(false);
    ASSERT_TRUE(p.until([&] { return p.tray().approveDenySprite->get_x() == 560; }, 120));

    // The action buttons hanging down.
    for (const auto action :
         {booth::EngineAction::FINGERPRINT, booth::EngineAction::SEARCH, booth::EngineAction::DETAIN}) {
      booth::DropButton* button = p.booth().get_actionButton(action);
      if (button == nullptr) continue;
      button->set_dropped(true);
      p.until([] { return false; }, 60);
      clearOfKeys("an action button", button->getBounds(nullptr));
      button->set_dropped(false);
    }

    // The cases come out for the alarm: neither covers the other's key,
    // nor its own while locked. Then they go again.
    ASSERT_TRUE(page.border->set_snipingEnabled(true));
    border::RifleButton* cases[2] = {&page.border->get_tranqRifleButton(),
                                     &page.border->get_killRifleButton()};
    for (auto* c : cases) {
      ASSERT_TRUE(p.until([&] { return c->get_state() == border::RifleState::LOCKED; }, 120));
    }
    p.until([&] { return cases[0]->stater.interpCountdown <= 0 && cases[1]->stater.interpCountdown <= 0; },
            120);
    p.until([] { return false; }, 30);
    sheet->copyPixels(*deskPicture(page), kit::Rectangle(0, 0, w, h), kit::Point(w + kGap, row * (h + kGap)));
    for (const auto state : {border::RifleState::LOCKED, border::RifleState::UNLOCKED}) {
      for (size_t c = 0; c < 2; ++c) {
        cases[c]->set_state(state);
        p.until([&] { return cases[c]->stater.interpCountdown <= 0; }, 120);
        const kit::Rectangle out = cases[c]->getBounds(nullptr);
        for (size_t i = 0; i < keys.size(); ++i) {
          if (i == c && state == border::RifleState::UNLOCKED) continue;  // its key is in the lock
          EXPECT_FALSE(out.intersects(keyAt(i)))
              << "case " << c << (state == border::RifleState::LOCKED ? " locked" : " open") << " over "
              << keys[i]->idWithIndex;
        }
      }
    }
    page.border->set_snipingEnabled(false);
    ASSERT_TRUE(p.until([&] { return !cases[0]->get_visible() && !cases[1]->get_visible(); }, 120));

    // The filer drawer, opened with a click on its lip.
    if (const auto drawer = p.booth().get_filerBounds()) {
      p.click(kit::Point(std::floor(drawer->x + drawer->width / 2), std::floor(drawer->y + 2)));
      ASSERT_TRUE(p.until([&] { return p.booth().get_filerOpen(); }, 60)) << "the drawer did not open";
      p.until([] { return false; }, 60);
      clearOfKeys("the open drawer", p.booth().get_filerBounds()->intersection(deskOnStage));
      clearOfKeys("the rule book beside the open drawer",
                  p.paperOf("Rules")->deskItem->openPage().getBounds(nullptr));
      p.click(kit::Point(std::floor(drawer->x + drawer->width / 2),
                         std::floor(p.booth().get_filerBounds()->y + 2)));
      p.until([] { return false; }, 60);
    }

    // Citations printed one after another, each while the ones before lie
    // where they landed: the first at the desk's middle, each next one
    // the printer's step right and higher, all whole and clear of the keys.
    kit::Point printedAt;
    for (int32_t n = 0; n < 3; ++n) {
      SCOPED_TRACE("citation " + std::to_string(n + 1));
      Day& day = p.booth().get_day();
      const std::string id = booth::PaperId::makeIdWithIndex("Citation", day.get_numCitations());
      const auto citation = day.addCitation(Lang::text.get("missing_reason"));
      // Straight away, not after what an entrant at the window still says.
      p.booth().get_engine()->applyOps({booth::Op::SETFACT(id + "/Message", citation->message),
                                        booth::Op::SETFACT(id + "/Penalty", citation->penaltyMessage),
                                        booth::Op::SETFACT(id + "/Wage", Lang::text.get("citation_nowage")),
                                        booth::Op::ADDPAPER("Citation")},
                                       true);
      booth::Paper* printed = nullptr;
      ASSERT_TRUE(p.until([&] { return (printed = p.booth().findPaper(id)) != nullptr; }, 60));
      ASSERT_TRUE(p.until([&] { return DayPlayer::still(*printed); }, 60 * 10)) << p.debugDesk();
      p.until([] { return false; }, 10);
      const kit::Rectangle at = printed->deskItem->openPage().getBounds(nullptr);
      if (n == 0) {
        EXPECT_EQ(std::floor(at.x + at.width / 2), std::floor(deskOnStage.x + deskOnStage.width / 2))
            << "pushed from the desk's middle to " << at.toString();
      } else {
        const double step = booth::DeskItem::kPrintOffset * (at.width / printed->deskItem->openSize().x);
        EXPECT_TRUE(at.x == printedAt.x + step && at.y == printedAt.y - step)
            << "pushed from where it printed to " << at.toString() << p.debugDesk();
      }
      printedAt = kit::Point(at.x, at.y);
      EXPECT_TRUE(deskOnStage.containsRect(at)) << "not whole on the desk: " << at.toString();
      clearOfKeys("a citation", at);
    }
  }
  ASSERT_NE(sheet, nullptr);
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/rifle-keys-desks-sheet.png",
                         sheet->encodePng());
}

}  // namespace
