// The visit engine on our content: records and callbacks, action bits, the
// decision, running steps and the engine words, the player's actions on
// documents, buttons, the time bomb and poison, the events of a visit and
// the judging of a visit. Each test plays a day of our first week and
// shapes its entrant by hand where a case needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TabParser.h"
#include "core/Tweener.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Endless.h"
#include "entrants/News.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "persistence/stash/StashedEngine.h"
#include "records/Citation.h"
#include "records/ConfiscatedPaper.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/EndlessRun.h"
#include "steps/Helper.h"
#include "support/DaySnapshotTypes.h"
#include "support/GamePack.h"

namespace booth {
namespace {

// The steps of a script text, one top-level block.
OpPtr stepsOf(const std::string& text) {
  TabParser parser(text);
  return Helper::makeOp(*parser.root->nodes.at(0));
}

struct FakeEndless : EndlessRun {
  void handleAction(const std::string& action) override { actions.push_back(action); }
  std::vector<std::string> actions;
};

class BoothEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    Random::seed(112);
    GameState::create();
  }

  // An engine on day n, started, with every callback written down.
  void open(int32_t n, bool fast = false) {
    day = DayTables::getDay(n);
    ASSERT_TRUE(day);
    engine = std::make_unique<BoothEngine>(day, fast);
    engine->setListener(&heard);
    engine->start();
  }

  // The events up to the player's work, with the queue emptied.
  void enter() {
    engine->handleEvent(EngineEvent::EMPTY_START());
    engine->handleEvent(EngineEvent::ENTERING_START(true));
    engine->handleEvent(EngineEvent::ENTERING_FINISH());
    engine->handleEvent(EngineEvent::WELCOMING_START());
    engine->handleEvent(EngineEvent::WORKING_START());
    engine->handleEvent(EngineEvent::WORKING_INTRO());
    drain();
  }
  void drain() {
    while (engine->applyNextQuedOp(0)) {
    }
  }
  void leave() {
    engine->handleEvent(EngineEvent::WORKING_FINISH());
    engine->handleEvent(EngineEvent::WAITINGTOLEAVE_START());
    drain();
    engine->handleEvent(EngineEvent::PROCESSING_FINISH());
    drain();
  }
  Traveler& traveler() { return *engine->env->traveler; }
  // The entrant with no wrong fact, or with a noticeable one on the passport.
  void makeClean() {
    const std::vector<std::string> paths = engine->env->invalidFactPaths;
    for (const std::string& p : paths) engine->env->setFactValid(p);
    ASSERT_FALSE(engine->env->hasErrors());
  }
  void plantError() {
    engine->env->setFactInvalid("Passport/Name", Op::INVALIDATEFACT(std::string("Passport/Name"), nullptr));
    ASSERT_TRUE(engine->env->hasErrors());
  }
  // The entrant's own responses, replacing its script's.
  void respond(const std::string& script) { traveler().responseOp = stepsOf("RESPONSES\n" + script); }
  // Stamps the passport and hands it back.
  void decide(ApprovalType type) {
    engine->stampPaper("Passport", type, true);
    engine->givePaperToTraveler("Passport");
  }
  // Whether today's rule wants this entrant's passport kept.
  bool passportRequired() {
    if (!day->confiscationId) return false;
    const auto when = data::Facts::getConfiscationWhen(*day->confiscationId);
    return when && engine->env->testExpression(*when);
  }
  // Keeps the passport when the rule asks, as a careful inspector does.
  void followTheFiler() {
    if (passportRequired()) engine->putPaperInFiler("Passport", false);
  }
  int32_t stat(const std::string& name) {
    return GameState::instance->facts->getValueInt("Game/Stat/" + name);
  }

  std::shared_ptr<Day> day;
  // Writes down what the engine tells; counts the changes of what the
  // entrant wants, and once showsLeaving is set, shows (and counts) the
  // entrant leaving early, which ends the steps being run.
  struct Recorder : EngineListener {
    explicit Recorder(std::vector<std::string>& log) : log(log) {}
    void engine_onSpeak(const std::string& t, bool inspector) override {
      log.push_back((inspector ? "@" : "") + t);
    }
    void engine_onReriviAdded(const std::vector<EnginePaperPtr>& rs) override {
      std::string s = "added";
      for (const auto& r : rs) s += " " + r->idWithIndex;
      log.push_back(s);
    }
    void engine_onPaperRemoved(const std::string& id) override { log.push_back("removed " + id); }
    void engine_onPaperPageUpdated(const std::string& id) override { log.push_back("updated " + id); }
    void engine_onActionEnabledOrDisabled(EngineAction a, bool on) override {
      log.push_back("button " + std::to_string(static_cast<int>(a)) + (on ? " on" : " off"));
    }
    void engine_onWantCustomAction(const std::string& name) override { log.push_back("custom " + name); }
    bool engine_onWantLeaveEarly() override {
      if (showsLeaving) ++leftEarly;
      return showsLeaving;
    }
    void engine_onWantedReriviChanged() override { ++wantsChanged; }
    std::vector<std::string>& log;
    bool showsLeaving = false;
    int leftEarly = 0;
    int wantsChanged = 0;
  };

  std::vector<std::string> log;
  Recorder heard{log};
  std::unique_ptr<BoothEngine> engine;
};

TEST_F(BoothEngineTest, StartAnnouncesTheDaysDocumentsInByteOrderOnce) {
  open(1);
  ASSERT_EQ(log.size(), 1u);
  const std::vector<std::string> ids = engine->env->getPaperIdWithIndexes();
  std::string want = "added";
  for (const auto& id : ids) want += " " + id;
  EXPECT_EQ(log[0], want);
  EXPECT_NE(want.find("Rules"), std::string::npos);
  engine->addNewEnvRerivi();
  EXPECT_EQ(log.back(), "added");
  EXPECT_EQ(engine->findEnginePaper("Rules")->idWithIndex, "Rules");
  EXPECT_EQ(engine->findEnginePaper("Nothing"), nullptr);
}

