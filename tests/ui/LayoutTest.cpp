/*
 * These tests pin down how Layout turns a window size into a canvas, a whole-number scale and the
 * rectangles and points placed on that canvas. The search for canvas and scale is tested by itself
 * and leaves the current layout alone. The remaining tests put a layout in use through
 * initForWindow or use(), then read it back through Layout::current(), the scaling helpers and the
 * ScreenSettings touch flags, which are state shared by the whole process. The first two tests
 * expect a current layout that nothing has set yet, so they have to run before any test that calls
 * initForWindow in the same process.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ScreenSettings.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "ui/DockPoint.h"
#include "ui/Layout.h"

using booth::DockPointEntry;
using kit::Point;
using kit::Rectangle;

namespace {

// Has no set-up or tear-down of its own, so whatever layout and touch flags a test puts in use
// remain for the next test in the process. Each later test therefore starts by initialising the
// layout it needs.
class LayoutTest : public ::testing::Test {
 protected:
};

Aspect L() { return Aspect::_LANDSCAPE(); }
// The two numbers are a width to height ratio, not a size in pixels.
Aspect P(int w, int h) { return Aspect::_PORTRAIT(w, h); }

TEST_F(LayoutTest, FindsTheCanvasAndScaleForAWindow) {
  struct Case {
    int w, h;
    // An empty value means no wish, which leaves the choice between landscape and portrait to the
    // window's shape.
    std::optional<Aspect> want;
    // In order: the aspect, the scale, then the canvas width and height before scaling.
    Layout::ScreenSize expected;
  };
  // Portrait rows can be traced by hand. A 720 x 1280 window at scale 2 gives 360 x 640; the
  // height is held to 8/5 of the width, so 576. For 800 x 900, scale 2 gives 400 x 450, which is
  // raised to 4/3 of the width, 533, although 2 x 533 is taller than the window. A width of 600 is
  // too wide for scale 1 (at most 400) and too narrow for scale 2 (at least 720), so the 384 x 512
  // canvas is used at the largest whole scale that fits, here 1. A width of 4000 would need scale
  // 10, past the search's end.
  const Case cases[] = {
      // Landscape: the largest whole multiple of 570 x 320 that fits.
      {1140, 640, L(), {L(), 2, 570, 320}},
      {1139, 640, L(), {L(), 1, 570, 320}},
      {1140, 639, L(), {L(), 1, 570, 320}},
      {1920, 1080, L(), {L(), 3, 570, 320}},
      {3840, 2160, L(), {L(), 6, 570, 320}},
      {570, 320, L(), {L(), 1, 570, 320}},
      // Smaller than the canvas: still 1, the canvas is larger than the window.
      {500, 300, L(), {L(), 1, 570, 320}},
      {0, 0, L(), {L(), 1, 570, 320}},
      // Landscape wanted for a tall window.
      {768, 1024, L(), {L(), 1, 570, 320}},
      // No wish: the window's shape decides; a square is portrait.
      {641, 640, std::nullopt, {L(), 1, 570, 320}},
      {640, 640, std::nullopt, {P(3, 4), 1, 384, 512}},
      {1920, 1080, std::nullopt, {L(), 3, 570, 320}},
      {768, 1024, std::nullopt, {P(3, 4), 2, 384, 512}},
      // Portrait search over the scales 1 ... 9.
      {768, 1024, P(3, 4), {P(3, 4), 2, 384, 512}},
      {720, 1280, P(3, 4), {P(5, 8), 2, 360, 576}},
      {1080, 1920, P(3, 4), {P(5, 8), 3, 360, 576}},
      {360, 480, P(3, 4), {P(3, 4), 1, 360, 480}},
      {400, 640, P(3, 4), {P(5, 8), 1, 400, 640}},
      // The lower height limit wins over a short window; the ratio need not reduce.
      {800, 900, P(3, 4), {P(400, 533), 2, 400, 533}},
      {1440, 2560, P(3, 4), {P(5, 8), 4, 360, 576}},
      {3600, 6400, P(3, 4), {P(5, 8), 9, 400, 640}},
      // Fallback: no scale has 360c <= W <= 400c.
      {600, 1000, P(3, 4), {P(3, 4), 1, 384, 512}},
      {1000, 1100, P(3, 4), {P(3, 4), 2, 384, 512}},
      {1000, 1000, P(3, 4), {P(3, 4), 1, 384, 512}},
      {300, 400, P(3, 4), {P(3, 4), 1, 384, 512}},
      {4000, 6400, P(3, 4), {P(3, 4), 10, 384, 512}},
      {0, 0, std::nullopt, {P(3, 4), 1, 384, 512}},
  };
  for (const Case& c : cases) {
    // Names the window and the wish in a failure message, since all rows share the same checks.
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " " +
                 (c.want ? c.want->toString() : std::string("any")));
    const Layout::ScreenSize got = Layout::findBestScreenSize(c.w, c.h, c.want);
    // Comparing the text makes a failure show the two ratios in readable form.
    EXPECT_EQ(got.aspect.toString(), c.expected.aspect.toString());
    EXPECT_EQ(got.resMult, c.expected.resMult);
    EXPECT_EQ(got.pixelWidth, c.expected.pixelWidth);
    EXPECT_EQ(got.pixelHeight, c.expected.pixelHeight);
  }
  // Pure: nothing is laid out.
  EXPECT_EQ(Layout::current().pixelWidth, 0);
}

// current() may be called before any init and then returns an empty layout: zero width, an empty
// desk and no dock points. The reference canvas sizes are constants and need no init.
TEST_F(LayoutTest, BeforeInitOnlyTheConstantsHoldValues) {
  EXPECT_EQ(Layout::kLandscapePixelWidth, 570);
  EXPECT_EQ(Layout::kPortraitPixelHeight, 512);
  EXPECT_EQ(Layout::current().pixelWidth, 0);
  EXPECT_EQ(Layout::current().desk, Rectangle());
  EXPECT_TRUE(Layout::current().dockPoints.empty());
  EXPECT_FALSE(ScreenSettings::touch());
}

// Without allowPortrait even a 300 x 900 window gets the landscape canvas. Regions are in canvas
// pixels, so the scale does not enter into them: 3840 x 2160 expects the same numbers as 1140 x
// 640.
TEST_F(LayoutTest, LandscapeRegionsAreTheSameForAnyWindow) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1140, 640}, {300, 900}, {0, 0}, {3840, 2160}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Layout::initForWindow(w, h);
    EXPECT_EQ(Layout::current().aspect, Aspect::_LANDSCAPE());
    EXPECT_EQ(Layout::current().pixelWidth, 570);
    EXPECT_EQ(Layout::current().pixelHeight, 320);
    EXPECT_EQ(Layout::current().boothLayout, BoothLayout::OUTER_LEFT);
    // Each entry pairs the actual rectangle with the expected one. The booth starts below the 103
    // pixel border and is 320 - 103 = 217 high; the other booth regions count from the booth's
    // corner, not the canvas's. So the desk starts at y 0, spans 178 + 392 = 570 across, and the
    // console ends at 166 + 51 = 217. boothInner is the desk stretched by 5000 to the right, above
    // and below, but not to the left, where the outer side begins.
    const std::vector<std::pair<const char*, std::pair<Rectangle, Rectangle>>> rects = {
        {"border", {Layout::current().border, {0, 0, 720, 103}}},
        {"booth", {Layout::current().booth, {0, 103, 570, 217}}},
        {"wall", {Layout::current().wall, {0, 0, 178, 107}}},
        {"desk", {Layout::current().desk, {178, 0, 392, 217}}},
        {"console", {Layout::current().console, {0, 166, 178, 51}}},
        {"counter", {Layout::current().counter, {0, 105, 178, 73}}},
        {"boothInner", {Layout::current().boothInner, {178, -5000, 5392, 10217}}},
        {"boothInnerClip", {Layout::current().boothInnerClip, {180, -5000, 5390, 10217}}},
        {"boothInnerClamp", {Layout::current().boothInnerClamp, {178, 0, 392, 217}}},
        {"boothOuter", {Layout::current().boothOuter, {0, 0, 178, 217}}},
        {"boothOuterClamp", {Layout::current().boothOuterClamp, {0, 0, 178, 145}}},
        {"give", {Layout::current().give, {39, 0, 100, 107}}},
        {"interrogateButtonRect", {Layout::current().interrogateButtonRect, {73, 163, 33, 49}}},
        {"inspectableCounter", {Layout::current().inspectableCounter, {9, 120, 160, 46}}},
        {"inspectableFace", {Layout::current().inspectableFace, {47, 23, 80, 80}}},
        {"inspectableClock", {Layout::current().inspectableClock, {2, 184, 30, 31}}},
        {"inspectableWeight", {Layout::current().inspectableWeight, {146, 184, 30, 31}}},
        {"inspectableHeight", {Layout::current().inspectableHeight, {5, 6, 41, 56}}},
    };
    for (const auto& [name, pair] : rects) EXPECT_EQ(pair.first.toString(), pair.second.toString()) << name;
    // The stamp bar, reason sprite and filer are placed from the desk's edges, for example 178 + 4
    // = 182 and 178 + 6 = 184. The three buttons count back from the desk's width instead: 392 -
    // 115 = 277, 392 - 201 = 191 and 392 - 287 = 105.
    const std::vector<std::pair<const char*, std::pair<Point, Point>>> points = {
        {"shutterSwitch", {Layout::current().shutterSwitch, {150, 4}}},
        {"stampBar", {Layout::current().stampBar, {570, 24}}},
        {"reasonSprite", {Layout::current().reasonSprite, {182, 0}}},
        {"filer", {Layout::current().filer, {184, 217}}},
        {"slotCenter", {Layout::current().slotCenter, {89, 116}}},
        {"fingerprintButton", {Layout::current().fingerprintButton, {277, 0}}},
        {"searchButton", {Layout::current().searchButton, {191, 0}}},
        {"detainButton", {Layout::current().detainButton, {105, 0}}},
        {"consoleClock", {Layout::current().consoleClock, {9, 21}}},
        {"consoleTranscriptBolt", {Layout::current().consoleTranscriptBolt, {85, 31}}},
        {"consoleDate", {Layout::current().consoleDate, {4, 48}}},
        {"consoleTravelerCount", {Layout::current().consoleTravelerCount, {86, 42}}},
        {"consoleWeight", {Layout::current().consoleWeight, {164, 34}}},
    };
    for (const auto& [name, pair] : points) {
      EXPECT_EQ(pair.first.x, pair.second.x) << name;
      EXPECT_EQ(pair.first.y, pair.second.y) << name;
    }
    // The same height as the wall's bottom edge; the value below it matches the bottom of
    // boothOuterClamp.
    EXPECT_EQ(Layout::current().counterTopEdgeY, 107);
    EXPECT_EQ(Layout::current().outerFloorMidY, 145);
    EXPECT_TRUE(Layout::current().consoleWidgetsOverPaper);
    EXPECT_EQ(Layout::current().tranqRifleButtonY, 113);
    EXPECT_EQ(Layout::current().menuItemPaddingY, 10);
    EXPECT_EQ(Layout::current().settingsPadding, 4);
    EXPECT_FALSE(Layout::current().settingsTipsOnTop);
    EXPECT_FALSE(Layout::current().headerInEndless);
    EXPECT_EQ(Layout::current().endlessScoreboardY, 2);
    // Never set by this game.
    EXPECT_FALSE(Layout::current().borderCamRectL || Layout::current().borderCamRectR ||
                 Layout::current().grabDeskItemGraceRect);
    // All of these are off because the touch option was not given. The big filer handle also
    // depends on the canvas, as portrait turns it on without touch.
    EXPECT_FALSE(ScreenSettings::touch() || ScreenSettings::largerTouchTargets() ||
                 Layout::current().useInspectMagnifier || Layout::current().useFilerBigHandle ||
                 Layout::current().inspectDiagramFavorDownRight);
    EXPECT_EQ(Layout::current().boothHeaderHeight, 0);
  }
}

TEST_F(LayoutTest, LandscapeDockPointsShareOneClampAndDropInFromAbove) {
  Layout::initForWindow(1140, 640);
  // Stops the test on a wrong count, so the table below is known to cover the whole map once its
  // three lookups succeed.
  ASSERT_EQ(Layout::current().dockPoints.size(), 3u);
  // The homes are the console's corner (0, 166) plus a fixed offset: (42, 4), (113, 8) and (71,
  // 5). The transcript is the tallest and ends exactly on the console's bottom edge, 171 + 46 =
  // 217.
  const std::vector<std::pair<std::string, Rectangle>> homes = {
      {"bulletin", {42, 170, 21, 38}}, {"rules", {113, 174, 26, 34}}, {"transcript", {71, 171, 37, 46}}};
  for (const auto& [id, home] : homes) {
    SCOPED_TRACE(id);
    const auto& dock = Layout::current().dockPoints.at(id);
    EXPECT_EQ(dock->entry, DockPointEntry::TOP);
    EXPECT_EQ(dock->home.toString(), home.toString());
    // The clamp ends at 178, level with the counter's bottom (105 + 73), so the homes begin inside
    // it and extend below it.
    EXPECT_EQ(dock->clamp.toString(), Rectangle(0, 0, 570, 178).toString());
    // No slot needs a clip in landscape; in portrait the transcript has one.
    EXPECT_FALSE(dock->clip);
    EXPECT_TRUE(dock->boundarySegLens.empty());
    EXPECT_EQ(dock->boundaryLen, 0);
    // Every slot lies on the console strip.
    EXPECT_TRUE(Layout::current().console.containsRect(dock->home));
  }
}

// The helpers scale by the canvas in use, so the same call gives another result after the second
// init.
TEST_F(LayoutTest, ScalesLengthsFromTheReferenceCanvases) {
  Layout::initForWindow(1140, 640);
  EXPECT_EQ(Layout::fromLandX(570), 570);
  EXPECT_EQ(Layout::fromLandY(300), 300);
  EXPECT_EQ(Layout::fromPortX(384), 570);
  // 100 x 320 / 512 = 62.5, and the fraction is dropped.
  EXPECT_EQ(Layout::fromPortY(100), 62);
  EXPECT_EQ(Layout::fromPortY(-100), -62);  // truncated towards zero
  EXPECT_EQ(Layout::landOrPort(1, 2), 1);
  // This window gets the 360 x 576 canvas, so a full reference width or height has to map to 360
  // or 576.
  Layout::initForWindow(720, 1280, {.allowPortrait = true});
  EXPECT_EQ(Layout::fromLandX(570), 360);
  EXPECT_EQ(Layout::fromLandY(320), 576);
  EXPECT_EQ(Layout::fromPortX(384), 360);
  EXPECT_EQ(Layout::fromPortY(512), 576);
  EXPECT_EQ(Layout::landOrPort(1, 2), 2);
}

TEST_F(LayoutTest, CentresAnObjectOnARectangle) {
  // An odd width makes half the bitmap 3.5, so the result has to be rounded.
  kit::Bitmap b(kit::BitmapData::create(7, 3));
  Layout::centerX(b, {10, 20, 30, 5});
  // floor(floor(10 + 15) - 3.5) = 21
  EXPECT_EQ(b.get_x(), 21);
  EXPECT_EQ(b.get_y(), 20);
  // The negative result tells floor from truncation, which would give -1. The y value is the
  // rectangle's top, passed on without rounding.
  Layout::centerX(b, {0.6, 1.5, 3, 1});
  // floor(floor(2.1) - 3.5) = -2
  EXPECT_EQ(b.get_x(), -2);
  EXPECT_EQ(b.get_y(), 1.5);
}

TEST_F(LayoutTest, PortraitPutsTheOutsideViewAboveTheDesk) {
  // The four windows lead to canvases of 384 x 512, 360 x 576, 360 x 480 and 400 x 640, which is
  // why the expected values are written in terms of W and H.
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{768, 1024}, {720, 1280}, {720, 960}, {800, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Layout::initForWindow(w, h, {.allowPortrait = true});
    ASSERT_EQ(Layout::current().aspect.kind, Aspect::Kind::PORTRAIT);
    // For 768 x 1024 these are 384 and 512, which makes the desk 512 - 103 - 178 = 231 high.
    const double W = Layout::current().pixelWidth, H = Layout::current().pixelHeight;
    EXPECT_EQ(Layout::current().boothLayout, BoothLayout::OUTER_ABOVE);
    EXPECT_EQ(Layout::current().border.toString(), Rectangle(0, 0, 720, 103).toString());
    EXPECT_EQ(Layout::current().booth.toString(), Rectangle(0, 103, W, H - 103).toString());
    EXPECT_EQ(Layout::current().wall.toString(), Rectangle(0, 0, 178, 107).toString());
    EXPECT_EQ(Layout::current().counter.toString(), Rectangle(0, 105, 178, 73).toString());
    // The desk takes the full width below the outside view.
    EXPECT_EQ(Layout::current().desk.toString(), Rectangle(0, 178, W, H - 103 - 178).toString());
    EXPECT_EQ(Layout::current().boothOuter.toString(), Rectangle(0, 0, W, 178).toString());
    EXPECT_EQ(Layout::current().boothOuterClamp.toString(), Rectangle(0, 0, 178, 145).toString());
    EXPECT_EQ(Layout::current().boothInnerClamp.toString(), Layout::current().desk.toString());
    // The inner side reaches far beyond the desk to both sides and below.
    EXPECT_EQ(Layout::current().boothInner.toString(),
              Rectangle(-5000, 178, W + 10000, H - 103 - 178 + 5000).toString());
    // The clip starts two pixels inside the edge shared with the outer side, here the top edge,
    // where landscape has it on the left. The height is two less, so the bottom stays the same.
    EXPECT_EQ(Layout::current().boothInnerClip.toString(),
              Rectangle(-5000, 180, W + 10000, H - 103 - 178 + 4998).toString());
    // The console stands beside the wall, at the strip's bottom, inside the canvas.
    EXPECT_GE(Layout::current().console.x, Layout::current().wall.right());
    // Wall and console are 178 wide each, so on the narrowest canvas, 360, the console's x can
    // only lie between 178 and 182.
    EXPECT_LE(Layout::current().console.right(), W);
    EXPECT_EQ(Layout::current().console.bottom(), 178);
    EXPECT_EQ(Layout::current().console.size(), Point(178, 51));
    // Both are H - 103, because the desk is measured from the booth's corner.
    EXPECT_EQ(Layout::current().desk.bottom(), Layout::current().booth.height);
    // Widgets against the desk and the console keep their offsets from them.
    EXPECT_EQ(Layout::current().stampBar, Point(W, 178 + 24));
    EXPECT_EQ(Layout::current().reasonSprite, Point(4, 178));
    EXPECT_EQ(Layout::current().filer, Point(6, H - 103));
    // The buttons keep their landscape distances of 115, 201 and 287 from the desk's width, which
    // is now the whole canvas width.
    EXPECT_EQ(Layout::current().fingerprintButton, Point(W - 115, 178));
    EXPECT_EQ(Layout::current().searchButton, Point(W - 201, 178));
    EXPECT_EQ(Layout::current().detainButton, Point(W - 287, 178));
    EXPECT_EQ(
        Layout::current().inspectableClock.toString(),
        Rectangle(Layout::current().console.x + 2, Layout::current().console.y + 18, 30, 31).toString());
    EXPECT_EQ(
        Layout::current().inspectableWeight.toString(),
        Rectangle(Layout::current().console.x + 146, Layout::current().console.y + 18, 30, 31).toString());
    // The button starts three pixels above the console, as in landscape, where 166 - 3 = 163.
    EXPECT_EQ(
        Layout::current().interrogateButtonRect.toString(),
        Rectangle(Layout::current().console.x + 73, Layout::current().console.y - 3, 33, 49).toString());
    // The height chart is painted on the wall's picture, wherever the wall is.
    EXPECT_EQ(Layout::current().inspectableHeight.toString(),
              Rectangle(Layout::current().wall.x + 5, Layout::current().wall.y + 6, 41, 56).toString());
    EXPECT_EQ(Layout::current().give.toString(), Rectangle(39, 0, 100, 107).toString());
    EXPECT_EQ(Layout::current().slotCenter, Point(89, 116));
    EXPECT_FALSE(Layout::current().consoleWidgetsOverPaper);
    // Portrait turns the big handle on by itself; the touch flag below is still off.
    EXPECT_TRUE(Layout::current().useFilerBigHandle);
    EXPECT_FALSE(ScreenSettings::touch());

    // The transcript rises into its slot from below, clipped to the console.
    const Rectangle clamp(0, 0, W, 178);
    for (const auto& [id, dock] : Layout::current().dockPoints) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(Layout::current().console.containsRect(dock->home));
      EXPECT_EQ(dock->clamp.toString(), clamp.toString());
      EXPECT_EQ(dock->entry, id == "transcript" ? DockPointEntry::BOTTOM : DockPointEntry::TOP);
      EXPECT_EQ(dock->clip.has_value(), id == "transcript");
    }
    EXPECT_EQ(Layout::current().dockPoints.at("transcript")->clip->toString(),
              Layout::current().console.toString());
    EXPECT_EQ(
        Layout::current().dockPoints.at("rules")->home.toString(),
        Rectangle(Layout::current().console.x + 113, Layout::current().console.y + 8, 26, 34).toString());
  }
}

TEST_F(LayoutTest, PortraitNeedsBothTheOptionAndATallWindow) {
  // The window is tall, but portrait is not allowed unless asked for.
  Layout::initForWindow(768, 1024);
  EXPECT_EQ(Layout::current().aspect, Aspect::_LANDSCAPE());
  // Portrait is allowed here, but the window is wider than tall.
  Layout::initForWindow(1140, 640, {.allowPortrait = true});
  EXPECT_EQ(Layout::current().aspect, Aspect::_LANDSCAPE());
  EXPECT_EQ(Layout::current().desk.toString(), Rectangle(178, 0, 392, 217).toString());
  Layout::initForWindow(768, 1024, {.allowPortrait = true});
  EXPECT_EQ(Layout::current().aspect, Aspect::_PORTRAIT(3, 4));
  // A second init replaces everything, touch flags included.
  Layout::initForWindow(768, 1024, {.allowPortrait = true, .touch = true});
  // Options left out count as off and are not carried over from the previous call.
  Layout::initForWindow(1140, 640);
  EXPECT_FALSE(ScreenSettings::touch());
  EXPECT_FALSE(Layout::current().useFilerBigHandle);
}

// Making a layout leaves the one in use and the touch flags alone; only
// use() changes them, whole.
TEST_F(LayoutTest, ALayoutIsMadeApartAndPutInUseWhole) {
  // Starting in landscape without touch makes any change caused by forWindow visible in the checks
  // below.
  Layout::initForWindow(1140, 640);
  const Layout tall = Layout::forWindow(768, 1024, {.allowPortrait = true, .touch = true});
  EXPECT_EQ(tall.aspect, Aspect::_PORTRAIT(3, 4));
  // The touch choice travels inside the layout until use() copies it to the ScreenSettings flags.
  EXPECT_TRUE(tall.touch);
  EXPECT_EQ(Layout::current().aspect, Aspect::_LANDSCAPE());
  EXPECT_EQ(Layout::current().desk.toString(), Rectangle(178, 0, 392, 217).toString());
  EXPECT_FALSE(ScreenSettings::touch());
  EXPECT_EQ(Layout::landOrPort(1, 2), 1);

  Layout::use(tall);
  EXPECT_EQ(Layout::current().desk.toString(), tall.desk.toString());
  EXPECT_EQ(Layout::current().dockPoints.size(), tall.dockPoints.size());
  EXPECT_TRUE(ScreenSettings::touch());
  EXPECT_TRUE(ScreenSettings::largerTouchTargets());
  EXPECT_EQ(Layout::landOrPort(1, 2), 2);
  // The full portrait width maps to the full canvas width, which shows that the scaling helpers
  // follow the layout just put in use.
  EXPECT_EQ(Layout::fromPortX(384), Layout::current().pixelWidth);
}

TEST_F(LayoutTest, TouchAsksForLargerTargetsAndTheMagnifier) {
  // The landscape pass is needed to show that touch alone turns on the big filer handle, since
  // portrait would do so anyway.
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    Layout::initForWindow(portrait ? 768 : 1140, portrait ? 1024 : 640,
                          {.allowPortrait = portrait, .touch = true});
    EXPECT_TRUE(ScreenSettings::touch());
    EXPECT_TRUE(ScreenSettings::largerTouchTargets());
    EXPECT_TRUE(Layout::current().useInspectMagnifier);
    EXPECT_TRUE(Layout::current().inspectDiagramFavorDownRight);
    EXPECT_TRUE(Layout::current().useFilerBigHandle);
    EXPECT_TRUE(Layout::current().settingsTipsOnTop);
    EXPECT_EQ(Layout::current().menuItemPaddingY, 14);
    EXPECT_EQ(Layout::current().settingsPadding, 6);
    // The regions are those of the canvas without touch.
    EXPECT_EQ(Layout::current().desk.x, portrait ? 0 : 178);
  }
  // The loop leaves touch on, so this also keeps the flags from reaching later tests.
  Layout::reset();
  EXPECT_FALSE(ScreenSettings::touch() || ScreenSettings::largerTouchTargets());
}

}  // namespace
