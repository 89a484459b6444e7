/*
 * Builds the inspect mode and runs it on two state machines. The mode machine slides the buttons
 * and the hint, fades the overlay and retracts the frame on closing; the diagram machine moves
 * diagramT, which reveals the comparison. A press, a magnifier's release or a quick inspect ends
 * in selectInspectableAt, which edits the shared list of picks and has updateOverlay redraw from
 * it. Machines, listeners and callbacks capture a bare this, so dispose has to run before the
 * object goes.
 */
#include "booth/inspect/InspectUi.h"

#include <cmath>

#include "booth/inspect/IInspectBooth.h"
#include "booth/inspect/Magnifier.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "rules/Env.h"
#include "ui/DiagramButton.h"
#include "ui/DiagramLine.h"
#include "ui/FrameBitmapData.h"
#include "ui/Layout.h"

namespace booth {

namespace {

// A button sprite showing a picture from the asset pack.
std::shared_ptr<kit::Sprite> pictureButton(const char* path) {
  auto sprite = std::make_shared<kit::Sprite>();
  Util::drawBitmapDataOffsetIntoGraphics(sprite->get_graphics(), Art::getBitmapData(path));
  sprite->set_buttonMode(true);
  sprite->set_useHandCursor(true);
  return sprite;
}

std::shared_ptr<const ui::FrameBitmapData> selectionFrame(const char* path) {
  return std::make_shared<const ui::FrameBitmapData>(*Art::getBitmapData(path), kit::Rectangle(6, 6, 8, 8));
}

}  // namespace

// The order of building matters: the frame is measured from the finished hint and buttons, and the
// machines are built last from their sizes. The last parameter is ignored.
InspectUi::InspectUi(std::shared_ptr<Env> env_, IInspectBooth& booth_, bool /*gateDenial*/)
    : env(std::move(env_)), booth(&booth_) {
  const double w = Layout::current().booth.width;
  const double h = Layout::current().booth.height;
  const auto font = data::Fonts::get("ui_regular");

  overlaySprite = std::make_shared<kit::Sprite>();
  overlaySprite->set_name("inspectUiOverlay");
  for (const char* type : {kit::MouseEvent::MOUSE_DOWN, kit::MouseEvent::RIGHT_MOUSE_DOWN}) {
    eventDisposer.addMouse(*overlaySprite, type, HandlerKey(this, "this_onMouseDown"),
                           [this](kit::MouseEvent& e) { this_onMouseDown(kit::Point(e.stageX, e.stageY)); });
  }
  addChild(overlaySprite);

  instructionsTextField = font->makeTextField();
  instructionsTextField->set_color(0xB42B2B);
  instructionsTextField->set_background(true);
  instructionsTextField->set_backgroundColor(static_cast<int32_t>(0xFF191212));
  instructionsTextField->set_paddingX(5);
  instructionsTextField->set_paddingY(1);
  // The text has to be set before finalHeight and finalWidth are read, here and in buildMachines.
  instructionsTextField->set_text(Lang::text.get("booth_highlight"));
  instructionsTextField->set_y(h - instructionsTextField->finalHeight);
  addChild(instructionsTextField);

  openButtonSprite = pictureButton(kOpenButtonPath);
  openButtonSprite->set_name("inspectUiOpenButton");
  openButtonSprite->set_x(w - openButtonSprite->get_width());
  openButtonSprite->set_y(h - openButtonSprite->get_height());
  eventDisposer.add(*openButtonSprite, kit::MouseEvent::CLICK, HandlerKey(this, "openButton_onClick"),
                    [this](kit::Event&) { openButton_onClick(); });
  addChild(openButtonSprite);

  closeButtonSprite = pictureButton(kCloseButtonPath);
  closeButtonSprite->set_name("inspectUiCloseButton");
  closeButtonSprite->set_x(w - closeButtonSprite->get_width());
  closeButtonSprite->set_y(h - closeButtonSprite->get_height());
  eventDisposer.add(*closeButtonSprite, kit::MouseEvent::CLICK, HandlerKey(this, "closeButton_onClick"),
                    [this](kit::Event&) { closeButton_onClick(); });
  addChild(closeButtonSprite);

  initialScanSprite = std::make_shared<kit::Sprite>();
  initialScanSprite->set_visible(false);
  // The scan is added above the overlay, so it has to ignore the mouse or it could take presses
  // meant for the overlay.
  initialScanSprite->set_mouseEnabled(false);
  addChild(initialScanSprite);

  // The frame along the booth's edges leaves a gap at the bottom right for
  // the hint and the close button; it grows from there as two arms that
  // meet at the top left.
  const auto surroundImage = Art::getBitmapData(kSurroundLinePath);
  const double left = kFrameInset, top = kFrameInset, right = w - kFrameInset, bottom = h - kFrameInset;
  const double openW = openButtonSprite->get_width();
  const double closeH = closeButtonSprite->get_height();
  const std::array<std::vector<kit::Point>, 4> arms = {{
      {{w - openW - instructionsTextField->finalWidth - 4, bottom}, {left, bottom}, {left, bottom - 8}},
      {{left, bottom - 8}, {left, top + 8}},
      {{right, bottom - closeH - 4}, {right, top + 8}},
      {{right, top + 8}, {right, top}, {left, top}, {left, top + 8}},
  }};
  for (size_t i = 0; i < surroundLines.size(); ++i) {
    surroundLines[i] = std::make_shared<ui::DiagramLine>(8, surroundImage);
    for (const kit::Point& p : arms[i]) surroundLines[i]->addPoint(p);
    surroundLines[i]->set_mouseEnabled(false);
    addChild(surroundLines[i]);
  }

  selectionInnerFrameBitmapData = selectionFrame(kSelectionInnerPath);
  selectionOuterFrameBitmapData = selectionFrame(kSelectionOuterPath);

  verdictPlateSprite = std::make_shared<kit::Sprite>();
  verdictPlateSprite->set_mouseEnabled(false);
  verdictPlateSprite->set_visible(false);
  overlaySprite->addChild(verdictPlateSprite);

  const auto lineImage = Art::getBitmapData(kLinePath);
  for (auto& line : diagramLines) {
    line = std::make_shared<ui::DiagramLine>(5, lineImage);
    overlaySprite->addChild(line);
  }

  discrepancyTextField = font->makeTextField();
  discrepancyTextField->set_color(kLineColor);
  discrepancyTextField->set_multiLine(true);
  discrepancyTextField->set_text(Lang::text.get("booth_discrepancy"));
  discrepancyTextField->set_mouseEnabled(false);
  addChild(discrepancyTextField);

  // The hide list takes weak pointers, so the sprites named in it must exist by now; one made
  // later would go in as an empty pointer.
  if (Layout::current().useInspectMagnifier) {
    std::vector<std::weak_ptr<kit::DisplayObject>> hide = {overlaySprite,        initialScanSprite,
                                                           discrepancyTextField, instructionsTextField,
                                                           openButtonSprite,     closeButtonSprite};
    for (const auto& line : surroundLines) hide.push_back(line);
    magnifier = std::make_shared<Magnifier>(booth_, *overlaySprite, hide,
                                            [this](const kit::Point& p) { selectInspectableAt(p); });
    addChild(magnifier);
  }

  interrogateButton = ui::DiagramButton::create(Layout::current().interrogateButtonRect,
                                                Lang::text.get("booth_interrogate"), kInterrogateId);
  interrogateButton->set_name("inspectUiInterrogateButton");
  interrogateButton->set_visible(false);
  interrogateButton->whenClick = [this](ui::DiagramButton&) { interrogateButton_onClick(); };
  addChild(interrogateButton);

  buildMachines(w, h);
  diagramStater.go("off", true);
  stater.go("closed", true);
  updateOverlay();
}

std::shared_ptr<InspectUi> InspectUi::create(std::shared_ptr<Env> env, IInspectBooth& booth,
                                             bool gateDenial) {
  return std::make_shared<InspectUi>(std::move(env), booth, gateDenial);
}

InspectUi::~InspectUi() { dispose(); }

// Sizes are read once and fixed into the targets, so a later change of the hint's text would leave
// its position stale. A button slides to (w, h), the booth's corner, when the other one takes its
// place.
void InspectUi::buildMachines(double w, double h) {
  const double openW = openButtonSprite->get_width(), openH = openButtonSprite->get_height();
  const double closeW = closeButtonSprite->get_width(), closeH = closeButtonSprite->get_height();
  const double hintW = instructionsTextField->finalWidth;

  ::State& closed = stater.addState("closed").setInterpDuration(0.1);
  closed
      .addFunc(TimedFunc::ENTER,
               [this] {
                 diagramStater.go("off");
                 Speaker::play("inspect-close");
                 // The steps that move the scan strip belong to "open", so closing in mid-sweep
                 // would otherwise leave the strip standing.
                 initialScanSprite->set_visible(false);
               })
      .addFunc(TimedFunc::AT_INTERP(1),
               [this] {
                 while (!selectedInspectables.empty()) selectedInspectables.pop_back();
                 // The emptied list reaches the overlay only now, with the fade over; on entry it
                 // would make the windows vanish while the overlay still shows.
                 updateOverlay();
                 for (const auto& line : surroundLines) line->set_visible(false);
               })
      .addTarget(openButtonSprite, {{"visible", Interp::STEP(true, 0)},
                                    {"x", Interp::INVPOW(w - openW, 2)},
                                    {"y", Interp::INVPOW(h - openH, 2)}})
      .addTarget(closeButtonSprite,
                 {{"visible", Interp::STEP(false, 1)}, {"x", Interp::POW(w, 2)}, {"y", Interp::POW(h, 2)}})
      .addTarget(overlaySprite,
                 {{"visible", Interp::STEP(false, 1)}, {"alpha", Interp::LINEAR(0.0).seg(0.5, 1)}})
      .addTarget(instructionsTextField,
                 {{"visible", Interp::STEP(false, 1)}, {"x", Interp::POW(w - openW, 2)}})
      .addTarget(this, {{"surroundT", Interp::LINEAR(0.0)}});

  ::State& open = stater.addState("open").setInterpDuration(0.25);
  // The overlay fades in over the first half of opening (0.125 of 0.25) and out over the second
  // half of closing (0.05 of 0.1). surroundT has no target here: sweepStep drives it over 0.5,
  // twice the length of this interpolation.
  open.addFunc(TimedFunc::ENTER,
               [this] {
                 Speaker::play("inspect-open");
                 generateInitialScan();
                 initialScanSprite->set_visible(false);
                 for (const auto& line : surroundLines) line->set_visible(true);
               })
      .addFunc(TimedFunc::STEP, [this] { sweepStep(); })
      .addTarget(openButtonSprite,
                 {{"visible", Interp::STEP(false, 1)}, {"x", Interp::POW(w, 2)}, {"y", Interp::POW(h, 2)}})
      .addTarget(closeButtonSprite, {{"visible", Interp::STEP(true, 0)},
                                     {"x", Interp::INVPOW(w - closeW, 2)},
                                     {"y", Interp::INVPOW(h - closeH, 2)}})
      .addTarget(overlaySprite,
                 {{"visible", Interp::STEP(true, 0)}, {"alpha", Interp::LINEAR(1.0).seg(0, 0.5)}})
      .addTarget(instructionsTextField,
                 {{"visible", Interp::STEP(true, 0)}, {"x", Interp::POW(w - hintW - openW, 2)}});

  diagramStater.addState("off").setInterpDuration(0.25).addTarget(this, {{"diagramT", Interp::LINEAR(0.0)}});
  diagramStater.addState("on")
      .setInterpDuration(2.0)
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // Settled on entry, because the sound at 0.6 of the reveal (1.2 of 2.0) depends
                 // on it.
                 interrogateButton->enabled = interrogateEnabled();
                 Speaker::play("inspect-diagramon");
               })
      .addFunc(TimedFunc::AT_INTERP(0.6),
               [this] {
                 if (interrogateButton->enabled) Speaker::play("inspect-interrogateon");
               })
      .addTarget(this, {{"diagramT", Interp::LINEAR(1.0)}});
}