TEST_F(BoothEngineTest, NewDocumentsAnnouncedOnceInByteOrderWhenShown) {
  open(1);
  Env& env = *engine->env;
  // Present but hidden, present but made not to exist, and shown: only the
  // shown ones come to the desk, each once, in byte order, whatever order
  // they came in.
  const struct {
    const char* id;
    const char* factPath;
    bool shown;
  } cases[] = {
      {"Money", nullptr, true},    {"KeyTranq", "KeyTranq/Visible", false},
      {"Citation", nullptr, true}, {"TimeBomb", "TimeBomb/Exists", false},
      {"Money", nullptr, true},
  };
  std::string want = "added";
  for (const auto& c : cases) {
    if (c.factPath && std::string(c.factPath).ends_with("/Visible")) {
      env.setFactValue(c.factPath, std::make_shared<FactValue>("NO"));
    }
    env.addPaper(c.id);
    if (c.factPath && std::string(c.factPath).ends_with("/Exists")) env.setFactInvalid(c.factPath, nullptr);
  }
  for (const char* id : {"Citation", "Money", "Money_1"}) want += std::string(" ") + id;
  log.clear();
  engine->addNewEnvRerivi();
  EXPECT_EQ(log, std::vector<std::string>{want});
  for (const auto& c : cases) EXPECT_EQ(engine->findEnginePaper(c.id) != nullptr, c.shown) << c.id;
  EXPECT_NE(engine->findEnginePaper("Money_1"), nullptr);
  // Shown later: announced then, alone.
  env.setFactValue("KeyTranq/Visible", std::make_shared<FactValue>("YES"));
  engine->addNewEnvRerivi();
  EXPECT_EQ(log.back(), "added KeyTranq");
  engine->addNewEnvRerivi();
  EXPECT_EQ(log.back(), "added");
  EXPECT_EQ(engine->findEnginePaper("TimeBomb"), nullptr);
}

TEST_F(BoothEngineTest, ButtonsDecisionResistanceAndTheSnapshotGuard) {
  open(2);
  log.clear();
  engine->setEnabled(EngineAction::SEARCH, true);
  engine->setEnabled(EngineAction::SEARCH, true);
  EXPECT_EQ(log, (std::vector<std::string>{"button 1 on", "button 1 on"}));
  EXPECT_EQ(engine->enabledActions, 2);
  EXPECT_FALSE(engine->getEnabled(EngineAction::DENIALREASON));
  engine->enabledActions |= 8;
  EXPECT_TRUE(engine->getEnabled(EngineAction::DENIALREASON));

  EXPECT_EQ(engine->get_givenApproval(), Approval());
  engine->set_givenApproval(Approval(ApprovalType::DENIED));
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Approval"), "DENIED");
  EXPECT_TRUE(engine->get_givenApproval().isDenied());
  engine->set_wantResist(true);
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Resisting"), "YES");

  enter();
  traveler().customLeaveDir = "left-sneak";
  engine->set_givenApproval(Approval(ApprovalType::DENIED));
  EXPECT_EQ(engine->getLeaveDir(), "left-sneak");
  EXPECT_FALSE(engine->get_canStash());
  engine->handleEvent(EngineEvent::EMPTY_START());
  EXPECT_FALSE(engine->get_canStash());
  engine->handleEvent(EngineEvent::EMPTY_START());
  EXPECT_TRUE(engine->get_canStash());
  engine->handleEvent(EngineEvent::EMPTY_START());
  EXPECT_EQ(engine->preventStashCount, 0);
  // EMPTY_START wiped the visit.
  EXPECT_FALSE(engine->wantResist);
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Resisting"), "NO");
  EXPECT_EQ(engine->get_givenApproval(), Approval());
}

TEST_F(BoothEngineTest, SpeechAndEverythingAfterItGoesThroughTheQueue) {
  open(2);
  enter();
  const OpList list{Op::ADDPAPER(std::string("Money")), Op::SAY(std::string("sigh")),
                    Op::ADDPAPER(std::string("Money")), Op::SAY(std::string("sir"))};
  engine->applyOps(list);
  EXPECT_TRUE(engine->findEnginePaper("Money"));  // before the first speech: at once
  const auto& items = engine->opQue.get_items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].op->kind(), Op::Kind::SAY);
  EXPECT_DOUBLE_EQ(items[1].timeToPop - items[0].timeToPop, 1.5);
  EXPECT_NEAR(items[2].timeToPop - items[1].timeToPop, 0.001, 1e-9);
  // While the queue holds steps every step waits, and a slow entrant
  // pauses 3 s.
  traveler().slow = true;
  engine->applyOps({Op::ADDPAPER(std::string("Money"))});
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(engine->findEnginePaper("Money_2"), nullptr);
  // Taken out in order, due or not.
  EXPECT_TRUE(engine->applyNextQuedOp(0));
  EXPECT_TRUE(engine->applyNextQuedOp(0));
  EXPECT_TRUE(engine->findEnginePaper("Money_1"));
  EXPECT_TRUE(engine->applyNextQuedOp(0));
  EXPECT_FALSE(engine->applyNextQuedOp(0));
  EXPECT_TRUE(engine->findEnginePaper("Money_2"));
}

