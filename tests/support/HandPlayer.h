#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Filer.h"
#include "booth/inspect/InspectUi.h"
#include "booth/inspect/Inspectable.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectModeUi.h"
#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "papers/Mark.h"
#include "support/DayPlayer.h"
#include "ui/DiagramButton.h"

// The day player with the rest of the inspector's hands: he asks about a
// discrepancy in inspect mode (the button at the booth's corner, the two
// facts, the Question button), presses the action buttons when they come
// down, drops a passport into the filer, clicks a link printed on a
// document, turns the key of a rifle's case, chooses the rifle and fires
// at a walker on the street. Every one of them is a pointer event at a
// place on the stage that the screen shows; what he reads to find the
// place is what a player sees there.
class HandPlayer : public DayPlayer {
 public:
  using DayPlayer::DayPlayer;

  // A press and, a frame later, the release at one place: a click on a
  // document's link, which the desk takes as a click only once the press
  // has been seen.
  void tap(const kit::Point& at) {
    app_.move(at.x, at.y);
    game_.step();
    app_.press(at.x, at.y);
    game_.step();
    app_.release(at.x, at.y);
    game_.step();
    game_.step();
  }

  // The document of that kind in the booth; null for none.
  booth::Paper* paperOf(const std::string& kind) const {
    for (const auto& paper : booth().get_rerivi()) {
      if (paper->def->id == kind) return paper.get();
    }
    return nullptr;
  }

  // Nothing on the desk lies over any part of the document's open page.
  bool uncovered(const booth::Paper& paper) const {
    const booth::DeskItem& item = *paper.deskItem;
    const kit::DisplayObjectContainer* parent = item.get_parent();
    if (!parent || !item.isOnDesk()) return false;
    const kit::Rectangle seen = item.openPage().getBounds(nullptr);
    for (const auto& other : booth().get_rerivi()) {
      const booth::DeskItem& o = *other->deskItem;
      if (&o == &item || !o.get_visible() || !o.isOnDesk() || o.get_parent() != parent) continue;
      if (parent->getChildIndex(o) > parent->getChildIndex(item) &&
          o.openPage().getBounds(nullptr).intersects(seen))
        return false;
    }
    return true;
  }

  // A docked document (the bulletin, the transcript) or one on the
  // counter is dragged onto the desk, its open page's middle to `to`.
  void openOnDesk(booth::Paper& paper, const kit::Point& to) {
    booth::DeskItem& item = *paper.deskItem;
    if (item.isOnDesk()) return;
    drag(middleOf(item.closedLook()), to, 10);
    until([&] { return still(paper) && item.isOnDesk(); }, 120);
  }

  // The inspectable showing that fact, where it shows on the stage; none
  // when the screen shows it nowhere.
  std::optional<kit::Point> whereIs(const std::string& path) const {
    for (const booth::Inspectable& i : booth().getAllVisibleInspectables()) {
      if (i.factPath != path) continue;
      const kit::Point p = booth().localToGlobal(
          kit::Point(std::floor(i.rect.x + i.rect.width / 2), std::floor(i.rect.y + i.rect.height / 2)));
      return p;
    }
    return std::nullopt;
  }
  // The document a fact of the desk is printed on ("Speech" facts stand in
  // the transcript); null for the booth's own facts.
  booth::Paper* paperShowing(const std::string& path) const {
    const std::string kind = path.substr(0, path.find('/'));
    if (kind == "Booth") return nullptr;
    return paperOf(kind == "Speech" ? "Transcript" : kind);
  }
  // The document's pages turned by its arrows until the fact shows (back
  // to its first page, then forward); whether it shows.
  bool turnTo(booth::Paper& paper, const std::string& path) {
    for (int32_t i = 0; i < 12 && !whereIs(path) && whereIsLink(paper, "#prev"); ++i)
      clickLink(paper, "#prev");
    for (int32_t i = 0; i < 12 && !whereIs(path) && whereIsLink(paper, "#next"); ++i)
      clickLink(paper, "#next");
    return whereIs(path).has_value();
  }