// Moves a strip 100 wide from right to left while the state time runs from 0 to 0.5. In a booth
// 500 wide, c = 0 gives 500 to 600 and c = 0.5 gives 200 to 300; c = 1 would give -100 to 0, out
// of sight, so the scan is hidden instead. The frame grows by the same c.
void InspectUi::sweepStep() {
  const double w = Layout::current().booth.width;
  const double h = Layout::current().booth.height;
  const double c = Util::lerpScale(stater.get_stateTime(), 0, 0.5, 0, 1);
  if (c < 1) {
    const double a = std::floor(Util::lerp(w, -100, c));
    const double b = std::floor(Util::lerp(w + 100, 0, c));
    initialScanSprite->set_visible(true);
    // The scroll rectangle brings the strip's left edge to the sprite's origin, and x moves it
    // back, so the outlines stay in place as the strip passes.
    initialScanSprite->set_scrollRect(kit::Rectangle(a, 0, b - a, h));
    initialScanSprite->set_x(a);
  } else {
    initialScanSprite->set_visible(false);
  }
  set_surroundT(c);
}

double InspectUi::set_surroundT(double t) {
  if (t == surroundT_) return t;
  surroundT_ = t;
  const double a = Util::lerpScale(t, 0, 0.5, 0, 1);
  const double b = Util::lerpScale(t, 0.5, 1, 0, 1);
  surroundLines[0]->draw(a);
  surroundLines[2]->draw(a);
  surroundLines[1]->draw(b);
  surroundLines[3]->draw(b);
  return t;
}