TEST_F(BoothEngineTest, EngineWords) {
  open(2);
  enter();
  log.clear();
  engine->enabledActions = 7;
  // "Leave" takes the buttons away at once, though its step is queued.
  engine->opQue.push(Op::SAY(std::string("sigh")));
  engine->applyOps({Op::ENABLEBUTTON(std::string("Leave"))});
  EXPECT_EQ(engine->enabledActions, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"button 0 off", "button 2 off", "button 1 off"}));
  EXPECT_FALSE(engine->wantLeaveEarly);
  drain();
  EXPECT_TRUE(engine->wantLeaveEarly);
  // Without a listener "Leave" goes on; "Leave Right" approves alone.
  engine->set_givenApproval(Approval(ApprovalType::DENIED));
  engine->applyOps({Op::ENABLEBUTTON(std::string("Leave Right")),
                    Op::SETFACT(std::string("Traveler/Citizen"), std::string("X"))},
                   true);
  EXPECT_EQ(engine->get_givenApproval(), Approval(ApprovalType::APPROVED));
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Citizen"), "X");
  // "Leave Left" denies with a reason; a listener ends the run.
  heard.showsLeaving = true;
  engine->applyOps({Op::ENABLEBUTTON(std::string("Leave Left")),
                    Op::SETFACT(std::string("Traveler/Citizen"), std::string("Y"))},
                   true);
  EXPECT_EQ(heard.leftEarly, 1);
  EXPECT_EQ(engine->get_givenApproval().toString(), "DENIEDREASONED");
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Citizen"), "X");
  // "End" ends the run even with nobody listening.
  engine->applyOps({Op::ENABLEBUTTON(std::string("End Exile")),
                    Op::SETFACT(std::string("Traveler/Citizen"), std::string("Z"))},
                   true);
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Citizen"), "X");
  // Custom names, with and without a separator.
  log.clear();
  engine->applyOps(
      {Op::ENABLEBUTTON(std::string("Custom Gate")), Op::ENABLEBUTTON(std::string("CustomGate"))}, true);
  EXPECT_EQ(log, (std::vector<std::string>{"custom Gate", "custom Gate"}));
  // Want and Reject patterns, night events and news.
  heard.wantsChanged = 0;
  engine->applyOps({Op::ENABLEBUTTON(std::string("Want  Rules ")), Op::ENABLEBUTTON(std::string("Night")),
                    Op::ENABLEBUTTON(std::string("Resist"))},
                   true);
  EXPECT_EQ(heard.wantsChanged, 1);
  EXPECT_TRUE(traveler().canGivePaper("Rules"));
  EXPECT_EQ(day->nightEventIds.back(), "");
  EXPECT_TRUE(engine->wantResist);
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Resisting"), "YES");
  engine->applyOps({Op::ENABLEBUTTON(std::string("Reject Rules")), Op::ENABLEBUTTON(std::string("Unresist"))},
                   true);
  EXPECT_FALSE(traveler().canGivePaper("Rules"));
  EXPECT_FALSE(engine->wantResist);
  // Button words need the day's feature: day 2 has no search.
  engine->applyOps({Op::ENABLEBUTTON(std::string("Search"))}, true);
  EXPECT_FALSE(engine->getEnabled(EngineAction::SEARCH));
  day->featureFlags |= featureBit(Feature::SEARCH) | featureBit(Feature::DETAIN);
  engine->applyOps({Op::ENABLEBUTTON(std::string("Search")), Op::ENABLEBUTTON(std::string("Detain"))}, true);
  EXPECT_TRUE(engine->getEnabled(EngineAction::SEARCH));
  EXPECT_TRUE(engine->getEnabled(EngineAction::DETAIN));
  // The detain button comes once per entrant.
  engine->setEnabled(EngineAction::DETAIN, false);
  engine->applyOps({Op::ENABLEBUTTON(std::string("Detain"))}, true);
  EXPECT_FALSE(engine->getEnabled(EngineAction::DETAIN));
}

TEST_F(BoothEngineTest, ConditionalBlocksOpenWhenTheyHold) {
  open(2);
  enter();
  engine->env->applyOp(Op::SETFACT(std::string("Traveler/Citizen"), std::string("YES")));
  const OpPtr block = stepsOf(
      "RESPONSES\n"
      "\t? Traveler/Citizen == YES\n"
      "\t\t= Traveler/Job one\n"
      "\t\t? Traveler/Citizen == NO\n"
      "\t\t\t= Traveler/Job two\n"
      "\t\tNamed\n"
      "\t\t\t= Traveler/Job three\n"
      "\t= Traveler/District four\n");
  const OpList opened = engine->expandConditionalOps(*block->ops());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]->value(), "one");
  EXPECT_EQ(opened[1]->value(), "four");
}

