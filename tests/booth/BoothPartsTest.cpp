// The booth with the game's own stamp tray and inspect mode: a stamp
// pressed on the tray prints into the document under its head and the
// engine hears of it; the booth opens, closes and disables the tray as the
// visit goes; the tray's margin area lives on the game root as long as the
// booth; inspect mode picks two facts on the desk and in the booth, and its
// question reaches the entrant's script; the rifle's key is found while it
// is dragged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/BoothFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/inspect/InspectUi.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectModeUi.h"
#include "booth/scene/StampBarTray.h"
#include "booth/stamps/Stamp.h"
#include "booth/stamps/StampBar.h"
#include "core/TabParser.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "steps/Helper.h"
#include "steps/Op.h"
#include "ui/DiagramButton.h"
#include "ui/Layout.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace boothtest {
namespace {

class BoothPartsTest : public BoothTest {
 protected:
  booth::StampBar& bar() {
    const auto real = std::dynamic_pointer_cast<booth::StampBarTray>(booth->get_stampTray());
    EXPECT_NE(real, nullptr);
    return *real->get_bar();
  }
  booth::InspectUi& inspect() {
    const auto real = std::dynamic_pointer_cast<booth::InspectModeUi>(booth->get_inspectMode());
    EXPECT_NE(real, nullptr);
    return *real->get_ui();
  }
  // The middle of any object on the stage, in whole pixels.
  static kit::Point centre(const kit::DisplayObject& object) {
    const kit::Rectangle b = object.getBounds(nullptr);
    return kit::Point(std::floor(b.x + b.width / 2), std::floor(b.y + b.height / 2));
  }
  void click(const kit::Point& at) {
    stage->injectMouseMove(at.x, at.y);
    stage->injectMouseDown(at.x, at.y);
    frame();
    stage->injectMouseUp(at.x, at.y);
    frame();
  }
  // The stage as a picture in build/, for a failure's message.
  std::string picture(const std::string& name) {
    kit::BitmapData canvas(570, 320, false, 0xFF000000);
    canvas.draw(*stage);
    const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/" + name + ".png";
    kit::Files::writeBytes(path, canvas.encodePng());
    return " (see " + path + ")";
  }
  void key(uint32_t code) {
    kit::KeyboardEvent event(kit::KeyboardEvent::KEY_DOWN, code);
    booth->onKeyDown(event);
    frame();
  }
  // A click on the end of the closed bar at the desk's edge, then frames
  // until the bar lies open.
  void openTray() {
    const kit::Rectangle b = bar().approveDenySprite->getBounds(nullptr);
    click(kit::Point(std::floor(b.x + 4), std::floor(b.y + b.height / 2)));
    const double openX = Layout::current().stampBar.x - bar().approveDenySprite->get_width();
    ASSERT_TRUE(until([&] { return bar().approveDenySprite->get_x() == openX; }, 120));
  }
  // The entrant's passport, dragged from the counter onto the desk.
  booth::Paper& passportOnDesk() {
    EXPECT_TRUE(until([&] { return paperOfKind("Passport") != nullptr; }, 600));
    booth::Paper& passport = *paperOfKind("Passport");
    settle(*passport.deskItem);
    if (!passport.deskItem->isOnDesk()) drag(middleOf(*passport.deskItem), kit::Point(330, 103 + 150));
    settle(*passport.deskItem);
    EXPECT_TRUE(passport.deskItem->isOnDesk());
    return passport;
  }
  // Where a stamp's head prints: the middle of its imprint, on the stage.
  static kit::Point printsAt(const booth::Stamp& stamp) {
    const kit::Point corner = stamp.get_parent()->localToGlobal(stamp.inkCorner());
    return kit::Point(std::floor(corner.x + stamp.inkBitmapData->get_width() / 2),
                      std::floor(corner.y + stamp.inkBitmapData->get_height() / 2));
  }
  // The document is moved by `by`, held at the left end of its page.
  void slide(booth::Paper& paper, const kit::Point& by) {
    const kit::Rectangle page = paper.deskItem->openPage().getBounds(nullptr);
    // Near the top of the page: a long page runs past the bottom of the
    // canvas.
    const kit::Point grab(std::floor(page.x + 6), std::floor(page.y + std::min(30.0, page.height / 2)));
    drag(grab, kit::Point(grab.x + by.x, grab.y + by.y));
    settle(*paper.deskItem);
  }
  // The stamp comes down (a press on its handle) and goes up again.
  void press(booth::Stamp& stamp) {
    const kit::Point at = centre(*stamp.topBitmap);
    stage->injectMouseMove(at.x, at.y);
    stage->injectMouseDown(at.x, at.y);
    frame();
    ASSERT_TRUE(stamp.isDown()) << picture("booth-parts-press");
    stage->injectMouseUp(at.x, at.y);
    ASSERT_TRUE(until([&] { return !stamp.isDown(); }, 120));
  }
  // The stage point in the middle of the inspectable of that fact path.
  std::optional<kit::Point> pointOf(const std::string& path) {
    for (const booth::Inspectable& i : booth->getAllVisibleInspectables()) {
      if (i.factPath != path) continue;
      return booth->localToGlobal(
          kit::Point(std::floor(i.rect.x + i.rect.width / 2), std::floor(i.rect.y + i.rect.height / 2)));
    }
    return std::nullopt;
  }
};

booth::OpPtr boothPartsSteps(const std::string& text) {
  TabParser parser(text);
  return booth::Helper::makeOp(*parser.root->nodes.at(0));
}

// The real tray on the booth: a stamp pressed over the empty desk prints
// nothing and the engine hears nothing; the passport slid under the
// approval stamp and then under the denial stamp takes each imprint, and
// the engine records each as the inspector's stamp.
TEST_F(BoothPartsTest, TheTraysStampsPrintIntoTheDocumentUnderTheirHead) {
  buildReal(1);
  openBooth();
  callEntrant();
  booth::Paper& passport = passportOnDesk();
  openTray();
  EXPECT_TRUE(bar().get_open());

  press(*bar().approvedStamp);
  EXPECT_TRUE(passport.deskItem->get_imprints().empty()) << "nothing lay under the stamp";
  EXPECT_FALSE(booth->get_engine()->haveStampedSomething);

  struct Case {
    booth::ApprovalType type;
    std::string ink;
    bool approved, denied;
  };
  // A denial outweighs an approval on the same document.
  const Case cases[] = {{booth::ApprovalType::APPROVED, "approved", true, false},
                        {booth::ApprovalType::DENIED, "denied", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ink);
    booth::Stamp& stamp = c.type == booth::ApprovalType::APPROVED ? *bar().approvedStamp : *bar().deniedStamp;
    const kit::Point head = printsAt(stamp);
    slide(passport, kit::Point(head.x - centre(passport.deskItem->openPage()).x,
                               head.y - centre(passport.deskItem->openPage()).y));
    const size_t before = passport.deskItem->get_imprints().size();
    press(stamp);
    ASSERT_EQ(passport.deskItem->get_imprints().size(), before + 1) << picture("booth-parts-stamp");
    EXPECT_EQ(passport.deskItem->get_imprints().back().ink, c.ink);
    EXPECT_EQ(passport.deskItem->get_imprints().back().picture, stamp.inkBitmapData);
    const booth::Approval approval = booth->get_engine()->getPaperApproval(passport.idWithIndex);
    EXPECT_EQ(approval.isApproved(), c.approved);
    EXPECT_EQ(approval.isDenied(), c.denied);
  }
  EXPECT_TRUE(booth->get_engine()->haveStampedSomething);
}

// From the day the rifle's own key joins the tranquilliser's, a passport
// laid where a stamp of the tray comes down stays there while the tray is
// shut, as it opens, as the stamp prints into it and as it shuts again,
// although it lies over the tranquilliser's key: the key comes up over it,
// and the stamp's place stays clear of the keys. Read on the drawn pixels:
// where the passport shows, where the imprint shows, each key whole.
TEST_F(BoothPartsTest, APassportLaidUnderAStampStaysOverTheKeysAndTakesTheStamp) {
  struct Case {
    int32_t day;
    bool approve;
    double right;  // the page's middle this far right of the imprint's
  };
  const Case cases[] = {{21, true, 0}, {25, true, 0}, {23, false, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + (c.approve ? ", the approval" : ", the denial"));
    buildReal(c.day);
    day->makeTravelerTest({"WALKIN"});
    openBooth();
    callEntrant();
    ASSERT_TRUE(until([&] { return paperOfKind("Passport") != nullptr; }, 600));
    booth::Paper& passport = *paperOfKind("Passport");
    // Whatever he hands over goes onto the desk's left side, the passport
    // last, into the middle.
    for (int32_t n = 0; n < 8 && !passport.deskItem->isOnDesk(); ++n) {
      booth::Paper* top = nullptr;
      for (booth::Paper* paper : entrantPapers()) {
        settle(*paper->deskItem);
        if (paper->deskItem->isOnDesk()) continue;
        if (top == nullptr || paper->deskItem->get_parent()->getChildIndex(*paper->deskItem) >
                                  top->deskItem->get_parent()->getChildIndex(*top->deskItem))
          top = paper;
      }
      ASSERT_NE(top, nullptr);
      drag(middleOf(*top->deskItem),
           top == &passport ? kit::Point(330, 103 + 150) : kit::Point(250, 103 + 180));
      settle(*top->deskItem);
    }
    ASSERT_TRUE(passport.deskItem->isOnDesk());
    std::vector<booth::DeskItem*> keys;
    for (const char* kind : {"KeyTranq", "KeyKill"}) {
      ASSERT_NE(paperOfKind(kind), nullptr) << kind;
      keys.push_back(paperOfKind(kind)->deskItem.get());
    }
    // Each key as it shows with nothing on it.
    std::vector<kit::Rectangle> keysSeen;
    {
      const auto all = boothPicture();
      for (booth::DeskItem* k : keys) keysSeen.push_back(shows(*k, *all).first);
    }
    booth::Stamp& stamp = c.approve ? *bar().approvedStamp : *bar().deniedStamp;
    // Where the stamp prints, seen on the open tray; then the tray shut.
    openTray();
    const kit::Point head = printsAt(stamp);
    const double inkW = stamp.inkBitmapData->get_width(), inkH = stamp.inkBitmapData->get_height();
    const kit::Rectangle ink(head.x - std::floor(inkW / 2), head.y - std::floor(inkH / 2) - 103, inkW, inkH);
    const kit::Rectangle barEnd = bar().approveDenySprite->getBounds(nullptr);
    const kit::Point barEndAt(std::floor(barEnd.x + 4), std::floor(barEnd.y + barEnd.height / 2));
    click(barEndAt);
    ASSERT_TRUE(until([&] { return !bar().get_open() && bar().approveDenySprite->get_x() == 560; }, 120));
    // The passport laid with its page's middle under the stamp's head, as
    // far as it lies whole on the desk.
    const kit::Rectangle from = passport.deskItem->openPage().getBounds(booth.get());
    const kit::Rectangle& desk = Layout::current().desk;
    const double toX = std::min(std::floor(head.x + c.right - from.width / 2), desk.right() - from.width);
    const double toY = std::max(std::floor(head.y - 103 - from.height / 2), desk.y);
    const kit::Rectangle laid(toX, toY, from.width, from.height);
    ASSERT_TRUE(laid.intersects(ink)) << laid.toString();
    ASSERT_TRUE(laid.intersects(keys[0]->openPage().getBounds(booth.get())))
        << "it lies over the tranquilliser's key: " << laid.toString();
    slide(passport, kit::Point(toX - from.x, toY - from.y));
    // Where the passport shows: its whole page, or below the open tray's
    // bar (which lies over its top).
    const auto stillThere = [&](const char* when, bool trayOpen) {
      const auto all = boothPicture();
      const kit::Rectangle seen = shows(*passport.deskItem, *all).first;
      const bool there =
          trayOpen ? seen.x == laid.x && seen.right() == laid.right() && seen.bottom() == laid.bottom()
                   : seen == laid;
      EXPECT_TRUE(there) << when << ": the passport shows at " << seen.toString() << ", laid at "
                         << laid.toString() << picture("booth-parts-under-stamp");
      for (size_t i = 0; i < keys.size(); ++i) {
        const kit::Rectangle keySeen = shows(*keys[i], *all).first;
        EXPECT_EQ(keySeen.toString(), keysSeen[i].toString()) << when << ": key " << i << " is covered";
        EXPECT_FALSE(keys[i]->openPage().getBounds(booth.get()).intersects(ink))
            << "key " << i << " lies where the stamp prints";
      }
    };
    frames(60);
    stillThere("laid with the tray shut", false);
    openTray();
    frames(30);
    stillThere("the tray opened", true);
    const auto before = boothPicture();
    press(stamp);
    frames(90);
    const auto after = boothPicture();
    // The imprint shows on the passport where the stamp came down, and
    // nothing else on the desk changed.
    kit::Rectangle changed;
    int32_t count = 0;
    for (int32_t y = 0; y < 217; ++y) {
      for (int32_t x = static_cast<int32_t>(desk.x); x < 570; ++x) {
        if (before->getPixel32(x, y) == after->getPixel32(x, y)) continue;
        changed = count++ == 0 ? kit::Rectangle(x, y, 1, 1) : changed.unionWith(kit::Rectangle(x, y, 1, 1));
      }
    }
    EXPECT_GT(count, 100) << "no imprint shows";
    EXPECT_TRUE(ink.containsRect(changed)) << changed.toString() << " changed, the stamp prints at "
                                           << ink.toString() << picture("booth-parts-under-stamp");
    const booth::Approval given = booth->get_engine()->getPaperApproval(passport.idWithIndex);
    EXPECT_EQ(given.isApproved(), c.approve);
    EXPECT_EQ(given.isDenied(), !c.approve);
    // Shut with a click on the open bar's left end.
    const kit::Rectangle openBar = bar().approveDenySprite->getBounds(nullptr);
    click(kit::Point(std::floor(openBar.x + 4), std::floor(openBar.y + openBar.height / 2)));
    ASSERT_TRUE(until([&] { return !bar().get_open() && bar().approveDenySprite->get_x() == 560; }, 120));
    frames(60);
    stillThere("the tray shut again", false);
    booth->dispose();
    booth.reset();
    stage->removeChildren();
    gameRoot.reset();
  }
}

// The booth drives the tray: the next entrant's call closes it, the border's
// business disables it (it closes and cannot be opened), opening inspect
// mode closes it. Its margin area lies on the game root until the booth is
// let go.
TEST_F(BoothPartsTest, TheBoothOpensClosesAndDisablesTheTray) {
  buildReal(2);
  const auto margin = bar().extensionSprite;
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->get_parent(), gameRoot.get());
  openBooth();
  openTray();
  booth->onCallingNextTraveler();
  EXPECT_FALSE(bar().get_open()) << "the call closes it";