bool InspectUi::get_open() const { return overlaySprite->get_visible(); }

bool InspectUi::set_open(bool flag) {
  stater.go(flag ? "open" : "closed");
  return flag;
}

void InspectUi::generateInitialScan() {
  kit::Graphics& g = initialScanSprite->get_graphics();
  g.clear();
  g.lineStyle(1, kLineColor);
  for (const Inspectable& i : booth->getAllVisibleInspectables()) {
    if (!i.selectable) continue;
    kit::Rectangle r = i.rect;
    // Rectangles outside "Booth/" are outlined 2 beyond their edges: x 10 with width 30 is drawn
    // from 8 to 42.
    if (!i.factPath.starts_with("Booth/")) r.inflate(2, 2);
    g.moveTo(r.x, r.y);
    g.lineTo(r.right(), r.y);
    g.lineTo(r.right(), r.bottom());
    g.lineTo(r.x, r.bottom());
    g.lineTo(r.x, r.y);
  }
}

// Keeps the list in pick order, without the same path twice. With A and B held, picking C gives A,
// B, C and then B, C. With "P/Q" and "P/R" held, picking "P" removes both and leaves "P" alone.
void InspectUi::selectInspectableAt(const kit::Point& stagePoint) {
  const std::optional<Inspectable> picked = booth->getInspectable(stagePoint);
  if (!picked || !picked->selectable) return;
  bool dropped = false;
  for (auto it = selectedInspectables.begin(); it != selectedInspectables.end(); ++it) {
    if (it->factPath == picked->factPath) {
      selectedInspectables.erase(it);
      dropped = true;
      break;
    }
  }
  if (dropped) {
    Speaker::play("inspect-unhighlight");
  } else {
    // Runs before the size check, so a relative of the new pick goes rather than the oldest one:
    // with "A" and "P" held, picking "P/Q" leaves "A" and "P/Q".
    std::erase_if(selectedInspectables,
                  [&picked](const Inspectable& s) { return s.isParentOf(*picked) || picked->isParentOf(s); });
    selectedInspectables.push_back(*picked);
    if (selectedInspectables.size() > 2) selectedInspectables.erase(selectedInspectables.begin());
    Speaker::play("inspect-highlight");
  }
  updateOverlay();
}

