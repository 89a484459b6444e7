#include "ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/DisplayObject.h"
#include "kit/Stage.h"
#include "ui/DockPoint.h"

kit::Rectangle Layout::booth;
kit::Rectangle Layout::boothInner;
kit::Rectangle Layout::boothInnerClip;
kit::Rectangle Layout::boothInnerClamp;
kit::Rectangle Layout::boothOuter;
kit::Rectangle Layout::boothOuterClamp;
kit::Rectangle Layout::desk;
kit::Rectangle Layout::console;
kit::Rectangle Layout::wall;
kit::Rectangle Layout::counter;
kit::Rectangle Layout::border;
kit::Rectangle Layout::give;
kit::Point Layout::shutterSwitch;
kit::Point Layout::stampBar;
kit::Point Layout::reasonSprite;
kit::Point Layout::filer;
kit::Point Layout::slotCenter;
double Layout::counterTopEdgeY = 0;
double Layout::outerFloorMidY = 0;
kit::Point Layout::fingerprintButton;
kit::Point Layout::searchButton;
kit::Point Layout::detainButton;
kit::Rectangle Layout::interrogateButtonRect;
kit::Rectangle Layout::inspectableCounter;
kit::Rectangle Layout::inspectableFace;
kit::Rectangle Layout::inspectableClock;
kit::Rectangle Layout::inspectableWeight;
kit::Point Layout::consoleClock;
kit::Point Layout::consoleTranscriptBolt;
kit::Point Layout::consoleDate;
kit::Point Layout::consoleTravelerCount;
kit::Point Layout::consoleWeight;
bool Layout::consoleWidgetsOverPaper = false;
std::map<std::string, std::shared_ptr<booth::DockPoint>> Layout::dockPoints;
std::optional<kit::Rectangle> Layout::borderCamRectL;
std::optional<kit::Rectangle> Layout::borderCamRectR;
BoothLayout Layout::boothLayout = BoothLayout::OUTER_LEFT;
bool Layout::useInspectMagnifier = false;
bool Layout::headerInEndless = false;
int32_t Layout::endlessScoreboardY = 0;
int32_t Layout::boothHeaderHeight = 0;
std::optional<kit::Rectangle> Layout::grabDeskItemGraceRect;
bool Layout::useFilerBigHandle = false;
double Layout::tranqRifleButtonY = 0;
bool Layout::inspectDiagramFavorDownRight = false;
int32_t Layout::menuItemPaddingY = 0;
int32_t Layout::settingsPadding = 0;
bool Layout::settingsTipsOnTop = false;
Aspect Layout::aspect;
int32_t Layout::pixelWidth = 0;
int32_t Layout::pixelHeight = 0;

