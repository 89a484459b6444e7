// Every mechanic of the story played through the real day screen by the
// pointer alone, as the player plays it: presses, drags and releases at the
// places the screen shows (tests/support/HandPlayer.h). What to do with
// each entrant is the rules as written (the referee) and the bulletin's
// instructions; the test reads the screen to find where to press, and the
// game's state only to see that the mechanic happened. A mechanic that the
// engine can do but the screen does not let the player reach fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/Curtain.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "entrants/Traveler.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "papers/Approval.h"
#include "records/AttackResult.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "shell/DayGameFixture.h"
#include "shell/MorningPaper.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/day/DayScreen.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "support/HandPlayer.h"
#include "ui/Layout.h"
#include "ui/RevealTextField.h"

namespace {

using Decision = referee::Decision;

class ByHandTest;

// One mechanic: the day it is played on, who comes to the window first,
// and the play.
struct Mechanic {
  const char* name;
  int32_t day;
  std::vector<std::string> entrants;
  std::function<void(ByHandTest&, HandPlayer&)> play;
};

class ByHandTest : public DayGameTest {
 public:
  using GameTest::app;
  using GameTest::game;
  screen::DayScreen& startDay(const Mechanic& m) {
    return DayGameTest::startDay(m.day, 6120 + static_cast<uint64_t>(m.day), m.entrants);
  }

  // The next entrant called with the booth's button on the street, and his
  // documents taken from the counter onto the desk.
  bool callIn(HandPlayer& p, const std::string& who = "") {
    if (!p.until(
            [&] {
              return p.state() == "working" ||
                     (p.state() == "empty" && p.border().get_stater().isInState("ready-to-call"));
            },
            60 * 90)) {
      ADD_FAILURE() << "the booth never became ready; " << p.state();
      return false;
    }
    // The first of the day may come of his own accord.
    if (p.state() == "empty") p.click(DayPlayer::middleOf(p.border().get_outerBoothButton()));
    if (!p.until([&] { return p.state() == "working"; }, 60 * 40)) {
      ADD_FAILURE() << "nobody came to the window; " << p.state();
      return false;
    }
    const auto traveler = p.booth().get_engine()->env->traveler;
    if (!who.empty() && (!traveler || traveler->specId != who)) {
      ADD_FAILURE() << "expected " << who << " at the window";
      return false;
    }
    p.waitForHandOver();
    p.takeOntoDesk();
    return true;
  }

  // What the rules as written say of the entrant at the window now.
  referee::Verdict verdict(HandPlayer& p) {
    return referee::verdict(DayDriver::refereeDayOf(*game->currentDay()), p.readEntrant());
  }

  // Every question the rules call for, asked in inspect mode.
  void askAsTheRulesSay(HandPlayer& p) {
    for (const auto& [a, b] : verdict(p).questions) {
      p.ask(a, b);
      p.waitForHandOver();
      p.takeOntoDesk();
    }
  }

  // The decision stamped on every stampable document of the entrant on the
  // desk (a denial with the reason stamp beside it where the day asks for
  // one), the tray shut, everything handed back, the entrant gone; whether
  // the decision the entrant took away was an approval.
  bool decideAndHandBack(HandPlayer& p, Decision decision) {
    const bool approve = decision == Decision::APPROVE;
    std::vector<std::string> ids;
    for (booth::Paper* paper : p.entrantPapers()) {
      if (paper->def->stampable && paper->deskItem->isOnDesk()) ids.push_back(paper->idWithIndex);
    }
    for (const std::string& id : ids) {
      booth::Paper* paper = p.booth().findPaper(id);
      if (paper == nullptr) continue;
      EXPECT_TRUE(p.stamp(*paper, approve ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED))
          << id;
      paper = p.booth().findPaper(id);
      if (paper != nullptr && !approve && p.booth().get_day().hasFeature(Feature::DENIAL_REASON)) {
        EXPECT_TRUE(p.stamp(*paper, booth::ApprovalType::REASONED)) << id << p.debugDesk();
      }
    }
    p.closeTray();
    p.giveBack();
    const bool approved = p.booth().get_engine()->get_givenApproval().isApproved();
    EXPECT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 60))
        << "the entrant never left" << p.debugDesk();
    return approved;
  }

  // The screen drawn into build/<name>.png.
  void picture(const std::string& name) {
    kit::BitmapData canvas(Layout::current().pixelWidth, Layout::current().pixelHeight, false, 0xFF000000);
    canvas.draw(*game->screens().gameScreen());
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR "/") + name + ".png", canvas.encodePng());
  }
};

// --- the mechanics ----------------------------------------------------------------

void turnRuleBookPage(ByHandTest&, HandPlayer& p) {
  booth::Paper* rules = p.paperOf("Rules");
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(p.until([&] { return rules->deskItem->isOnDesk() && DayPlayer::still(*rules); }, 60 * 10));
  const int32_t first = rules->get_page();
  ASSERT_TRUE(p.clickLink(*rules, "#next"));
  EXPECT_NE(rules->get_page(), first);
  ASSERT_TRUE(p.clickLink(*rules, "#prev"));
  EXPECT_EQ(rules->get_page(), first);
}

void turnBulletinPage(ByHandTest&, HandPlayer& p) {
  booth::Paper* bulletin = p.paperOf("Bulletin");
  ASSERT_NE(bulletin, nullptr);
  const kit::Rectangle desk = p.booth().get_deskBounds();
  p.openOnDesk(*bulletin,
               kit::Point(std::floor(desk.x + desk.width / 2), std::floor(desk.y + desk.height / 2)));
  const int32_t first = bulletin->get_page();
  ASSERT_TRUE(p.clickLink(*bulletin, "#next"));
  EXPECT_NE(bulletin->get_page(), first);
}

