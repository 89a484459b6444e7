// The picture side of inspect mode: the dark overlay with a window cut
// around each pick, and with two picks the verdict and the lines that join
// both to it, placed where they fit inside the booth.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "booth/inspect/IInspectBooth.h"
#include "booth/inspect/InspectUi.h"
#include "core/BitmapDataUtil.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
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

}  // namespace

const char* InspectUi::verdictTextId(const FactRelationship& relationship) const {
  switch (relationship.kind()) {
    case FactRelationship::Kind::AGREE:
      return relationship.cleared() ? "booth_cleared" : "booth_matching";
    case FactRelationship::Kind::DISAGREE:
      return "booth_discrepancy";
    case FactRelationship::Kind::NONE:
      break;
  }
  // A rule of the book picked with something it has nothing to do with:
  // the verdict says what the rule is held against instead. A rule that
  // asks for a paper goes with the empty counter, a rule on nations with
  // the passport's nation.
  if (env) {
    for (const Inspectable& pick : selectedInspectables) {
      if (!pick.factPath.starts_with(kRuleLinePrefix)) continue;
      bool counter = false, nation = false;
      for (const FactGroup& group : env->factGroups) {
        if (!group.hasPath(pick.factPath)) continue;
        counter = counter || group.hasPath(kCounterPath);
        nation = nation || group.hasPath(kNationPath);
      }
      if (counter) return "booth_nocorrelation_counter";
      if (nation) return "booth_nocorrelation_nation";
    }
  }
  return "booth_nocorrelation";
}

