#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booth/desk/DeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "core/ScreenSettings.h"
#include "kit/Bitmap.h"
#include "ui/Layout.h"

namespace {

using booth::DeskItem;
using booth::FilerType;
using booth::Placement;
using booth::Reveal;
using kit::Point;
using Strings = std::vector<std::string>;

const std::string kStart = "paper-dragstart";
const std::string kStop = "paper-dragstop";
const std::string kDrop = "paper-drop";
const std::string kToTop = "paper-totop";

class DeskItemMotionTest : public support::DeskTest {
 protected:
  std::shared_ptr<DeskItem> onCounter(bool mount = false) {
    auto item = makeItem("Passport", Reveal::FROMSLOT(), FilerType::NONE, mount);
    frames(*item, 7);
    sounds();
    return item;
  }
  std::shared_ptr<DeskItem> onDesk(bool mount = false) {
    auto item = makeItem("Passport", Reveal::ONDESK(10, 10), FilerType::NONE, mount);
    frames(*item, 1);
    sounds();
    return item;
  }
};

// Drags across every boundary: the counter (an undocked item lies at
// (79, 138), its closed picture 20 x 14, pressed at its centre (89, 145)),
// the desk (from x 178 on; an open page lies at (188, 10), 60 x 40, pressed
// at (200, 20)) and the wall (y 100 and above, for an item with a 30 x 20
// wall picture that may not be handed back).
TEST_F(DeskItemMotionTest, DragsAcrossTheZonesLandWhereTheRulesSay) {
  struct Case {
    const char* name;
    bool fromDesk;
    bool mount;
    bool giveable;
    std::vector<Point> path;
    Placement placement;
    Point pos;
    booth::State state;
  };
  const Point counterGrip(89, 145);
  const Point deskGrip(200, 20);
  const Case cases[] = {
      {"counter to desk: the page centred on the pointer",
       false,
       false,
       false,
       {counterGrip, {300, 100}},
       Placement::INNER,
       {270, 80},
       booth::State::NORMAL},
      {"counter to the desk's first column: clamped inside",
       false,
       false,
       false,
       {counterGrip, {178, 100}},
       Placement::INNER,
       {178, 80},
       booth::State::NORMAL},
      {"one column short of the desk stays on the counter, held where gripped",
       false,
       false,
       false,
       {counterGrip, {177, 100}},
       Placement::OUTER,
       {167, 93},
       booth::State::NORMAL},
      {"the wall without a wall picture is the counter",
       false,
       false,
       false,
       {counterGrip, {60, 50}},
       Placement::OUTER,
       {50, 43},
       booth::State::NORMAL},
      {"counter to wall: centred on the pointer, 2 pixels lower on release",
       false,
       true,
       false,
       {counterGrip, {60, 50}},
       Placement::MOUNT,
       {45, 42},
       booth::State::NORMAL},
      {"the wall at y 100 still",
       false,
       true,
       false,
       {counterGrip, {60, 100}},
       Placement::MOUNT,
       {45, 92},
       booth::State::NORMAL},
      {"y 101 is the counter",
       false,
       true,
       false,
       {counterGrip, {60, 101}},
       Placement::OUTER,
       {50, 94},
       booth::State::NORMAL},
      {"the wall is not for a paper that may go back: handed back",
       false,
       true,
       true,
       {counterGrip, {60, 50}},
       Placement::OUTER,
       {50, 43},
       booth::State::GIVING},
      {"giveable but left of the hand-over area: kept",
       false,
       false,
       true,
       {counterGrip, {20, 50}},
       Placement::OUTER,
       {10, 43},
       booth::State::NORMAL},
      {"desk to desk keeps the grip",
       true,
       false,
       false,
       {deskGrip, {320, 110}},
       Placement::INNER,
       {308, 100},
       booth::State::NORMAL},
      {"desk to counter",
       true,
       false,
       false,
       {deskGrip, {100, 60}},
       Placement::OUTER,
       {90, 53},
       booth::State::NORMAL},
      {"desk to wall",
       true,
       true,
       false,
       {deskGrip, {60, 50}},
       Placement::MOUNT,
       {45, 42},
       booth::State::NORMAL},
  };
  for (const Case& c : cases) {
    giveable = c.giveable;
    auto item = c.fromDesk ? onDesk(c.mount) : onCounter(c.mount);
    std::vector<bool> mounted;
    auto hooks = deskHooks();
    hooks.mounted = [&](DeskItem&, bool on) { mounted.push_back(on); };
    item->bindDesk(hooks);
    drag(*item, c.path);
    EXPECT_EQ(item->get_placement(), c.placement) << c.name;
    EXPECT_EQ(item->get_x(), c.pos.x) << c.name;
    EXPECT_EQ(item->get_y(), c.pos.y) << c.name;
    EXPECT_EQ(item->get_state(), c.state) << c.name;
    EXPECT_FALSE(item->isDragging()) << c.name;
    EXPECT_EQ(sounds(), (Strings{kStart, kStop})) << c.name;
    if (c.mount) {
      EXPECT_EQ(mounted, (std::vector<bool>{c.placement == Placement::MOUNT})) << c.name;
      EXPECT_EQ(item->mountedLook()->get_x(), c.pos.x) << c.name;
      EXPECT_EQ(item->mountedLook()->get_y(), c.pos.y) << c.name;
    } else {
      EXPECT_TRUE(mounted.empty()) << c.name;
    }
    item->removeFromParent();
  }
}

// A page that comes onto the desk from elsewhere, or is laid open there at
// its reveal, lies whole on the desk (392 x 217 from x 178), so that its
// foot and its sides (where page arrows sit) show; once it lies there, the
// player may push it aside as far as the desk's clamp allows.
TEST_F(DeskItemMotionTest, APageBroughtOntoTheDeskLiesWholeOnIt) {
  struct Case {
    const char* name;
    Reveal reveal;
    std::vector<Point> path;  // none: only the reveal
    Point pos;
  };
  const Point counterGrip(89, 145);
  const Case cases[] = {
      {"counter to the desk's foot", Reveal::FROMSLOT(), {counterGrip, {300, 210}}, {270, 177}},
      {"counter to the desk's right edge", Reveal::FROMSLOT(), {counterGrip, {565, 100}}, {510, 80}},
      {"counter past the desk's foot, and on",
       Reveal::FROMSLOT(),
       {counterGrip, {300, 150}, {300, 400}},
       {270, 177}},
      {"laid open below the foot", Reveal::ONDESK(10, 200), {}, {188, 177}},
      {"laid open past the right edge", Reveal::ONDESK(380, 10), {}, {510, 10}},
      {"laid open on the desk stays", Reveal::ONDESK(10, 10), {}, {188, 10}},
      {"once on the desk, pushed down: 30 rows stay",
       Reveal::ONDESK(10, 10),
       {{200, 20}, {300, 400}},
       {288, 187}},
  };
  for (const Case& c : cases) {
    auto item = makeItem("Passport", c.reveal);
    frames(*item, 7);
    if (!c.path.empty()) drag(*item, c.path);
    EXPECT_EQ(item->get_placement(), Placement::INNER) << c.name;
    EXPECT_EQ(item->get_x(), c.pos.x) << c.name;
    EXPECT_EQ(item->get_y(), c.pos.y) << c.name;
    item->removeFromParent();
  }
}

TEST_F(DeskItemMotionTest, TheGiveIconShowsOverTheHandOverAreaAndTheItemSinksBehindTheCounter) {
  giveable = true;
  auto item = onCounter();
  std::vector<std::string> given;
  auto hooks = deskHooks();
  hooks.given = [&](DeskItem& it) { given.push_back(it.get_id()); };
  item->bindDesk(hooks);
  ASSERT_TRUE(item->startCustomDrag(stageAt(89, 145)));
  item->updateCustomDrag(stageAt(20, 50), 1.0 / 60);
  EXPECT_FALSE(item->giveIcon().get_visible()) << "its bottom edge left of the area";
  item->updateCustomDrag(stageAt(60, 50), 1.0 / 60);
  EXPECT_TRUE(item->giveIcon().get_visible());
  EXPECT_EQ(item->giveIcon().get_y(), -5) << "centred above the closed picture";
  EXPECT_EQ(item->giveIcon().get_x(), 5.5);
  item->updateCustomDrag(stageAt(300, 50), 1.0 / 60);
  EXPECT_FALSE(item->giveIcon().get_visible()) << "over the desk";
  item->updateCustomDrag(stageAt(60, 50), 1.0 / 60);
  item->endCustomDrag(stageAt(60, 50));
  EXPECT_EQ(item->get_state(), booth::State::GIVING);
  EXPECT_FALSE(item->giveIcon().get_visible());
  // 1 pixel in the first step, 50 x dt faster every step after.
  const std::vector<double> sinks = {44, 44 + 1 + 50.0 / 60, 44 + 1 + 50.0 / 60 + 1 + 100.0 / 60};
  for (double y : sinks) {
    frames(*item, 1);
    EXPECT_DOUBLE_EQ(item->get_y(), y);
  }
  int32_t n = 3;
  while (item->get_state() == booth::State::GIVING && n < 100) {
    frames(*item, 1);
    ++n;
  }
  EXPECT_EQ(item->get_state(), booth::State::GIVEN);
  EXPECT_EQ(n, 13) << "the step after it passed the counter's edge (107)";
  EXPECT_FALSE(item->get_visible());
  EXPECT_EQ(given, (Strings{"Passport"}));
  frames(*item, 5);
  EXPECT_EQ(given.size(), 1u);
}

TEST_F(DeskItemMotionTest, AShortPressIsAClickAndASmallMoveMakesNoSound) {
  struct Case {
    double stagePixels;  // pointer travel from the press, in stage pixels
    bool click;
    Strings sounds;
  };
  const Case cases[] = {
      {2, true, {}},
      {3, true, {kStart, kStop}},
      {5, true, {kStart, kStop}},
      {6, false, {kStart, kStop}},
  };
  for (const Case& c : cases) {
    auto item = onDesk();
    std::vector<Point> clicks;
    item->bindPage({.clicked = [&](const Point& p) { clicks.push_back(p); }});
    const Point press = stageAt(200, 20);
    const Point release(press.x, press.y + c.stagePixels);
    ASSERT_TRUE(item->startCustomDrag(press));
    item->updateCustomDrag(release, 1.0 / 60);
    item->endCustomDrag(release);
    EXPECT_EQ(clicks.size(), c.click ? 1u : 0u) << c.stagePixels;
    if (c.click) {
      EXPECT_EQ(clicks.front().y, release.y) << c.stagePixels;
    }
    EXPECT_EQ(sounds(), c.sounds) << c.stagePixels;
    item->removeFromParent();
  }
}

TEST_F(DeskItemMotionTest, LetGoAboveTheCounterAnItemFallsOntoItsFloorLine) {
  auto item = onDesk();
  drag(*item, {{200, 20}, {100, 60}});
  sounds();
  ASSERT_EQ(item->get_y(), 53);
  Strings heard;
  int32_t landed = 0;
  for (int32_t i = 1; i <= 30; ++i) {
    frames(*item, 1);
    const auto now = sounds();
    if (!now.empty() && landed == 0) landed = i;
    heard.insert(heard.end(), now.begin(), now.end());
  }
  EXPECT_EQ(item->get_y(), 138) << "the centre on the floor line 145";
  EXPECT_EQ(item->get_x(), 90);
  EXPECT_EQ(landed, 14);
  EXPECT_EQ(heard, (Strings{kDrop, kStop}));
  // Released below the line: put on it at once, silently.
  drag(*item, {{100, 60}, {100, 150}});
  sounds();
  frames(*item, 1);
  EXPECT_EQ(item->get_y(), 138);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(DeskItemMotionTest, ADockedItemGoesHomeFromTheCounterButStaysOnTheDeskUntilSentBack) {
  auto item = makeItem("Rules", Reveal::DOCKED());
  frames(*item, 1);
  EXPECT_EQ(item->get_x(), 113);
  EXPECT_EQ(item->get_y(), 174);
  EXPECT_EQ(item->get_state(), booth::State::NORMAL);
  std::vector<Point> clicks;
  item->bindPage({.clicked = [&](const Point& p) { clicks.push_back(p); }});
  // Picked up, it is lifted 6 pixels out of its slot; a press without a
  // move is a click.
  ASSERT_TRUE(item->startCustomDrag(stageAt(123, 181)));
  EXPECT_EQ(item->get_y(), 168);
  item->endCustomDrag(stageAt(123, 181));
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(sounds().empty());
  const std::vector<double> drops = {169, 170 + 5.0 / 6, 173.5, 174};
  for (size_t i = 0; i < drops.size(); ++i) {
    frames(*item, 1);
    EXPECT_NEAR(item->get_y(), drops[i], 1e-9) << i;
    EXPECT_EQ(sounds(), i + 1 == drops.size() ? (Strings{kDrop, kStop}) : Strings{}) << i;
  }
  // On the desk it stays ...
  drag(*item, {{123, 181}, {300, 60}});
  sounds();
  EXPECT_EQ(item->get_placement(), Placement::INNER);
  frames(*item, 60);
  EXPECT_EQ(item->get_x(), 270);
  // ... until sent back: 750 pixels a second to the left until its middle
  // passes the desk's edge, then the closed picture on the counter.
  item->returnToDock();
  EXPECT_EQ(item->get_state(), booth::State::RETURNINGTODOCK);
  frames(*item, 9);
  EXPECT_EQ(item->get_x(), 270 - 9 * 13) << "12.5 pixels a step, floored each step";
  frames(*item, 1);
  EXPECT_EQ(item->get_placement(), Placement::OUTER);
  EXPECT_EQ(item->get_x(), 168);
  EXPECT_EQ(item->get_y(), 60);
  frames(*item, 1);
  EXPECT_EQ(item->get_state(), booth::State::NORMAL);
  frames(*item, 120);
  EXPECT_EQ(item->get_x(), 113);
  EXPECT_EQ(item->get_y(), 174);
  EXPECT_EQ(sounds(), (Strings{kDrop, kStop}));
}

TEST_F(DeskItemMotionTest, ADragStartsOnlyOnAnItemLyingStillAndPlaysToTopWhenNotOnTop) {
  auto below = onDesk();
  auto above = onDesk();
  EXPECT_EQ(deskLayer->getChildIndex(*above), 1);
  ASSERT_TRUE(below->startCustomDrag(stageAt(200, 20)));
  EXPECT_EQ(sounds(), (Strings{kToTop}));
  EXPECT_EQ(deskLayer->getChildIndex(*below), 1);
  EXPECT_FALSE(below->startCustomDrag(stageAt(200, 20))) << "already dragged";
  below->endCustomDrag(stageAt(200, 20));
  ASSERT_TRUE(below->startCustomDrag(stageAt(200, 20)));
  EXPECT_TRUE(sounds().empty()) << "already on top";
  below->endCustomDrag(stageAt(200, 20));
  above->startHideAnim(std::nullopt);
  EXPECT_FALSE(above->startCustomDrag(stageAt(200, 20))) << "hiding";
}

struct Heard {
  int32_t frame;
  std::string sound;
  bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) { *os << h.frame << ":" << h.sound; }

TEST_F(DeskItemMotionTest, RevealTimelines) {
  const auto run = [this](DeskItem& item, int32_t n, std::map<int32_t, Point>& at, std::vector<Heard>& heard,
                          std::map<int32_t, bool>& shadow, int32_t& normalFrom) {
    for (const auto& s : sounds()) heard.push_back({0, s});
    normalFrom = item.isSettled() ? 0 : -1;
    for (int32_t i = 1; i <= n; ++i) {
      frames(item, 1);
      at[i] = Point(item.get_x(), item.get_y());
      shadow[i] = item.openShadow().get_visible();
      for (const auto& s : sounds()) heard.push_back({i, s});
      if (normalFrom < 0 && item.isSettled()) normalFrom = i;
    }
  };
  std::map<int32_t, Point> at;
  std::map<int32_t, bool> shadow;
  std::vector<Heard> heard;
  int32_t normalFrom = -1;

  // Out of the slot, 350 pixels a second down to the floor line.
  auto slot = makeItem("Passport", Reveal::FROMSLOT());
  EXPECT_EQ(slot->get_x(), 79);
  EXPECT_EQ(slot->get_y(), 102);
  EXPECT_EQ(slot->closedLook().get_scrollRect()->height, 14) << "all of it above the slot line is cut";
  EXPECT_EQ(slot->closedLook().get_y(), 14);
  run(*slot, 8, at, heard, shadow, normalFrom);
  const double slotYs[] = {108, 114, 120, 126, 132, 138, 138};
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(at[i].y, slotYs[i - 1]) << i;
  EXPECT_EQ(normalFrom, 7);
  EXPECT_EQ(heard, (std::vector<Heard>{{0, kStart}, {7, kDrop}}));

  // Printed up from the desk's bottom (217) after 3 s, a 60 x 40 page in
  // one 20-pixel line, then pulled out.
  at.clear(), heard.clear(), shadow.clear();
  auto bottom = makeItem("Passport", Reveal::PRINTBOTTOM());
  EXPECT_EQ(bottom->get_x(), 344);
  EXPECT_EQ(bottom->get_y(), 217);
  EXPECT_EQ(bottom->get_animCountdown(), 6);
  run(*bottom, 370, at, heard, shadow, normalFrom);
  EXPECT_EQ(heard, (std::vector<Heard>{
                       {181, "printer-feed"}, {252, "printer-line"}, {324, "printer-tear"}, {342, kStop}}));
  EXPECT_EQ(at[180].y, 217);
  EXPECT_EQ(at[200].y, 212);
  EXPECT_EQ(at[300].y, 197);
  EXPECT_EQ(at[330].y, 176);
  EXPECT_TRUE(shadow[330]);
  EXPECT_FALSE(shadow[345]);
  EXPECT_EQ(at[350].y, 157);
  EXPECT_EQ(normalFrom, 360);
  EXPECT_EQ(at[370].y, 157);

  // Printed down from the desk's top: a 40-high page waits at -40, then is
  // pulled down to 20.
  at.clear(), heard.clear(), shadow.clear();
  auto top = makeItem("Passport", Reveal::PRINTTOP());
  EXPECT_EQ(top->get_y(), -40);
  run(*top, 190, at, heard, shadow, normalFrom);
  EXPECT_EQ(heard, (std::vector<Heard>{{0, "photo-print"}, {162, kStop}}));
  EXPECT_EQ(at[144].y, -40);
  EXPECT_EQ(normalFrom, 180);
  EXPECT_EQ(at[180].y, 20);

  // Thrown in from the desk's right edge in half a second.
  at.clear(), heard.clear(), shadow.clear();
  auto spit = makeItem("Passport", Reveal::SPITFROMRIGHT());
  EXPECT_EQ(spit->get_x(), 570);
  EXPECT_EQ(spit->get_y(), 80);
  run(*spit, 40, at, heard, shadow, normalFrom);
  EXPECT_EQ(heard, (std::vector<Heard>{{0, "paper-spit"}}));
  EXPECT_EQ(at[1].x, 570);
  EXPECT_EQ(at[15].x, 496);
  EXPECT_TRUE(shadow[15]);
  EXPECT_EQ(normalFrom, 30);
  EXPECT_EQ(at[30].x, 490);
  EXPECT_FALSE(shadow[30]);

  // The still ones are there at once.
  struct Still {
    const char* name;
    std::shared_ptr<DeskItem> item;
    Placement placement;
    Point pos;
  };
  const Still stills[] = {
      {"on the desk", makeItem("Passport", Reveal::ONDESK(10, 12)), Placement::INNER, {188, 12}},
      {"docked", makeItem("Bulletin", Reveal::DOCKED()), Placement::OUTER, {42, 170}},
      {"in the filer, on a day without one: on the desk",
       makeItem("Passport", Reveal::INFILER()),
       Placement::INNER,
       {182, 4}},
  };
  for (const Still& s : stills) {
    EXPECT_EQ(s.item->get_state(), booth::State::REVEALING) << s.name;
    frames(*s.item, 1);
    EXPECT_EQ(s.item->get_state(), booth::State::NORMAL) << s.name;
    EXPECT_EQ(s.item->get_placement(), s.placement) << s.name;
    EXPECT_EQ(s.item->get_x(), s.pos.x) << s.name;
    EXPECT_EQ(s.item->get_y(), s.pos.y) << s.name;
  }
  auto wall = DeskItem::create("Poster", nullptr, Reveal::ONWALL(), booth::Hide::OFFBOTTOM, FilerType::NONE,
                               paperSounds, nullptr);
  wall->setOuterBitmapData(plain(20, 14, 0xFF3E5468));
  wall->setMountBitmapData(plain(30, 20, 0xFF556855));
  wall->startRevealAnim(Point(50, 20));
  wall->addToParent(*deskLayer, wallLayer.get());
  EXPECT_EQ(wall->get_placement(), Placement::MOUNT);
  EXPECT_EQ(wall->mountedLook()->get_parent(), wallLayer.get());
  EXPECT_EQ(wall->mountedLook()->get_x(), 50);
  EXPECT_EQ(wall->mountedLook()->get_y(), 20);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(DeskItemMotionTest, HidesSlideOffFasterEveryStep) {
  // Off the counter to the left, 200 x dt pixels a step faster each step.
  auto counter = onCounter();
  std::vector<std::string> hidden;
  auto hooks = deskHooks();
  hooks.hidden = [&](DeskItem& it) { hidden.push_back(it.get_id()); };
  counter->bindDesk(hooks);
  counter->startHideAnim(std::nullopt);
  EXPECT_EQ(sounds(), (Strings{kStart}));
  frames(*counter, 3);
  EXPECT_NEAR(counter->get_x(), 79 - 20, 1e-9);
  frames(*counter, 4);
  EXPECT_EQ(counter->get_state(), booth::State::HIDING);
  frames(*counter, 1);
  EXPECT_EQ(counter->get_state(), booth::State::HIDDEN);
  EXPECT_EQ(hidden, (Strings{"Passport"}));
  // Off the desk downwards; a hide into the filer slides off too on a day
  // without one.
  auto desk = onDesk();
  hooks.hidden = [&](DeskItem& it) { hidden.push_back(it.get_id() + " from the desk"); };
  desk->bindDesk(hooks);
  desk->startHideAnim(booth::Hide::TOFILER);
  frames(*desk, 10);
  EXPECT_EQ(desk->get_x(), 188);
  EXPECT_NEAR(desk->get_y(), 10 + 55 * 200.0 / 60, 1e-9);
  EXPECT_EQ(desk->get_state(), booth::State::HIDING);
  frames(*desk, 1);
  EXPECT_EQ(desk->get_state(), booth::State::HIDDEN);
  EXPECT_EQ(hidden.back(), "Passport from the desk");
}

// A second touch starts a drag while another one is under way: the first
// item is let go where its pointer was and can be picked up again.
TEST_F(DeskItemMotionTest, ASecondTouchNeverLeavesAnItemStuckInDragging) {
  auto first = onDesk();
  auto second = onDesk();
  second->set_x(400);
  ASSERT_TRUE(first->startCustomDrag(stageAt(200, 20)));
  first->updateCustomDrag(stageAt(250, 30), 1.0 / 60);
  sounds();
  ASSERT_TRUE(second->startCustomDrag(stageAt(410, 20)));
  EXPECT_FALSE(first->isDragging());
  EXPECT_EQ(first->get_x(), 238);
  EXPECT_EQ(sounds(), (Strings{kStop, kToTop}));
  // The lost release of the first touch arrives late: nothing happens.
  std::vector<Point> clicks;
  first->bindPage({.clicked = [&](const Point& p) { clicks.push_back(p); }});
  first->endCustomDrag(stageAt(250, 30));
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(sounds().empty());
  second->endCustomDrag(stageAt(410, 20));
  ASSERT_TRUE(first->startCustomDrag(stageAt(250, 30)));
  first->endCustomDrag(stageAt(250, 30));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(DeskItemMotionTest, AnItemWithoutASoundSetPlaysNothingOfItsOwn) {
  auto item = makeItem("Passport", Reveal::FROMSLOT(), FilerType::NONE, false, false);
  frames(*item, 8);
  sounds();
  drag(*item, {{89, 145}, {300, 100}});
  drag(*item, {{300, 100}, {100, 50}});
  frames(*item, 40);
  item->startHideAnim(std::nullopt);
  frames(*item, 40);
  EXPECT_EQ(item->get_state(), booth::State::HIDDEN);
  EXPECT_TRUE(sounds().empty());
  auto spit = makeItem("Passport", Reveal::SPITFROMRIGHT(), FilerType::NONE, false, false);
  EXPECT_EQ(sounds(), (Strings{"paper-spit"})) << "the fixed sounds of a reveal still play";
}

TEST_F(DeskItemMotionTest, OnADayWithoutAFilerNothingReachesForOne) {
  auto item = makeItem("FilerEnvelope", Reveal::INFILER(), FilerType::ONLYFILER);
  frames(*item, 1);
  EXPECT_EQ(item->get_placement(), Placement::INNER);
  EXPECT_FALSE(item->isOverFiler(Point(200, 216)));
  EXPECT_FALSE(item->isOverFiler(Point(200, 1000)));
  // Dragged down over where a filer would stand, it stays on the desk.
  drag(*item, {{185, 10}, {260, 210}});
  EXPECT_EQ(item->get_placement(), Placement::INNER);
  item->initInFiler(Point(200, 150));
  EXPECT_EQ(item->get_x(), 200);
  EXPECT_EQ(item->get_placement(), Placement::INNER);
  item->startHideAnim(booth::Hide::TOFILER);
  frames(*item, 60);
  EXPECT_EQ(item->get_state(), booth::State::HIDDEN);
}

// A desk holds many open pages and only a lifted one shows its shadow: the
// shadow's picture (a copy of the page as large as it) is there only while
// it shows, made again at each lift, and it is the page in black.
TEST_F(DeskItemMotionTest, AnOpenPageHoldsAShadowPictureOnlyWhileLifted) {
  auto item = onDesk();
  const auto& page = item->openPage().get_bitmapData();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(item->openShadow().get_bitmapData(), nullptr) << "lying still";
  for (int32_t lift = 1; lift <= 2; ++lift) {
    const Point press = stageAt(200, 20);
    ASSERT_TRUE(item->startCustomDrag(press)) << lift;
    item->updateCustomDrag(Point(press.x + 20, press.y + 10), 1.0 / 60);
    ASSERT_TRUE(item->openShadow().get_visible()) << lift;
    const auto& shadow = item->openShadow().get_bitmapData();
    ASSERT_NE(shadow, nullptr) << lift;
    ASSERT_EQ(shadow->get_width(), page->get_width());
    ASSERT_EQ(shadow->get_height(), page->get_height());
    int32_t wrong = 0;
    for (int32_t y = 0; y < page->get_height(); ++y) {
      for (int32_t x = 0; x < page->get_width(); ++x) {
        const uint32_t p = page->getPixel32(x, y);
        const uint32_t s = shadow->getPixel32(x, y);
        if ((s >> 24) != (p >> 24) || ((p >> 24) != 0 && (s & 0xFFFFFF) != 0)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the shadow that are not the page in black, lift " << lift;
    EXPECT_EQ(item->openShadow().get_x(), item->get_innerShadowOffset().x) << lift;
    item->endCustomDrag(Point(press.x + 20, press.y + 10));
    EXPECT_FALSE(item->openShadow().get_visible()) << lift;
    EXPECT_EQ(item->openShadow().get_bitmapData(), nullptr) << "put down, lift " << lift;
  }
}

// A page dragged about for a second shows one shadow all along: the black
// copy is made at the lift and kept while the hand holds the page, also
// while it is hidden over the counter, and no other frame of the drag makes
// a picture. Put down, the shadow goes. What changes the page's picture
// during a drag (a stamp printed into it, a new picture) changes its shadow.
TEST_F(DeskItemMotionTest, ADraggedPageMakesItsShadowOncePerChangeOfItsPicture) {
  struct Case {
    const char* name;
    int32_t leaveAt;  // the frames from here to 30 over the counter (none: 60)
  };
  for (const Case c : {Case{"about the desk", 60}, Case{"over the counter and back", 20}}) {
    auto item = onDesk();
    ASSERT_TRUE(item->startCustomDrag(stageAt(200, 20))) << c.name;
    const uint64_t before = kit::BitmapData::madeCount();
    std::shared_ptr<kit::BitmapData> first;
    int32_t shown = 0;
    for (int32_t frame = 0; frame < 60; ++frame) {
      const bool away = frame >= c.leaveAt && frame < 30;
      const double angle = frame * 0.1;
      const Point at =
          away ? stageAt(100, 140) : stageAt(220 + 20 * std::cos(angle), 40 + 12 * std::sin(angle));
      item->updateCustomDrag(at, 1.0 / 60);
      ASSERT_EQ(item->get_placement(), away ? Placement::OUTER : Placement::INNER) << c.name << frame;
      const std::shared_ptr<kit::BitmapData>& shadow = item->openShadow().get_bitmapData();
      ASSERT_NE(shadow, nullptr) << c.name << ", frame " << frame;
      if (!first) first = shadow;
      ASSERT_EQ(shadow, first) << c.name << ", frame " << frame;
      EXPECT_EQ(item->openShadow().get_visible(), !away) << c.name << frame;
      if (item->openShadow().get_visible()) ++shown;
    }
    EXPECT_EQ(kit::BitmapData::madeCount() - before, 1u) << c.name << ": pictures made over 60 frames";
    EXPECT_EQ(shown, c.leaveAt == 60 ? 60 : 50) << c.name;
    item->endCustomDrag(stageAt(220, 40));
    EXPECT_EQ(item->openShadow().get_bitmapData(), nullptr) << c.name << ": put down";
    item->removeFromParent();
  }

  auto item = onDesk();
  ASSERT_TRUE(item->startCustomDrag(stageAt(200, 20)));
  item->updateCustomDrag(stageAt(210, 30), 1.0 / 60);
  const std::shared_ptr<kit::BitmapData> page = item->openPage().get_bitmapData();
  ASSERT_NE(page, nullptr);
  // A hole printed into the page: transparent in its shadow too.
  page->fillRect(kit::Rectangle(0, 0, 10, 10), 0);
  item->updateCustomDrag(stageAt(212, 30), 1.0 / 60);
  const std::shared_ptr<kit::BitmapData> holed = item->openShadow().get_bitmapData();
  ASSERT_NE(holed, nullptr);
  EXPECT_EQ(holed->getPixel32(5, 5) >> 24, 0u) << "the hole printed into the page";
  EXPECT_EQ(holed->getPixel32(20, 20), 0xFF000000u);
  // A new, smaller picture.
  item->setInnerBitmapData(plain(30, 20, 0xFFE2DFD8), false);
  item->updateCustomDrag(stageAt(214, 30), 1.0 / 60);
  const std::shared_ptr<kit::BitmapData>& now = item->openShadow().get_bitmapData();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->get_width(), 30);
  EXPECT_EQ(now->get_height(), 20);
  item->endCustomDrag(stageAt(214, 30));
}

}  // namespace