void stampAPassport(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "GRANDMOTHER_ILSE"));
  booth::Paper* passport = p.paperOf("Passport");
  ASSERT_NE(passport, nullptr);
  ASSERT_TRUE(p.stamp(*passport, booth::ApprovalType::APPROVED));
  EXPECT_TRUE(p.booth().get_engine()->getPaperApproval("Passport").isApproved());
}

void handBack(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "GRANDMOTHER_ILSE"));
  EXPECT_TRUE(t.decideAndHandBack(p, Decision::APPROVE));
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
}

void keepAPassport(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "JOURNALIST_ROE"));
  ASSERT_TRUE(p.keepPassport());
  booth::Paper* receipt = p.paperOf("SeizureSlip");
  ASSERT_NE(receipt, nullptr);
  // The receipt says that it needs the stamp, as the filer's page of the
  // bulletin does.
  const auto says = [](const booth::Paper& paper, const std::string& pageId, const std::string& words) {
    const int32_t page = pageId.empty() ? paper.get_page() : paper.def->findPageIndex(pageId);
    if (page < 0) return false;
    for (const auto& mark : paper.def->pages[page]->marks) {
      if (mark->text && mark->text->find(words) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(says(*receipt, "", "STAMPED"));
  EXPECT_TRUE(says(*p.paperOf("Bulletin"), "filertut", "Stamp it"));
  ASSERT_TRUE(p.until([&] { return receipt->deskItem->isOnDesk() && DayPlayer::still(*receipt); }, 60 * 10));
  t.decideAndHandBack(p, Decision::APPROVE);
  EXPECT_EQ(p.booth().get_day().confiscatedRerivi.size(), 1u);
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
}

void takeFingerprints(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "SMUGGLER_BRANKA"));
  t.askAsTheRulesSay(p);
  ASSERT_TRUE(p.press(p.booth().get_actionButton(booth::EngineAction::FINGERPRINT), "fingerprint"));
  ASSERT_TRUE(
      p.until([&] { return p.paperOf("FingerprintsBlank") && p.paperOf("IdentityRecord"); }, 60 * 10));
  booth::Paper* card = p.paperOf("FingerprintsBlank");
  ASSERT_TRUE(p.until([&] { return card->deskItem->isOnDesk() && DayPlayer::still(*card); }, 60 * 10));
  t.picture("by-hand-fingerprints");
  // The card comes out of the printer whole onto the desk, above its foot.
  const kit::Rectangle desk = p.booth().get_deskBounds();
  const kit::Rectangle printed = card->deskItem->openPage().getBounds(nullptr);
  EXPECT_GE(printed.y, desk.y);
  EXPECT_LE(printed.bottom(), desk.bottom()) << "the card lies below the desk's edge";
  ASSERT_TRUE(p.handOver(*card));
  ASSERT_TRUE(p.until([&] { return p.paperOf("Fingerprints") != nullptr; }, 60 * 10))
      << "no prints came back";
  p.waitForHandOver();
  p.takeOntoDesk();
  const referee::Verdict said = t.verdict(p);
  t.decideAndHandBack(p, said.decision);
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
}

void search(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "DRIVER_PANEK"));
  t.askAsTheRulesSay(p);
  ASSERT_TRUE(p.press(p.booth().get_actionButton(booth::EngineAction::SEARCH), "search"));
  ASSERT_TRUE(p.until([&] { return p.paperOf("Photo") != nullptr; }, 60 * 20)) << "no photograph was printed";
  p.until([&] { return p.booth().isCurtainOpen(); }, 60 * 10);
  booth::Env& env = *p.booth().get_engine()->env;
  bool hidden = false;
  for (const char* fact : {"ContrabandBack", "ContrabandBackLegL", "ContrabandBackLegR"}) {
    hidden = hidden || env.getImageBitmapData("Photo", fact, 1, 0, 0) != nullptr;
  }
  EXPECT_TRUE(hidden) << "the photograph shows what he hides";
  t.decideAndHandBack(p, t.verdict(p).decision);
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
}

void detain(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "SMUGGLER_KESTO"));
  t.askAsTheRulesSay(p);
  ASSERT_TRUE(p.press(p.booth().get_actionButton(booth::EngineAction::DETAIN), "detain"));
  EXPECT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 60)) << p.state();
  EXPECT_TRUE(p.booth().get_engine()->env->traveler->detained);
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
}

void disarmTheParcel(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "PARCEL_MAN"));
  booth::Paper* parcel = p.paperOf("TimeBomb");
  ASSERT_NE(parcel, nullptr);
  // The carrier's papers are in order; he goes, and the parcel he leaves
  // starts to tick.
  t.decideAndHandBack(p, t.verdict(p).decision);
  ASSERT_TRUE(p.booth().isTimeBombTicking()) << "the parcel never started to tick";
  const kit::Rectangle desk = p.booth().get_deskBounds();
  p.openOnDesk(*parcel,
               kit::Point(std::floor(desk.x + desk.width * 0.4), std::floor(desk.y + desk.height * 0.5)));
  ASSERT_TRUE(p.clickLink(*parcel, "#custom-unseal"));
  ASSERT_TRUE(p.until([&] { return parcel->get_page() == parcel->def->findPageIndex("closed"); }, 60));
  t.picture("by-hand-parcel-opened");
  for (int32_t screw = 0; screw < 4; ++screw) {
    ASSERT_TRUE(p.until([&] { return !p.booth().get_engine()->getOpQueHasItems(); }, 60 * 5));
    ASSERT_TRUE(p.clickLink(*parcel, "#timebomb-screw" + std::to_string(screw)));
  }
  ASSERT_TRUE(p.until([&] { return parcel->get_page() == parcel->def->findPageIndex("open"); }, 60));
  for (int32_t wire = 0; wire < 4; ++wire) {
    ASSERT_TRUE(p.until([&] { return !p.booth().get_engine()->getOpQueHasItems(); }, 60 * 5));
    ASSERT_TRUE(p.clickLink(*parcel, "#timebomb-wire" + std::to_string(wire)));
  }
  EXPECT_FALSE(p.booth().isTimeBombTicking()) << "the parcel still ticks";
  p.until([] { return false; }, 60 * 3);
  t.picture("by-hand-parcel-disarmed");
  const std::vector<std::string> news =
      GameState::instance->facts->getValueStringArray(News::getStorageFactPath(p.booth().get_day().id));
  EXPECT_NE(std::find(news.begin(), news.end(), "PARCEL_DISARMED"), news.end());
}