TEST_F(BoothEngineTest, StampingNotesAMistakeAndTheHandingBackRules) {
  open(2);
  enter();
  plantError();
  ASSERT_TRUE(engine->findEnginePaper("Passport"));
  const int32_t stamps = stat("NumStamps");
  // Before anything is stamped the passport stays.
  EXPECT_FALSE(engine->canGivePaperToTraveler("Passport"));
  engine->stampPaper("Passport", ApprovalType::DENIED, true);
  EXPECT_FALSE(engine->mistakeCaught);
  EXPECT_TRUE(engine->canGivePaperToTraveler("Passport"));
  engine->stampPaper("Passport", ApprovalType::APPROVED, true);
  EXPECT_TRUE(engine->mistakeCaught);                            // approving one with an error
  EXPECT_TRUE(engine->getPaperApproval("Passport").isDenied());  // the denial stays
  EXPECT_EQ(stat("NumStamps"), stamps + 2);
  // Without checking, only the stamp and the count.
  engine->mistakeCaught = false;
  engine->stampPaper("Passport", ApprovalType::APPROVED, false);
  engine->stampPaper("Nothing", ApprovalType::APPROVED, false);
  EXPECT_FALSE(engine->mistakeCaught);
  EXPECT_EQ(stat("NumStamps"), stamps + 4);
  // While a step that is not speech waits, nothing goes back.
  engine->opQue.push(Op::SAY(std::string("sigh")));
  EXPECT_TRUE(engine->canGivePaperToTraveler("Passport"));
  engine->opQue.push(Op::ADDPAPER(std::string("Money")));
  EXPECT_FALSE(engine->canGivePaperToTraveler("Passport"));
  drain();
  EXPECT_TRUE(engine->canGivePaperToTraveler("Passport"));
  // A denied clean entrant is a mistake too.
  engine->handleEvent(EngineEvent::EMPTY_START());
  enter();
  makeClean();
  engine->stampPaper("Passport", ApprovalType::DENIED, true);
  EXPECT_TRUE(engine->mistakeCaught);
}

TEST_F(BoothEngineTest, HandingBackDecidesTheDenialWinsAndForceDeny) {
  open(3);
  enter();
  makeClean();
  // A second stampable document of the entrant, to hand back first.
  engine->debugAddPaper("EntrySlip");
  ASSERT_TRUE(engine->findEnginePaper("EntrySlip"));
  engine->stampPaper("EntrySlip", ApprovalType::APPROVED, true);
  engine->stampPaper("Passport", ApprovalType::DENIED, true);
  engine->givePaperToTraveler("EntrySlip");
  EXPECT_TRUE(engine->get_givenApproval().isApproved());
  engine->givePaperToTraveler("Passport");
  EXPECT_TRUE(engine->get_givenApproval().isDenied());
  EXPECT_FALSE(engine->findEnginePaper("Passport"));
  // A force-deny entrant is recorded as denied.
  engine->handleEvent(EngineEvent::EMPTY_START());
  enter();
  traveler().forceDeny = true;
  decide(ApprovalType::APPROVED);
  EXPECT_TRUE(engine->get_givenApproval().isDenied());
}

TEST_F(BoothEngineTest, FilingConfiscatingAndTheSeizureSlipOncePerVisit) {
  open(7);
  enter();
  ASSERT_TRUE(engine->findEnginePaper("Passport"));
  EXPECT_FALSE(engine->shouldAutoConfiscatePaper(*engine->findEnginePaper("Passport")->def));
  engine->putPaperInFiler("Passport", true);
  EXPECT_TRUE(engine->findEnginePaper("SeizureSlip"));
  engine->removePaperFromFiler("Passport", true);
  EXPECT_TRUE(engine->confiscatedPaperIds.empty());
  log.clear();
  engine->putPaperInFiler("Passport", true);
  // Filed again: no second slip.
  EXPECT_EQ(std::count(log.begin(), log.end(), "added SeizureSlip"), 0);
  EXPECT_EQ(engine->confiscatedPaperIds, (std::vector<std::string>{"Passport"}));

  // Confiscation into an envelope, the next copy of the envelope kind.
  engine->debugAddPaper("FilerEnvelope");
  ASSERT_TRUE(engine->findEnginePaper("FilerEnvelope"));
  engine->debugAddPaper("Money");
  const std::string envelope = engine->confiscatePaper("Money");
  EXPECT_EQ(envelope, "FilerEnvelope_1");
  EXPECT_TRUE(engine->findEnginePaper("FilerEnvelope_1"));
  EXPECT_FALSE(engine->findEnginePaper("Money"));
  ASSERT_FALSE(day->confiscatedRerivi.empty());
  const auto& record = *day->confiscatedRerivi.back();
  EXPECT_EQ(record.id,
            "Money-" + traveler().name.first + "-" + traveler().name.last + "-" + *traveler().nationality);
  EXPECT_EQ(record.originalPaperIdWithIndex, "Money");
  EXPECT_EQ(record.envelopePaperIdWithIndex, "FilerEnvelope_1");
  EXPECT_EQ(engine->env->getFactValueText("FilerEnvelope_1/Title"), record.title);
  EXPECT_EQ(engine->confiscatePaper("Nothing"), "");
}

TEST_F(BoothEngineTest, EmptyStartTakesEveryCopyOfAVisitsDocument) {
  open(2);
  enter();
  engine->debugAddPaper("Money");
  engine->debugAddPaper("Money");
  ASSERT_TRUE(engine->findEnginePaper("Money_1"));
  engine->handleEvent(EngineEvent::EMPTY_START());
  EXPECT_FALSE(engine->findEnginePaper("Money"));
  EXPECT_FALSE(engine->findEnginePaper("Money_1"));
  EXPECT_FALSE(engine->env->hasPaper("Money_1"));
  EXPECT_TRUE(engine->findEnginePaper("Rules"));  // stays for the game
}

TEST_F(BoothEngineTest, ATradeComesTwoSecondsLaterAndOutlivesTheTimers) {
  open(2);
  enter();
  engine->debugAddPaper("FingerprintsBlank");
  ASSERT_TRUE(engine->canGivePaperToTraveler("FingerprintsBlank"));
  engine->applyNextQuedOp(10);
  engine->givePaperToTraveler("FingerprintsBlank");
  EXPECT_FALSE(engine->findEnginePaper("Fingerprints"));
  // A change of screen stops every timer; the trade is the engine's own.
  Tweener::stopAll();
  EXPECT_TRUE(engine->applyNextQuedOp(11.9));
  EXPECT_FALSE(engine->findEnginePaper("Fingerprints"));
  engine->applyNextQuedOp(12.0);
  EXPECT_TRUE(engine->findEnginePaper("Fingerprints"));
}

