// The height chart painted on the lane's wall behind the entrant
// (BoothWall.png, under the figure in the window): its lines stand where
// the top of the head of a person that tall reaches, so that a player
// reads an entrant's height off the wall and holds it against the resident
// card or the refuge decree.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/furniture/TravelerSprite.h"
#include "core/Random.h"
#include "data/TravelerSpec.h"
#include "entrants/Traveler.h"
#include "entrants/face/Cycler.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "support/GamePack.h"

namespace booth {
namespace {

// The paint of the chart's lines and marks.
constexpr uint32_t kChartPaint = 0xFF5A5C63;

// The rows of the wall painted across a column, top to bottom, inside the
// concrete (below the frame, above the warning band).
std::vector<int32_t> paintedRows(const kit::BitmapData& wall, int32_t x) {
  std::vector<int32_t> rows;
  for (int32_t y = 5; y < 79; ++y) {
    if (wall.getPixel32(x, y) == kChartPaint) rows.push_back(y);
  }
  return rows;
}

TEST(HeightChartTest, ItsLinesStandWhereTheHeadOfAPersonThatTallReaches) {
  support::loadGamePack();
  Lang::load();
  const auto wall = Art::getBitmapData("assets/BoothWall.png");
  ASSERT_TRUE(wall);
  // A line every ten centimetres across the wall (read right of the lamp,
  // where nothing else is painted), 190 cm at the top, as the chart's
  // figures say; a mark at every five between them, left of the head.
  const std::vector<int32_t> tens = paintedRows(*wall, 150);
  ASSERT_EQ(tens.size(), 5u);
  std::vector<int32_t> fives = paintedRows(*wall, 40);
  ASSERT_EQ(fives.size(), 9u);
  std::map<int32_t, int32_t> rowOf;
  for (size_t i = 0; i < fives.size(); ++i) rowOf[190 - 5 * static_cast<int32_t>(i)] = fives[i];
  for (size_t i = 0; i < tens.size(); ++i) EXPECT_EQ(rowOf[190 - 10 * static_cast<int32_t>(i)], tens[i]);

  // Entrants of every height the chart shows, each with faces of both
  // sexes: the crown (the top of the head, hair and hats aside) of the
  // figure standing at the window lies on the chart's row for its height
  // (a crown at 218 - 1.1 h: a whole row for the tens, between two for the
  // fives).
  Random::seed(84);
  face::Cycler cycler;
  Traveler::DayDraws draws;
  draws.nextFaceSpec = [&cycler](bool male) { return cycler.getNextFaceSpec(male); };
  int32_t stood = 0;
  for (const auto& [cm, row] : rowOf) {
    for (int32_t i = 0; i < 6; ++i) {
      TravelerSpec spec;
      spec.id = "WALKIN";
      spec.vars = {{"gender", i % 2 == 0 ? "M" : "F"}, {"height", std::to_string(cm)}};
      spec.initialPaperIds->push_back("Passport");
      const auto entrant = std::make_shared<Traveler>(spec, nullptr, draws);
      ASSERT_EQ(entrant->get_heightInCm(), cm);
      const auto figure = TravelerSprite::create(178);
      figure->setTraveler(entrant);
      // The figure's picture stands with its top at the offset; the crown
      // lies the face's height above its bottom edge.
      const int32_t picture = entrant->face->get_bitmapData()->get_height();
      const double crown = figure->getBodyOffsetY() + picture - entrant->face->heightInPixels;
      // A crown at a five falls between two rows, the mark on the lower.
      if (cm % 10 == 0) {
        EXPECT_EQ(crown, row) << cm << " cm, face " << entrant->face->spec.toString();
      } else {
        EXPECT_TRUE(crown == row || crown == row - 1) << cm << " cm at " << crown << ", the mark at " << row;
      }
      ++stood;
    }
  }
  EXPECT_EQ(stood, 54);
}

}  // namespace
}  // namespace booth