namespace {

// The largest k >= 1 with k x (w, h) inside the window.
int32_t wholeScale(int32_t width, int32_t height, int32_t w, int32_t h) {
  int32_t k = 1;
  while (static_cast<int64_t>(width) >= static_cast<int64_t>(w) * (k + 1) &&
         static_cast<int64_t>(height) >= static_cast<int64_t>(h) * (k + 1))
    ++k;
  return k;
}

double floorOf(double v) { return std::floor(v); }

// The outside view's parts that do not depend on where it stands: the
// console's read-outs and the console-relative widgets.
void layOutConsoleReadouts() {
  Layout::consoleClock = {9, 21};
  Layout::consoleTranscriptBolt = {85, 31};
  Layout::consoleDate = {4, 48};
  Layout::consoleTravelerCount = {86, 42};
  Layout::consoleWeight = {164, 34};
}

// The dock points of the rule book, bulletin and transcript, on the console
// strip, with one clamp area shared by all three. On the tall canvas the
// console stands in the middle of the screen, so the transcript rises into
// its slot from below, clipped to the console, instead of dropping in from
// above past the canvas's edge.
void layOutDockPoints(const kit::Rectangle& clamp, bool transcriptFromBelow) {
  using booth::DockPoint;
  using booth::DockPointEntry;
  const kit::Rectangle& c = Layout::console;
  const auto home = [&](double x, double y, double w, double h) {
    // Relative to the console strip, which stands at (0, 166) on the wide canvas.
    return kit::Rectangle(c.x + x, c.y + y - 166, w, h);
  };
  Layout::dockPoints.clear();
  Layout::dockPoints["rules"] =
      std::make_shared<DockPoint>(DockPointEntry::TOP, home(113, 174, 26, 34), clamp);
  Layout::dockPoints["bulletin"] =
      std::make_shared<DockPoint>(DockPointEntry::TOP, home(42, 170, 21, 38), clamp);
  if (transcriptFromBelow) {
    Layout::dockPoints["transcript"] =
        std::make_shared<DockPoint>(DockPointEntry::BOTTOM, home(71, 171, 37, 46), clamp, c);
  } else {
    Layout::dockPoints["transcript"] =
        std::make_shared<DockPoint>(DockPointEntry::TOP, home(71, 171, 37, 46), clamp);
  }
}

// The wide canvas: the outside view left of the desk, the console under the
// wall.
void layOutLandscapeRegions() {
  const int32_t W = Layout::pixelWidth, H = Layout::pixelHeight;
  Layout::boothLayout = BoothLayout::OUTER_LEFT;
  Layout::border = {0, 0, static_cast<double>(Layout::kBorderArtWidth), 103};
  Layout::booth = {0, Layout::border.bottom(), static_cast<double>(W), H - Layout::border.bottom()};
  Layout::wall = {0, 0, 178, 107};
  const kit::Rectangle& wall = Layout::wall;
  Layout::desk = {wall.width, 0, W - wall.width, Layout::booth.height};
  Layout::console = {0, Layout::booth.height - 51, wall.width, 51};
  Layout::counter = {0, 105, wall.width, 73};

  const kit::Rectangle& desk = Layout::desk;
  Layout::boothInner = {desk.x, desk.y - 5000, desk.width + 5000, desk.height + 10000};
  const kit::Rectangle& inner = Layout::boothInner;
  Layout::boothInnerClip = {inner.x + 2, inner.y, inner.width - 2, inner.height};
  Layout::boothOuter = {0, 0, wall.width, Layout::booth.height};
}

// The tall canvas: the outside view (wall and counter, the console beside
// them) in a strip above the desk, which takes the full width below it.
// The wall, counter and console keep their pictures' sizes.
void layOutPortraitRegions() {
  const int32_t W = Layout::pixelWidth, H = Layout::pixelHeight;
  Layout::boothLayout = BoothLayout::OUTER_ABOVE;
  Layout::border = {0, 0, static_cast<double>(Layout::kBorderArtWidth), 103};
  Layout::booth = {0, Layout::border.bottom(), static_cast<double>(W), H - Layout::border.bottom()};
  Layout::wall = {0, 0, 178, 107};
  const kit::Rectangle& wall = Layout::wall;
  Layout::counter = {0, 105, wall.width, 73};
  const double outerHeight = Layout::counter.bottom();
  Layout::desk = {0, outerHeight, static_cast<double>(W), Layout::booth.height - outerHeight};
  const double consoleX = wall.right() + std::max(0.0, floorOf((W - wall.right() - 178) / 2));
  Layout::console = {consoleX, outerHeight - 51, 178, 51};

  const kit::Rectangle& desk = Layout::desk;
  Layout::boothInner = {desk.x - 5000, desk.y, desk.width + 10000, desk.height + 5000};
  const kit::Rectangle& inner = Layout::boothInner;
  Layout::boothInnerClip = {inner.x, inner.y + 2, inner.width, inner.height - 2};
  Layout::boothOuter = {0, 0, static_cast<double>(W), outerHeight};
}

// Everything placed against the regions, the same way on both canvases:
// against the wall, the desk, the counter and the console, each keeping its
// offset from them.
void layOutAgainstRegions() {
  const kit::Rectangle& wall = Layout::wall;
  const kit::Rectangle& desk = Layout::desk;
  const kit::Rectangle& counter = Layout::counter;
  const kit::Rectangle& console = Layout::console;
  const bool outerLeft = Layout::boothLayout == BoothLayout::OUTER_LEFT;

  Layout::outerFloorMidY = wall.y + 145;
  Layout::boothInnerClamp = desk;
  Layout::boothOuterClamp = {0, 0, wall.width, Layout::outerFloorMidY};

  Layout::shutterSwitch = {wall.right() - 28, wall.y + 4};
  Layout::stampBar = {desk.right(), desk.y + 24};
  Layout::reasonSprite = {desk.x + 4, desk.y};
  Layout::filer = {desk.x + 20, desk.bottom()};

  Layout::inspectableCounter = {counter.x + 9, counter.y + 15, 160, 46};
  Layout::inspectableFace = {wall.x + 47, wall.y + 23, 80, 80};
  Layout::inspectableClock = {console.x + 2, console.y + 18, 30, 31};
  Layout::inspectableWeight = {console.x + 146, console.y + 18, 30, 31};

  Layout::fingerprintButton = {desk.width - 95 - 20, desk.y};
  Layout::searchButton = {Layout::fingerprintButton.x - 71 - 15, desk.y};
  Layout::detainButton = {Layout::searchButton.x - 71 - 15, desk.y};
  Layout::interrogateButtonRect = {console.x + 73, console.y - 3, 33, 49};

  Layout::slotCenter = {floorOf(wall.x + wall.width / 2), wall.y + 116};
  Layout::counterTopEdgeY = wall.y + 107;
  Layout::give = {floorOf(wall.x + wall.width / 2) - 50, wall.y, 100, Layout::counterTopEdgeY};

  // The docked items may be dragged over the outside view down to the
  // counter's bottom (178 on both canvases).
  layOutDockPoints({0, 0, Layout::booth.width, counter.bottom()}, !outerLeft);
  layOutConsoleReadouts();

  Layout::tranqRifleButtonY = 113;
  // Under the wall the documents on the desk may pass below the console's
  // read-outs; beside the counter they never reach it.
  Layout::consoleWidgetsOverPaper = outerLeft;
  Layout::useFilerBigHandle = !outerLeft;
  Layout::menuItemPaddingY = 10;
  Layout::settingsPadding = 4;
  Layout::settingsTipsOnTop = false;
  Layout::headerInEndless = false;
  Layout::endlessScoreboardY = 2;
}

// Fingers are larger and cover what lies under them.
void applyTouch() {
  ScreenSettings::setTouch(true, true);
  Layout::useInspectMagnifier = true;
  Layout::inspectDiagramFavorDownRight = true;
  Layout::useFilerBigHandle = true;
  Layout::menuItemPaddingY = 14;
  Layout::settingsPadding = 6;
  Layout::settingsTipsOnTop = true;
}

}  // namespace