// Sorel's packet laid over his passport, and the powder shaken onto it.
void shakePowderOntoThePassport(HandPlayer& p) {
  booth::Paper* poison = p.paperOf("Poison");
  booth::Paper* passport = p.paperOf("Passport");
  ASSERT_NE(poison, nullptr);
  ASSERT_NE(passport, nullptr);
  ASSERT_TRUE(p.uncover(*poison));
  p.bringLinkTo(*poison, "#poison-apply", DayPlayer::middleOf(passport->deskItem->openPage()));
  ASSERT_TRUE(p.clickLink(*poison, "#poison-apply"));
  p.until([] { return false; }, 10);
  EXPECT_TRUE(p.booth().get_engine()->getPaperPoisoned("Passport"));
}

void poisonThePassport(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "AGENT_SOREL"));
  ASSERT_NO_FATAL_FAILURE(shakePowderOntoThePassport(p));
  // His permit ran out: the rules deny him; the powder goes back with him.
  t.askAsTheRulesSay(p);
  p.ask("VisitPermit/ExpirationDate", "Booth/Clock");
  t.decideAndHandBack(p, Decision::DENY);
  EXPECT_TRUE(p.booth().get_engine()->env->traveler->poisoned);
  EXPECT_NE(p.state(), "poisoned") << "the inspector's own hands stayed clean";
}

void answerAnAttack(ByHandTest& t, HandPlayer& p) {
  // The runner comes a few seconds after the second entrant reaches the
  // window (the first, the friendly guard, only talks); nobody is decided.
  ASSERT_TRUE(p.bringTheAttack(1)) << "the attack never came; " << [&] {
    std::string seen;
    for (const std::string& state : p.boothStates) seen += state + ", ";
    return seen + "made " + std::to_string(p.booth().get_day().numMadeTravelers);
  }();
  ASSERT_TRUE(p.takeRifle(false)) << "the tranquilliser could not be taken up";
  t.picture("by-hand-rifle");
  border::Person& runner = *p.border().get_runner();
  for (int32_t shot = 0; shot < 3 && !runner.isDead; ++shot) {
    p.fireAt(runner);
    p.until([&] { return runner.isDead; }, 30);
  }
  EXPECT_TRUE(runner.isDead) << "the runner was not stopped";
  EXPECT_EQ(p.booth().get_day().attackResult.toString(), AttackResult::SOLVED().toString());
  EXPECT_TRUE(p.until([&] { return t.game->screens().screenName() == "night"; }, 60 * 30));
}

void keepAToken(ByHandTest& t, HandPlayer& p) {
  ASSERT_TRUE(t.callIn(p, "CORVANE_LENKA"));
  ASSERT_NE(p.paperOf("TokenVelmora"), nullptr) << "she gave no token";
  t.decideAndHandBack(p, t.verdict(p).decision);
  EXPECT_FALSE(p.booth().get_engine()->justMadeMistake);
  booth::Paper* token = p.paperOf("TokenVelmora");
  ASSERT_NE(token, nullptr) << "the token went with her";
  EXPECT_TRUE(token->deskItem->get_visible());
  t.picture("by-hand-token-kept");
}

const std::vector<Mechanic>& mechanics() {
  static const std::vector<Mechanic> table = {
      {"TurningARuleBookPage", 2, {}, turnRuleBookPage},
      {"TurningABulletinPage", 6, {}, turnBulletinPage},
      {"Stamping", 1, {"GRANDMOTHER_ILSE"}, stampAPassport},
      {"HandingBack", 1, {"GRANDMOTHER_ILSE"}, handBack},
      {"KeepingAPassport", 7, {"JOURNALIST_ROE"}, keepAPassport},
      {"Fingerprints", 10, {"SMUGGLER_BRANKA"}, takeFingerprints},
      {"ASearch", 11, {"DRIVER_PANEK"}, search},
      {"ADetention", 6, {"SMUGGLER_KESTO"}, detain},
      {"TheParcel", 20, {"PARCEL_MAN"}, disarmTheParcel},
      {"ThePoison", 17, {"AGENT_SOREL"}, poisonThePassport},
      {"AnAttackWithTheRifle", 16, {"FRIENDLY_GUARD_DRUNIK", "WALKIN", "WALKIN"}, answerAnAttack},
      {"AToken", 11, {"CORVANE_LENKA"}, keepAToken},
  };
  return table;
}

