// The booth scene of a story day: how it is built and layered, and the
// visit's state machine from the intro to the night.
#include <gtest/gtest.h>

#include "booth/BoothFixture.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/scene/FadeCover.h"

namespace boothtest {

TEST_F(BoothTest, BuildsUnderTheCoverWithTheDaysDocuments) {
  build(1);
  EXPECT_EQ(state(), "off");
  EXPECT_TRUE(booth->fadeSprite->get_visible());
  EXPECT_EQ(booth->fadeSprite->get_y(), 0);
  EXPECT_EQ(booth->get_y(), Layout::booth.y);
  std::vector<std::string> kinds;
  for (const auto& paper : booth->rerivi) kinds.push_back(paper->def->id);
  EXPECT_FALSE(kinds.empty());
}

}  // namespace boothtest
