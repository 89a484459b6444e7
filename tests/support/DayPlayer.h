#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/DropButton.h"
#include "booth/paper/Paper.h"
#include "booth/scene/StampBarTray.h"
#include "booth/stamps/Stamp.h"
#include "booth/stamps/StampBar.h"
#include "border/Border.h"
#include "data/Feature.h"
#include "devtools/SoakTaps.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "kit/headless/HeadlessApp.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "shell/Game.h"
#include "shell/screen/ScreenManager.h"
#include "shell/screen/day/DayScreen.h"
#include "support/DayDriver.h"
#include "support/Referee.h"
#include "ui/Button.h"
#include "ui/Layout.h"

// A scripted player of a working day through the real game object on the
// headless app: he clicks the booth button on the street when it blinks,
// drags each document the entrant hands over from the counter onto the
// desk, reads the desk as the inspector sees it, lets the referee
// (support/Referee.h) decide, stamps the documents, drags them back over
// the counter, and waits for the entrant to go. Every frame is a whole game
// frame (Game::step); every press and drag is a pointer event on the stage.
//
// He opens the stamp tray with a click on its bar, slides each document
// under the stamp of his decision and presses the stamp's handle. One thing
// he does not do with the pointer: a question the referee wants asked goes
// to the engine as the inspect mode would put it.
class DayPlayer {
 public:
  using Play = DayDriver::Play;
  using Visit = DayDriver::Visit;

  DayPlayer(Game& game, kit::HeadlessApp& app) : game_(game), app_(app) {}

  screen::DayScreen* page() const {
    return dynamic_cast<screen::DayScreen*>(game_.screens().gameScreen().get());
  }
  booth::Booth& booth() const { return *page()->booth; }
  border::Border& border() const { return *page()->border; }
  std::string state() const { return page() && page()->booth ? booth().get_stateName() : std::string("-"); }

  // Frames until the test holds (at most `limit`); whether it came.
  bool until(const std::function<bool()>& test, int limit = 60 * 60) {
    for (int i = 0; i < limit; ++i) {
      if (test()) return true;
      game_.step();
      noteState();
      if (eachFrame) eachFrame();
    }
    return test();
  }
  // Called after each frame that until() steps: a test that watches the
  // screen as the day goes on.
  std::function<void()> eachFrame;

