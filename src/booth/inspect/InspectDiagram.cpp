// The picture side of inspect mode: the dark overlay with a window cut
// around each pick, and with two picks the verdict and the lines that join
// both to it, placed where they fit inside the booth.
#include <algorithm>
#include <cmath>

#include "booth/inspect/InspectUi.h"
#include "core/BitmapDataUtil.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "rules/Env.h"
#include "steps/Helper.h"
#include "ui/DiagramButton.h"
#include "ui/DiagramLine.h"
#include "ui/FrameBitmapData.h"
#include "ui/Layout.h"

namespace booth {

namespace {

constexpr int32_t kAlignLeft = 1;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAlignCentre = 3;

kit::Point centreOf(const kit::Rectangle& r) { return kit::Point(r.x + r.width / 2, r.y + r.height / 2); }

// The gap between two rectangles along one axis; 0 when they overlap or
// touch on it.
double gapBetween(double start0, double end0, double start1, double end1) {
  if (end1 <= start0) return start0 - end1;
  if (end0 <= start1) return start1 - end0;
  return 0;
}

const char* verdictTextId(const FactRelationship& relationship) {
  switch (relationship.kind()) {
    case FactRelationship::Kind::AGREE:
      return relationship.cleared() ? "booth_cleared" : "booth_matching";
    case FactRelationship::Kind::DISAGREE:
      return "booth_discrepancy";
    case FactRelationship::Kind::NONE:
      break;
  }
  return "booth_nocorrelation";
}

}  // namespace

void InspectUi::updateOverlay() {
  const auto w = static_cast<int32_t>(Layout::booth.width);
  const auto h = static_cast<int32_t>(Layout::booth.height);
  auto picture = kit::BitmapData::create(w, h, true, kFillColor);
  for (const Inspectable& i : selectedInspectables)
    selectionInnerFrameBitmapData->drawIntoBitmapData(*picture, i.rect);
  for (const Inspectable& i : selectedInspectables)
    selectionOuterFrameBitmapData->drawIntoBitmapData(*picture, i.rect);
  // What the frames paint opaque black is a window in the dark.
  BitmapDataUtil::replaceColor(*picture, 0xFF000000, 0x00000000);
  overlaySprite->get_graphics().clear();
  Util::drawBitmapDataOffsetIntoGraphics(overlaySprite->get_graphics(), picture);

  if (selectedInspectables.size() != 2) {
    diagramStater.go("off");
    return;
  }
  const FactRelationship relationship = getSelectedInspectableFactRelationship();
  if (relationship.kind() == FactRelationship::Kind::DISAGREE) {
    const auto raise = whenErrorFound;
    if (raise) raise(getSelectedInspectableFactPaths());
  }
  // Text ids: booth_nocorrelation booth_matching booth_cleared booth_discrepancy
  discrepancyTextField->set_text(Lang::text.get(verdictTextId(relationship)));
  layoutDiagram();
  diagramStater.go("off", true);
  diagramStater.go("on");
}

void InspectUi::layoutDiagram() {
  const double w = Layout::booth.width;
  const double h = Layout::booth.height;
  pxBitmapFont::PxTextField& text = *discrepancyTextField;
  const double textW = text.finalWidth;
  const double textH = text.finalHeight;
  const double tw = textW + 4;
  const kit::Rectangle r0 = selectionOuterFrameBitmapData->getExpandedForFrame(selectedInspectables[0].rect);
  const kit::Rectangle r1 = selectionOuterFrameBitmapData->getExpandedForFrame(selectedInspectables[1].rect);
  const double hGap = gapBetween(r0.x, r0.right(), r1.x, r1.right());
  const double vGap = gapBetween(r0.y, r0.bottom(), r1.y, r1.bottom());
  const kit::Point c0 = centreOf(r0), c1 = centreOf(r1);
  kit::Point m(std::floor((c0.x + c1.x) / 2), std::floor((c0.y + c1.y) / 2));
  ui::DiagramLine& underline = *diagramLines[2];
  double anchor = 0;

  if (hGap > tw) {
    // Side by side: the verdict centred between them.
    const kit::Rectangle& leftR = r0.x < r1.x ? r0 : r1;
    const kit::Rectangle& rightR = r0.x < r1.x ? r1 : r0;
    m.x = std::floor((leftR.right() + rightR.x) / 2);
  } else if (vGap > textH + 4 && std::abs(std::floor(c0.x) - std::floor(c1.x)) > tw) {
    // One above the other: the verdict centred in the gap.
    const kit::Rectangle& upper = r0.y < r1.y ? r0 : r1;
    const kit::Rectangle& lower = r0.y < r1.y ? r1 : r0;
    m.x = std::floor((std::floor(c0.x) + std::floor(c1.x)) / 2);
    m.y = std::floor((upper.bottom() + lower.y) / 2);
  } else {
    const double minLeft = std::min(r0.x, r1.x), maxRight = std::max(r0.right(), r1.right());
    const double minTop = std::min(r0.y, r1.y), maxBottom = std::max(r0.bottom(), r1.bottom());
    const bool roomL = tw + 20 < minLeft;
    const bool roomR = maxRight < w - (tw + 20);
    const bool roomT = minTop > 50;
    const bool roomB = maxBottom < h - 50;
    char side = 'B';
    if (!Layout::inspectDiagramFavorDownRight) {
      if (vGap < hGap) {
        side = roomT ? 'T' : roomB ? 'B' : roomL ? 'L' : 'R';
      } else {
        side = roomL ? 'L' : roomR ? 'R' : roomT ? 'T' : 'B';
      }
    } else if (vGap < hGap) {
      side = roomB ? 'B' : roomT ? 'T' : roomR ? 'R' : 'L';
    } else {
      side = roomR ? 'R' : roomL ? 'L' : roomB ? 'B' : 'T';
    }
    if (side == 'L') m.x = minLeft - 20;
    if (side == 'R') m.x = maxRight + 20;
    if (side == 'T') m.y = minTop - 20;
    if (side == 'B') m.y = maxBottom + 20;
    const bool vertical = side == 'T' || side == 'B';
    buildCurvedLine(*diagramLines[0], r0, m, vertical);
    buildCurvedLine(*diagramLines[1], r1, m, vertical);
    underline.clearPoints();
    underline.addPoint(m);
    switch (side) {
      case 'L':
        underline.addPoint(kit::Point(m.x - tw, m.y));
        break;
      case 'R':
        underline.addPoint(kit::Point(m.x + tw, m.y));
        break;
      case 'T':
        underline.addPoint(kit::Point(m.x, m.y - 20));
        underline.addPoint(kit::Point(m.x - tw > 0 ? m.x - tw : m.x + tw, m.y - 20));
        break;
      default:
        underline.addPoint(kit::Point(m.x, m.y + 20));
        underline.addPoint(kit::Point(m.x + tw < w ? m.x + tw : m.x - tw, m.y + 20));
        break;
    }
    underline.draw(0);
    const int32_t n = underline.get_numPoints();
    const kit::Point e = underline.getPointAt(n - 1), d = underline.getPointAt(n - 2);
    const double ex = std::floor(e.x), dx = std::floor(d.x);
    if (dx > ex) {
      text.set_alignment(kAlignLeft);
      text.set_x(ex);
    } else {
      text.set_alignment(kAlignRight);
      text.set_x(ex - textW);
    }
    anchor = e.y;
    text.set_y(std::floor(anchor) - 1 - text.get_font()->ascent);
    return;
  }
  buildCurvedLine(*diagramLines[0], r0, m, true);
  buildCurvedLine(*diagramLines[1], r1, m, true);
  underline.clearPoints();
  underline.draw(0);
  text.set_alignment(kAlignCentre);
  text.set_x(std::floor(m.x - textW / 2));
  anchor = m.y;
  text.set_y(std::floor(anchor) - 1 - text.get_font()->ascent);
}

void InspectUi::buildCurvedLine(ui::DiagramLine& line, const kit::Rectangle& rect, const kit::Point& point,
                                bool verticalFirst) {
  const kit::Point c = centreOf(rect);
  kit::Point start;
  std::optional<kit::Point> turn;
  if (verticalFirst) {
    if (rect.y <= point.y && point.y < rect.bottom()) {
      start = kit::Point(c.x > point.x ? rect.x : rect.right(), point.y);
    } else {
      start = kit::Point(c.x, point.y < rect.y ? rect.y : rect.bottom());
      turn = kit::Point(c.x, point.y);
    }
  } else if (rect.x <= point.x && point.x < rect.right()) {
    start = kit::Point(point.x, c.y > point.y ? rect.y : rect.bottom());
  } else {
    start = kit::Point(point.x < rect.x ? rect.x : rect.right(), c.y);
    turn = kit::Point(point.x, c.y);
  }
  line.clearPoints();
  line.addPoint(start);
  if (turn) line.addPoint(*turn);
  line.addPoint(point);
  line.draw(0);
}

double InspectUi::set_diagramT(double x) {
  diagramT_ = x;
  const double a = Util::lerpScale(x, 0, 0.4, 0, 1);
  const double b = Util::lerpScale(x, 0.4, 0.6, 0, 0.999);
  const double c = Util::lerpScale(x, 0.6, 1, 0, 1);
  diagramLines[0]->draw(Util::lerpScale(a, 0, 0.5, 0, 1));
  diagramLines[1]->draw(Util::lerpScale(a, 0, 0.5, 0, 1));
  diagramLines[2]->draw(Util::lerpScale(a, 0.5, 1, 0, 1));
  const double blink = 3 * b;
  discrepancyTextField->set_visible(blink - std::floor(blink) > 0.5);
  if (interrogateButton->enabled) interrogateButton->set_revealT(c);
  return x;
}

bool InspectUi::interrogateEnabled() const {
  const FactRelationship relationship = getSelectedInspectableFactRelationship();
  if (relationship.kind() != FactRelationship::Kind::DISAGREE || !env) return false;
  const OpPtr op = env->getOpForInvalidFactPaths(getSelectedInspectableFactPaths());
  return Helper::getRunOps(op, std::string(kInterrogateId)) != nullptr;
}

}  // namespace booth