  booth->get_stampTray()->set_open(true);
  ASSERT_TRUE(bar().get_open());
  ASSERT_NE(booth->get_inspectMode(), nullptr) << "day 2 has inspect mode";
  click(centre(*inspect().openButtonSprite));
  EXPECT_TRUE(booth->get_inspectMode()->get_open());
  EXPECT_FALSE(bar().get_open()) << "inspect mode closes it";
  booth->get_inspectMode()->set_open(false);
  frames(10);

  booth->get_stampTray()->set_open(true);
  booth->goBusyWithBorder();
  EXPECT_FALSE(bar().get_open());
  EXPECT_FALSE(booth->get_stampTray()->set_open(true)) << "disabled while the border is busy";

  booth->dispose();
  EXPECT_EQ(margin->get_parent(), nullptr) << "gone with the booth";
  EXPECT_EQ(gameRoot->getChildByName("stampBarMargin"), nullptr);
}

// Inspect mode on a day that has it, through the booth: with the passport's
// expiry wrong, the player opens the mode, picks the expiry and the booth's
// clock, reads the discrepancy, and asks; the mode closes and the entrant's
// script answers the question. While the mode is open a press on the desk
// drags nothing. The inspect key needs its upgrade.
TEST_F(BoothPartsTest, InspectModePicksTwoFactsAndTheQuestionReachesTheEntrant) {
  buildReal(2);
  openBooth();
  callEntrant();
  booth::Paper& passport = passportOnDesk();
  booth->get_engine()->env->applyOp(boothPartsSteps(
      "! Passport/ExpirationDate\n\t> Interrogate\n\t\t\" ask-expired\n\t\t\" answer-expired\n"));
  frames(30);
  std::vector<std::string> errors;
  booth->get_inspectMode()->whenErrorFound = [&errors](const std::vector<std::string>& e) { errors = e; };

  key(kit::Keyboard::SPACE);
  EXPECT_FALSE(booth->get_inspectMode()->get_open()) << "no key without the upgrade";
  click(centre(*inspect().openButtonSprite));
  ASSERT_TRUE(booth->get_inspectMode()->get_open());
  frames(60);

  const std::optional<kit::Point> expiry = pointOf("Passport/ExpirationDate");
  const std::optional<kit::Point> clock = pointOf("Booth/Clock");
  ASSERT_TRUE(expiry.has_value()) << picture("booth-parts-inspect");
  ASSERT_TRUE(clock.has_value());
  const kit::Point passportAt(passport.deskItem->get_x(), passport.deskItem->get_y());
  click(*expiry);
  click(*clock);
  EXPECT_EQ(passport.deskItem->get_x(), passportAt.x) << "nothing is dragged in inspect mode";
  EXPECT_EQ(passport.deskItem->get_y(), passportAt.y);
  EXPECT_EQ(booth->get_inspectMode()->getSelectedInspectableFactPaths(),
            (std::vector<std::string>{"Passport/ExpirationDate", "Booth/Clock"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"Passport/ExpirationDate", "Booth/Clock"}));
  EXPECT_EQ(inspect().discrepancyTextField->get_text(), Lang::text.get("booth_discrepancy"));
  frames(150);
  ASSERT_TRUE(inspect().interrogateButton->get_visible()) << picture("booth-parts-inspect");
  ASSERT_TRUE(inspect().interrogateButton->enabled);
  sounds();
  click(centre(*inspect().interrogateButton));
  EXPECT_TRUE(inspect().stater.isInState("closed")) << "asking closes it";
  until([&] { return !booth->get_engine()->getOpQueHasItems(); }, 60 * 30);
  // The inspector asks about the expiry and the entrant answers.
  const std::vector<std::string> heard = sounds();
  std::string said;
  for (const auto& h : heard) said += h + " ";
  EXPECT_NE(std::find(heard.begin(), heard.end(), "speech-inspector"), heard.end())
      << said << "| " << state() << " " << booth->get_engine()->getOpQueHasItems() << " "
      << (booth->get_engine()->env->traveler ? booth->get_engine()->env->traveler->specId : "-");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "speech-entrant"), heard.end());

  // With the upgrade the key opens and closes the mode.
  GameState::instance->giveUpgrade(Upgrade::INSPECT_HOTKEY);
  key(kit::Keyboard::SPACE);
  EXPECT_TRUE(booth->get_inspectMode()->get_open());
  frames(30);
  key(kit::Keyboard::SPACE);
  frames(30);
  EXPECT_FALSE(booth->get_inspectMode()->get_open());
}

