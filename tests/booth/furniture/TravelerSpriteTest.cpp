// The entrant figure in the booth window: its walks and the strike at the
// game's 60 steps a second, the silhouettes of the shutter and the
// curtain, breathing, and a walk redirected while under way. Entrants of
// our own content (faces from the built asset pack).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "booth/furniture/FurnitureFixture.h"
#include "booth/furniture/TravelerSprite.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "kit/Matrix.h"

namespace booth {
namespace {

constexpr double kFigureWindowWidth = 178;

class TravelerSpriteTest : public FurnitureTest {
 protected:
  void SetUp() override {
    FurnitureTest::SetUp();
    people.emplace(42);
    installPictures();
  }

  std::shared_ptr<Traveler> entrant(bool male, std::optional<std::string> special = std::nullopt) {
    return people->make(male, std::move(special));
  }

  // The pose read back from the figure's transforms.
  struct Pose {
    double bodyX;  // where the picture's left edge would be without tilt
    double drop;   // below the standing place, without the offset
    double scaleX;
    double angle;
    double light;
    bool lightShown;
    double headScale;
    double headX;
    double headAngle;
  };

  static Pose pose(const TravelerSprite& figure) {
    const double W = figure.travelerWidth;
    const double H = figure.colorBitmap->get_bitmapData()->get_height();
    const kit::Matrix& m = figure.bodyRootSprite->get_matrix();
    const kit::Point pivot = m.transformPoint({W / 2, H});
    const kit::Matrix& h = figure.shadowBody->headBitmap->get_matrix();
    const kit::Point headPivot = h.transformPoint({W / 2, H / 2});
    return {pivot.x - W / 2,
            pivot.y - H - figure.getBodyOffsetY(),
            std::hypot(m.a, m.c),
            std::atan2(m.b, m.d),
            figure.colorBitmap->get_alpha(),
            figure.colorBitmap->get_visible(),
            std::hypot(h.a, h.c),
            headPivot.x - W / 2,
            std::atan2(h.b, h.d)};
  }

  // The expected pose: the picture's x from the ease s, the head's x in
  // picture widths.
  struct Want {
    int step;
    double s;
    double drop;
    double scaleX;
    double angle;
    double light;
    double headScale;
    double headXInWidths;
    double headAngle;
  };

  static void expectPose(const TravelerSprite& figure, const Want& want, double x0) {
    const double W = figure.travelerWidth;
    const Pose got = pose(figure);
    const double centre = kFigureWindowWidth / 2 - W / 2;
    EXPECT_NEAR(got.bodyX, x0 + (centre - x0) * want.s, 1e-6);
    EXPECT_NEAR(got.drop, want.drop, 1e-6);
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-6);
    EXPECT_NEAR(got.angle, want.angle, 1e-6);
    EXPECT_NEAR(got.light, want.light, 1e-6);
    EXPECT_EQ(got.lightShown, got.light > 0);  // hidden only when fully dark
    EXPECT_NEAR(got.headScale, want.headScale, 1e-6);
    EXPECT_NEAR(got.headX, want.headXInWidths * W, 1e-6);
    EXPECT_NEAR(got.headAngle, want.headAngle, 1e-6);
    EXPECT_TRUE(figure.bodyRootSprite->get_visible());
  }

  std::optional<FurnitureEntrants> people;
};

TEST_F(TravelerSpriteTest, ANewEntrantGetsItsPicturesAndItsStartSide) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  EXPECT_TRUE(figure->stater.isInState("idle"));
  EXPECT_EQ(figure->get_numChildren(), 0);  // no pictures before an entrant
  const auto man = entrant(true);
  figure->setTraveler(man);
  ASSERT_EQ(figure->get_numChildren(), 1);
  const auto& root = figure->bodyRootSprite;
  EXPECT_EQ(figure->getChildAt(0), root);
  EXPECT_FALSE(root->get_visible());  // until the first move poses it
  // Bottom to top: the dark shape, the colour picture, the shutter's shape.
  ASSERT_EQ(root->get_numChildren(), 5);
  EXPECT_EQ(root->getChildAt(0), figure->shadowBody->bodyBitmap);
  EXPECT_EQ(root->getChildAt(1), figure->shadowBody->headBitmap);
  EXPECT_EQ(root->getChildAt(2), figure->colorBitmap);
  EXPECT_EQ(root->getChildAt(3), figure->shutterBody->bodyBitmap);
  EXPECT_EQ(root->getChildAt(4), figure->shutterBody->headBitmap);
  EXPECT_EQ(figure->colorBitmap->get_bitmapData(), man->face->get_bitmapData());
  EXPECT_DOUBLE_EQ(figure->travelerWidth, man->face->get_bitmapData()->get_width());
  // The silhouettes keep the picture's shape in one colour.
  const auto& picture = *man->face->get_bitmapData();
  const auto& shadow = *figure->shadowBody->bodyBitmap->get_bitmapData();
  const auto& shutterHead = *figure->shutterBody->headBitmap->get_bitmapData();
  const auto& head = *man->face->get_headOnlyBitmapData();
  for (int32_t y = 0; y < picture.get_height(); y += 3) {
    for (int32_t x = 0; x < picture.get_width(); x += 3) {
      const uint32_t a = picture.getPixel32(x, y) >> 24;
      EXPECT_EQ(shadow.getPixel32(x, y), a == 0 ? 0x00191212u : (a << 24) | 0x191212u);
      const uint32_t ha = head.getPixel32(x, y) >> 24;
      EXPECT_EQ(shutterHead.getPixel32(x, y) >> 24, ha);
    }
  }
  EXPECT_DOUBLE_EQ(figure->getBodyOffsetY(), -7);
  EXPECT_EQ(figure->position, Position::LEFT);
  EXPECT_EQ(figure->targetPosition, Position::LEFT);

