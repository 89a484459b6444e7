// Day 21's notice sends the inspector to "the man on the left of the next
// page", who "waits in the queue in a red cap". The street shows him so: a cap
// (the flat cap his face wears on the page) in the one red nobody else in
// the street wears, neither the walkers of any nation, the guards, the
// lorry's men, the cars nor the street itself, on every frame he plays;
// and no guard has a red head (a guard in a red beret by the barrier was
// taken for him and shot). Read from the atlas and from the drawn pixels
// of day 21's street as the game builds it: the queue standing, entrants
// coming and going, and the lorry in the wall with its men out and the
// crowd running; and on day 24, when he is back and has been round the
// queue into the booth, the one who walks out is somebody else.
// build/marked-man-sheet.png shows day 21's street at some of those
// moments and the marked man beside the guards, enlarged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "border/Border.h"
#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Person.h"
#include "border/WaitingLine.h"
#include "core/Clock.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Attack.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "support/GameMedia.h"
#include "ui/Layout.h"

namespace {

// The marked man's cap (scarlet of content/art/border/borderanim.art) and
// the darkred of its peak.
constexpr uint32_t kCapRed = 0xFFC62E38;
constexpr uint32_t kPeakRed = 0xFF8A1E22;

// A colour a player calls red: a saturated hue within 25 degrees of pure
// red (brick, rust, the stamps' reds and the cap; not the warm skins, the
// browns of hair and coats, nor ochre).
bool readsAsRed(uint32_t argb) {
  if ((argb >> 24) < 0x80) return false;
  const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi < 64 || hi != r || (hi - lo) / hi < 0.45) return false;
  const double hue = 60 * (g - b) / (hi - lo);  // -60 ... 60, 0 is red
  return hue > -20 && hue < 25;
}

struct StreetBox {
  int32_t x, y, w, h;
  bool contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where a walker's frame lies in the street (its tile is centred on it).
StreetBox streetBoxOf(const border::Person& person, const border::CustomTileset& tiles) {
  const kit::Tile& tile = *person.customTile;
  const kit::Rectangle r = tiles.getRect(tile.get_id());
  return {static_cast<int32_t>(tile.get_x() - tile.get_originX()),
          static_cast<int32_t>(tile.get_y() - tile.get_originY()), static_cast<int32_t>(r.width),
          static_cast<int32_t>(r.height)};
}

class MarkedManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGameMedia();
    Layout::initForWindow(1140, 640);
    Clock::fixedFrameDelta = 1.0 / 60;
    tiles = std::make_shared<border::CustomTileset>(Art::getBitmapData(border::CustomTileset::kImagePath));
    tiles->loadRectsFromSparrow(Art::getText(border::CustomTileset::kAtlasPath));
  }
  void TearDown() override {
    if (border) border->dispose();
    border.reset();
    Tweener::stopAll();
  }

  // The street of day n as the day table makes it, on a stage of its own
  // with a fake booth, the game's clock started.
  void makeStreet(int32_t n) {
    GameState::create();
    Random::seed(static_cast<uint64_t>(n));
    day = DayTables::getDay(n);
    ASSERT_TRUE(day);
    border = std::make_shared<border::Border>(*day, booth);
    border->bindGame({});
    stage.addChild(border);
    game.start();
    const auto& line = border->get_waitingLine().people;
    const auto marked = std::find_if(line.begin(), line.end(), [](const auto& p) { return p->isTarget(); });
    ASSERT_NE(marked, line.end());
    man = *marked;
  }
  // Frames as the day screen runs them: the scene, then the timers and the
  // state machines.
  void frame(int n) {
    for (int i = 0; i < n; ++i) {
      border->onEnterFrame();
      game.update();
      Tweener::stepAll(game);
      Stater::stepAll(game.get_dt());
    }
  }
  // The inspector walks in; then the queue waits for the first call.
  // Whether it does.
  bool startDay() {
    for (int i = 0; i < 60 * 30 && !border->get_stater().isInState("ready-to-call"); ++i) frame(1);
    return border->get_stater().isInState("ready-to-call");
  }
  // The next entrant called into the booth, and gone `leaveDir` again.
  void callAndLetGo(const std::string& leaveDir) {
    booth.ready = true;
    frame(2);
    EXPECT_TRUE(border->get_stater().isInState("ready-to-call"));
    border->outerBoothButton_onClick();
    frame(2);
    booth.ready = false;
    frame(60 * 4);
    booth.whenTravelerLeaves(leaveDir);
    frame(60 * 2);
  }

  // The street as drawn now, the view's pan aside.
  std::shared_ptr<kit::BitmapData> drawStreet() const {
    const auto back = border::BorderPeer::backgroundBitmap(*border);
    auto street = kit::BitmapData::create(static_cast<int32_t>(back->get_width()),
                                          static_cast<int32_t>(back->get_height()), false, 0xFF000000);
    street->draw(border->get_street());
    return street;
  }
  // The cap's red drawn in the street, none of it away from the marked
  // man: how much of it is on him.
  int32_t capPixelsOnTheMarkedMan(const kit::BitmapData& street) const {
    const StreetBox him = streetBoxOf(*man, *tiles);
    int32_t onHim = 0;
    for (int32_t y = 0; y < street.get_height(); ++y)
      for (int32_t x = 0; x < street.get_width(); ++x) {
        if (street.getPixel32(x, y) != kCapRed) continue;
        EXPECT_TRUE(him.contains(x, y))
            << "the cap's red at (" << x << ", " << y << ") away from the marked man";
        ++onHim;
      }
    return onHim;
  }

  std::shared_ptr<border::CustomTileset> tiles;
  std::shared_ptr<Day> day;
  bordertest::FakeBooth booth;
  std::shared_ptr<border::Border> border;
  std::shared_ptr<border::Person> man;
  kit::Stage stage{570, 320};
  Clock game;
};