std::vector<std::string> InspectUi::getSelectedInspectableFactPaths() const {
  std::vector<std::string> paths;
  for (const Inspectable& i : selectedInspectables) paths.push_back(i.factPath);
  return paths;
}

FactRelationship InspectUi::getSelectedInspectableFactRelationship() const {
  if (selectedInspectables.size() != 2 || !env) return FactRelationship::NONE();
  return env->getFactRelationship(selectedInspectables[0].factPath, selectedInspectables[1].factPath);
}

// On magnifier layouts the pick follows when the finger lifts. Picking here as well would select
// the same thing twice, and the second pick would drop it.
void InspectUi::this_onMouseDown(const kit::Point& stagePoint) {
  if (!Layout::current().useInspectMagnifier) selectInspectableAt(stagePoint);
}

void InspectUi::quickInspect(const kit::MouseEvent& event) {
  quickInspectAt(kit::Point(event.stageX, event.stageY));
}

// When open over something selectable, neither branch runs: the pick is left to the overlay's own
// press handling. get_open follows the overlay's visibility, so a call during the closing
// animation still counts as open.
void InspectUi::quickInspectAt(const kit::Point& stagePoint) {
  const std::optional<Inspectable> under = booth->getInspectable(stagePoint);
  const bool selectable = under && under->selectable;
  if (get_open() && !selectable) {
    stater.go("closed");
  } else if (!get_open() && selectable) {
    stater.go("open");
    selectInspectableAt(stagePoint);
  }
}