TEST_F(BoothEngineTest, InTheFastBoothATradeComesAtOnce) {
  open(2, true);
  enter();
  engine->debugAddPaper("FingerprintsBlank");
  engine->givePaperToTraveler("FingerprintsBlank");
  EXPECT_TRUE(engine->findEnginePaper("Fingerprints"));
}

TEST_F(BoothEngineTest, TheTimeBombAndPoison) {
  open(2);
  enter();
  for (int n = 0; n < 4; ++n) {
    engine->env->applyOp(Op::SETFACT("TimeBomb/Screw" + std::to_string(n), std::string("IN")));
    engine->env->applyOp(Op::SETFACT("TimeBomb/Wire" + std::to_string(n), std::string("UNCUT")));
  }
  EXPECT_FALSE(engine->handleTimeBombUnscrew(3));
  EXPECT_FALSE(engine->handleTimeBombUnscrew(1));
  EXPECT_FALSE(engine->handleTimeBombUnscrew(0));
  EXPECT_TRUE(engine->handleTimeBombUnscrew(2));
  EXPECT_TRUE(engine->handleTimeBombUnscrew(2));
  EXPECT_EQ(engine->handleTimeBombCutWire(2), TimeBombWireResult::EXPLODE);
  // A wire below the first writes nothing.
  const size_t facts = engine->env->facts->size();
  EXPECT_EQ(engine->handleTimeBombCutWire(-1), TimeBombWireResult::NONE);
  EXPECT_EQ(engine->env->facts->size(), facts);
  EXPECT_FALSE(engine->env->facts->has("TimeBomb/Wire-1"));
  engine->env->applyOp(Op::SETFACT(std::string("TimeBomb/Wire2"), std::string("UNCUT")));
  EXPECT_EQ(engine->handleTimeBombCutWire(0), TimeBombWireResult::NONE);
  EXPECT_EQ(engine->handleTimeBombCutWire(0), TimeBombWireResult::NONE);
  EXPECT_EQ(engine->handleTimeBombCutWire(1), TimeBombWireResult::NONE);
  EXPECT_EQ(engine->handleTimeBombCutWire(2), TimeBombWireResult::NONE);
  EXPECT_EQ(engine->handleTimeBombCutWire(3), TimeBombWireResult::DISARM);

  engine->env->applyOp(Op::SETFACT(std::string("Poison/Powder1"), std::string("X")));
  engine->setPaperPoisoned(std::nullopt);
  EXPECT_EQ(engine->env->getFactValueText("Poison/Powder1"), "");
  EXPECT_FALSE(engine->getPaperPoisoned("Passport"));
  engine->setPaperPoisoned(std::string("Passport"));
  EXPECT_TRUE(engine->getPaperPoisoned("Passport"));
  decide(ApprovalType::APPROVED);
  EXPECT_TRUE(traveler().poisoned);
  EXPECT_EQ(engine->getLeaveDir(), "right-poisoned");
  EXPECT_EQ(engine->preventStashCount, 10000);
}

// The parcel of day 20, its wires cut in the right order, puts the
// inspector in the next morning's paper and says so at the desk; a parcel
// that went off does neither.
TEST_F(BoothEngineTest, TheDisarmedParcelMakesTheNews) {
  for (const bool disarm : {true, false}) {
    GameState::create();
    log.clear();
    open(20);
    enter();
    ASSERT_EQ(traveler().specId, "PARCEL_MAN");
    for (int n = 0; n < 4; ++n) {
      engine->env->applyOp(Op::SETFACT("TimeBomb/Screw" + std::to_string(n), std::string("IN")));
      engine->env->applyOp(Op::SETFACT("TimeBomb/Wire" + std::to_string(n), std::string("UNCUT")));
    }
    for (int n = 0; n < 4; ++n) engine->handleTimeBombUnscrew(n);
    const std::vector<int> order = disarm ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{1};
    for (const int wire : order) engine->handleTimeBombCutWire(wire);
    drain();
    const auto news = GameState::instance->facts->getValueStringArray(News::getStorageFactPath(20));
    const bool said =
        std::find(log.begin(), log.end(), "@The last wire. Now it is only a clock.") != log.end();
    EXPECT_EQ(news, disarm ? std::vector<std::string>{"PARCEL_DISARMED"} : std::vector<std::string>{})
        << (disarm ? "disarmed" : "went off");
    EXPECT_EQ(said, disarm);
  }
}

