// build/booth-sheet.png: the booth of day 1 as the player sees it, in four
// moments: under the cover with the date, empty after the intro, an entrant
// at the window with his papers on the counter, and his passport open on
// the desk with an approval stamp on it.
#include <gtest/gtest.h>

#include "booth/BoothFixture.h"
#include "kit/Files.h"
#include "kit/Matrix.h"

namespace boothtest {

TEST_F(BoothTest, SheetShowsTheBoothThroughTheFirstVisit) {
  constexpr int32_t kW = 570;
  constexpr int32_t kH = 217;
  constexpr int32_t kGap = 6;
  auto sheet = kit::BitmapData::create(kW, 4 * (kH + kGap), false, 0xFF1E2029);
  int32_t row = 0;
  const auto shoot = [&] {
    kit::Matrix at;
    at.translate(0, row * (kH + kGap) - Layout::current().booth.y);
    const kit::Rectangle clip(0, row * (kH + kGap), kW, kH);
    sheet->draw(*stage, &at, nullptr, kit::BlendMode::NORMAL, &clip);
    ++row;
  };

  build(1);
  frames(40);
  shoot();
  openBooth();
  frames(60);
  shoot();
  callEntrant();
  frames(90);
  shoot();

  booth::Paper* passport = nullptr;
  for (booth::Paper* paper : entrantPapers()) {
    if (paper->def->stampable) passport = paper;
  }
  ASSERT_NE(passport, nullptr);
  settle(*passport->deskItem);
  drag(middleOf(*passport->deskItem), kit::Point(470, 103 + 120));
  settle(*passport->deskItem);
  ASSERT_TRUE(passport->deskItem->isOnDesk());
  const kit::Point mid = middleOf(*passport->deskItem);
  tray->press(booth::ApprovalType::APPROVED, kit::Point(mid.x - 4, mid.y + 10));
  frames(30);
  EXPECT_TRUE(booth->get_engine()->getPaperApproval(passport->idWithIndex).isApproved());
  shoot();

  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/booth-sheet.png", sheet->encodePng());
  EXPECT_EQ(row, 4);
}

}  // namespace boothtest