// Every frame the marked man plays wears the cap: a crown and a brim, a
// few pixels wide, in scarlet (the lying man's beside his head); no other
// frame of the sheet has a pixel of it, and no frame of either guard look
// has a red pixel. Nor does any picture of the street.
TEST_F(MarkedManTest, TheRedCapIsOnEveryFrameOfTheMarkedManAndOnNoOtherFrame) {
  const auto sheet = tiles->get_bitmapData();
  int32_t markedFrames = 0;
  for (size_t id = 0; id < tiles->names.size(); ++id) {
    const std::string& name = tiles->names[id];
    SCOPED_TRACE(name);
    const kit::Rectangle r = tiles->getRect(static_cast<int32_t>(id));
    int32_t capPixels = 0, reds = 0, capRows = 0, widestRow = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(r.height); ++y) {
      int32_t inRow = 0;
      for (int32_t x = 0; x < static_cast<int32_t>(r.width); ++x) {
        const uint32_t c = sheet->getPixel32(static_cast<int32_t>(r.x) + x, static_cast<int32_t>(r.y) + y);
        if (c == kCapRed) ++capPixels;
        if (c == kCapRed || c == kPeakRed) ++inRow;
        if (readsAsRed(c)) ++reds;
      }
      if (inRow > 0) ++capRows;
      widestRow = std::max(widestRow, inRow);
    }
    if (name.starts_with("Target0-")) {
      ++markedFrames;
      EXPECT_GE(capPixels, 8) << "the marked man without his red cap";
      EXPECT_GE(capRows, 2) << "a cap is a crown and a brim";
      EXPECT_GE(widestRow, 6) << "a cap a few pixels wide";
    } else {
      EXPECT_EQ(capPixels, 0) << "the marked man's red worn by another";
    }
    if (name.starts_with("Guard")) {
      EXPECT_EQ(reds, 0) << "a guard in red";
    }
  }
  // Idle 2, walking and running 4 each way, falling 3, dead, kneeling.
  EXPECT_EQ(markedFrames, 23);

  for (const char* path : {border::Border::kBackgroundPath, border::Border::kTruckWreckPath,
                           border::Border::kBombedWallPath, border::Border::kOuterBoothPath}) {
    SCOPED_TRACE(path);
    const auto picture = Art::getBitmapData(path);
    int32_t capPixels = 0;
    for (int32_t y = 0; y < picture->get_height(); ++y)
      for (int32_t x = 0; x < picture->get_width(); ++x) capPixels += picture->getPixel32(x, y) == kCapRed;
    EXPECT_EQ(capPixels, 0);
  }
}

