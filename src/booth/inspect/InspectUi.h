#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/inspect/Inspectable.h"
#include "core/EventDisposer.h"
#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "facts/FactRelationship.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace kit {
class MouseEvent;
}
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class DiagramButton;
class DiagramLine;
class FrameBitmapData;
}  // namespace ui

namespace booth {

class Env;
class IInspectBooth;
class Magnifier;

// The booth's comparison tool. A button in the booth's bottom right corner
// opens it: the booth darkens, a frame runs along its edges, a scan line
// sweeps across and briefly outlines everything that can be picked, and a
// hint shows beside the close button. The player picks inspectables; each
// pick is framed and cut out of the dark overlay, at most two are held, and
// with two the mode asks the rules environment how their facts relate and
// draws a diagram joining both to the verdict (nothing to compare, agree,
// already explained, do not agree), with a Question button when the
// entrant's script answers that discrepancy. A discrepancy is reported at
// once (whenErrorFound).
//
// The booth makes one when the day has inspection, lays it over the booth
// area at (0, 0) of its own display object, binds the callbacks and calls
// quickInspect on a double click. On touch layouts
// (Layout::current().useInspectMagnifier) presses go through a magnifier and pick
// where the finger lifts. Everything draws in the same frame as the click
// that caused it; the reveals then run on the shared state machines.
//
// Mode machine: "closed" (the start) and "open"; diagram machine: "off"
// and "on".
class InspectUi : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  // ARGB: the overlay's half-transparent dark.
  static constexpr uint32_t kFillColor = 0x80191212;
  // RGB: the scan's outlines and the verdict.
  static constexpr int32_t kLineColor = 0xE0E9C7;
  // ARGB: the fill of the plate a verdict lying over a paper is written
  // on, inside a frame of kLineColor a pixel wide.
  static constexpr uint32_t kPlateFillColor = 0xFF191212;
  static constexpr const char* kOpenButtonPath = "assets/InspectButtonOpen.png";
  static constexpr const char* kCloseButtonPath = "assets/InspectButtonClose.png";
  static constexpr const char* kSelectionInnerPath = "assets/InspectSelectionInner.png";
  static constexpr const char* kSelectionOuterPath = "assets/InspectSelectionOuter.png";
  static constexpr const char* kLinePath = "assets/InspectLine.png";
  static constexpr const char* kSurroundLinePath = "assets/InspectSurroundLine.png";
  static constexpr const char* kInterrogateId = "Interrogate";
  // The frame the open mode draws runs this far inside the booth's edges;
  // a verdict keeps kFrameClear pixels away from its lines, on their inner
  // side.
  static constexpr double kFrameInset = 6;
  static constexpr double kFrameClear = 2;
  // A rule's own line in the rule book, and what rules are held against:
  // the counter (a paper not handed over) and the passport's nation.
  static constexpr const char* kRuleLinePrefix = "Rules/Rule";
  static constexpr const char* kCounterPath = "Booth/Counter";
  static constexpr const char* kNationPath = "Passport/Nation";

  // Throws "Font not found: ui_regular" without that font and the asset
  // pack's error for a missing picture. Starts closed ("inspect-close"
  // plays once). `booth` must outlive it.
  InspectUi(std::shared_ptr<Env> env, IInspectBooth& booth, bool gateDenial = false);
  static std::shared_ptr<InspectUi> create(std::shared_ptr<Env> env, IInspectBooth& booth,
                                           bool gateDenial = false);
  ~InspectUi() override;

  std::shared_ptr<Env> env;
  IInspectBooth* booth = nullptr;
  std::vector<Inspectable> selectedInspectables;
  std::shared_ptr<kit::Sprite> openButtonSprite;
  std::shared_ptr<kit::Sprite> closeButtonSprite;
  std::shared_ptr<kit::Sprite> overlaySprite;
  std::shared_ptr<kit::Sprite> initialScanSprite;
  std::shared_ptr<const ui::FrameBitmapData> selectionInnerFrameBitmapData;
  std::shared_ptr<const ui::FrameBitmapData> selectionOuterFrameBitmapData;
  std::array<std::shared_ptr<ui::DiagramLine>, 3> diagramLines;
  std::shared_ptr<ui::DiagramButton> interrogateButton;
  std::shared_ptr<pxBitmapFont::PxTextField> discrepancyTextField;
  // The verdict's backing plate where it lies over a paper (or a field or
  // area on show): under the diagram's lines and the verdict, blinking in
  // with the verdict.
  std::shared_ptr<kit::Sprite> verdictPlateSprite;
  std::shared_ptr<pxBitmapFont::PxTextField> instructionsTextField;
  Stater stater;
  Stater diagramStater;
  EventDisposer eventDisposer;
  std::shared_ptr<Magnifier> magnifier;
  std::array<std::shared_ptr<ui::DiagramLine>, 4> surroundLines;

  // Raised when the player presses the open button.
  std::function<void()> whenOpen;
  // Raised by the Question button.
  std::function<void()> whenInterrogateClick;
  // Raised when a comparison finds a discrepancy, with the two picked fact
  // paths in the order picked.
  std::function<void(const std::vector<std::string>&)> whenErrorFound;
  // Kept for the booth, which binds it; inspect mode never raises it.
  std::function<void()> whenDenialEnabledClick;

  // Whether the overlay shows: from the first frame of an opening to the
  // last of a closing.
  bool get_open() const;
  // Opens or closes (without raising whenOpen).
  bool set_open(bool open);
  // A double click at the event's point: opens and picks there when closed
  // and the point holds a selectable inspectable; closes when open and it
  // holds none.
  void quickInspect(const kit::MouseEvent& event);
  void quickInspectAt(const kit::Point& stagePoint);
  // The selection rule: picking a picked one drops it; otherwise any picked
  // parent or child of the new one goes, the new one is added and the
  // oldest of three goes. Nothing happens over nothing selectable.
  void selectInspectableAt(const kit::Point& stagePoint);
  std::vector<std::string> getSelectedInspectableFactPaths() const;
  // With exactly two picked, how their facts relate; else NONE.
  FactRelationship getSelectedInspectableFactRelationship() const;
  // Outlines every visible selectable inspectable on the scan sprite.
  void generateInitialScan();

  // The comparison diagram (InspectDiagram.cpp).
  // Redraws the overlay with its windows and, with two picked, the verdict
  // and the diagram (restarting its reveal).
  void updateOverlay();
  // Sets a line's points from the edge of a rectangle to a point, turning
  // once; vertical first or horizontal first.
  static void buildCurvedLine(ui::DiagramLine& line, const kit::Rectangle& rect, const kit::Point& point,
                              bool verticalFirst);
  double get_diagramT() const { return diagramT_; }
  double set_diagramT(double t);

  double get_surroundT() const { return surroundT_; }
  double set_surroundT(double t);

  void this_onMouseDown(const kit::Point& stagePoint);
  void openButton_onClick();
  void closeButton_onClick();
  void interrogateButton_onClick();

  // "diagramT", "surroundT" and the display properties.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  void listMembers(MemberDisposal& members) override;
  // Ends the machines, the listeners, the magnifier and the callbacks.
  void dispose();

 private:
  void buildMachines(double w, double h);
  void sweepStep();
  void layoutDiagram();
  bool interrogateEnabled() const;
  // The text id of the verdict on the two picks.
  const char* verdictTextId(const FactRelationship& relationship) const;

  double diagramT_ = 0;
  double surroundT_ = 0;
  // Whether the verdict laid out now wants its plate.
  bool verdictPlated_ = false;
  bool disposed_ = false;
};

}  // namespace booth