void InspectUi::updateOverlay() {
  const auto w = static_cast<int32_t>(Layout::current().booth.width);
  const auto h = static_cast<int32_t>(Layout::current().booth.height);
  auto picture = kit::BitmapData::create(w, h, true, kFillColor);
  for (const Inspectable& i : selectedInspectables)
    selectionInnerFrameBitmapData->drawIntoBitmapData(*picture, i.rect);
  for (const Inspectable& i : selectedInspectables)
    selectionOuterFrameBitmapData->drawIntoBitmapData(*picture, i.rect);
  // What the frames paint opaque black is a window in the dark.
  BitmapDataUtil::replaceColor(*picture, 0xFF000000, 0x00000000);
  overlaySprite->get_graphics().clear();
  Util::drawBitmapDataOffsetIntoGraphics(overlaySprite->get_graphics(), picture);

  // Inspect mode's hint asks for two picks: gone while they are answered.
  instructionsTextField->set_alpha(selectedInspectables.size() == 2 ? 0 : 1);
  if (selectedInspectables.size() != 2) {
    verdictPlated_ = false;
    verdictPlateSprite->set_visible(false);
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

namespace {

// One way to lay the diagram out: where the two lines meet, the underline
// (none when the verdict sits between the picks) and where the verdict's
// text stands.
struct DiagramPlan {
  // The underline's points (none, two or three), kept in the plan itself:
  // a layout tries thousands of plans, and a list on the heap for each
  // cost more than judging it.
  struct Underline {
    kit::Point points[3];
    size_t n = 0;
    void push_back(const kit::Point& p) { points[n++] = p; }
    void emplace_back(double x, double y) { points[n++] = kit::Point(x, y); }
    size_t size() const { return n; }
    const kit::Point& back() const { return points[n - 1]; }
    const kit::Point& operator[](size_t i) const { return points[i]; }
    const kit::Point* begin() const { return points; }
    const kit::Point* end() const { return points + n; }
  };
  kit::Point m;
  bool verticalFirst = true;
  Underline underline;
  int32_t alignment = kAlignCentre;
  double textX = 0;
  double textY = 0;
};

// The two picks (their frames' outer rectangles) and the verdict's text in
// a booth `w` x `h`: the ways the diagram can be laid out.
struct DiagramGeometry {
  DiagramGeometry(double boothW, double boothH, const pxBitmapFont::PxTextField& text,
                  const kit::Rectangle& pick0, const kit::Rectangle& pick1)
      : w(boothW),
        h(boothH),
        room(InspectUi::kFrameInset + 1 + InspectUi::kFrameClear,
             InspectUi::kFrameInset + 1 + InspectUi::kFrameClear,
             boothW - 2 * (InspectUi::kFrameInset + InspectUi::kFrameClear) - 1,
             boothH - 2 * (InspectUi::kFrameInset + InspectUi::kFrameClear) - 1),
        textW(text.finalWidth),
        textH(text.finalHeight),
        ascent(text.get_font()->ascent),
        lift(std::max(0.0, textH - text.get_font()->getFontHeight())),
        tw(textW + 4),
        r0(pick0),
        r1(pick1),
        hGap(gapBetween(r0.x, r0.right(), r1.x, r1.right())),
        vGap(gapBetween(r0.y, r0.bottom(), r1.y, r1.bottom())),
        c0(centreOf(r0)),
        c1(centreOf(r1)),
        mean(std::floor((c0.x + c1.x) / 2), std::floor((c0.y + c1.y) / 2)),
        minLeft(std::min(r0.x, r1.x)),
        maxRight(std::max(r0.right(), r1.right())),
        minTop(std::min(r0.y, r1.y)),
        maxBottom(std::max(r0.bottom(), r1.bottom())) {}

  // The plan of one layout: 'H' between picks side by side, 'V' between
  // picks one above the other, or a side (L, R, T, B) the verdict goes to,
  // `away` pixels beyond the picks and moved `along` that side.
  DiagramPlan plan(char side, double away = 20, double along = 0) const;
  // The plan of a layout whose lines meet at `m`, the verdict on an
  // underline that runs from there to the right or to the left.
  DiagramPlan planAt(const kit::Point& m, bool rightwards) const;
  // The verdict's place at the end of the plan's underline: its baseline a
  // pixel above it, running from the end back along it.
  void placeOnUnderline(DiagramPlan& out) const;
  // The layouts in the order they are wanted: between the picks when they
  // leave room, then the sides of `order` with room (none with room: its
  // last).
  std::vector<char> wantedSides(const char* order) const;
  // Whether the plan's verdict and its underline lie inside the frame the
  // open mode draws along the booth's edges, clear of its lines, and the
  // verdict clear of `rects`.
  bool clearOf(const DiagramPlan& p, const std::vector<kit::Rectangle>& rects) const {
    return insideFrame(p) && clearOfRects(p, rects);
  }
  // The two halves of that: inside the frame, and the verdict clear of
  // `rects`.
  bool insideFrame(const DiagramPlan& p) const {
    kit::Rectangle drawn = textArea(p);
    for (const kit::Point& point : p.underline)
      drawn = drawn.unionWith(kit::Rectangle(point.x, point.y, 1, 1));
    return room.containsRect(drawn);
  }
  bool clearOfRects(const DiagramPlan& p, const std::vector<kit::Rectangle>& rects) const {
    const kit::Rectangle area = textArea(p);
    return std::none_of(rects.begin(), rects.end(),
                        [&](const kit::Rectangle& r) { return r.intersects(area); });
  }
  kit::Rectangle textArea(const DiagramPlan& p) const { return {p.textX - 1, p.textY, textW + 2, textH}; }

  const double w, h;
  // Inside the frame, kFrameClear pixels from its lines (a pixel wide, on
  // the rows and columns kFrameInset from the booth's edges).
  const kit::Rectangle room;
  const double textW, textH, ascent;
  // How far the first line's baseline stands above the last one's: a
  // verdict of several lines sits above its underline (or the point the
  // lines meet at) with its last line.
  const double lift;
  // The underline's length.
  const double tw;
  const kit::Rectangle r0, r1;
  const double hGap, vGap;
  const kit::Point c0, c1, mean;
  const double minLeft, maxRight, minTop, maxBottom;
};

DiagramPlan DiagramGeometry::plan(char side, double away, double along) const {
  DiagramPlan out;
  out.m = mean;
  if (side == 'H' || side == 'V') {
    if (side == 'H') {
      const kit::Rectangle& leftR = r0.x < r1.x ? r0 : r1;
      const kit::Rectangle& rightR = r0.x < r1.x ? r1 : r0;
      out.m.x = std::floor((leftR.right() + rightR.x) / 2);
    } else {
      const kit::Rectangle& upper = r0.y < r1.y ? r0 : r1;
      const kit::Rectangle& lower = r0.y < r1.y ? r1 : r0;
      out.m.x = std::floor((std::floor(c0.x) + std::floor(c1.x)) / 2);
      out.m.y = std::floor((upper.bottom() + lower.y) / 2);
    }
    out.textX = std::floor(out.m.x - textW / 2);
    out.textY = std::floor(out.m.y) - 1 - ascent - lift;
    return out;
  }
  kit::Point& m = out.m;
  if (side == 'L') m.x = minLeft - away;
  if (side == 'R') m.x = maxRight + away;
  if (side == 'T') m.y = minTop - away;
  if (side == 'B') m.y = maxBottom + away;
  if (side == 'L' || side == 'R') m.y += along;
  if (side == 'T' || side == 'B') m.x += along;
  out.verticalFirst = side == 'T' || side == 'B';
  out.underline.push_back(m);
  switch (side) {
    case 'L':
      out.underline.emplace_back(m.x - tw, m.y);
      break;
    case 'R':
      out.underline.emplace_back(m.x + tw, m.y);
      break;
    case 'T':
      out.underline.emplace_back(m.x, m.y - 20);
      out.underline.emplace_back(m.x - tw > 0 ? m.x - tw : m.x + tw, m.y - 20);
      break;
    default:
      out.underline.emplace_back(m.x, m.y + 20);
      out.underline.emplace_back(m.x + tw < w ? m.x + tw : m.x - tw, m.y + 20);
      break;
  }
  placeOnUnderline(out);
  return out;
}

DiagramPlan DiagramGeometry::planAt(const kit::Point& m, bool rightwards) const {
  DiagramPlan out;
  out.m = m;
  out.verticalFirst = false;
  out.underline.push_back(m);
  out.underline.emplace_back(rightwards ? m.x + tw : m.x - tw, m.y);
  placeOnUnderline(out);
  return out;
}

void DiagramGeometry::placeOnUnderline(DiagramPlan& out) const {
  const kit::Point e = out.underline.back(), d = out.underline[out.underline.size() - 2];
  const double ex = std::floor(e.x), dx = std::floor(d.x);
  out.alignment = dx > ex ? kAlignLeft : kAlignRight;
  out.textX = dx > ex ? ex : ex - textW;
  out.textY = std::floor(e.y) - 1 - ascent - lift;
}

std::vector<char> DiagramGeometry::wantedSides(const char* order) const {
  std::vector<char> sides;
  if (hGap > tw) {
    sides.push_back('H');
  } else if (vGap > textH + 4 && std::abs(std::floor(c0.x) - std::floor(c1.x)) > tw) {
    sides.push_back('V');
  }
  const bool roomL = tw + 20 < minLeft;
  const bool roomR = maxRight < w - (tw + 20);
  const bool roomT = minTop > 50;
  const bool roomB = maxBottom < h - 50;
  for (const char* side = order; *side != 0; ++side) {
    const bool room = *side == 'L' ? roomL : *side == 'R' ? roomR : *side == 'T' ? roomT : roomB;
    if (room) sides.push_back(*side);
  }
  if (sides.empty()) sides.push_back(order[3]);
  return sides;
}

// What the verdict keeps clear of: what it must never cover (`kept`: the
// picks, the question button, inspect mode's hint and close button, the
// booth's controls), the fields and fixed areas on show (`fields`), the
// documents on show as a whole (`wholes`) and every word printed on them
// (`words`).
struct DiagramObstacles {
  std::vector<kit::Rectangle> kept;
  std::vector<kit::Rectangle> fields;
  std::vector<kit::Rectangle> wholes;
  std::vector<kit::Rectangle> words;
};

// The first layout whose verdict lies inside the frame clear of everything
// it keeps clear of; else the first clear of every word printed on the
// documents and of the fields and areas (on a desk full of papers); else
// the first clear of the fields and areas; else the first clear of what it
// must never cover; else the first inside the frame at all; none: the
// first. The layouts of `sides` are tried first; when none of them is
// clear, the verdict may also go further out on any side of `order` and
// slide along it, the nearest place first, and last the lines may meet
// anywhere inside the frame. So the verdict is never written over another
// text where it can help, and never over the frame.
DiagramPlan choosePlan(const DiagramGeometry& g, const std::vector<char>& sides, const char* order,
                       const DiagramObstacles& o) {
  // The tests, the strictest first, each one asking what the next asks and
  // more: a plan's rank is the first it passes (kRanks: none). The plans
  // are judged in the order they are wanted, each once, and the first of
  // the best rank wins; the first that passes the strictest ends the
  // search.
  constexpr int32_t kRanks = 5;
  const auto rankOf = [&](const DiagramPlan& p) {
    if (!g.insideFrame(p)) return kRanks;
    if (!g.clearOfRects(p, o.kept)) return 4;
    if (!g.clearOfRects(p, o.fields)) return 3;
    if (!g.clearOfRects(p, o.words)) return 2;
    if (!g.clearOfRects(p, o.wholes)) return 1;
    return 0;
  };
  std::optional<DiagramPlan> first, best[kRanks];
  // Whether the plan is the one: it passes the strictest test.
  const auto judge = [&](const DiagramPlan& p) {
    if (!first) first = p;
    const int32_t rank = rankOf(p);
    if (rank < kRanks && !best[rank]) best[rank] = p;
    return rank == 0;
  };
  for (const char side : sides)
    if (const DiagramPlan p = g.plan(side); judge(p)) return p;
  {
    // None of those is clear of everything: further out, every side, 20 to
    // 200 pixels beyond the picks, moved up to 200 pixels along it, the
    // smallest move first.
    struct Place {
      double cost;
      char side;
      double away, along;
    };
    std::vector<Place> places;
    for (const char* side = order; *side != 0; ++side) {
      for (double away = 20; away <= 200; away += 10) {
        for (double along = -200; along <= 200; along += 10) {
          places.push_back({away + std::abs(along), *side, away, along});
        }
      }
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.cost < b.cost; });
    for (const Place& place : places)
      if (const DiagramPlan p = g.plan(place.side, place.away, place.along); judge(p)) return p;
    // Last, any meeting point inside the frame outside the picks, the
    // nearest to their middle first: picks far apart may leave no room
    // around them both for a verdict of two lines.
    // Every 10 pixels, and where the underline ends against the frame on
    // either side; the underline runs away from the picks' middle first.
    struct Meeting {
      double cost;
      kit::Point m;
      bool rightwards;
    };
    std::vector<Meeting> meetings;
    for (double y = InspectUi::kFrameInset + 10; y < g.h - InspectUi::kFrameInset; y += 10) {
      std::vector<double> xs = {std::ceil(g.room.x + 1 + g.tw), std::floor(g.room.right() - 1 - g.tw)};
      for (double x = InspectUi::kFrameInset + 10; x < g.w - InspectUi::kFrameInset; x += 10) xs.push_back(x);
      for (const double x : xs) {
        if (g.r0.contains(x, y) || g.r1.contains(x, y)) continue;
        const double cost = std::abs(x - g.mean.x) + std::abs(y - g.mean.y);
        meetings.push_back({cost, kit::Point(x, y), x >= g.mean.x});
        meetings.push_back({cost + 20, kit::Point(x, y), x < g.mean.x});
      }
    }
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const Meeting& a, const Meeting& b) { return a.cost < b.cost; });
    for (const Meeting& meeting : meetings)
      if (const DiagramPlan p = g.planAt(meeting.m, meeting.rightwards); judge(p)) return p;
  }
  for (const auto& plan : best)
    if (plan) return *plan;
  return *first;
}

}  // namespace

