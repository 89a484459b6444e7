#include "ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/DisplayObject.h"
#include "kit/Stage.h"
#include "ui/DockPoint.h"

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
void layOutConsoleReadouts(Layout& l) {
  l.consoleClock = {9, 21};
  l.consoleTranscriptBolt = {85, 31};
  l.consoleDate = {4, 48};
  l.consoleTravelerCount = {86, 42};
  l.consoleWeight = {164, 34};
}

// The dock points of the rule book, bulletin and transcript, on the console
// strip, with one clamp area shared by all three. On the tall canvas the
// console stands in the middle of the screen, so the transcript rises into
// its slot from below, clipped to the console, instead of dropping in from
// above past the canvas's edge.
void layOutDockPoints(Layout& l, const kit::Rectangle& clamp, bool transcriptFromBelow) {
  using booth::DockPoint;
  using booth::DockPointEntry;
  const kit::Rectangle& c = l.console;
  const auto home = [&](double x, double y, double w, double h) {
    // Relative to the console strip, which stands at (0, 166) on the wide canvas.
    return kit::Rectangle(c.x + x, c.y + y - 166, w, h);
  };
  l.dockPoints.clear();
  l.dockPoints["rules"] = std::make_shared<DockPoint>(DockPointEntry::TOP, home(113, 174, 26, 34), clamp);
  l.dockPoints["bulletin"] = std::make_shared<DockPoint>(DockPointEntry::TOP, home(42, 170, 21, 38), clamp);
  if (transcriptFromBelow) {
    l.dockPoints["transcript"] =
        std::make_shared<DockPoint>(DockPointEntry::BOTTOM, home(71, 171, 37, 46), clamp, c);
  } else {
    l.dockPoints["transcript"] =
        std::make_shared<DockPoint>(DockPointEntry::TOP, home(71, 171, 37, 46), clamp);
  }
}

// The wide canvas: the outside view left of the desk, the console under the
// wall.
void layOutLandscapeRegions(Layout& l) {
  const int32_t W = l.pixelWidth, H = l.pixelHeight;
  l.boothLayout = BoothLayout::OUTER_LEFT;
  l.border = {0, 0, static_cast<double>(Layout::kBorderArtWidth), 103};
  l.booth = {0, l.border.bottom(), static_cast<double>(W), H - l.border.bottom()};
  l.wall = {0, 0, 178, 107};
  const kit::Rectangle& wall = l.wall;
  l.desk = {wall.width, 0, W - wall.width, l.booth.height};
  l.console = {0, l.booth.height - 51, wall.width, 51};
  l.counter = {0, 105, wall.width, 73};

  const kit::Rectangle& desk = l.desk;
  l.boothInner = {desk.x, desk.y - 5000, desk.width + 5000, desk.height + 10000};
  const kit::Rectangle& inner = l.boothInner;
  l.boothInnerClip = {inner.x + 2, inner.y, inner.width - 2, inner.height};
  l.boothOuter = {0, 0, wall.width, l.booth.height};
}

// The tall canvas: the outside view (wall and counter, the console beside
// them) in a strip above the desk, which takes the full width below it.
// The wall, counter and console keep their pictures' sizes.
void layOutPortraitRegions(Layout& l) {
  const int32_t W = l.pixelWidth, H = l.pixelHeight;
  l.boothLayout = BoothLayout::OUTER_ABOVE;
  l.border = {0, 0, static_cast<double>(Layout::kBorderArtWidth), 103};
  l.booth = {0, l.border.bottom(), static_cast<double>(W), H - l.border.bottom()};
  l.wall = {0, 0, 178, 107};
  const kit::Rectangle& wall = l.wall;
  l.counter = {0, 105, wall.width, 73};
  const double outerHeight = l.counter.bottom();
  l.desk = {0, outerHeight, static_cast<double>(W), l.booth.height - outerHeight};
  const double consoleX = wall.right() + std::max(0.0, floorOf((W - wall.right() - 178) / 2));
  l.console = {consoleX, outerHeight - 51, 178, 51};

  const kit::Rectangle& desk = l.desk;
  l.boothInner = {desk.x - 5000, desk.y, desk.width + 10000, desk.height + 5000};
  const kit::Rectangle& inner = l.boothInner;
  l.boothInnerClip = {inner.x, inner.y + 2, inner.width, inner.height - 2};
  l.boothOuter = {0, 0, static_cast<double>(W), outerHeight};
}