TEST_F(BoothEngineTest, ButtonsInterrogationAndTheirResponses) {
  open(2);
  enter();
  day->featureFlags |=
      featureBit(Feature::SEARCH) | featureBit(Feature::DETAIN) | featureBit(Feature::DENIAL_REASON);
  respond("\t> Search-Before\n\t\t= Traveler/Job before\n\t> Search-After\n\t\t= Traveler/District after\n");
  engine->setEnabled(EngineAction::SEARCH, true);
  engine->clickAction(EngineAction::SEARCH);
  EXPECT_FALSE(engine->getEnabled(EngineAction::SEARCH));
  // Before at once; the question queued; after it, paced behind it.
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Job"), "before");
  ASSERT_EQ(engine->opQue.get_items().size(), 2u);
  EXPECT_EQ(engine->opQue.get_items()[0].op->key(), "ask-search");
  EXPECT_EQ(engine->opQue.get_items()[1].op->value(), "after");
  drain();
  EXPECT_EQ(engine->env->getFactValueText("Traveler/District"), "after");
  // Detaining with a replacing block: detained, the button off, no speech.
  respond(
      "\t> Detain-Replace\n\t\t= Traveler/Job replaced\n\t> Detain-After\n\t\t= Traveler/District never\n");
  engine->setEnabled(EngineAction::DETAIN, true);
  engine->clickAction(EngineAction::DETAIN);
  EXPECT_TRUE(traveler().detained);
  EXPECT_FALSE(engine->getEnabled(EngineAction::DETAIN));
  EXPECT_FALSE(engine->getOpQueHasItems());
  EXPECT_EQ(engine->env->getFactValueText("Traveler/District"), "after");
  // A button not enabled does nothing.
  engine->clickAction(EngineAction::FINGERPRINT);
  EXPECT_FALSE(engine->findEnginePaper("IdentityRecord"));
  // Interrogation: the reason button on a denial-reason day, the block
  // runs when the entrant has no replacing response.
  const OpPtr wrong = stepsOf("! Passport/Name\n\t> Interrogate\n\t\t= Traveler/Job asked\n");
  respond("\t> Interrogate-Before\n\t\t= Traveler/District asking\n");
  engine->interrogateFactPaths({}, wrong);
  EXPECT_TRUE(engine->getEnabled(EngineAction::DENIALREASON));
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Job"), "asked");
  EXPECT_EQ(engine->env->getFactValueText("Traveler/District"), "asking");
  // Closing the shutter answers once.
  respond("\t> ShutterClose\n\t\t= Traveler/Job shut\n");
  engine->closeShutter();
  engine->env->applyOp(Op::SETFACT(std::string("Traveler/Job"), std::string("open")));
  engine->closeShutter();
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Job"), "open");
}

TEST_F(BoothEngineTest, JudgingTheVisit) {
  open(7);
  auto run = std::make_shared<FakeEndless>();
  engine->endlessRun = run;
  day->endless = std::make_shared<endless::Endless>();
  // 1. A right approval: processed within the shift, no citation.
  enter();
  makeClean();
  engine->stampPaper("Passport", ApprovalType::APPROVED, true);
  followTheFiler();
  // A kept passport is never handed back: no decision reaches the entrant.
  const std::string counted = passportRequired() ? "NumDenied" : "NumApproved";
  if (!passportRequired()) engine->givePaperToTraveler("Passport");
  const int32_t before = stat(counted);
  leave();
  EXPECT_EQ(day->numProcessedTravelersPaid, 1);
  EXPECT_EQ(day->get_numCitations(), 0);
  EXPECT_FALSE(engine->justMadeMistake);
  EXPECT_EQ(stat(counted), before + 1);
  // 2. A wrong approval: the cite lines under the head line, on "Citation".
  enter();
  makeClean();
  plantError();
  engine->stampPaper("Passport", ApprovalType::APPROVED, true);
  followTheFiler();
  engine->givePaperToTraveler("Passport");
  leave();
  ASSERT_EQ(day->get_numCitations(), 1);
  EXPECT_TRUE(engine->justMadeMistake);
  const std::string cite = engine->env->getCiteText();
  EXPECT_EQ(day->citations[0]->message.rfind(Lang::text.get("protocol_violated") + "\n", 0), 0u);
  EXPECT_EQ(engine->env->getFactValueText("Citation/Message"), day->citations[0]->message);
  EXPECT_EQ(engine->env->getFactValueText("Citation/Penalty"), day->citations[0]->penaltyMessage);
  // An endless run pays no wage, so its slip says nothing of one.
  EXPECT_EQ(engine->env->getFactValueText("Citation/Wage"), "");
  EXPECT_TRUE(engine->findEnginePaper("Citation"));
  // 3. A detained entrant with a wrong stamp: no citation, "detain".
  enter();
  plantError();
  traveler().detained = true;
  engine->stampPaper("Passport", ApprovalType::APPROVED, true);
  followTheFiler();
  engine->givePaperToTraveler("Passport");
  leave();
  EXPECT_EQ(day->get_numCitations(), 1);
  // 4. A force-deny entrant approved with the passport kept: nothing.
  enter();
  traveler().forceDeny = true;
  engine->putPaperInFiler("Passport", false);
  leave();
  EXPECT_EQ(day->get_numCitations(), 1);
  // 5. A passport kept without the rule asking, on a filer day.
  // The rule broken either way: kept without cause, or not kept.
  enter();
  makeClean();
  const bool required = passportRequired();
  if (!required) engine->putPaperInFiler("Passport", false);
  leave();
  EXPECT_EQ(day->get_numCitations(), 2);
  const std::string line = required ? *data::Facts::getConfiscationErrorDesc(*day->confiscationId)
                                    : Lang::text.get("unauth_confiscation");
  EXPECT_EQ(engine->env->getFactValueText("Citation_1/Message"),
            Lang::text.get("protocol_violated") + "\n" + line);
  EXPECT_EQ(run->actions, (std::vector<std::string>{"process", "mistake", "detain", "process", "mistake"}));
}

TEST_F(BoothEngineTest, ADenialWithoutReasonOnAReasonDay) {
  open(2);
  day->featureFlags |= featureBit(Feature::DENIAL_REASON);
  enter();
  plantError();
  decide(ApprovalType::DENIED);
  leave();
  ASSERT_EQ(day->get_numCitations(), 1);
  EXPECT_EQ(day->citations[0]->message,
            Lang::text.get("protocol_violated") + "\n" + Lang::text.get("missing_reason"));
  // A wrong denial gives the cite lines and no missing-reason line.
  enter();
  makeClean();
  decide(ApprovalType::DENIED);
  leave();
  ASSERT_EQ(day->get_numCitations(), 2);
  EXPECT_EQ(day->citations[1]->message.find(Lang::text.get("missing_reason")), std::string::npos);
}