// From the day of the rifle's own key both keys lie on the desk: each shows
// whole at the day's start, nothing over it, and neither case, coming out
// for the alarm or opened, covers the other case's key; a document left on
// a key goes beneath it when the alarm sounds.
TEST_F(ByHandTest, NeitherKeyLiesHiddenWhenTheCasesComeOut) {
  const Mechanic day21{"keys", 21, {}, nullptr};
  screen::DayScreen& page = startDay(day21);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30));
  booth::Paper* keys[2] = {p.paperOf("KeyTranq"), p.paperOf("KeyKill")};
  ASSERT_NE(keys[0], nullptr);
  ASSERT_NE(keys[1], nullptr);
  for (booth::Paper* key : keys) {
    ASSERT_TRUE(p.until([&] { return DayPlayer::still(*key); }, 600));
    EXPECT_TRUE(p.uncovered(*key)) << key->idWithIndex << " is covered at the day's start" << p.debugDesk();
  }
  ASSERT_TRUE(page.border->set_snipingEnabled(true));
  page.booth->goBusyWithBorder();
  border::RifleButton* cases[2] = {&page.border->get_tranqRifleButton(), &page.border->get_killRifleButton()};
  for (const auto state : {border::RifleState::LOCKED, border::RifleState::UNLOCKED}) {
    for (int c = 0; c < 2; ++c) {
      cases[c]->set_state(state);
      p.until([&] { return cases[c]->stater.interpCountdown <= 0; }, 120);
      const kit::Rectangle out = cases[c]->getBounds(nullptr);
      // A case covers at most its own key (which is in its lock once open).
      EXPECT_FALSE(out.intersects(keys[1 - c]->deskItem->openPage().getBounds(nullptr)))
          << "case " << c << " over the other key";
      if (state == border::RifleState::LOCKED) {
        EXPECT_FALSE(out.intersects(keys[c]->deskItem->openPage().getBounds(nullptr))) << "case " << c;
      }
    }
  }
  // A paper laid over the tranquilliser's key during the alarm: the key
  // comes up over it.
  booth::Paper* rules = p.paperOf("Rules");
  ASSERT_NE(rules, nullptr);
  const auto grab = p.gripOf(*rules);
  ASSERT_TRUE(grab);
  const kit::Point keyAt = DayPlayer::middleOf(keys[0]->deskItem->openPage());
  p.drag(*grab, keyAt, 10);
  p.until([&] { return DayPlayer::still(*rules); }, 120);
  EXPECT_TRUE(p.uncovered(*keys[0])) << "the key stays under the rule book" << p.debugDesk();
}

// An entrant with his decision in hand who still waits for a paper of his
// own on the desk says that he wants it, and that paper shows the give
// arrow over the counter (a paper of the booth's own, the record on file,
// does not); handed back, it lets him go. Branka waits for her pressed
// fingerprint card (day 10), Kesto for his envelope of money (day 5), Sorel
// for his envelope of powder (day 17). What he says is his script's line
// for the moment (our content).
struct Waiting {
  Mechanic day;
  std::string held;
  std::string boothsOwn;  // empty: none on the desk
  std::string says;
};

void pressFingerprints(ByHandTest&, HandPlayer& p) {
  ASSERT_TRUE(p.press(p.booth().get_actionButton(booth::EngineAction::FINGERPRINT), "fingerprint"));
  ASSERT_TRUE(p.until([&] { return p.paperOf("FingerprintsBlank") != nullptr; }, 60 * 10));
  booth::Paper* card = p.paperOf("FingerprintsBlank");
  ASSERT_TRUE(p.until([&] { return card->deskItem->isOnDesk() && DayPlayer::still(*card); }, 60 * 10));
  ASSERT_TRUE(p.handOver(*card));
  ASSERT_TRUE(p.until([&] { return p.paperOf("Fingerprints") != nullptr; }, 60 * 10));
  p.waitForHandOver();
  p.takeOntoDesk();
}

// His permit ran out: asked about against the clock, which brings the
// reason stamp for the denial.
void askAboutThePermit(ByHandTest&, HandPlayer& p) {
  ASSERT_TRUE(p.ask("VisitPermit/ExpirationDate", "Booth/Clock"));
  p.waitForHandOver();
}

const std::vector<Waiting>& waitings() {
  static const std::vector<Waiting> table = {
      {{"BrankasPrints", 10, {"SMUGGLER_BRANKA"}, pressFingerprints},
       "Fingerprints",
       "IdentityRecord",
       "My prints too, inspector. They are not yours to keep."},
      {{"KestosMoney", 5, {"SMUGGLER_KESTO"}, nullptr},
       "Money",
       "",
       "The envelope, inspector. If you will not keep it, I will."},
      {{"SorelsPowder", 17, {"AGENT_SOREL"}, askAboutThePermit},
       "Poison",
       "",
       "My envelope too, inspector. Do not spill it."},
  };
  return table;
}