void InspectUi::layoutDiagram() {
  pxBitmapFont::PxTextField& text = *discrepancyTextField;
  const DiagramGeometry g(Layout::current().booth.width, Layout::current().booth.height, text,
                          selectionOuterFrameBitmapData->getExpandedForFrame(selectedInspectables[0].rect),
                          selectionOuterFrameBitmapData->getExpandedForFrame(selectedInspectables[1].rect));
  const char* order = nullptr;
  if (!Layout::current().inspectDiagramFavorDownRight) {
    order = g.vGap < g.hGap ? "TBLR" : "LRTB";
  } else {
    order = g.vGap < g.hGap ? "BTRL" : "RLBT";
  }
  const std::vector<char> sides = g.wantedSides(order);

  DiagramObstacles obstacles;
  obstacles.kept = {g.r0, g.r1};
  // The Question button that comes with this verdict: its label over its
  // outline, which the verdict must not touch either.
  if (interrogateButton && interrogateEnabled()) {
    const pxBitmapFont::PxTextField& label = *interrogateButton->textField;
    const kit::Rectangle& r = Layout::current().interrogateButtonRect;
    const double ox = interrogateButton->get_x(), oy = interrogateButton->get_y();
    const double top = oy + label.get_y() - 2;
    const double left = ox + std::min(r.x, label.get_x() - 3);
    const double right = ox + std::max(r.right(), label.get_x() + label.finalWidth + 3);
    obstacles.kept.emplace_back(left, top, right - left, oy + r.bottom() - top);
  }
  // Inspect mode's own hint and its close button at the bottom right, where
  // the open mode shows them: a verdict over them would bury the hint.
  {
    const double hintW = instructionsTextField->finalWidth, hintH = instructionsTextField->finalHeight;
    const double buttonW = openButtonSprite->get_width();
    const double closeW = closeButtonSprite->get_width(), closeH = closeButtonSprite->get_height();
    obstacles.kept.emplace_back(g.w - hintW - buttonW, g.h - hintH, hintW, hintH);
    obstacles.kept.emplace_back(g.w - closeW, g.h - closeH, closeW, closeH);
  }
  if (booth) {
    for (const Inspectable& shown : booth->getAllVisibleInspectables()) {
      // A document as a whole has its id for its fact path.
      (shown.factPath.find('/') != std::string::npos ? obstacles.fields : obstacles.wholes)
          .push_back(shown.rect);
    }
    obstacles.words = booth->getPrintedWords();
    // The shutter switch and its hint stay clear to read and to click.
    const std::vector<kit::Rectangle> controls = booth->getControls();
    obstacles.kept.insert(obstacles.kept.end(), controls.begin(), controls.end());
  }
  const DiagramPlan chosen = choosePlan(g, sides, order, obstacles);

  buildCurvedLine(*diagramLines[0], g.r0, chosen.m, chosen.verticalFirst);
  buildCurvedLine(*diagramLines[1], g.r1, chosen.m, chosen.verticalFirst);
  ui::DiagramLine& underline = *diagramLines[2];
  underline.clearPoints();
  for (const kit::Point& point : chosen.underline) underline.addPoint(point);
  underline.draw(0);
  text.set_alignment(chosen.alignment);
  text.set_x(chosen.textX);
  text.set_y(chosen.textY);

  // Over a paper, or a field or area on show, the verdict is written on a
  // plate of its own: a dim fill inside a frame a pixel wide, a pixel of
  // air round the words.
  kit::Rectangle ink;
  if (const auto& picture = text.get_bitmapData()) ink = picture->getColorBoundsRect(0xFF000000, 0, false);
  kit::Rectangle plate(std::floor(chosen.textX + ink.x) - 2, std::floor(chosen.textY + ink.y) - 2,
                       ink.width + 4, ink.height + 4);
  verdictPlated_ = false;
  for (const auto* rects : {&obstacles.wholes, &obstacles.fields, &obstacles.words}) {
    for (const kit::Rectangle& r : *rects) verdictPlated_ = verdictPlated_ || r.intersects(plate);
  }
  kit::Graphics& drawn = verdictPlateSprite->get_graphics();
  drawn.clear();
  if (verdictPlated_) {
    drawn.beginFill(static_cast<uint32_t>(kLineColor), 1);
    drawn.drawRect(plate.x, plate.y, plate.width, plate.height);
    drawn.endFill();
    drawn.beginFill(kPlateFillColor & 0xFFFFFFu, 1);
    drawn.drawRect(plate.x + 1, plate.y + 1, plate.width - 2, plate.height - 2);
    drawn.endFill();
  }
  verdictPlateSprite->set_visible(false);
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
  verdictPlateSprite->set_visible(verdictPlated_ && discrepancyTextField->get_visible());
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