  // A special entrant comes from the right, unless the text says "left".
  figure->setTraveler(entrant(false, "guard from the border post"));
  EXPECT_EQ(figure->position, Position::RIGHT);
  EXPECT_EQ(figure->get_numChildren(), 1);
  figure->setTraveler(entrant(false, "comes in from the left"));
  EXPECT_EQ(figure->position, Position::LEFT);
  figure->reset();
  EXPECT_EQ(figure->get_numChildren(), 0);
}

TEST_F(TravelerSpriteTest, WalksInFromTheLeftAsASilhouetteAndTurnsToColourAtTheWindow) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->setTraveler(entrant(true));
  sounds();
  const double W = figure->travelerWidth;
  figure->walkToPosition(Position::CENTER);
  EXPECT_EQ(sounds(), std::vector<std::string>{"traveler-walkin"});
  EXPECT_TRUE(figure->get_walking());
  // Steps after the call; a walk is 90 steps. Outside the window on the
  // left, narrow, 20 pixels low and dark; centred and still dark at 0.8;
  // in colour at the end.
  const Want rows[] = {
      {0, 0, 20, 0.6, 0.1, 0, 2, 0.1, 0.070710678},
      {18, 0.423878384, 19.206871801, 0.605473515, 0.066246737, 0, 1.841904386, 0.057612162, -0.003592813},
      {36, 0.769884522, 9.738834704, 0.708190202, -0.093990130, 0, 1.477036949, 0.023011548, -0.098706471},
      {54, 0.974452362, 0.957152010, 0.951449601, -0.023547290, 0, 1.056398076, 0.002554764, -0.015978070},
      {72, 1, 0, 1, 0, 0, 1, 0, 0},
      {81, 1, 0, 1, 0, 0.5, 1, 0, 0},
  };
  int done = 0;
  for (const Want& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    expectPose(*figure, row, -W);
    EXPECT_TRUE(figure->stater.isInState("walking"));
    EXPECT_EQ(figure->position, Position::LEFT);
  }
  steps(12);  // 93 steps: over
  EXPECT_FALSE(figure->get_walking());
  EXPECT_EQ(figure->position, Position::CENTER);
  EXPECT_TRUE(figure->stater.isInState("breathing"));
  expectPose(*figure, {93, 1, 0, 1, 0, 1, 1, 0, 0}, -W);
  EXPECT_TRUE(sounds().empty());  // no breath sound at first

  // Asked again for where it stands: nothing.
  figure->walkToPosition(Position::CENTER);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(figure->stater.isInState("breathing"));
}