  // The document is dragged so that the fact lies at `to`, above the rest,
  // or as near as keeps the page whole on the desk (a page let go partly
  // over the counter goes back onto the counter).
  void bringFactTo(const std::string& path, const kit::Point& to) {
    booth::Paper* paper = paperShowing(path);
    if (paper == nullptr) return;
    openOnDesk(*paper, to);
    turnTo(*paper, path);
    const auto at = whereIs(path);
    if (!at) return;
    const kit::Rectangle page = paper->deskItem->openPage().getBounds(nullptr);
    // Held where nothing else covers it.
    const kit::Point grab =
        gripOf(*paper).value_or(kit::Point(std::floor(page.x + page.width / 2), page.y + 3));
    const kit::Rectangle desk = booth().get_deskBounds();
    const auto onDesk = [](double by, double low, double lowLimit, double high, double highLimit) {
      if (high - low > highLimit - lowLimit) return by;
      return std::max(lowLimit - low, std::min(by, highLimit - high));
    };
    const double dx = onDesk(to.x - at->x, page.x, desk.x, page.right(), desk.right());
    const double dy = onDesk(to.y - at->y, page.y, desk.y, page.bottom(), desk.bottom());
    drag(grab, kit::Point(grab.x + dx, grab.y + dy), 10);
    until([&] { return still(*paper); }, 120);
  }

  booth::InspectUi& inspect() const {
    const auto real = std::dynamic_pointer_cast<booth::InspectModeUi>(booth().get_inspectMode());
    if (!real) throw std::runtime_error("the booth has no inspect mode of its own");
    return *real->get_ui();
  }

  // Inspect mode: the two facts picked and the question asked, as a
  // player does it. False (with the reason added) when the screen does not
  // let it happen.
  bool ask(const std::string& a, const std::string& b) {
    if (!booth().get_inspectMode()) {
      ADD_FAILURE() << "no inspect mode today";
      return false;
    }
    // The two documents side by side, each fact clear of the other.
    const kit::Rectangle desk = booth().get_deskBounds();
    bringFactTo(a,
                kit::Point(std::floor(desk.x + desk.width * 0.25), std::floor(desk.y + desk.height * 0.45)));
    bringFactTo(b,
                kit::Point(std::floor(desk.x + desk.width * 0.7), std::floor(desk.y + desk.height * 0.45)));
    click(middleOf(*inspect().openButtonSprite));
    if (!until([&] { return inspect().stater.isInState("open"); }, 60)) {
      ADD_FAILURE() << "inspect mode did not open" << debugDesk();
      return false;
    }
    until([] { return false; }, 60);  // the scan sweeps over the booth
    for (const std::string& path : {a, b}) {
      const auto at = whereIs(path);
      if (!at) {
        ADD_FAILURE() << path << " shows nowhere on the screen" << debugDesk();
        return false;
      }
      tap(*at);
    }
    const std::vector<std::string> picked = inspect().getSelectedInspectableFactPaths();
    if (picked != std::vector<std::string>{a, b}) {
      ADD_FAILURE() << "picked " << (picked.empty() ? std::string("nothing") : picked.front()) << " ("
                    << picked.size() << "), not " << a << " and " << b << debugDesk();
      closeInspect();
      return false;
    }
    if (!until(
            [&] {
              return inspect().interrogateButton->get_visible() && inspect().interrogateButton->enabled;
            },
            300)) {
      ADD_FAILURE() << "no question to ask about " << a << " and " << b << debugDesk();
      closeInspect();
      return false;
    }
    click(middleOf(*inspect().interrogateButton));
    until([&] { return inspect().stater.isInState("closed") && !booth().get_engine()->getOpQueHasItems(); },
          60 * 30);
    return true;
  }

  // Inspect mode closed with its own button.
  void closeInspect() {
    if (!inspect().stater.isInState("open")) return;
    tap(middleOf(*inspect().closeButtonSprite));
    until([&] { return inspect().stater.isInState("closed"); }, 60);
  }

  // An action button, once it has come down, is pressed.
  bool press(booth::DropButton* button, const char* what) {
    if (button == nullptr) {
      ADD_FAILURE() << "the booth has no " << what << " button";
      return false;
    }
    if (!until([&] { return button->get_dropped() && button->stater.get_stateTime() > 0.6; }, 60 * 10)) {
      ADD_FAILURE() << "the " << what << " button never came down" << debugDesk();
      return false;
    }
    tap(middleOf(*button));
    return true;
  }

  // The passport dropped into the filer drawer under the desk.
  bool keepPassport() {
    booth::Paper* passport = paperOf("Passport");
    const std::optional<kit::Rectangle> filer = booth().get_filerBounds();
    if (passport == nullptr || !filer) {
      ADD_FAILURE() << "no passport or no filer";
      return false;
    }
    const kit::Rectangle& drawer = *filer;
    const kit::Point into(std::floor(drawer.x + drawer.width / 2), std::floor(drawer.y + 12));
    drag(gripOf(*passport).value_or(middleOf(passport->deskItem->openPage())), into, 12);
    return until([&] { return booth().get_engine()->env->hasPaper("SeizureSlip") && paperOf("SeizureSlip"); },
                 60 * 5);
  }