class ByHandWaitingTest : public ByHandTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ByHandWaitingTest, AnEntrantWaitingForAPaperOfHisOwnAsksForIt) {
  const Waiting& c = waitings()[GetParam()];
  startDay(c.day);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();
  ASSERT_TRUE(callIn(p, c.day.entrants.front()));
  askAsTheRulesSay(p);
  if (c.day.play) c.day.play(*this, p);
  ASSERT_NE(p.paperOf(c.held), nullptr) << p.debugDesk();
  // The decision stamped and handed back with every other paper of his.
  const referee::Verdict said = verdict(p);
  for (booth::Paper* paper : p.entrantPapers()) {
    if (!paper->def->stampable || !paper->deskItem->isOnDesk()) continue;
    const bool approve = said.decision == Decision::APPROVE;
    EXPECT_TRUE(p.stamp(*paper, approve ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED));
    if (!approve && p.booth().get_day().hasFeature(Feature::DENIAL_REASON)) {
      EXPECT_TRUE(p.stamp(*paper, booth::ApprovalType::REASONED));
    }
  }
  p.closeTray();
  for (booth::Paper* paper : p.entrantPapers()) {
    if (paper->def->id == c.held) continue;
    if ((paper->deskItem->isOnDesk() || paper->deskItem->get_placement() == booth::Placement::OUTER) &&
        p.booth().get_engine()->canGivePaperToTraveler(paper->idWithIndex)) {
      EXPECT_TRUE(p.handOver(*paper)) << paper->idWithIndex;
    }
  }
  ASSERT_TRUE(p.booth().get_engine()->get_givenApproval().isApprovedOrDenied());
  // He waits, and says that he wants it.
  const booth::Env& env = *p.booth().get_engine()->env;
  const auto lastSaid = [&] {
    const size_t n = env.transcriptFactPaths.size();
    return n == 0 ? std::string() : env.getFactValueText("Transcript/Speech" + std::to_string(n - 1));
  };
  EXPECT_TRUE(p.until([&] { return lastSaid() == c.says; }, 60 * 6))
      << "he stands silent; last said: \"" << lastSaid() << "\"";
  EXPECT_EQ(p.state(), "working");
  // The paper he waits for shows the give arrow over the counter; the
  // booth's own record does not.
  const auto arrowOver = [&](booth::Paper& paper) {
    const booth::DeskItem& item = *paper.deskItem;
    const kit::Rectangle& give = Layout::current().give;
    const kit::Point to = item.get_parent()->localToGlobal(
        kit::Point(std::floor(give.x + give.width / 2), std::floor(give.y + give.height * 0.4)));
    const kit::Point from = p.gripOf(paper).value_or(DayPlayer::middleOf(item.openPage()));
    app->move(from.x, from.y);
    app->press(from.x, from.y);
    game->step();
    for (int i = 1; i <= 10; ++i) {
      app->move(std::floor(from.x + (to.x - from.x) * i / 10), std::floor(from.y + (to.y - from.y) * i / 10));
      game->step();
    }
    const bool shown = item.giveIcon().get_visible();
    app->move(from.x, from.y);
    game->step();
    app->release(from.x, from.y);
    game->step();
    p.until([&] { return DayPlayer::still(paper); }, 120);
    return shown;
  };
  EXPECT_TRUE(arrowOver(*p.paperOf(c.held))) << c.held << " shows no give arrow";
  if (!c.boothsOwn.empty()) {
    ASSERT_NE(p.paperOf(c.boothsOwn), nullptr);
    EXPECT_FALSE(arrowOver(*p.paperOf(c.boothsOwn))) << c.boothsOwn << " shows the give arrow";
  }
  // Given, it lets him go.
  EXPECT_TRUE(p.handOver(*p.paperOf(c.held)));
  EXPECT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 60)) << "he never left; " << p.state();
}

INSTANTIATE_TEST_SUITE_P(Waitings, ByHandWaitingTest, ::testing::Range<size_t>(0, 3),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(waitings()[info.param].day.name);
                         });

// Day 21: Danica leaves her token. Whatever the player lays on the desk,
// dropped on a key, on the place where a case comes out, or let go in
// motion so that it glides there, comes to rest clear of both keys and of
// both cases, whole on the desk.
TEST_F(ByHandTest, NothingLaidOnTheDeskCoversAKeyOrACase) {
  const Mechanic day21{"token", 21, {"REFUGEE_DANICA"}, nullptr};
  screen::DayScreen& page = startDay(day21);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30));
  booth::Paper* keys[2] = {p.paperOf("KeyTranq"), p.paperOf("KeyKill")};
  ASSERT_NE(keys[0], nullptr);
  ASSERT_NE(keys[1], nullptr);
  // Where the cases stand when they come out for the alarm.
  border::RifleButton* cases[2] = {&page.border->get_tranqRifleButton(), &page.border->get_killRifleButton()};
  kit::Rectangle locks[2];
  ASSERT_TRUE(page.border->set_snipingEnabled(true));
  for (int c = 0; c < 2; ++c) {
    ASSERT_TRUE(p.until(
        [&] {
          return cases[c]->get_state() == border::RifleState::LOCKED && cases[c]->stater.interpCountdown <= 0;
        },
        120));
    locks[c] = cases[c]->lockNoKeyBitmap->getBounds(nullptr);
  }
  page.border->set_snipingEnabled(false);
  p.until([&] { return !cases[1]->get_visible(); }, 120);
  ASSERT_TRUE(callIn(p, "REFUGEE_DANICA"));
  booth::Paper* token = p.paperOf("TokenQuenna");
  booth::Paper* passport = p.paperOf("Passport");
  ASSERT_NE(token, nullptr) << "she gave no token";
  ASSERT_NE(passport, nullptr);
  const auto middleOfPage = [](const booth::Paper& paper) {
    const booth::DeskItem& item = *paper.deskItem;
    return DayPlayer::middleOf(item.isOnDesk() ? static_cast<const kit::DisplayObject&>(item.openPage())
                                               : item.closedLook());
  };
  const kit::Point tranqKey = DayPlayer::middleOf(keys[0]->deskItem->openPage());
  const kit::Point killKey = DayPlayer::middleOf(keys[1]->deskItem->openPage());
  const kit::Point tranqCase(std::floor(locks[0].x + locks[0].width / 2),
                             std::floor(locks[0].y + locks[0].height / 2));
  const struct {
    const char* what;
    booth::Paper* paper;
    kit::Point to;
    bool flick;  // let go in motion
  } drops[] = {
      {"the token on the tranquilliser's key", token, tranqKey, false},
      {"the token on the rifle's key", token, killKey, false},
      {"the token where the tranquilliser's case comes out", token, tranqCase, false},
      {"the token flung at the keys", token, tranqKey, true},
      {"the passport on the tranquilliser's key", passport, tranqKey, false},
      {"the passport on the rifle's key", passport, killKey, false},
  };
  const kit::Rectangle desk = p.booth().get_deskBounds();
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.what);
    const kit::Point from = p.gripOf(*drop.paper).value_or(middleOfPage(*drop.paper));
    if (drop.flick) {
      // Three quick moves and the release on the last.
      const kit::Point start(std::floor(desk.x + desk.width * 0.3), std::floor(drop.to.y));
      p.drag(from, start, 8);
      p.until([&] { return DayPlayer::still(*drop.paper); }, 120);
      const kit::Point grip = p.gripOf(*drop.paper).value_or(middleOfPage(*drop.paper));
      app->move(grip.x, grip.y);
      app->press(grip.x, grip.y);
      game->step();
      for (int i = 1; i <= 3; ++i) {
        app->move(std::floor(grip.x + (drop.to.x - grip.x) * i / 3), grip.y);
        game->step();
      }
      app->release(drop.to.x, grip.y);
      game->step();
    } else {
      p.drag(from, drop.to, 10);
    }
    p.until([&] { return DayPlayer::still(*drop.paper) && !drop.paper->deskItem->isGliding(); }, 600);
    p.until([] { return false; }, 2);
    const kit::Rectangle laid = drop.paper->deskItem->openPage().getBounds(nullptr);
    ASSERT_TRUE(drop.paper->deskItem->isOnDesk());
    for (booth::Paper* key : keys) {
      EXPECT_TRUE(p.uncovered(*key)) << key->idWithIndex << " is covered" << p.debugDesk();
    }
    for (const kit::Rectangle& lock : locks) {
      EXPECT_FALSE(laid.intersects(lock)) << "it lies where a case comes out" << p.debugDesk();
    }
    EXPECT_TRUE(desk.containsRect(laid)) << "it does not lie whole on the desk" << p.debugDesk();
  }
  // Under the stamps of the open tray the passport may lie on a key; once
  // the tray is shut it lies clear of them.
  ASSERT_TRUE(p.stamp(*passport, booth::ApprovalType::APPROVED));
  p.closeTray();
  p.until([] { return false; }, 2);
  for (booth::Paper* key : keys) {
    EXPECT_TRUE(p.uncovered(*key)) << key->idWithIndex << " is covered after stamping" << p.debugDesk();
  }
}