  // The middle of an object on the stage, in whole pixels.
  static kit::Point middleOf(const kit::DisplayObject& object) { return SoakTaps::middleOf(object); }
  void click(const kit::Point& at) {
    app_.move(at.x, at.y);
    game_.step();
    app_.click(at.x, at.y);
    game_.step();
  }
  // A drag with the mouse over a few frames.
  void drag(const kit::Point& from, const kit::Point& to, int steps = 8) {
    app_.move(from.x, from.y);
    app_.press(from.x, from.y);
    game_.step();
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      app_.move(std::floor(from.x + (to.x - from.x) * t), std::floor(from.y + (to.y - from.y) * t));
      game_.step();
    }
    // The item follows the pointer at its own pace: held there a moment.
    for (int i = 0; i < 10; ++i) {
      app_.move(to.x, to.y);
      game_.step();
    }
    app_.release(to.x, to.y);
    game_.step();
  }

  // A point of the document's look (its open page on the desk, else its
  // closed picture) that a press reaches, nothing lying over it, outside
  // `avoid`: the one nearest `near` (by default the middle of its top
  // edge). None when it is all covered.
  std::optional<kit::Point> gripOf(const booth::Paper& paper, const kit::Rectangle& avoid = {},
                                   std::optional<kit::Point> near = std::nullopt) const {
    kit::Stage* stage = game_.get_stage();
    if (stage == nullptr) return std::nullopt;
    return SoakTaps::gripOf(*stage, paper, avoid, near);
  }

  // Documents lying over this one (on the desk or on the counter) are
  // carried aside onto the desk, one by one, until a part of it shows;
  // whether one does.
  bool uncover(booth::Paper& paper) {
    const kit::Rectangle desk = booth().get_deskBounds();
    for (int32_t tries = 0; tries < 6 && !gripOf(paper); ++tries) {
      const booth::DeskItem& item = *paper.deskItem;
      const kit::Point middle = middleOf(
          item.isOnDesk() ? static_cast<const kit::DisplayObject&>(item.openPage()) : item.closedLook());
      booth::Paper* over = nullptr;
      for (const kit::DisplayObject* t = game_.get_stage()->findMouseTarget(middle.x, middle.y);
           t != nullptr && over == nullptr; t = t->get_parent()) {
        for (const auto& other : booth().get_rerivi()) {
          if (other.get() != &paper && t == other->deskItem.get()) over = other.get();
        }
      }
      const auto grab = over ? gripOf(*over) : std::nullopt;
      if (!grab) break;
      const kit::Point aside(std::floor(desk.right() - desk.width * 0.15),
                             std::floor(desk.y + desk.height * 0.6));
      drag(*grab, aside, 10);
      until([&] { return still(*over); }, 120);
    }
    return gripOf(paper).has_value();
  }

  // The entrant's documents in the booth now.
  std::vector<booth::Paper*> entrantPapers() const {
    std::vector<booth::Paper*> out;
    for (const auto& paper : booth().get_rerivi()) {
      if (paper->def->fromTraveler && paper->deskItem && !paper->deskItem->wasGiven())
        out.push_back(paper.get());
    }
    return out;
  }
  static bool still(const booth::Paper& paper) {
    const booth::DeskItem& item = *paper.deskItem;
    return item.isAtRest() && !item.isDragging();
  }

  // Waits until the entrant's scripted steps are done and his documents lie
  // still (half a second without a change).
  bool waitForHandOver() {
    int quiet = 0;
    size_t count = 0;
    return until(
        [&] {
          const auto papers = entrantPapers();
          const bool settled =
              !booth().get_engine()->getOpQueHasItems() &&
              std::all_of(papers.begin(), papers.end(), [](booth::Paper* p) { return still(*p); });
          quiet = settled && papers.size() == count ? quiet + 1 : 0;
          count = papers.size();
          return quiet > 30;
        },
        60 * 30);
  }

  // Every document of the entrant on the counter goes onto the desk, each
  // a little lower and to the right of the one before; of documents lying
  // on each other on the counter the top one goes first.
  void takeOntoDesk() {
    const kit::Rectangle desk = booth().get_deskBounds();
    for (int n = 0; n < 12; ++n) {
      booth::Paper* next = nullptr;
      std::optional<kit::Point> grab;
      for (booth::Paper* paper : entrantPapers()) {
        if (paper->deskItem->get_placement() != booth::Placement::OUTER) continue;
        grab = gripOf(*paper);
        if (!grab) grab = middleOf(paper->deskItem->closedLook());
        next = paper;
        if (gripOf(*paper)) break;
      }
      if (next == nullptr) return;
      const kit::Point to(std::floor(desk.x + desk.width * 0.3) + 12 * n,
                          std::floor(desk.y + desk.height * 0.4) + 8 * n);
      drag(*grab, to);
      until([&] { return still(*next); }, 120);
      if (next->deskItem->get_placement() == booth::Placement::OUTER && !gripOf(*next)) return;
    }
  }

  // The desk as the inspector reads it: the entrant's documents on it.
  referee::Entrant readEntrant() const {
    std::vector<std::string> desk;
    for (booth::Paper* paper : entrantPapers()) desk.push_back(paper->idWithIndex);
    return DayDriver::readEntrantOf(*booth().get_engine(), desk);
  }

  // The stamp tray of the booth (the game's own).
  booth::StampBar& tray() const {
    const auto real = std::dynamic_pointer_cast<booth::StampBarTray>(booth().get_stampTray());
    if (!real || !real->get_bar()) throw std::runtime_error("the booth has no stamp tray of its own");
    return *real->get_bar();
  }
  // The tray opens with a click on the end of its bar at the desk's right
  // edge, and is waited for until it lies still.
  void openTray() {
    booth::StampBar& bar = tray();
    if (!bar.get_open()) {
      const kit::Rectangle b = bar.approveDenySprite->getBounds(nullptr);
      click(kit::Point(std::floor(b.x + 4), std::floor(b.y + b.height / 2)));
    }
    const double openX = Layout::current().stampBar.x - bar.approveDenySprite->get_width();
    if (!until([&] { return bar.get_open() && bar.approveDenySprite->get_x() == openX; }, 120)) {
      ADD_FAILURE() << "the stamp tray did not open" << debugDesk();
    }
  }
  // And shut again with a click on the bar's left end, beside the denial
  // stamp, so that the documents under it can be taken.
  void closeTray() {
    booth::StampBar& bar = tray();
    if (!bar.get_open()) return;
    const kit::Rectangle b = bar.approveDenySprite->getBounds(nullptr);
    click(kit::Point(std::floor(b.x + 4), std::floor(b.y + b.height / 2)));
    const double closedX = Layout::current().stampBar.x - booth::StampBar::kClosedShowWidth;
    if (!until([&] { return !bar.get_open() && bar.approveDenySprite->get_x() == closedX; }, 120)) {
      ADD_FAILURE() << "the stamp tray did not close" << debugDesk();
    }
  }
  // The document is dragged under the stamp of that kind on the open tray,
  // with its open page beneath the stamp's head, and the stamp is pressed
  // (a click on its handle). True when the imprint went onto the document.
  // The reason stamp hangs from its own bar beside the main one once the
  // booth offers it.
  bool stamp(booth::Paper& paper, booth::ApprovalType type) {
    openTray();
    booth::StampBar& bar = tray();
    const std::shared_ptr<booth::Stamp> stamp = type == booth::ApprovalType::APPROVED   ? bar.approvedStamp
                                                : type == booth::ApprovalType::REASONED ? bar.reasonStamp
                                                                                        : bar.deniedStamp;
    if (type == booth::ApprovalType::REASONED &&
        !until([&] { return bar.get_reasonStampEnabled() && bar.reasonSprite->get_visible(); }, 120)) {
      ADD_FAILURE() << "the reason stamp is not offered" << debugDesk();
      return false;
    }
    const kit::Point corner = stamp->get_parent()->localToGlobal(stamp->inkCorner());
    const kit::Point inkMiddle(std::floor(corner.x + stamp->inkBitmapData->get_width() / 2),
                               std::floor(corner.y + stamp->inkBitmapData->get_height() / 2));
    // Held by a point near the top of the page (a long page runs past the
    // canvas's bottom) clear of the tray, the page's middle goes under the
    // stamp's head.
    const kit::Rectangle page = paper.deskItem->openPage().getBounds(nullptr);
    const kit::Rectangle trayBounds = bar.approveDenySprite->getBounds(nullptr);
    const kit::Point middle = middleOf(paper.deskItem->openPage());
    kit::Point grab(std::floor(page.x + 6), std::floor(page.y + std::min(30.0, page.height / 2)));
    if (grab.x >= trayBounds.x && grab.y >= trayBounds.y && grab.y < trayBounds.bottom()) {
      grab.y = std::floor(trayBounds.bottom() + 4);
    }
    kit::Point to(grab.x + inkMiddle.x - middle.x, grab.y + inkMiddle.y - middle.y);
    // On a full desk, or under a stamp at the desk's edge: held at a point
    // near its middle that nothing else covers, and that point carried
    // under the stamp's head (the pointer stays over the desk).
    if (const auto clear = gripOf(paper, trayBounds, middle)) {
      grab = *clear;
      to = inkMiddle;
    }
    drag(grab, to, 10);
    until([&] { return still(paper); }, 120);
    const size_t before = paper.deskItem->get_imprints().size();
    click(middleOf(*stamp->topBitmap));
    // The stamp comes down and goes up again.
    until([&] { return !stamp->isDown(); }, 120);
    return paper.deskItem->get_imprints().size() > before;
  }

  // Every document the entrant may take goes back over the counter, from
  // the desk or from where it lies on the counter; again while some still
  // can.
  int giveBack() {
    int given = 0;
    for (; given < 12; ++given) {
      booth::Paper* next = nullptr;
      for (booth::Paper* paper : entrantPapers()) {
        const booth::DeskItem& item = *paper->deskItem;
        const bool onCounter =
            item.get_placement() == booth::Placement::OUTER && item.closedLook().get_visible();
        if ((item.isOnDesk() || onCounter) &&
            booth().get_engine()->canGivePaperToTraveler(paper->idWithIndex)) {
          next = paper;
          break;
        }
      }
      if (next == nullptr) break;
      // One that shows goes first; one under another is uncovered.
      for (booth::Paper* paper : entrantPapers()) {
        const booth::DeskItem& item = *paper->deskItem;
        const bool onCounter =
            item.get_placement() == booth::Placement::OUTER && item.closedLook().get_visible();
        if ((item.isOnDesk() || onCounter) &&
            booth().get_engine()->canGivePaperToTraveler(paper->idWithIndex) && gripOf(*paper)) {
          next = paper;
          break;
        }
      }
      if (!gripOf(*next)) uncover(*next);
      if (!handOver(*next)) break;
    }
    return given;
  }
  // The document up over the counter to the entrant's side, where the give
  // icon shows; whether the entrant took it.
  bool handOver(booth::Paper& paper) {
    const std::string id = paper.idWithIndex;
    const kit::Rectangle& give = Layout::current().give;
    const booth::DeskItem& item = *paper.deskItem;
    const kit::Point to = item.get_parent()->localToGlobal(
        kit::Point(std::floor(give.x + give.width / 2), std::floor(give.y + give.height * 0.4)));
    const kit::DisplayObject& look =
        item.isOnDesk() ? static_cast<const kit::DisplayObject&>(item.openPage()) : item.closedLook();
    drag(gripOf(paper).value_or(middleOf(look)), kit::Point(std::floor(to.x), std::floor(to.y)), 10);
    const bool went = until(
        [&] {
          booth::Paper* p = booth().findPaper(id);
          return p == nullptr || p->deskItem->wasGiven();
        },
        90);
    if (!went) {
      const auto g = gripOf(paper);
      ADD_FAILURE() << id << " did not go back over the counter (held at "
                    << (g ? std::to_string(g->x) + "," + std::to_string(g->y) : std::string("nothing"))
                    << " to " << to.x << "," << to.y << ")" << debugDesk();
    }
    return went;
  }

  // One visit: the call, the hand-over, the decision, the stamps, the
  // documents back, the entrant gone. None when the shift is over.
  std::optional<Visit> playVisit(Play play) {
    Visit v;
    v.play = play;
    if (!until(
            [&] {
              return state() == "done" ||
                     (state() == "empty" && border().get_stater().isInState("ready-to-call"));
            },
            60 * 90)) {
      ADD_FAILURE() << "the booth never became ready; state " << state();
      return std::nullopt;
    }
    if (state() == "done") return std::nullopt;
    click(middleOf(border().get_outerBoothButton()));
    // The shift may end as the button is pressed: nobody comes then.
    if (!until([&] { return state() == "working" || state() == "done"; }, 60 * 40)) {
      ADD_FAILURE() << "the entrant never came to the window; state " << state();
      return std::nullopt;
    }
    if (state() == "done") return std::nullopt;
    booth::BoothEngine& e = *booth().get_engine();
    const auto traveler = e.env->traveler;
    v.travelerId = traveler ? traveler->specId : "";
    v.special = traveler && traveler->get_isSpecial();
    waitForHandOver();
    takeOntoDesk();

    const referee::Day today = DayDriver::refereeDayOf(*game_.currentDay());
    v.verdict = referee::verdict(today, readEntrant());
    if (!v.verdict.questions.empty()) {
      for (const auto& [a, b] : v.verdict.questions) e.interrogateFactPaths({a, b});
      waitForHandOver();
      takeOntoDesk();
      v.verdict = referee::verdict(today, readEntrant());
    }
    referee::Decision act = v.verdict.decision;
    if (play == Play::WRONG_DECISION) {
      act = act == referee::Decision::APPROVE ? referee::Decision::DENY : referee::Decision::APPROVE;
    }
    if (act == referee::Decision::APPROVE || act == referee::Decision::DENY) {
      const booth::ApprovalType type =
          act == referee::Decision::APPROVE ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED;
      for (booth::Paper* paper : entrantPapers()) {
        if (!paper->def->stampable || !paper->deskItem->isOnDesk()) continue;
        if (stamp(*paper, type)) {
          v.stamped = true;
        } else {
          ADD_FAILURE() << paper->idWithIndex << " took no imprint" << debugDesk();
        }
      }
      closeTray();
    } else if (act == referee::Decision::DETAIN && booth().get_actionButton(booth::EngineAction::DETAIN)) {
      click(middleOf(*booth().get_actionButton(booth::EngineAction::DETAIN)));
    }
    v.hadPassport = e.env->hadPaper("Passport");
    giveBack();
    v.approved = e.get_givenApproval().isApproved();
    if (!until([&] { return state() == "empty" || state() == "done"; }, 60 * 60)) {
      ADD_FAILURE() << v.travelerId << " never left; state " << state();
      return std::nullopt;
    }
    v.detained = traveler && traveler->detained;
    v.citation = e.justMadeMistake;
    return v;
  }

  // Visits until the shift ends (at most `limit`), each played as `choose`
  // says for its position.
  std::vector<Visit> playDay(const std::function<Play(int32_t index)>& choose, int32_t limit = 40) {
    std::vector<Visit> visits;
    for (int32_t i = 0; i < limit; ++i) {
      std::optional<Visit> v = playVisit(choose(i));
      if (!v) break;
      visits.push_back(*v);
    }
    return visits;
  }

 public:
  // Each booth state entered, in order, with the entrant at the window
  // when it came ("entering GRANDMOTHER_ILSE"); consecutive repeats once.
  std::vector<std::string> boothStates;
  // Entrants who walked into the booth (guards' and the boss's chats too).
  int32_t entrantsIn() const {
    return static_cast<int32_t>(
        std::count_if(boothStates.begin(), boothStates.end(),
                      [](const std::string& s) { return s.rfind("entering ", 0) == 0; }));
  }

  // What the desk holds, with a picture of the screen written to
  // day-player-desk.png: for a failure's message.
  std::string debugDesk() const {
    std::string out;
    auto r = [](const kit::Rectangle& b) {
      return "(" + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " " +
             std::to_string(int(b.width)) + "x" + std::to_string(int(b.height)) + ")";
    };
    out += "\n desk " + r(booth().get_deskBounds()) + " counter " + r(booth().get_counterBounds()) +
           " state " + state();
    for (const auto& paper : booth().get_rerivi()) {
      const booth::DeskItem& item = *paper->deskItem;
      out += "\n " + paper->idWithIndex + " placement " +
             std::to_string(item.get_placement() ? static_cast<int>(*item.get_placement()) : -1) + " state " +
             std::to_string(static_cast<int>(item.get_state())) + " at " + std::to_string(item.get_x()) +
             "," + std::to_string(item.get_y()) + " inner " + r(item.openPage().getBounds(nullptr)) +
             " outer " + r(item.closedLook().getBounds(nullptr)) + " giveable " +
             std::to_string(booth().get_engine()->canGivePaperToTraveler(paper->idWithIndex));
    }
    kit::BitmapData canvas(570, 320, false, 0xFF000000);
    canvas.draw(*page());
    kit::Files::writeBytes("day-player-desk.png", canvas.encodePng());
    return out;
  }

 private:
  void noteState() {
    if (!page() || !page()->booth) return;
    const std::string now = state();
    if (now == lastState_) return;
    lastState_ = now;
    const auto& t = booth().get_engine()->env->traveler;
    boothStates.push_back(now + " " + (t ? t->specId : std::string("-")));
  }

  std::string lastState_;

 public:
  kit::HeadlessApp& app() { return app_; }

 protected:
  Game& game_;
  kit::HeadlessApp& app_;
};