TEST_F(BoothEngineTest, TheDecisionReactionAndResistance) {
  open(2);
  enter();
  traveler().special = "boss";
  respond("\t> Leave\n\t\t= Traveler/District left\n");
  engine->set_givenApproval(Approval(ApprovalType::APPROVED));
  const int32_t approved = stat("NumApproved");
  leave();
  EXPECT_EQ(engine->env->getFactValueText("Traveler/District"), "left");
  EXPECT_EQ(stat("NumApproved"), approved);  // special entrants are not counted
  // A response that resists stops "Leave".
  enter();
  respond("\t> Approved\n\t\t@ Resist\n\t> Leave\n\t\t= Traveler/District left\n");
  engine->env->applyOp(Op::SETFACT(std::string("Traveler/District"), std::string("")));
  engine->set_givenApproval(Approval(ApprovalType::APPROVED));
  engine->handleEvent(EngineEvent::WAITINGTOLEAVE_START());
  drain();
  EXPECT_TRUE(engine->wantResist);
  EXPECT_EQ(engine->env->getFactValueText("Traveler/District"), "");
}

TEST_F(BoothEngineTest, TheSnapshotRoundTrip) {
  open(2);
  enter();
  leave();
  const auto stash = engine->makeStash();
  EXPECT_EQ(stash->numTravelers, 1);
  BoothEngine again(day, false);
  EXPECT_TRUE(again.restoreFromStash(*stash));
  EXPECT_EQ(again.numTravelers, 1);
  // Written and read in the snapshot format, it restores as well.
  const kit::SerialRegistry registry = daySnapshotTypes();
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(stash));
  const auto read = kit::Unserializer::run(text, registry).asInstanceOf<stash::StashedEngine>();
  BoothEngine fromText(day, false);
  EXPECT_TRUE(fromText.restoreFromStash(*read));
  // A snapshot of another day is refused, the count taken all the same.
  auto other = std::make_shared<stash::StashedEngine>(*stash);
  other->numTravelers = 5;
  other->env = std::make_shared<stash::StashedEnv>(*stash->env);
  other->env->dayId = 99;
  EXPECT_FALSE(again.restoreFromStash(*other));
  EXPECT_EQ(again.numTravelers, 5);
}

}  // namespace
}  // namespace booth

namespace booth {
namespace {

TEST_F(BoothEngineTest, DocumentRecordsKeepTheirStampsAsFacts) {
  open(2);
  enter();
  const EnginePaperPtr passport = engine->findEnginePaper("Passport");
  ASSERT_TRUE(passport);
  EXPECT_EQ(passport->getApprovalPath(), "Passport/Approval");
  EXPECT_EQ(passport->getApproval(*engine->env), Approval());
  passport->setApproval(Approval(ApprovalType::DENIED), *engine->env);
  EXPECT_EQ(engine->env->getFactValueText("Passport/Approval"), "DENIED");
  EXPECT_EQ(engine->getPaperApproval("Passport"), Approval(ApprovalType::DENIED));
  // Two copies of a kind keep two facts.
  const EnginePaper copy1(passport->def, 1);
  EXPECT_EQ(copy1.idWithIndex, "Passport_1");
  copy1.setApproval(Approval(ApprovalType::APPROVED), *engine->env);
  EXPECT_EQ(engine->env->getFactValueText("Passport_1/Approval"), "APPROVED");
  EXPECT_EQ(engine->env->getFactValueText("Passport/Approval"), "DENIED");
  // A kind without stamps reads none, whatever a script wrote, and writes none.
  const EnginePaperPtr rules = engine->findEnginePaper("Rules");
  ASSERT_TRUE(rules && !rules->def->stampable);
  engine->env->applyOp(Op::SETFACT(std::string("Rules/Approval"), std::string("APPROVED")));
  EXPECT_EQ(rules->getApproval(*engine->env), Approval());
  rules->setApproval(Approval(ApprovalType::DENIED), *engine->env);
  EXPECT_EQ(engine->env->getFactValueText("Rules/Approval"), "APPROVED");
  EXPECT_EQ(engine->getPaperApproval("Nothing"), Approval());
}

TEST_F(BoothEngineTest, RunResultsReachTheDesk) {
  open(2);
  enter();
  log.clear();
  // Two changes of the passport's facts redraw it once; two speeches redraw
  // the transcript twice.
  engine->applyOps({Op::SETFACT(std::string("Passport/Name"), std::string("A")),
                    Op::SETFACT(std::string("Passport/IdNumber"), std::string("B"))},
                   true);
  EXPECT_EQ(std::count(log.begin(), log.end(), "updated Passport"), 1);
  log.clear();
  engine->applyOps({Op::SAY(std::string("sigh")), Op::SAY(std::string("sir"))}, true);
  EXPECT_EQ(std::count(log.begin(), log.end(), "updated Transcript"), 2);
  // An empty response block answers true and changes nothing.
  respond("\t> Nothing\n");
  EXPECT_TRUE(engine->applyTravelerResponseOps("Nothing"));
  EXPECT_FALSE(engine->applyTravelerResponseOps("Missing"));
  EXPECT_FALSE(engine->getOpQueHasItems());
  // The fingerprint button: off first, then the record and the blank card.
  day->featureFlags |= featureBit(Feature::FINGERPRINT);
  engine->setEnabled(EngineAction::FINGERPRINT, true);
  log.clear();
  engine->clickAction(EngineAction::FINGERPRINT);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "button 0 off");
  EXPECT_EQ(log[1], "added FingerprintsBlank IdentityRecord");
}

TEST_F(BoothEngineTest, TheGreetingTheShiftAndTheCountOfEntrants) {
  open(2);
  engine->handleEvent(EngineEvent::EMPTY_START());
  engine->handleEvent(EngineEvent::ENTERING_START(false));
  EXPECT_FALSE(traveler().enteredBefore6PM);
  log.clear();
  engine->handleEvent(EngineEvent::WELCOMING_START());
  EXPECT_EQ(log, (std::vector<std::string>{"@" + Lang::text.get("kestrova")}));
  EXPECT_EQ(engine->numTravelers, 1);
  engine->handleEvent(EngineEvent::WORKING_START());
  engine->handleEvent(EngineEvent::WORKING_INTRO());
  drain();
  makeClean();
  decide(ApprovalType::APPROVED);
  leave();
  EXPECT_EQ(day->numProcessedTravelersUnpaid, 1);
  EXPECT_EQ(day->numProcessedTravelersPaid, 0);
  // A special entrant is not greeted, but counted.
  engine->handleEvent(EngineEvent::EMPTY_START());
  engine->handleEvent(EngineEvent::ENTERING_START(true));
  traveler().special = "guardleft";
  log.clear();
  engine->handleEvent(EngineEvent::WELCOMING_START());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine->numTravelers, 2);
}

