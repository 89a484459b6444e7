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
  // prints it.
  void cite() {
    const std::string id = booth::PaperId::makeIdWithIndex("Citation", day->get_numCitations());
    const auto citation = day->addCitation(Lang::text.get("missing_reason"));
    booth->get_engine()->applyOps({booth::Op::SETFACT(id + "/Message", citation->message),
                                   booth::Op::SETFACT(id + "/Penalty", citation->penaltyMessage),
                                   booth::Op::ADDPAPER("Citation")});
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