// --- the parcel's clock ---------------------------------------------------------

// The parcel's clock as the day screen shows it: the digits on its open
// page, and the screen's pixels where they stand.
struct ClockSeen {
  std::string text;  // "mm:ss"; empty when the page shows no clock
  int32_t secondsLeft = -1;
  std::vector<uint32_t> pixels;
  int32_t inked = 0;  // pixels there in the clock's red (dimmed too)
};

// The clock's red digits, as they are and under inspect mode's shade.
bool redInk(uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r >= 48 && r > 2 * g && r > 2 * b;
}

ClockSeen seeClock(ByHandTest& t, booth::Paper& parcel) {
  ClockSeen seen;
  const auto& screen = t.game->screens().gameScreen();
  kit::BitmapData canvas(Layout::current().pixelWidth, Layout::current().pixelHeight, false, 0xFF000000);
  canvas.draw(*screen);
  for (const auto& child : parcel.deskItem->openLook().children()) {
    const auto mark = parcel.getMarkFromName(child->get_name());
    const auto* field = dynamic_cast<const pxBitmapFont::PxTextField*>(child.get());
    if (!mark || !field || !mark->text || *mark->text != "$Clock") continue;
    seen.text = field->get_text();
    int32_t m = 0, s = 0;
    if (std::sscanf(seen.text.c_str(), "%d:%d", &m, &s) == 2) seen.secondsLeft = m * 60 + s;
    const kit::Rectangle r = field->getBounds(screen.get());
    for (auto y = static_cast<int32_t>(r.y); y < static_cast<int32_t>(r.bottom()); ++y) {
      for (auto x = static_cast<int32_t>(r.x); x < static_cast<int32_t>(r.right()); ++x) {
        const uint32_t pixel = x >= 0 && y >= 0 && x < canvas.get_width() && y < canvas.get_height()
                                   ? canvas.getPixel32(x, y)
                                   : 0;
        seen.pixels.push_back(pixel);
        if (redInk(pixel)) ++seen.inked;
      }
    }
  }
  return seen;
}

// The clock read once a second for `seconds`, `each` run every frame in
// between (a hand that holds the parcel); every reading shows whole in red
// on the screen, counts down by the seconds gone, and changes its pixels.
void watchTheClockCount(ByHandTest& t, HandPlayer& p, booth::Paper& parcel, int32_t seconds,
                        const std::function<void(int32_t)>& each = nullptr) {
  ASSERT_TRUE(p.booth().isTimeBombTicking()) << "the parcel does not tick";
  ClockSeen first = seeClock(t, parcel);
  ASSERT_GT(first.inked, 0) << "no clock shows on the screen (" << first.text << ")" << p.debugDesk();
  const double from = p.booth().get_clock().get_time();
  ClockSeen last = first;
  int32_t frame = 0;
  for (int32_t n = 1; n <= seconds; ++n) {
    for (int32_t i = 0; i < 62; ++i) {
      if (each) each(frame++);
      t.game->step();
    }
    const ClockSeen now = seeClock(t, parcel);
    const double gone = p.booth().get_clock().get_time() - from;
    SCOPED_TRACE(std::string("after ") + std::to_string(gone) + " s: " + last.text + " -> " + now.text);
    EXPECT_GT(now.inked, 0) << "the clock no longer shows on the screen" << p.debugDesk();
    EXPECT_LT(now.secondsLeft, last.secondsLeft) << "the clock stands still";
    EXPECT_NEAR(now.secondsLeft, first.secondsLeft - gone, 1.0) << "the clock does not keep time";
    EXPECT_NE(now.pixels, last.pixels) << "the screen still shows " << last.text;
    last = now;
  }
}

// The parcel of day 20, its carrier the story's first entrant there. He is
// called and his papers taken onto the desk; `beforeHeGoes` runs while he
// waits, then his papers in order go back and he goes, and the parcel
// ticks; `afterHeGoes` runs then.
struct ParcelPath {
  const char* name;
  std::function<void(ByHandTest&, HandPlayer&, booth::Paper&)> beforeHeGoes;
  std::function<void(ByHandTest&, HandPlayer&, booth::Paper&)> afterHeGoes;
};

kit::Point deskPoint(HandPlayer& p, double fx, double fy) {
  const kit::Rectangle desk = p.booth().get_deskBounds();
  return kit::Point(std::floor(desk.x + desk.width * fx), std::floor(desk.y + desk.height * fy));
}

