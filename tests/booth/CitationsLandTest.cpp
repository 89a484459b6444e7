// Citations printed onto the desk, in English and in the German pack
// shipped beside the program: two that come together (the second while
// the first still prints), and a third printed while those two lie where
// they landed. Each lands whole on the desk; each new one lies offset
// from the ones before, so that a strip of every one under it still
// shows. Measured on the drawn pixels; build/citations-sheet.png shows the
// desk in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "papers/PaperId.h"
#include "records/Citation.h"
#include "steps/Op.h"
#include "support/GameLanguage.h"
#include "ui/Layout.h"

namespace boothtest {
namespace {

class CitationsLandTest : public BoothTest {
 protected:
  // A citation for a denial without a reason, as the visit's judging
  // prints it; straight away, whatever the entrant still has to say.
  void cite() {
    const std::string id = booth::PaperId::makeIdWithIndex("Citation", day->get_numCitations());
    const auto citation = day->addCitation(Lang::text.get("missing_reason"));
    booth->get_engine()->applyOps({booth::Op::SETFACT(id + "/Message", citation->message),
                                   booth::Op::SETFACT(id + "/Penalty", citation->penaltyMessage),
                                   booth::Op::SETFACT(id + "/Wage", Lang::text.get("citation_nowage")),
                                   booth::Op::ADDPAPER("Citation")},
                                  true);
  }
  std::vector<booth::Paper*> citations() const {
    std::vector<booth::Paper*> out;
    for (const auto& paper : booth->get_rerivi())
      if (paper->def->id == "Citation") out.push_back(paper.get());
    return out;
  }
};

TEST_F(CitationsLandTest, EachLandsWholeOnTheDeskAndANewOneBesideTheOnesBefore) {
  auto sheet = kit::BitmapData::create(570, 1, false, 0xFF1E2029);
  for (const std::string code : {"", "de"}) {
    SCOPED_TRACE(code.empty() ? "English" : code);
    support::useGameLanguage(code);
    build(8);
    openBooth();
    const kit::Rectangle& desk = Layout::current().desk;
    // Two together, half a second apart; a third once they lie still.
    cite();
    frames(30);
    cite();
    ASSERT_TRUE(
        until([&] { return citations().size() == 2 && citations()[1]->deskItem->isAtRest(); }, 60 * 10));
    frames(30);
    cite();
    ASSERT_TRUE(
        until([&] { return citations().size() == 3 && citations()[2]->deskItem->isAtRest(); }, 60 * 10));
    frames(30);
    const auto all = boothPicture();
    const std::vector<booth::Paper*> cited = citations();
    for (size_t i = 0; i < cited.size(); ++i) {
      booth::Paper& paper = *cited[i];
      SCOPED_TRACE(paper.idWithIndex + ": \"" +
                   paper.env->getLocalizedText(paper.idWithIndex, "Message").value_or("") + "\"");
      const kit::Rectangle page = paper.deskItem->openPage().getBounds(booth.get());
      EXPECT_TRUE(desk.containsRect(page))
          << "lies at " << page.toString() << ", the desk is " << desk.toString();
      const auto [box, count] = shows(*paper.deskItem, *all);
      if (i + 1 == cited.size()) {
        // The newest lies on top, whole: every pixel of its page shows.
        EXPECT_EQ(box, page) << "it shows at " << box.toString();
      } else {
        // One under a newer one still shows a strip along its left side,
        // from its top to its foot, and its foot.
        EXPECT_EQ(box, page) << count << " of its pixels show, at " << box.toString();
        EXPECT_GE(count, int32_t(2 * page.height))
            << "only " << count << " of its pixels show at " << box.toString();
      }
    }
    // build/citations-sheet.png: the booth in each language.
    const int32_t top = sheet->get_height();
    auto grown = kit::BitmapData::create(570, top + 217 + 4, false, 0xFF1E2029);
    grown->copyPixels(*sheet, kit::Rectangle(0, 0, 570, top), kit::Point(0, 0));
    grown->copyPixels(*all, kit::Rectangle(0, 0, 570, 217), kit::Point(0, top));
    sheet = grown;
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/citations-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace boothtest

namespace boothtest {
namespace {

// Every day with the filer drawer or the rifles' keys on the desk: the
// entrant's passport lies where the printer lays its citations, and four
// come one after another, each while the ones before lie where they
// landed. Each comes to rest whole on the desk above the shut drawer's
// lip and over no key; the newest shows whole on top, and each under it
// still a strip of its own.
// build/citations-days-sheet.png shows each day's desk with its four.
TEST_F(CitationsLandTest, OnEveryDayWithTheDrawerOrTheKeysEachComesToRestWhole) {
  constexpr int32_t kW = 392, kH = 217, kColumns = 4, kGap = 4;
  std::vector<std::shared_ptr<kit::BitmapData>> desks;
  for (int32_t dayNumber = 7; dayNumber <= 25; ++dayNumber) {
    SCOPED_TRACE("day " + std::to_string(dayNumber));
    build(dayNumber);
    day->makeTravelerTest({"WALKIN"});
    openBooth();
    callEntrant();
    const kit::Rectangle& desk = Layout::current().desk;
    ASSERT_TRUE(until([&] { return paperOfKind("Passport") != nullptr; }, 600));
    booth::Paper& passport = *paperOfKind("Passport");
    settle(*passport.deskItem);
    // Onto the desk, its page's middle where a citation's comes to lie.
    drag(middleOf(*passport.deskItem),
         kit::Point(desk.x + desk.width / 2, 103 + desk.bottom() - 20 - 134 / 2));
    settle(*passport.deskItem);
    std::vector<booth::DeskItem*> keys;
    for (const char* kind : {"KeyTranq", "KeyKill"}) {
      if (booth::Paper* key = paperOfKind(kind)) keys.push_back(key->deskItem.get());
    }
    kit::Rectangle room = desk;
    if (day->hasFeature(Feature::FILER)) room.height -= booth::BoothPeer::filer(*booth).closedHeight;
    ASSERT_TRUE(!keys.empty() || day->hasFeature(Feature::FILER));
    for (size_t n = 1; n <= 4; ++n) {
      cite();
      ASSERT_TRUE(until([&] { return citations().size() == n && citations().back()->deskItem->isAtRest(); },
                        60 * 10));
      frames(10);
    }
    const auto all = boothPicture();
    const std::vector<booth::Paper*> cited = citations();
    for (booth::Paper* paper : cited) {
      SCOPED_TRACE(paper->idWithIndex);
      const kit::Rectangle page = paper->deskItem->openPage().getBounds(booth.get());
      EXPECT_TRUE(room.containsRect(page)) << "lies at " << page.toString() << ", the desk is "
                                           << room.toString() << " above the drawer's lip";
      for (booth::DeskItem* key : keys) {
        EXPECT_FALSE(page.intersects(key->openPage().getBounds(booth.get()))) << "over a key";
      }
    }
    // The newest shows whole; each under it still shows a strip of its own.
    for (booth::Paper* paper : cited) {
      const kit::Rectangle page = paper->deskItem->openPage().getBounds(booth.get());
      const auto [box, count] = shows(*paper->deskItem, *all);
      if (paper == cited.back()) {
        EXPECT_EQ(box.toString(), page.toString()) << "the newest does not show whole";
      } else {
        EXPECT_GE(count, int32_t(2 * page.height))
            << paper->idWithIndex << " hardly shows: " << count << " of its pixels, at " << box.toString();
      }
    }
    auto picture = kit::BitmapData::create(kW, kH, false, 0xFF000000);
    picture->copyPixels(*all, kit::Rectangle(desk.x, desk.y, kW, kH), kit::Point(0, 0));
    desks.push_back(picture);
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
  const int32_t rows = (static_cast<int32_t>(desks.size()) + kColumns - 1) / kColumns;
  auto sheet = kit::BitmapData::create(kColumns * (kW + kGap), rows * (kH + kGap), false, 0xFF1E2029);
  for (size_t i = 0; i < desks.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i) % kColumns, r = static_cast<int32_t>(i) / kColumns;
    sheet->copyPixels(*desks[i], kit::Rectangle(0, 0, kW, kH), kit::Point(c * (kW + kGap), r * (kH + kGap)));
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/citations-days-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace boothtest
