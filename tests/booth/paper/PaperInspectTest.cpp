#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/paper/Paper.h"
#include "booth/paper/PaperFixture.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// A card lying open at (182, 4) (desk slot 0): a blank picture of 40 x 30
// at (10, 10) with a name field inside it, a field shown for another fact,
// a link, a field that may not be picked, two blank areas that overlap
// (A at (0, 50), B at (5, 50), 10 x 10 each, standing for the facts A and
// B) and two fields on the very same spot.
const char* const kCard = R"(
<paper id="Card" outer="T-Outer.png" fromtraveler="true" rotate="false" textcolor="0x141519">
  <page id="main" image="T-Plain.png">
    <mark image="BLANK:40x30" pos="10 10"/>
    <mark text="$Name" pos="12 20"/>
    <mark text="$Height" proxy="Weight" pos="60 20"/>
    <mark text="WAVE" link="#custom-wave" pos="60 36"/>
    <mark text="$Job" inspectable="false" pos="60 46"/>
    <mark image="BLANK:10x10" proxy="A" pos="0 50"/>
    <mark image="BLANK:10x10" proxy="B" pos="5 50"/>
    <mark text="$Twin1" pos="70 64"/>
    <mark text="$Twin2" pos="70 64"/>
  </page>
</paper>)";

class PaperInspectTest : public PaperTest {
 protected:
  Paper& card() {
    for (const auto& [fact, text] :
         {std::pair{"Name", "ANNA"}, std::pair{"Height", "164CM"}, std::pair{"Job", "BAKER"},
          std::pair{"Twin1", "ONE"}, std::pair{"Twin2", "TWO"}}) {
      setFact(std::string("Card/") + fact, text);
    }
    return paper(kind(kCard), 0, 0);
  }
};

TEST_F(PaperInspectTest, TheBestInspectableUnderAPoint) {
  Paper& c = card();
  ASSERT_EQ(c.deskItem->get_x(), 182);
  struct Case {
    const char* name;
    double px, py;  // a point of the page
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"the name inside the blank area", 13, 17, "Card/Name"},
      {"the blank area around it: the card", 40, 30, "Card"},
      {"a field shown for another fact", 61, 17, "Card/Weight"},
      {"a link is never a field", 61, 33, "Card"},
      {"nor a field that may not be picked", 61, 43, "Card"},
      {"the page itself", 90, 5, "Card"},
      {"of two overlapping areas, the one the point is deeper in", 9, 55, "Card/B"},
      {"and the other way round", 5, 55, "Card/A"},
      {"of two on the same spot, the one drawn on top", 71, 61, "Card/Twin2"},
      {"beside the page", 101, 5, std::nullopt},
  };
  for (const Case& c2 : cases) {
    const auto found = c.getInspectable(stageOf(c, c2.px + 0.5, c2.py + 0.5), *deskLayer);
    EXPECT_EQ(found ? std::optional<std::string>(found->factPath) : std::nullopt, c2.path) << c2.name;
  }
  // The list under one point: the fields first, the card last, not
  // selectable (the test facts define no "Card").
  const auto all =
      c.getInspectables(kit::Rectangle(stageOf(c, 13.5, 17.5).x, stageOf(c, 13.5, 17.5).y, 1, 1));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].factPath, "Card/Name");
  EXPECT_EQ(all[0].rect, kit::Rectangle(182 + 12, 4 + 16, 16, 5));
  EXPECT_TRUE(all[0].selectable);
  EXPECT_EQ(all[1].factPath, "Card");
  EXPECT_EQ(all[1].rect, kit::Rectangle(182, 4, 100, 70));
  EXPECT_FALSE(all[1].selectable);
}

TEST_F(PaperInspectTest, OnTheCounterADocumentIsOneInspectableAndOnTheWallNone) {
  Paper& c = card();
  c.deskItem->set_placement(Placement::OUTER);
  c.deskItem->set_x(50);
  c.deskItem->set_y(100);
  c.deskItem->updateClipRects();
  const auto found = c.getInspectable(kit::Point(2 * 52, 2 * 102), *deskLayer);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->factPath, "Card");
  EXPECT_EQ(found->rect, kit::Rectangle(50, 100, 16, 12));
  c.deskItem->set_placement(Placement::MOUNT);
  EXPECT_TRUE(c.getInspectables(kit::Rectangle(0, 0, 1140, 640)).empty());
  const auto hidden = kind(R"(<paper id="Note" outer="T-Outer.png" inspectable="false">
      <page image="T-Plain.png"><mark text="$Text" pos="5 10"/></page></paper>)");
  setFact("Note/Text", "HELLO");
  Paper& note = paper(hidden, 0, 0);
  EXPECT_TRUE(note.getInspectables(kit::Rectangle(0, 0, 1140, 640)).empty());
}