// The parcel carried above everything on the desk and its knot untied.
void untie(HandPlayer& p, booth::Paper& parcel) {
  p.bringLinkTo(parcel, "#custom-unseal", deskPoint(p, 0.72, 0.55));
  ASSERT_TRUE(p.until([&] { return !p.booth().get_engine()->getOpQueHasItems(); }, 60 * 10));
  ASSERT_TRUE(p.clickLink(parcel, "#custom-unseal"));
  ASSERT_TRUE(p.until([&] { return parcel.get_page() == parcel.def->findPageIndex("closed"); }, 60 * 5))
      << "the knot did not untie" << p.debugDesk();
}

const std::vector<ParcelPath>& parcelPaths() {
  static const std::vector<ParcelPath> table = {
      {"UntiedBeforeItTicks",
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         untie(p, parcel);
         // While the carrier waits it does not tick: the clock stands at a
         // minute.
         const ClockSeen now = seeClock(t, parcel);
         p.until([] { return false; }, 120);
         const ClockSeen later = seeClock(t, parcel);
         EXPECT_EQ(now.text, "01:00");
         EXPECT_GT(later.inked, 0);
         EXPECT_EQ(later.pixels, now.pixels) << "the clock moves before the parcel ticks";
       },
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         ASSERT_TRUE(p.uncover(parcel));
         watchTheClockCount(t, p, parcel, 4);
       }},
      {"LeftShutOnTheCounter",
       [](ByHandTest&, HandPlayer& p, booth::Paper& parcel) {
         const auto grab = p.gripOf(parcel);
         ASSERT_TRUE(grab);
         // Laid back on the counter, where it lies shut.
         const kit::Rectangle counter = p.booth().get_counterBounds();
         p.drag(*grab,
                kit::Point(std::floor(counter.x + counter.width / 2),
                           std::floor(counter.y + counter.height / 2)),
                10);
         ASSERT_TRUE(p.until([&] { return DayPlayer::still(parcel); }, 120));
         ASSERT_FALSE(parcel.deskItem->isOnDesk());
       },
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         p.until([] { return false; }, 120);
         untie(p, parcel);
         watchTheClockCount(t, p, parcel, 4);
       }},
      {"LyingSealedOnTheDesk", nullptr,
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         p.until([] { return false; }, 120);
         untie(p, parcel);
         watchTheClockCount(t, p, parcel, 4);
       }},
      {"HeldInTheHand", nullptr,
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         untie(p, parcel);
         const auto grab = p.gripOf(parcel);
         ASSERT_TRUE(grab);
         t.app->move(grab->x, grab->y);
         t.app->press(grab->x, grab->y);
         t.game->step();
         ASSERT_TRUE(p.booth().isDragging());
         // Carried to and fro over the desk, and put down again.
         watchTheClockCount(t, p, parcel, 4,
                            [&](int32_t frame) { t.app->move(grab->x - 30 + (frame % 60), grab->y + 6); });
         EXPECT_TRUE(p.booth().isDragging()) << "the parcel slipped from the hand";
         t.app->release(grab->x, grab->y + 6);
         p.until([&] { return DayPlayer::still(parcel); }, 120);
         watchTheClockCount(t, p, parcel, 3);
       }},
      {"WithItsCoverOff", nullptr,
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         untie(p, parcel);
         for (int32_t screw = 0; screw < 4; ++screw) {
           ASSERT_TRUE(p.until([&] { return !p.booth().get_engine()->getOpQueHasItems(); }, 60 * 5));
           ASSERT_TRUE(p.clickLink(parcel, "#timebomb-screw" + std::to_string(screw)));
         }
         ASSERT_TRUE(p.until([&] { return parcel.get_page() == parcel.def->findPageIndex("open"); }, 60));
         watchTheClockCount(t, p, parcel, 4);
       }},
      {"InInspectMode", nullptr,
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         untie(p, parcel);
         p.click(DayPlayer::middleOf(*p.inspect().openButtonSprite));
         ASSERT_TRUE(p.until([&] { return p.inspect().stater.isInState("open"); }, 60));
         watchTheClockCount(t, p, parcel, 4);
         p.closeInspect();
         watchTheClockCount(t, p, parcel, 2);
       }},
      {"WhileTheNextEntrantHandsOver", nullptr,
       [](ByHandTest& t, HandPlayer& p, booth::Paper& parcel) {
         untie(p, parcel);
         ASSERT_TRUE(t.callIn(p));
         ASSERT_TRUE(p.uncover(parcel));
         watchTheClockCount(t, p, parcel, 4);
       }},
  };
  return table;
}

class ByHandParcelClockTest : public ByHandTest, public ::testing::WithParamInterface<size_t> {};

// Day 20: whatever the inspector does with the parcel once it ticks, its
// clock counts the minute down on the screen, a second at a time.
TEST_P(ByHandParcelClockTest, TheParcelsClockCountsDownOnTheScreen) {
  const ParcelPath& path = parcelPaths()[GetParam()];
  const Mechanic day20{path.name, 20, {}, nullptr};
  startDay(day20);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();
  ASSERT_TRUE(callIn(p, "PARCEL_MAN"));
  booth::Paper* parcel = p.paperOf("TimeBomb");
  ASSERT_NE(parcel, nullptr);
  if (path.beforeHeGoes) path.beforeHeGoes(*this, p, *parcel);
  if (HasFatalFailure()) return;
  decideAndHandBack(p, verdict(p).decision);
  ASSERT_TRUE(p.booth().isTimeBombTicking()) << "the parcel never started to tick";
  path.afterHeGoes(*this, p, *parcel);
}

INSTANTIATE_TEST_SUITE_P(Paths, ByHandParcelClockTest, ::testing::Range<size_t>(0, 7),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(parcelPaths()[info.param].name);
                         });