void Layout::init() { init(Options()); }

void Layout::initForWindow(int32_t width, int32_t height) { initForWindow(width, height, Options()); }

void Layout::init(const Options& options) {
  const auto stage = Util::get_stage();
  initForWindow(stage ? stage->get_stageWidth() : 0, stage ? stage->get_stageHeight() : 0, options);
}

void Layout::initForWindow(int32_t width, int32_t height, const Options& options) {
  reset();
  const ScreenSize size = findBestScreenSize(
      width, height, options.allowPortrait ? std::nullopt : std::optional(Aspect::_LANDSCAPE()));
  aspect = size.aspect;
  pixelWidth = size.pixelWidth;
  pixelHeight = size.pixelHeight;
  if (aspect.isLandscape()) {
    layOutLandscapeRegions();
  } else {
    layOutPortraitRegions();
  }
  layOutAgainstRegions();
  if (options.touch) applyTouch();
}

Layout::ScreenSize Layout::findBestScreenSize(int32_t width, int32_t height,
                                              const std::optional<Aspect>& wantAspect) {
  const bool landscape = wantAspect ? wantAspect->isLandscape() : width > height;
  if (landscape) {
    return {Aspect::_LANDSCAPE(), wholeScale(width, height, kLandscapePixelWidth, kLandscapePixelHeight),
            kLandscapePixelWidth, kLandscapePixelHeight};
  }
  ScreenSize best{Aspect::_PORTRAIT(3, 4), 0, kPortraitPixelWidth, kPortraitPixelHeight};
  double bestCoverage = 0;
  const double W = width, H = height;
  for (int32_t c = 1; c <= 9; ++c) {
    if (W < kPortraitWidthMin * c || W > kPortraitWidthMax * c) continue;
    const double uw = c * std::floor(W / c);
    const double lo = std::floor(uw / kPortraitAspectRatioMax);
    const double hi = std::floor(uw / kPortraitAspectRatioMin);
    const double ah = c * std::floor(H / c);
    const double uh = std::max(lo, std::min(ah, hi));
    const double coverage = (uh * uw) / (W * H);
    if (coverage > bestCoverage) {
      bestCoverage = coverage;
      best.resMult = c;
      best.pixelWidth = static_cast<int32_t>(std::floor(uw / c));
      best.pixelHeight = static_cast<int32_t>(std::floor(uh / c));
    }
  }
  if (best.resMult == 0) {
    best.pixelWidth = kPortraitPixelWidth;
    best.pixelHeight = kPortraitPixelHeight;
    best.resMult = wholeScale(width, height, kPortraitPixelWidth, kPortraitPixelHeight);
  }
  const int32_t g = Util::getGCD(best.pixelWidth, best.pixelHeight);
  best.aspect = Aspect::_PORTRAIT(best.pixelWidth / g, best.pixelHeight / g);
  return best;
}