TEST_F(PaperInspectTest, AStampPressesTheLinkItsImprintOverlaps) {
  const auto bomb = kind(R"(<paper id="Bomb" outer="T-Outer.png">
      <page image="T-Plain.png">
        <mark text="CUT" link="#timebomb-wire0" pos="20 30" stamplinksize="10 8"/>
        <mark text="NOPE" link="#timebomb-wire1" pos="60 30"/>
      </page></paper>)");
  Paper& b = paper(bomb, 0, 0);
  std::vector<std::string> links;
  std::vector<kit::Rectangle> rects;
  b.whenUnhandledLinkClicked = [&](Paper&, const std::string& link, const kit::Rectangle& rect) {
    links.push_back(link);
    rects.push_back(rect);
  };
  const kit::Point imprint(6, 4);
  // Touching the area's left edge only: nothing.
  EXPECT_FALSE(b.pressLinksWithStamp(*deskLayer, stageOf(b, 14, 30), imprint));
  // One column over it: the link is followed with its area in booth
  // coordinates.
  EXPECT_TRUE(b.pressLinksWithStamp(*deskLayer, stageOf(b, 15, 30), imprint));
  EXPECT_EQ(links, (Strings{"#timebomb-wire0"}));
  EXPECT_EQ(rects, (std::vector<kit::Rectangle>{kit::Rectangle(202, 34, 10, 8)}));
  // A link without a stamp area is never pressed.
  EXPECT_FALSE(b.pressLinksWithStamp(*deskLayer, stageOf(b, 60, 30), imprint));
}

TEST_F(PaperInspectTest, TheWallPositionRoundTripsThroughTheGameFacts) {
  const auto frame = kind(R"(<paper id="Frame" outer="T-Outer.png" mount="T-Mount.png" reveal="ondesk:280,6">
      <page image="T-Plain.png"/></paper>)");
  const auto clock = kind(R"(<paper id="Clock" outer="T-Outer.png" mount="T-Mount.png">
      <page image="T-Plain.png"/></paper>)");
  Paper& f = paper(frame);
  EXPECT_FALSE(f.get_mountPos().has_value());
  EXPECT_EQ(f.deskItem->get_placement(), Placement::INNER);
  const auto& game = *GameState::instance->facts;
  f.set_mountPos(kit::Point(100.7, 50.2));
  EXPECT_EQ(game.getValueText("Game/MountPos/Frame"), "100 50");
  EXPECT_EQ(f.get_mountPos()->x, 100);
  EXPECT_EQ(f.get_mountPos()->y, 50);
  EXPECT_EQ(game.getValueText("Game/MountedRerivi"), "Frame");
  Paper& c = paper(clock);
  c.set_mountPos(kit::Point(10, 20));
  EXPECT_EQ(game.getValueText("Game/MountedRerivi"), "Clock;Frame");
  c.set_mountPos(std::nullopt);
  EXPECT_EQ(game.getValueText("Game/MountedRerivi"), "Frame");
  EXPECT_EQ(game.getValueText("Game/MountPos/Clock"), "");
  // The next document of the kind comes onto the wall where the last was.
  Paper& again = paper(frame);
  EXPECT_EQ(again.deskItem->get_reveal(), Reveal::ONWALL());
  EXPECT_EQ(again.deskItem->get_placement(), Placement::MOUNT);
  EXPECT_EQ(again.deskItem->get_x(), 100);
  EXPECT_EQ(again.deskItem->get_y(), 50);
  f.set_mountPos(std::nullopt);
  EXPECT_EQ(game.getValueText("Game/MountedRerivi"), "");
  // A stored place that does not read is the wall's corner.
  GameState::instance->facts->setValueText("Game/MountPos/Frame", "left top");
  EXPECT_EQ(f.get_mountPos()->x, 0);
  EXPECT_EQ(f.get_mountPos()->y, 0);
}

}  // namespace
}  // namespace booth