// A pick outlives no entrant: whoever leaves (early on his own, or led
// away), inspect mode closes and forgets the pair, so the next entrant
// meets the booth unpicked and no question can reach him about the last
// one's papers.
TEST_F(BoothPartsTest, AnEntrantWhoLeavesTakesThePicksWithHim) {
  for (const char* leaving : {"waiting-to-leave", "waiting-to-detain"}) {
    SCOPED_TRACE(leaving);
    buildReal(2);
    openBooth();
    callEntrant();
    passportOnDesk();
    click(centre(*inspect().openButtonSprite));
    frames(60);
    click(*pointOf("Passport/Name"));
    click(*pointOf("Booth/Face"));
    ASSERT_EQ(booth->get_inspectMode()->getSelectedInspectableFactPaths(),
              (std::vector<std::string>{"Passport/Name", "Booth/Face"}));
    booth::BoothPeer::stater(*booth).go(leaving);
    frames(30);
    EXPECT_FALSE(booth->get_inspectMode()->get_open());
    EXPECT_TRUE(booth->get_inspectMode()->getSelectedInspectableFactPaths().empty());
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
}

// Day 16 puts the rifle's key on the desk; while it is dragged the border
// finds it by its id, and only then.
TEST_F(BoothPartsTest, TheRiflesKeyIsFoundWhileItIsDragged) {
  buildReal(16);
  openBooth();
  booth::Paper* key = paperOfKind("KeyTranq");
  std::string ids;
  for (const auto& p : booth->get_rerivi()) ids += p->idWithIndex + " ";

  ASSERT_NE(key, nullptr) << "the key lies in the booth on day 16, not " << ids;
  settle(*key->deskItem);
  EXPECT_EQ(booth->getDraggingDeskItemWithId("KeyTranq"), nullptr);
  const kit::Point from = middleOf(*key->deskItem);
  stage->injectMouseMove(from.x, from.y);
  stage->injectMouseDown(from.x, from.y);
  frame();
  stage->injectMouseMove(from.x + 10, from.y - 30);
  frame();
  EXPECT_EQ(booth->getDraggingDeskItemWithId("KeyTranq").get(), key->deskItem.get())
      << picture("booth-parts-key");
  EXPECT_EQ(booth->getDraggingDeskItemWithId("KeyKill"), nullptr);
  stage->injectMouseUp(from.x + 10, from.y - 30);
  frame();
  EXPECT_EQ(booth->getDraggingDeskItemWithId("KeyTranq"), nullptr);
}

// The verdict of inspect mode is written where no other text is, on the
// desk as a player lays it out on day 2: the rule book open where the day
// lays it, the transcript and the passport dragged from their places onto
// it, the picks on both or on the face. No word of any paper on show, no
// field of the booth and no line said at the window lies under the
// verdict.
TEST_F(BoothPartsTest, TheVerdictIsWrittenClearOfEveryTextOnTheDesk) {
  struct Case {
    const char* name;
    kit::Point passportTo, transcriptTo;  // where each lies on the desk
    const char* a;
    const char* b;
  };
  const Case cases[] = {
      {"the spoken name and the passport's, papers side by side",
       {414, 21},
       {224, 0},
       "Speech/Name",
       "Passport/Name"},
      {"the face and the photograph", {414, 21}, {224, 0}, "Booth/Face", "Passport/Face"},
      {"the face and the name", {414, 21}, {224, 0}, "Booth/Face", "Passport/Name"},
      {"the spoken name and the passport's, passport low",
       {400, 60},
       {200, 30},
       "Speech/Name",
       "Passport/Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildReal(2);
    openBooth();
    callEntrant();
    booth::Paper& passport = passportOnDesk();
    ASSERT_TRUE(until([&] { return paperOfKind("Transcript") != nullptr; }, 60 * 20));
    booth::Paper& transcript = *paperOfKind("Transcript");
    settle(*transcript.deskItem);
    drag(middleOf(*transcript.deskItem), kit::Point(300, 200));
    settle(*transcript.deskItem);
    transcript.deskItem->set_x(c.transcriptTo.x);
    transcript.deskItem->set_y(c.transcriptTo.y);
    passport.deskItem->set_x(c.passportTo.x);
    passport.deskItem->set_y(c.passportTo.y);
    frames(2);
    click(centre(*inspect().openButtonSprite));
    frames(60);
    const std::optional<kit::Point> a = pointOf(c.a), b = pointOf(c.b);
    ASSERT_TRUE(a && b) << picture("booth-parts-verdict");
    click(*a);
    click(*b);
    ASSERT_EQ(booth->get_inspectMode()->getSelectedInspectableFactPaths(),
              (std::vector<std::string>{c.a, c.b}));
    const pxBitmapFont::PxTextField& verdict = *inspect().discrepancyTextField;
    const kit::Point corner =
        verdict.get_parent()->localToGlobal(kit::Point(verdict.get_x(), verdict.get_y()));
    const kit::Rectangle written(corner.x, corner.y, verdict.finalWidth, verdict.finalHeight);
    // Every text on show: the booth's fields and every word printed on
    // the papers on the desk.
    std::vector<std::pair<std::string, kit::Rectangle>> texts;
    for (const booth::Inspectable& shown : booth->getAllVisibleInspectables()) {
      if (shown.factPath.find('/') == std::string::npos) continue;
      const kit::Point at = booth->localToGlobal(kit::Point(shown.rect.x, shown.rect.y));
      texts.emplace_back(shown.factPath, kit::Rectangle(at.x, at.y, shown.rect.width, shown.rect.height));
    }
    for (const auto& paper : booth->get_rerivi()) {
      if (!paper->deskItem->isOnDesk()) continue;
      for (const auto& mark : paper->deskItem->openLook().children()) {
        const auto* field = dynamic_cast<const pxBitmapFont::PxTextField*>(mark.get());
        if (field == nullptr || !field->get_visible() || field->get_text().empty()) continue;
        texts.emplace_back(paper->idWithIndex + " \"" + field->get_text() + "\"", mark->getBounds(nullptr));
      }
    }
    for (const auto& bubble : booth->get_speechChat().bubbles) {
      if (bubble->get_visible() && bubble->get_alpha() > 0)
        texts.emplace_back("a line said", bubble->getBounds(nullptr));
    }
    for (const auto& [what, rect] : texts) {
      EXPECT_FALSE(rect.intersects(written))
          << "\"" << verdict.get_text() << "\" at " << written.x << "," << written.y << " over " << what
          << picture("booth-parts-verdict");
    }
    // The sheet of the case, the lines drawn whole.
    frames(150);
    picture("inspect-verdict-" + std::to_string(&c - cases + 1));
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
}

}  // namespace
}  // namespace boothtest