TEST_F(TravelerSpriteTest, WalksOutBothWaysKeepingItsColourOnlyAtFirst) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->setTraveler(entrant(false));
  figure->snapToPosition(Position::CENTER);
  sounds();
  figure->walkToPosition(Position::RIGHT);
  EXPECT_EQ(sounds(), std::vector<std::string>{"traveler-walkout"});
  // The colour fades while it turns, then it goes with a little overshoot.
  const Want rows[] = {
      {0, 1, 0, 1, 0, 1, 1, 0, 0},
      {18, 1, 0, 1, 0, 0.552786405, 1, 0, 0},
      {36, 1.011544578, 0, 1, -0.010921485, 0, 0.997691084, -0.002886145, 0.007246830},
      {54, 0.926622693, 2.433368993, 0.873259111, 0.061799689, 0, 1.161940882, 0.018344327, -0.044379112},
      {72, 0.583642281, 25.237765236, 0.627089047, 0.003441711, 0, 1.727460477, 0.104089430, -0.066589200},
  };
  int done = 0;
  for (const Want& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    expectPose(*figure, row, kFigureWindowWidth);
  }
  steps(21);
  EXPECT_EQ(figure->position, Position::RIGHT);
  EXPECT_TRUE(figure->stater.isInState("idle"));
  // Gone to the right: the picture's left edge at the window's right edge.
  EXPECT_NEAR(pose(*figure).bodyX, kFigureWindowWidth, 1e-9);

  // Out to the left: at t^1.5 = 0.2 already a silhouette.
  figure->setTraveler(entrant(true));
  figure->snapToPosition(Position::CENTER);
  figure->targetPosition = Position::LEFT;
  figure->set_walkT(std::pow(0.2, 2.0 / 3));
  EXPECT_NEAR(figure->get_bodyLightT(), 0, 1e-9);
  EXPECT_FALSE(figure->colorBitmap->get_visible());
  figure->set_walkT(0.2);
  EXPECT_GT(figure->get_bodyLightT(), 0.5);
  figure->targetPosition = Position::CENTER;
  sounds();
  figure->walkToPosition(Position::LEFT);
  EXPECT_EQ(sounds(), std::vector<std::string>{"traveler-walkout"});
  steps(93);
  EXPECT_EQ(figure->position, Position::LEFT);
  EXPECT_NEAR(pose(*figure).bodyX, -figure->travelerWidth, 1e-9);
}

TEST_F(TravelerSpriteTest, IsStruckDownByTheRifleButt) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->setTraveler(entrant(true));
  figure->snapToPosition(Position::CENTER);
  sounds();
  figure->walkToPosition(Position::FLOOR);
  EXPECT_EQ(sounds(), std::vector<std::string>{"traveler-riflehit"});
  ASSERT_TRUE(figure->rifleButtBitmap);
  ASSERT_EQ(figure->get_numChildren(), 2);
  EXPECT_EQ(figure->getChildAt(1), figure->rifleButtBitmap);  // above the figure
  const double w = figure->rifleButtBitmap->get_bitmapData()->get_width();
  // Steps, then the butt's x, y and turn, the colour, the fall and the tilt.
  struct Row {
    int step;
    double buttX, buttY, buttTurn, light, drop, angle;
  };
  const Row rows[] = {
      // In from the left over the first 0.3 s.
      {0, -w, 20, 0, 1, 0, 0},
      {9, -0.75 * w, 20, 0, 1, 0, 0},
      // The recoil; the colour gone within 0.12 s; falling and tilting.
      {27, -(1 - 0.9140625) * w, 20, 0, 0, 28.125, 0.0736924424},
      {54, -(1 - 0.576) * w, 32, 3, 0, 90, 0.0999023438},
      {90, -w, 40, 5, 0, 120, 0.1},
  };
  int done = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    const auto& butt = *figure->rifleButtBitmap;
    EXPECT_NEAR(butt.get_x(), row.buttX, 1e-6);
    EXPECT_NEAR(butt.get_y(), row.buttY, 1e-6);
    EXPECT_NEAR(butt.get_rotation(), row.buttTurn, 1e-6);
    const Pose got = pose(*figure);
    EXPECT_NEAR(got.light, row.light, 1e-6);
    EXPECT_NEAR(got.drop, row.drop, 1e-5);
    EXPECT_NEAR(got.angle, row.angle, 1e-6);
    EXPECT_NEAR(got.bodyX, kFigureWindowWidth / 2 - figure->travelerWidth / 2, 1e-6);
    EXPECT_NEAR(got.scaleX, 1, 1e-9);
    EXPECT_NEAR(got.headScale, 1, 1e-9);
  }
  steps(3);
  EXPECT_EQ(figure->position, Position::FLOOR);
  EXPECT_TRUE(figure->stater.isInState("idle"));
  // The next entrant has no butt; the next strike brings it again.
  figure->setTraveler(entrant(false));
  EXPECT_FALSE(figure->rifleButtBitmap);
  EXPECT_EQ(figure->get_numChildren(), 1);
  figure->snapToPosition(Position::CENTER);
  figure->walkToPosition(Position::FLOOR);
  EXPECT_TRUE(figure->rifleButtBitmap);
}