int32_t Layout::landOrPort(int32_t landValue, int32_t portValue) {
  return aspect.isLandscape() ? landValue : portValue;
}

void Layout::centerX(kit::DisplayObject& obj, const kit::Rectangle& rect) {
  obj.set_x(std::floor(std::floor(rect.x + rect.width * 0.5) - obj.get_width() * 0.5));
  obj.set_y(rect.y);
}

namespace {
int32_t scaled(int32_t v, int32_t now, int32_t reference) {
  return static_cast<int32_t>(static_cast<int64_t>(v) * now / reference);
}
}  // namespace

int32_t Layout::fromLandX(int32_t x) { return scaled(x, pixelWidth, kLandscapePixelWidth); }
int32_t Layout::fromLandY(int32_t y) { return scaled(y, pixelHeight, kLandscapePixelHeight); }
int32_t Layout::fromPortX(int32_t x) { return scaled(x, pixelWidth, kPortraitPixelWidth); }
int32_t Layout::fromPortY(int32_t y) { return scaled(y, pixelHeight, kPortraitPixelHeight); }

void Layout::reset() {
  booth = boothInner = boothInnerClip = boothInnerClamp = boothOuter = boothOuterClamp = {};
  desk = console = wall = counter = border = give = {};
  shutterSwitch = stampBar = reasonSprite = filer = slotCenter = {};
  counterTopEdgeY = outerFloorMidY = 0;
  fingerprintButton = searchButton = detainButton = {};
  interrogateButtonRect = inspectableCounter = inspectableFace = inspectableClock = inspectableWeight = {};
  consoleClock = consoleTranscriptBolt = consoleDate = consoleTravelerCount = consoleWeight = {};
  consoleWidgetsOverPaper = false;
  dockPoints.clear();
  borderCamRectL.reset();
  borderCamRectR.reset();
  boothLayout = BoothLayout::OUTER_LEFT;
  useInspectMagnifier = false;
  ScreenSettings::setTouch(false, false);
  headerInEndless = false;
  endlessScoreboardY = boothHeaderHeight = 0;
  grabDeskItemGraceRect.reset();
  useFilerBigHandle = false;
  tranqRifleButtonY = 0;
  inspectDiagramFavorDownRight = false;
  menuItemPaddingY = settingsPadding = 0;
  settingsTipsOnTop = false;
  aspect = Aspect();
  pixelWidth = pixelHeight = 0;
}