// Day 21 as the day table makes it, its street as the game draws it: the
// cap's red lies on the marked man alone, who shows it until the crowd
// scatters, and no guard on duty has red where his head is drawn.
TEST_F(MarkedManTest, OnDay21TheRedCapInTheStreetIsTheMarkedMansAlone) {
  makeStreet(21);
  ASSERT_TRUE(day->hasFeature(Feature::BORDER_TARGET));
  ASSERT_EQ(day->attack, Attack::TRUCK);
  ASSERT_TRUE(day->get_hasFriendlyGuard());
  const auto sheetPixels = tiles->get_bitmapData();
  // The moments the sheet shows, and the marked man and the five guards
  // where they stood at the first.
  std::vector<std::shared_ptr<kit::BitmapData>> moments;
  std::vector<StreetBox> closeUps;
  // The street as drawn now: the cap's red on the marked man alone (and
  // plain to see when `mustShow`), no red where a guard's head is drawn.
  const auto look = [&](const std::string& moment, bool mustShow) {
    SCOPED_TRACE(moment);
    auto street = drawStreet();
    const int32_t onHim = capPixelsOnTheMarkedMan(*street);
    if (mustShow) {
      EXPECT_FALSE(man->get_isOffscreen());
      EXPECT_GE(onHim, 7) << "the marked man's cap is not to be seen";
    }
    for (int32_t g = 0; g < border::Border::kNumGuards; ++g) {
      const border::Person& guard = border->guard(g);
      if (!day->hasGuard(g) || guard.get_isOffscreen()) continue;
      // Where the guard's head is drawn: his frame's opaque pixels in its
      // top seven rows, down to the chin (a fallen guard's whole frame),
      // unless a walker passing in front of him covers them.
      const StreetBox box = streetBoxOf(guard, *tiles);
      const kit::Rectangle frame = tiles->getRect(guard.customTile->get_id());
      const bool standing = guard.curAnimId != "collapse" && guard.curAnimId != "dead";
      int32_t headPixels = 0;
      for (int32_t fy = 0; fy < (standing ? 7 : box.h); ++fy)
        for (int32_t fx = 0; fx < box.w; ++fx) {
          const int32_t sx = guard.customTile->get_mirror() ? box.w - 1 - fx : fx;
          const uint32_t own =
              sheetPixels->getPixel32(static_cast<int32_t>(frame.x) + sx, static_cast<int32_t>(frame.y) + fy);
          const int32_t x = box.x + fx, y = box.y + fy;
          if ((own >> 24) == 0 || x < 0 || y < 0 || x >= street->get_width() || y >= street->get_height())
            continue;
          if (street->getPixel32(x, y) != own) continue;
          ++headPixels;
          EXPECT_FALSE(readsAsRed(own)) << "guard " << g << " (" << guard.prefix
                                        << ") with red on his head at (" << x << ", " << y << ")";
        }
      if (mustShow) {
        EXPECT_GE(headPixels, 20) << "guard " << g << "'s head is not to be seen";
      }
    }
    if (closeUps.empty()) {
      closeUps.push_back(streetBoxOf(*man, *tiles));
      for (int32_t g = 0; g < border::Border::kNumGuards; ++g) {
        closeUps.push_back(streetBoxOf(border->guard(g), *tiles));
      }
    }
    return street;
  };

  // The inspector in his booth, the guards at their posts, the queue waiting.
  ASSERT_TRUE(startDay());
  frame(60);
  moments.push_back(look("the queue waiting", true));

  // Five entrants called in and gone, left and right.
  for (int n = 0; n < 5; ++n) callAndLetGo(n % 2 == 0 ? "right" : "left");
  moments.push_back(look("entrants coming and going", true));

  // The lorry's attack, a look every second: the crowd running as the
  // lorry comes, the lorry in the wall, its men out, the crowd through the
  // breach; the rifles out from 11 s.
  border->sendAttack(Attack::TRUCK);
  for (int t = 1; t <= 40; ++t) {
    frame(60);
    const auto street = look("the lorry's attack, " + std::to_string(t) + " s", t <= 3);
    if (t == 3 || t == 20) moments.push_back(street);
  }

  // The sheet: each moment's street at twice its size, then the marked man
  // and the five guards as they stood at the first, enlarged.
  const int32_t width = moments.front()->get_width(), height = moments.front()->get_height();
  const int32_t scale = 2;
  const int32_t crop = 24, zoom = 6;
  const int32_t top = (height + 4) * scale * static_cast<int32_t>(moments.size());
  kit::BitmapData out(width * scale, top + crop * zoom, false, 0xFF202428);
  for (size_t i = 0; i < moments.size(); ++i) {
    kit::Matrix m;
    m.scale(scale, scale);
    m.translate(0, static_cast<double>((height + 4) * scale) * static_cast<double>(i));
    out.draw(*moments[i], &m);
  }
  for (size_t i = 0; i < closeUps.size(); ++i) {
    const StreetBox& b = closeUps[i];
    kit::Matrix into;
    into.translate(-(b.x + b.w / 2 - crop / 2), -(b.y + b.h / 2 - crop / 2));
    into.scale(zoom, zoom);
    auto cut = kit::BitmapData::create(crop * zoom, crop * zoom, false, 0xFF000000);
    cut->draw(*moments.front(), &into);
    out.copyPixels(*cut, cut->get_rect(), kit::Point(static_cast<double>(i) * (crop * zoom + 8), top));
  }
  const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/marked-man-sheet.png";
  kit::Files::writeBytes(path, out.encodePng());
  EXPECT_TRUE(kit::Files::exists(path));
}