TEST_F(TravelerSpriteTest, ANewWalkWhileOneIsUnderWayKeepsTheFigureInView) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->setTraveler(entrant(true));
  figure->walkToPosition(Position::CENTER);
  steps(30);
  sounds();
  // The same target again changes nothing: the walk goes on.
  const double walked = figure->get_walkT();
  figure->walkToPosition(Position::CENTER);
  EXPECT_TRUE(sounds().empty());
  steps(1);
  EXPECT_GT(figure->get_walkT(), walked);
  // Another target: the walk in counts as arrived, the walk out starts.
  figure->walkToPosition(Position::RIGHT);
  EXPECT_EQ(sounds(), std::vector<std::string>{"traveler-walkout"});
  EXPECT_EQ(figure->position, Position::CENTER);
  EXPECT_EQ(figure->targetPosition, Position::RIGHT);
  for (int i = 0; i < 89; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Pose got = pose(*figure);
    EXPECT_TRUE(figure->bodyRootSprite->get_visible());
    EXPECT_GE(got.scaleX, 0.6 - 1e-9);
    EXPECT_GT(got.headScale, 0.9);
    steps(1);
  }
  steps(4);
  EXPECT_EQ(figure->position, Position::RIGHT);
  EXPECT_TRUE(figure->stater.isInState("idle"));
  EXPECT_NEAR(pose(*figure).bodyX, kFigureWindowWidth, 1e-9);
}

TEST_F(TravelerSpriteTest, BreathesAtTheWindowAfterASnap) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->setTraveler(entrant(false));
  figure->snapToPosition(Position::CENTER);
  EXPECT_TRUE(figure->stater.isInState("breathing"));
  EXPECT_EQ(figure->position, Position::CENTER);
  expectPose(*figure, {0, 1, 0, 1, 0, 1, 1, 0, 0}, -figure->travelerWidth);
  sounds();
  // The lift fades in over 2 s, then follows the breath (one every 2 pi
  // seconds, starting 2 s into it): 3 pixels up from a fifth of the breath
  // to its half, back down by 0.7.
  struct Row {
    int step;
    double y;
    std::vector<std::string> sounds;
  };
  const std::vector<std::string> none;
  const Row rows[] = {
      {1, -7, none},   {68, -4, none},  {69, -4, {"traveler-breathein"}},
      {163, -7, none}, {256, -7, none}, {257, -7, {"traveler-breatheout"}},
      {330, -4, none},
  };
  int done = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_DOUBLE_EQ(figure->bodyRootSprite->get_y(), row.y);
    EXPECT_DOUBLE_EQ(figure->getBodyOffsetY(), row.y);
    EXPECT_EQ(sounds(), row.sounds);
  }
}

TEST_F(TravelerSpriteTest, TheShutterShowsASilhouetteOfWhatIsBehindIt) {
  auto figure = TravelerSprite::create(kFigureWindowWidth);
  figure->set_shutterOpenT(0.25);  // kept for the next entrant
  figure->setTraveler(entrant(true));
  const auto& body = *figure->shutterBody;
  const double w = body.bodyBitmap->get_bitmapData()->get_width();
  const double h = body.bodyBitmap->get_bitmapData()->get_height();
  struct Case {
    double t;
    bool shown;
    double height;
  };
  const Case cases[] = {{0.25, true, h * 0.75},   {0, true, h},      {0.5, true, h / 2},
                        {0.998, true, h * 0.002}, {0.999, false, 0}, {1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    if (c.t != 0.25) figure->set_shutterOpenT(c.t);
    EXPECT_EQ(body.bodyBitmap->get_visible(), c.shown);
    EXPECT_EQ(body.headBitmap->get_visible(), c.shown);
    if (!c.shown) continue;
    for (const auto& picture : {body.bodyBitmap, body.headBitmap}) {
      ASSERT_TRUE(picture->get_scrollRect());
      const kit::Rectangle rect = *picture->get_scrollRect();
      EXPECT_EQ(rect.topLeft(), kit::Point(0, 0));
      EXPECT_DOUBLE_EQ(rect.width, w);
      EXPECT_NEAR(rect.height, c.height, 1e-9);
    }
  }
  // The curtain's fade: the colour picture's opacity, hidden at 0.
  figure->set_bodyLightT(0.4);
  EXPECT_DOUBLE_EQ(figure->colorBitmap->get_alpha(), 0.4);
  EXPECT_TRUE(figure->colorBitmap->get_visible());
  figure->set_bodyLightT(0);
  EXPECT_FALSE(figure->colorBitmap->get_visible());
}

}  // namespace
}  // namespace booth