void InspectUi::openButton_onClick() {
  stater.go("open");
  // Called through a copy, because the callback may clear or replace whenOpen, and a std::function
  // must not be destroyed while it runs.
  const auto raise = whenOpen;
  if (raise) raise();
}

void InspectUi::closeButton_onClick() { stater.go("closed"); }

void InspectUi::interrogateButton_onClick() {
  // A copy for the same reason as in openButton_onClick.
  const auto raise = whenInterrogateClick;
  if (raise) raise();
}

PropValue InspectUi::getProp(const std::string& name) const {
  if (name == "diagramT") return diagramT_;
  if (name == "surroundT") return surroundT_;
  return DisplayProps::get(*this, name);
}

// The machines move diagramT and surroundT by name, so both go through their setters; writing
// surroundT_ directly would leave the frame undrawn. A new animated value needs a branch here and
// in getProp.
void InspectUi::setProp(const std::string& name, const PropValue& value) {
  if (name == "diagramT") {
    set_diagramT(value.asNumber());
  } else if (name == "surroundT") {
    set_surroundT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

// Disposes first, so interrogateButton is handed over with its click callback already cleared.
void InspectUi::listMembers(MemberDisposal& members) {
  dispose();
  members.member("interrogateButton", interrogateButton);
}

// The flag lets listMembers and the destructor both call this. The machines end first, so their
// timed functions no longer run while the rest is taken down. The interrogate button is shared and
// may outlive this object, so its callback is cleared too.
void InspectUi::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stater.dispose();
  diagramStater.dispose();
  eventDisposer.dispose();
  if (magnifier) magnifier->dispose();
  if (interrogateButton) interrogateButton->whenClick = nullptr;
  whenOpen = nullptr;
  whenInterrogateClick = nullptr;
  whenErrorFound = nullptr;
  whenDenialEnabledClick = nullptr;
}

}  // namespace booth