// He is in the queue on day 21 and again on day 24, whose bulletin tells
// his return, and on no other day of the last week: after day 21 nothing
// says he came back until day 24.
TEST_F(MarkedManTest, HeStandsInTheQueueOnDays21And24Only) {
  for (int32_t n = 19; n <= 25; ++n) {
    SCOPED_TRACE("day " + std::to_string(n));
    GameState::create();
    day = DayTables::getDay(n);
    ASSERT_TRUE(day);
    border = std::make_shared<border::Border>(*day, booth);
    border->bindGame({});
    const auto& line = border->get_waitingLine().people;
    const bool there = std::any_of(line.begin(), line.end(), [](const auto& p) { return p->isTarget(); });
    EXPECT_EQ(there, n == 21 || n == 24);
    border->dispose();
    border.reset();
    Tweener::stopAll();
  }
}

// He stands in the queue again on day 24 (nothing scatters it before the
// alarm): called round into the booth, he is sent
// to the back of the line, and whoever walks out of the booth after him
// is somebody else, not a second man in the red cap.
TEST_F(MarkedManTest, WhoeverLeavesTheBoothAfterTheMarkedManIsSomebodyElse) {
  makeStreet(24);
  ASSERT_TRUE(day->hasFeature(Feature::BORDER_TARGET));
  ASSERT_TRUE(startDay());
  bool wentIn = false;
  for (int n = 0; n < 20 && !wentIn; ++n) {
    callAndLetGo("right");
    wentIn = border->get_lastArrivedLook() == border::WaitingLine::kTargetPrefix;
  }
  ASSERT_TRUE(wentIn);
  EXPECT_EQ(border->get_waitingLine().people.front(), man);
  // The one who walked out after him crosses the yard; no cap there.
  capPixelsOnTheMarkedMan(*drawStreet());
  for (const auto& walker : border->get_leavingPeople()) EXPECT_FALSE(walker->isTarget());
  // The line moves up, and he comes back into sight at its end, capped.
  callAndLetGo("right");
  frame(60 * 3);
  EXPECT_FALSE(man->get_isOffscreen());
  EXPECT_GE(capPixelsOnTheMarkedMan(*drawStreet()), 7);
}

}  // namespace