  // The link printed on the document's open page: where it shows.
  std::optional<kit::Point> whereIsLink(booth::Paper& paper, const std::string& link) const {
    const booth::DeskItem& item = *paper.deskItem;
    if (!item.openLook().get_visible()) return std::nullopt;
    for (const auto& child : item.openLook().children()) {
      const auto mark = paper.getMarkFromName(child->get_name());
      if (!mark || !mark->link || *mark->link != link) continue;
      const kit::Rectangle r = child->getBounds(nullptr);
      return kit::Point(std::floor(r.x + r.width / 2), std::floor(r.y + r.height / 2));
    }
    return std::nullopt;
  }
  // The document carried, above the rest, so that its link lies at `to`.
  void bringLinkTo(booth::Paper& paper, const std::string& link, const kit::Point& to) {
    openOnDesk(paper, to);
    uncover(paper);
    const auto at = whereIsLink(paper, link);
    const auto grab = gripOf(paper);
    if (!at || !grab) return;
    kit::Point by(to.x - at->x, to.y - at->y);
    if (std::abs(by.x) + std::abs(by.y) < 12) {
      // Too close to carry: lifted off the pile first.
      drag(*grab, kit::Point(grab->x + 40, grab->y), 10);
      until([&] { return still(paper); }, 120);
      bringLinkTo(paper, link, to);
      return;
    }
    drag(*grab, kit::Point(grab->x + by.x, grab->y + by.y), 10);
    until([&] { return still(paper); }, 120);
  }

  bool clickLink(booth::Paper& paper, const std::string& link) {
    const auto at = whereIsLink(paper, link);
    if (!at) {
      ADD_FAILURE() << paper.idWithIndex << " shows no link " << link << debugDesk();
      return false;
    }
    tap(*at);
    return true;
  }

  // The day's attack brought on: the booth's button on the street pressed
  // for each entrant in turn (nobody is decided) until the attack comes a
  // few seconds after an arrival past the first `before`; whether the
  // booth went busy with the border (the shutter down, the desk dark).
  bool bringTheAttack(int32_t before) {
    booth().get_day().minTravelers = before;
    for (int32_t i = 0; i < 4 && state() != "busy-with-border"; ++i) {
      until(
          [&] {
            return state() == "busy-with-border" ||
                   (state() == "empty" && border().get_stater().isInState("ready-to-call"));
          },
          60 * 60);
      if (state() == "empty") click(middleOf(border().get_outerBoothButton()));
      until([&] { return state() == "busy-with-border"; }, 60 * 20);
    }
    return state() == "busy-with-border";
  }

  // The key dragged from the desk into the lock of its rifle's case, the
  // rifle waited for as it comes out, and chosen.
  bool takeRifle(bool kill) {
    border::RifleButton& rifle = kill ? border().get_killRifleButton() : border().get_tranqRifleButton();
    booth::Paper* key = paperOf(kill ? "KeyKill" : "KeyTranq");
    if (key == nullptr) {
      ADD_FAILURE() << "no key on the desk";
      return false;
    }
    if (!until([&] { return rifle.get_state() == border::RifleState::LOCKED && rifle.get_x() < 570; },
               60 * 20)) {
      ADD_FAILURE() << "the case never came out";
      return false;
    }
    until([] { return false; }, 20);  // it slides in
    const kit::Rectangle lock = rifle.lockNoKeyBitmap->getBounds(nullptr);
    drag(gripOf(*key).value_or(middleOf(key->deskItem->openPage())),
         kit::Point(std::floor(lock.x + lock.width / 2), std::floor(lock.y + lock.height / 2)), 12);
    if (!until(
            [&] {
              return rifle.get_state() == border::RifleState::UNLOCKED && rifle.stater.interpCountdown <= 0;
            },
            60 * 3)) {
      ADD_FAILURE() << "the key did not open the case" << debugDesk();
      return false;
    }
    const kit::Rectangle gun = rifle.rifleNormalBitmap->getBounds(nullptr);
    click(kit::Point(std::floor(gun.x + gun.width / 2), std::floor(gun.y + gun.height / 2)));
    return rifle.get_selected();
  }
  // A shot at the middle of the walker's body as the street shows him.
  void fireAt(const border::Person& walker) {
    const kit::Point at = border().streetToStage(kit::Point(walker.pos.x, walker.pos.y - 6));
    click(kit::Point(std::floor(at.x), std::floor(at.y)));
  }
};
