#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "ui/Aspect.h"
#include "ui/BoothLayout.h"

namespace booth {
class DockPoint;
}
namespace kit {
class DisplayObject;
}

// The size of the drawing canvas and the place of every region and fixed
// widget of the working screen: one value, made whole for a window
// (forWindow, pure) and never changed field by field. The game object makes
// the one in use at start-up (init, after the renderer check and before the
// game state is made); from then on scenes and screens read it through
// current(). findBestScreenSize chooses the canvas size and the
// whole-number pixel scale for a window; the game shell calls it again on
// every resize and applies the scale and the centring itself.
//
// All lengths are canvas pixels, y down. Booth coordinates have their
// origin at the top-left corner of `booth`, desk coordinates at the left
// edge of `desk`, console coordinates at the top-left corner of `console`.
// Values in brackets below are those of the 570 x 320 canvas.
//
// The wide canvas is the game's own. Two further arrangements sit behind
// the options: the tall canvas (the outside view above the desk, for a
// window taller than wide) and touch input (larger targets, the inspect
// magnifier). Without options the layout is the wide canvas whatever the
// window.
struct Layout {
  // The window-to-canvas choice of findBestScreenSize.
  struct ScreenSize {
    Aspect aspect;
    // Window pixels per canvas pixel, at least 1.
    int32_t resMult = 1;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    bool operator==(const ScreenSize& o) const = default;
  };

  // What init may lay out besides the wide mouse-driven canvas.
  struct Options {
    // Let a window that is not wider than tall have the tall canvas.
    bool allowPortrait = false;
    // The device is a touch screen.
    bool touch = false;
  };

  static constexpr int32_t kLandscapePixelWidth = 570;
  static constexpr int32_t kLandscapePixelHeight = 320;
  static constexpr int32_t kPortraitPixelWidth = 384;
  static constexpr int32_t kPortraitPixelHeight = 512;
  // Portrait width / height lies in [min, max] (height 4/3 to 1.6 widths).
  static constexpr double kPortraitAspectRatioMin = 0.625;
  static constexpr double kPortraitAspectRatioMax = 0.75;
  static constexpr int32_t kPortraitWidthMin = 360;
  static constexpr int32_t kPortraitWidthMax = 400;
  // The width of the border art ("assets/CheckpointBack.png").
  static constexpr int32_t kBorderArtWidth = 720;