class ByHandMechanicTest : public ByHandTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ByHandMechanicTest, PlaysThroughTheScreen) {
  const Mechanic& m = mechanics()[GetParam()];
  startDay(m);
  HandPlayer player(*game, *app);
  ASSERT_TRUE(player.until([&] { return player.state() == "empty"; }, 60 * 30)) << player.state();
  m.play(*this, player);
}

// What became of Sorel, told by the night and the next morning's paper as
// the screens show them, in English and in German: turned back as the
// rules say, or let in, each with his own powder shaken back onto his
// passport or not. With the powder he falls outside the gate and the day
// ends there: the night tells his fall and no attack that never came, and
// the page prints his fall, neither where he went nor how he was turned
// back, and nothing of the gate; no line of the night has him through.
// Without it the rest of the day is passed over (its night comes as at the
// horn) and the page prints where he went; the night lies awake over him
// only when he got through.
struct SorelsFate {
  const char* name;
  bool approve;
  bool powder;
  const char* language;  // "" for English
};

void PrintTo(const SorelsFate& fate, std::ostream* out) { *out << fate.name; }

class ByHandSorelTest : public ByHandTest, public ::testing::WithParamInterface<SorelsFate> {};

TEST_P(ByHandSorelTest, TheNightAndTheMorningTellWhatBecameOfHim) {
  const SorelsFate& c = GetParam();
  const bool german = std::string(c.language) == "de";
  DayGameTest::startDay(17, 6137, {"AGENT_SOREL"}, true, c.language);
  HandPlayer p(*game, *app);
  ASSERT_TRUE(p.until([&] { return p.state() == "empty"; }, 60 * 30)) << p.state();
  ASSERT_TRUE(callIn(p, "AGENT_SOREL"));
  askAsTheRulesSay(p);
  // His permit against the clock: the reason stamp for a denial.
  ASSERT_TRUE(p.ask("VisitPermit/ExpirationDate", "Booth/Clock"));
  p.waitForHandOver();
  if (c.powder) {
    ASSERT_NO_FATAL_FAILURE(shakePowderOntoThePassport(p));
  }
  EXPECT_EQ(decideAndHandBack(p, c.approve ? Decision::APPROVE : Decision::DENY), c.approve);
  if (!c.powder) {
    EXPECT_TRUE(p.until([&] { return p.border().get_stater().isInState("ready-to-call"); }, 60 * 30));
    game->fadeToScreen("night");
  }
  ASSERT_TRUE(p.until([&] { return game->screens().screenName() == "night"; }, 60 * 90))
      << "no night; the day is at " << p.state();
  auto night = std::dynamic_pointer_cast<screen::NightScreen>(game->screens().gameScreen());
  ASSERT_NE(night, nullptr);
  ASSERT_TRUE(p.until([&] { return screen::NightScreenPeer::stater(*night)->isInState("on"); }, 60 * 60));
  std::string said;
  for (const auto& line : screen::NightScreenPeer::messageTextFields(*night)) said += line->get_text() + " ";
  const std::string fell = german ? "Der Mann aus Kholmir brach vor dem Tor zusammen"
                                  : "The man from Kholmir fell outside the gate";
  const std::string smiled =
      german ? "wie lange der Mann aus Kholmir lächelte" : "how long the man from Kholmir smiled";
  const std::string motorcycle = german ? "Motorrad" : "motorcycle";
  EXPECT_EQ(said.find(fell) != std::string::npos, c.powder) << said;
  EXPECT_EQ(said.find(smiled) != std::string::npos, c.approve && !c.powder) << said;
  if (c.powder) {
    EXPECT_EQ(said.find(motorcycle), std::string::npos) << said;
  }
  picture(std::string("by-hand-sorel-night-") + c.name);

  // To sleep, and the morning's paper.
  p.click(DayPlayer::middleOf(*screen::NightScreenPeer::sleepButton(*night)));
  ASSERT_TRUE(p.until([&] { return game->screens().screenName() == "news"; }, 60 * 10));
  auto news = std::dynamic_pointer_cast<screen::NewsScreen>(game->screens().gameScreen());
  ASSERT_NE(news, nullptr);
  p.until([] { return false; }, 60);
  const MorningPaper paper(*news);
  const std::string& page = paper.page;
  const auto prints = [&paper](const std::string& newsId) { return paper.prints(newsId); };
  picture(std::string("by-hand-sorel-morning-") + c.name);
  const char* story = c.powder ? "SOREL_FELL" : c.approve ? "SOREL_THROUGH" : "SOREL_TURNED_BACK";
  for (const char* id : {"SOREL_FELL", "SOREL_THROUGH", "SOREL_TURNED_BACK"})
    EXPECT_EQ(prints(id), std::string(id) == story) << id << ": " << page;
  if (c.powder) {
    for (const char* id : {"GATE_GRENADE", "GATE_GUARDS_HOLD", "GATE_DART", "GATE_SHOT", "GATE_STOPPED"})
      EXPECT_FALSE(prints(id)) << id << ": " << page;
  }
}

INSTANTIATE_TEST_SUITE_P(Fates, ByHandSorelTest,
                         ::testing::Values(SorelsFate{"TurnedBack", false, false, ""},
                                           SorelsFate{"LetIn", true, false, ""},
                                           SorelsFate{"TurnedBackPowdered", false, true, ""},
                                           SorelsFate{"LetInPowdered", true, true, ""},
                                           SorelsFate{"TurnedBackGerman", false, false, "de"},
                                           SorelsFate{"LetInGerman", true, false, "de"},
                                           SorelsFate{"TurnedBackPowderedGerman", false, true, "de"},
                                           SorelsFate{"LetInPowderedGerman", true, true, "de"}),
                         [](const ::testing::TestParamInfo<SorelsFate>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Mechanics, ByHandMechanicTest, ::testing::Range<size_t>(0, 12),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(mechanics()[info.param].name);
                         });

}  // namespace