// A story day's slip says that the entrant earns no wage, as the night
// pays only those processed without a citation.
TEST_F(BoothEngineTest, AStorySlipSaysTheEntrantEarnsNoWage) {
  open(2);
  enter();
  makeClean();
  plantError();
  decide(ApprovalType::APPROVED);
  leave();
  ASSERT_EQ(day->get_numCitations(), 1);
  EXPECT_EQ(engine->env->getFactValueText("Citation/Penalty"), "Warning. No penalty.");
  EXPECT_EQ(engine->env->getFactValueText("Citation/Wage"), "No wage for this entrant.");
  EXPECT_EQ(day->numProcessedTravelersPaid + day->numProcessedTravelersUnpaid, 0);
}

TEST_F(BoothEngineTest, AMissingCitationFontKeepsTheVisitsResult) {
  open(2);
  enter();
  makeClean();
  plantError();
  decide(ApprovalType::APPROVED);
  // The fonts file lost the message mark's font.
  data::Fonts::loadText("<fonts><font id=\"large\" file=\"large\"/></fonts>", "NoRegular.xml");
  leave();
  ASSERT_EQ(day->get_numCitations(), 1);
  EXPECT_TRUE(engine->findEnginePaper("Citation"));
  EXPECT_EQ(stat("NumCitations"), 1);
  ASSERT_EQ(engine->getProblems().size(), 1u);
  // The font the slip's message mark names.
  const std::string font = data::PaperDefs::find("Citation", "")->findMarkWithText("$Message")->fontName;
  EXPECT_EQ(engine->getProblems()[0], "The citation's message cannot be measured: Font not found: " + font);
}

TEST_F(BoothEngineTest, InterrogationAsksAboutTheFactMadeWrongFirst) {
  open(3);
  enter();
  makeClean();
  // Two wrong facts of the passport's name group, made in this order.
  const OpPtr first = stepsOf("! Passport/Name\n\t> Interrogate\n\t\t= Traveler/Job first\n");
  const OpPtr second = stepsOf("! EntrySlip/Name\n\t> Interrogate\n\t\t= Traveler/Job second\n");
  engine->debugAddPaper("EntrySlip");
  engine->env->setFactInvalid("Passport/Name", first);
  engine->env->setFactInvalid("EntrySlip/Name", second);
  engine->interrogateFactPaths({"EntrySlip/Name", "Passport/Name"});
  EXPECT_EQ(engine->env->getFactValueText("Traveler/Job"), "first");
}

}  // namespace
}  // namespace booth

namespace booth {
namespace {

TEST_F(BoothEngineTest, AMissingCitationTextIsReportedAndTheCitationKept) {
  open(2);
  day->featureFlags |= featureBit(Feature::DENIAL_REASON);
  enter();
  plantError();
  decide(ApprovalType::DENIED);
  // The texts are gone: every line reads "null", and says so.
  Lang::reset();
  leave();
  ASSERT_EQ(day->get_numCitations(), 1);
  EXPECT_EQ(day->citations[0]->message, "null\nnull");
  EXPECT_EQ(
      engine->getProblems(),
      (std::vector<std::string>{"Text not found: missing_reason", "Text not found: protocol_violated",
                                "Text not found: citation_warning", "Text not found: citation_nowage"}));
}

}  // namespace
}  // namespace booth

namespace booth {
namespace {

TEST_F(BoothEngineTest, TheEnvironmentDrawsItsImageFacts) {
  open(6);
  enter();
  // The day's wanted criminal, as the bulletin prints it.
  engine->env->applyOp(Op::SETFACT(std::string("Bulletin/Criminal0"), std::string("0")));
  const auto criminal = engine->env->getImageBitmapData("Bulletin", "Criminal0", 1.0, 0x203040, 0xD0C8B0);
  ASSERT_TRUE(criminal);
  EXPECT_EQ(criminal->get_width(), 80);
  EXPECT_EQ(criminal->get_height(), 96);
  // The entrant's own face on the passport.
  engine->env->applyOp(Op::SETFACT(std::string("Passport/Face"), std::string("VALID")));
  const auto face = engine->env->getImageBitmapData("Passport", "Face", 0.5, 0x203040, 0xD0C8B0);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->get_width(), 40);
  EXPECT_EQ(engine->env->getImageBitmapData("Passport", "Nothing", 1.0, 0, 0), nullptr);
}

}  // namespace
}  // namespace booth