// Everything placed against the regions, the same way on both canvases:
// against the wall, the desk, the counter and the console, each keeping its
// offset from them.
void layOutAgainstRegions(Layout& l) {
  const kit::Rectangle& wall = l.wall;
  const kit::Rectangle& desk = l.desk;
  const kit::Rectangle& counter = l.counter;
  const kit::Rectangle& console = l.console;
  const bool outerLeft = l.boothLayout == BoothLayout::OUTER_LEFT;

  l.outerFloorMidY = wall.y + 145;
  l.boothInnerClamp = desk;
  l.boothOuterClamp = {0, 0, wall.width, l.outerFloorMidY};

  l.shutterSwitch = {wall.right() - 28, wall.y + 4};
  l.stampBar = {desk.right(), desk.y + 24};
  l.reasonSprite = {desk.x + 4, desk.y};
  // Near the desk's left edge: the open drawer leaves the desk beside it
  // room for the widest paper, the rule book (260), whole.
  l.filer = {desk.x + 6, desk.bottom()};

  l.inspectableCounter = {counter.x + 9, counter.y + 15, 160, 46};
  l.inspectableFace = {wall.x + 47, wall.y + 23, 80, 80};
  l.inspectableClock = {console.x + 2, console.y + 18, 30, 31};
  l.inspectableWeight = {console.x + 146, console.y + 18, 30, 31};
  l.inspectableHeight = {wall.x + 5, wall.y + 6, 41, 56};

  l.fingerprintButton = {desk.width - 95 - 20, desk.y};
  l.searchButton = {l.fingerprintButton.x - 71 - 15, desk.y};
  l.detainButton = {l.searchButton.x - 71 - 15, desk.y};
  l.interrogateButtonRect = {console.x + 73, console.y - 3, 33, 49};

  l.slotCenter = {floorOf(wall.x + wall.width / 2), wall.y + 116};
  l.counterTopEdgeY = wall.y + 107;
  l.give = {floorOf(wall.x + wall.width / 2) - 50, wall.y, 100, l.counterTopEdgeY};

  // The docked items may be dragged over the outside view down to the
  // counter's bottom (178 on both canvases).
  layOutDockPoints(l, {0, 0, l.booth.width, counter.bottom()}, !outerLeft);
  layOutConsoleReadouts(l);

  l.tranqRifleButtonY = 113;
  // Under the wall the documents on the desk may pass below the console's
  // read-outs; beside the counter they never reach it.
  l.consoleWidgetsOverPaper = outerLeft;
  l.useFilerBigHandle = !outerLeft;
  l.menuItemPaddingY = 10;
  l.settingsPadding = 4;
  l.settingsTipsOnTop = false;
  l.headerInEndless = false;
  l.endlessScoreboardY = 2;
}

// Fingers are larger and cover what lies under them.
void applyTouch(Layout& l) {
  l.touch = true;
  l.useInspectMagnifier = true;
  l.inspectDiagramFavorDownRight = true;
  l.useFilerBigHandle = true;
  l.menuItemPaddingY = 14;
  l.settingsPadding = 6;
  l.settingsTipsOnTop = true;
}

}  // namespace

namespace {

// The layout in use.
Layout& inUse() {
  static Layout layout;
  return layout;
}

}  // namespace

const Layout& Layout::current() { return inUse(); }

void Layout::use(const Layout& layout) {
  inUse() = layout;
  ScreenSettings::setTouch(layout.touch, layout.touch);
}

void Layout::init() { init(Options()); }

void Layout::initForWindow(int32_t width, int32_t height) { initForWindow(width, height, Options()); }

void Layout::init(const Options& options) {
  const auto stage = Util::get_stage();
  initForWindow(stage ? stage->get_stageWidth() : 0, stage ? stage->get_stageHeight() : 0, options);
}

void Layout::initForWindow(int32_t width, int32_t height, const Options& options) {
  use(forWindow(width, height, options));
}

Layout Layout::forWindow(int32_t width, int32_t height, const Options& options) {
  Layout l;
  const ScreenSize size = findBestScreenSize(
      width, height, options.allowPortrait ? std::nullopt : std::optional(Aspect::_LANDSCAPE()));
  l.aspect = size.aspect;
  l.pixelWidth = size.pixelWidth;
  l.pixelHeight = size.pixelHeight;
  if (l.aspect.isLandscape()) {
    layOutLandscapeRegions(l);
  } else {
    layOutPortraitRegions(l);
  }
  layOutAgainstRegions(l);
  if (options.touch) applyTouch(l);
  return l;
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
  return current().aspect.isLandscape() ? landValue : portValue;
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

int32_t Layout::fromLandX(int32_t x) { return scaled(x, current().pixelWidth, kLandscapePixelWidth); }
int32_t Layout::fromLandY(int32_t y) { return scaled(y, current().pixelHeight, kLandscapePixelHeight); }
int32_t Layout::fromPortX(int32_t x) { return scaled(x, current().pixelWidth, kPortraitPixelWidth); }
int32_t Layout::fromPortY(int32_t y) { return scaled(y, current().pixelHeight, kPortraitPixelHeight); }

void Layout::reset() { use(Layout()); }