  // The booth region, canvas coordinates [(0, 103, 570, 217)].
  kit::Rectangle booth;
  // The inner (desk) side for dragged desk items: the desk widened by 5000
  // away from the outside view [(178, -5000, 5392, 10217)].
  kit::Rectangle boothInner;
  // Clip of items drawn on the inner side: 2 pixels off the outside view's
  // edge [(180, -5000, 5390, 10217)].
  kit::Rectangle boothInnerClip;
  // Where an item on the inner side is clamped: a copy of desk.
  kit::Rectangle boothInnerClamp;
  // The outer side, the view from the entrant's side, and its clip
  // [(0, 0, 178, 217)].
  kit::Rectangle boothOuter;
  // Where an item on the outer side is clamped [(0, 0, 178, 145)].
  kit::Rectangle boothOuterClamp;
  // The desk, booth coordinates [(178, 0, 392, 217)].
  kit::Rectangle desk;
  // The console strip, booth coordinates [(0, 166, 178, 51)].
  kit::Rectangle console;
  // The wall with the window, shutter and curtain, booth coordinates
  // [(0, 0, 178, 107)].
  kit::Rectangle wall;
  // The counter below the window, booth coordinates [(0, 105, 178, 73)].
  kit::Rectangle counter;
  // The border scene's strip at the top of the canvas, as wide as the
  // border art, which the scene scrolls across [(0, 0, 720, 103)].
  kit::Rectangle border;
  // The hand-over area above the counter [(39, 0, 100, 107)].
  kit::Rectangle give;
  kit::Point shutterSwitch;
  // The stamp tray's anchor at the desk's right edge [(570, 24)].
  kit::Point stampBar;
  kit::Point reasonSprite;
  // The filer's anchor at the desk's bottom edge [(184, 217)].
  kit::Point filer;
  // The centre of the document slot in the counter [(89, 116)].
  kit::Point slotCenter;
  double counterTopEdgeY = 0;
  // The middle of the outer floor; lower limit of boothOuterClamp.
  double outerFloorMidY = 0;
  // The drop buttons' x, desk coordinates.
  kit::Point fingerprintButton;
  kit::Point searchButton;
  kit::Point detainButton;
  // The inspect mode's interrogate button and selectable areas, booth
  // coordinates.
  kit::Rectangle interrogateButtonRect;
  kit::Rectangle inspectableCounter;
  kit::Rectangle inspectableFace;
  kit::Rectangle inspectableClock;
  kit::Rectangle inspectableWeight;
  // The height chart on the wall behind the entrant (its heights written at
  // the left), booth coordinates.
  kit::Rectangle inspectableHeight;
  // Read-outs on the console, console coordinates.
  kit::Point consoleClock;
  kit::Point consoleTranscriptBolt;
  kit::Point consoleDate;
  kit::Point consoleTravelerCount;
  kit::Point consoleWeight;
  // The console's read-outs are drawn over documents on the desk.
  bool consoleWidgetsOverPaper = false;
  // Where the rule book, bulletin and transcript dock, by desk item id.
  std::map<std::string, std::shared_ptr<booth::DockPoint>> dockPoints;
  // The border's camera windows inside the booth; used only when both are
  // set. Never set in this game.
  std::optional<kit::Rectangle> borderCamRectL;
  std::optional<kit::Rectangle> borderCamRectR;
  BoothLayout boothLayout = BoothLayout::OUTER_LEFT;
  // Presses in inspect mode go through a magnifier.
  bool useInspectMagnifier = false;
  // Laid out for a touch screen. The layers below read it as
  // ScreenSettings::touch and ScreenSettings::largerTouchTargets (hit areas
  // measured with enlargement grow), which use() sets from it.
  bool touch = false;
  bool headerInEndless = false;
  int32_t endlessScoreboardY = 0;
  // Height of a header strip in the booth scene; 0: none.
  int32_t boothHeaderHeight = 0;
  // Extra grab area for desk items; none.
  std::optional<kit::Rectangle> grabDeskItemGraceRect;
  bool useFilerBigHandle = false;
  double tranqRifleButtonY = 0;
  // The inspect mode's diagrams prefer to open down and to the right.
  bool inspectDiagramFavorDownRight = false;
  int32_t menuItemPaddingY = 0;
  int32_t settingsPadding = 0;
  bool settingsTipsOnTop = false;
  Aspect aspect;
  // The canvas size.
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;

  // The arrangement for a window of width x height window pixels. Without
  // options it is the wide canvas, so every value is the same whatever the
  // window. Pure.
  static Layout forWindow(int32_t width, int32_t height, const Options& options);
  static Layout forWindow(int32_t width, int32_t height) { return forWindow(width, height, Options()); }

  // The layout in use: the one use() last made so (before any, a layout
  // of nothing, every field at its start value).
  static const Layout& current();
  // Makes `layout` the one in use, whole, and hands its touch flags down
  // (ScreenSettings::setTouch).
  static void use(const Layout& layout);
  // use(forWindow(...)) for the stage's current size (the stage of
  // Util::get_stage; a window of 0 x 0 without one) or a given size.
  static void init();
  static void init(const Options& options);
  static void initForWindow(int32_t width, int32_t height);
  static void initForWindow(int32_t width, int32_t height, const Options& options);
  // The canvas and scale for a window of width x height window pixels. No
  // wanted aspect: landscape when wider than tall. Pure.
  static ScreenSize findBestScreenSize(int32_t width, int32_t height,
                                       const std::optional<Aspect>& wantAspect);

  // The helpers below read the layout in use.
  // landValue on the wide canvas, else portValue.
  static int32_t landOrPort(int32_t landValue, int32_t portValue);
  // Centres obj horizontally on rect (whole pixels) and puts it at rect's top.
  static void centerX(kit::DisplayObject& obj, const kit::Rectangle& rect);
  // A length on the 570 x 320 (fromLand) or 384 x 512 (fromPort) reference
  // canvas scaled to the current one, truncated towards zero.
  static int32_t fromLandX(int32_t x);
  static int32_t fromLandY(int32_t y);
  static int32_t fromPortX(int32_t x);
  static int32_t fromPortY(int32_t y);

  // The layout in use back to the one before init (for tests).
  static void reset();
};
