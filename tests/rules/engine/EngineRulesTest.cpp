// The engine's rules that stand alone: the table of engine words, the nine
// ordered rules of handing a document back, the way out, and the lines of a
// citation with the "protocol_violated" head line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "entrants/Traveler.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "papers/PaperDef.h"
#include "rules/engine/CitationLines.h"
#include "rules/engine/EngineEvent.h"
#include "rules/engine/EngineWord.h"
#include "rules/engine/GiveRules.h"
#include "rules/engine/LeaveDir.h"
#include "support/EntrantDraws.h"
#include "support/GamePack.h"

namespace booth {
namespace {

using K = EngineWord::Kind;

TEST(EngineWordTest, TheTableInItsOrder) {
  const struct {
    const char* word;
    K kind;
    const char* rest;
    EngineWord::Side side;
  } cases[] = {
      {"Fingerprint", K::FINGERPRINT, "", EngineWord::Side::NONE},
      {"Fingerprints", K::IGNORED, "", EngineWord::Side::NONE},  // exact words only
      {"Detain", K::DETAIN, "", EngineWord::Side::NONE},
      {"detain", K::IGNORED, "", EngineWord::Side::NONE},  // case matters
      {"Search", K::SEARCH, "", EngineWord::Side::NONE},
      {"Custom Gate", K::CUSTOM, "Gate", EngineWord::Side::NONE},
      {"Custom-Gate", K::CUSTOM, "Gate", EngineWord::Side::NONE},
      {"Custom  Gate ", K::CUSTOM, " Gate ", EngineWord::Side::NONE},  // one separator, untrimmed
      {"CustomGate", K::CUSTOM, "Gate", EngineWord::Side::NONE},       // the whole name kept
      {"Custom", K::CUSTOM, "", EngineWord::Side::NONE},
      {"Leave", K::LEAVE, "", EngineWord::Side::NONE},
      {"Leave Left", K::LEAVE, "", EngineWord::Side::LEFT},
      {"Leave Right", K::LEAVE, "", EngineWord::Side::RIGHT},
      {"Leave  Right", K::LEAVE, "", EngineWord::Side::NONE},
      {"Resist", K::RESIST, "", EngineWord::Side::NONE},
      {"Unresist", K::UNRESIST, "", EngineWord::Side::NONE},
      {"News  Flood\t", K::NEWS, "Flood", EngineWord::Side::NONE},
      {"Want  Passport|EntrySlip ", K::WANT, "Passport|EntrySlip", EngineWord::Side::NONE},
      {"Reject\tMoney", K::REJECT, "Money", EngineWord::Side::NONE},
      {"Night", K::NIGHT, "", EngineWord::Side::NONE},
      {"Night Raid", K::NIGHT, "Raid", EngineWord::Side::NONE},
      {"Break", K::BREAK, "", EngineWord::Side::NONE},
      {"Breaks", K::IGNORED, "", EngineWord::Side::NONE},
      {"Tomorrow Korvel", K::TOMORROW, "Korvel", EngineWord::Side::NONE},
      {"End Exile", K::END, "Exile", EngineWord::Side::NONE},
      {"Endgame", K::END, "game", EngineWord::Side::NONE},
      {"", K::IGNORED, "", EngineWord::Side::NONE},
      {"Nothing", K::IGNORED, "", EngineWord::Side::NONE},
  };
  for (const auto& c : cases) {
    const EngineWord w = EngineWord::parse(c.word);
    EXPECT_EQ(w.kind, c.kind) << c.word;
    EXPECT_EQ(w.rest, c.rest) << c.word;
    EXPECT_EQ(w.side, c.side) << c.word;
  }
}

TEST(EngineEventTest, IndicesBitsAndTheArgument) {
  EXPECT_EQ(EngineEvent::EMPTY_START().index(), 0);
  EXPECT_EQ(EngineEvent::PROCESSING_FINISH().index(), 8);
  EXPECT_TRUE(EngineEvent::ENTERING_START(true).withinShift());
  EXPECT_FALSE(EngineEvent::ENTERING_START(false).withinShift());
  EXPECT_EQ(EngineEvent::ENTERING_START(false).kind(), EngineEvent::Kind::ENTERING_START);
  EXPECT_EQ(engineActionBit(EngineAction::FINGERPRINT), 1);
  EXPECT_EQ(engineActionBit(EngineAction::SEARCH), 2);
  EXPECT_EQ(engineActionBit(EngineAction::DETAIN), 4);
  EXPECT_EQ(engineActionBit(EngineAction::DENIALREASON), 8);
}

class GiveRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    passport = std::make_shared<PaperDef>(*data::PaperDefs::find("Passport", "Velmora"));
    blank = std::make_shared<PaperDef>(*data::PaperDefs::find("FingerprintsBlank"));
    envelope = std::make_shared<PaperDef>(*data::PaperDefs::find("FilerEnvelope"));
    money = std::make_shared<PaperDef>(*data::PaperDefs::find("Money"));
    rules = std::make_shared<PaperDef>(*data::PaperDefs::find("Rules"));
  }
  std::shared_ptr<PaperDef> passport, blank, envelope, money, rules;
};

TEST_F(GiveRulesTest, TheNineRulesInOrder) {
  ASSERT_TRUE(passport->stampable && passport->fromTraveler);
  ASSERT_TRUE(blank->tradeForPaperId.has_value());
  ASSERT_FALSE(money->stampable);
  ASSERT_TRUE(money->fromTraveler);
  Approval stamps;
  int asked = 0;
  const auto question = [&](const PaperDef* def) {
    GiveRules::Question q;
    q.def = def;
    q.approval = [&] {
      ++asked;
      return stamps;
    };
    return q;
  };
  const auto wants = [](std::vector<std::string> ids) {
    return [ids](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  };
  // 1. Busy with a step that is not speech: nothing, not even a trade.
  auto q = question(blank.get());
  q.queueBusy = true;
  q.haveStampedSomething = true;
  EXPECT_FALSE(GiveRules::canGive(q));
  // 2. No record.
  q = question(nullptr);
  q.travelerAccepts = wants({"Passport"});
  EXPECT_FALSE(GiveRules::canGive(q));
  // 3. A traded document, before any stamp.
  EXPECT_TRUE(GiveRules::canGive(question(blank.get())));
  // 4. An envelope whose confiscated paper the entrant wants back; another
  //    confiscated paper does not count.
  q = question(envelope.get());
  q.envelopeOfIds = {"Passport-Ana-Vel-Quenna", "Passport-Ivo-Dor-Bolvenia"};
  q.travelerAccepts = wants({"Passport-Ivo-Dor-Bolvenia"});
  EXPECT_TRUE(GiveRules::canGive(q));
  q.travelerAccepts = wants({"Passport-Somebody"});
  EXPECT_FALSE(GiveRules::canGive(q));
  // 5. A document the entrant wants, before any stamp.
  q = question(rules.get());
  q.travelerAccepts = wants({"Rules"});
  EXPECT_TRUE(GiveRules::canGive(q));
  // 6. Nothing stamped in this visit: not even the entrant's own money->
  EXPECT_FALSE(GiveRules::canGive(question(money.get())));
  // 7. Stamped something, but the rule book is the desk's own.
  q = question(rules.get());
  q.haveStampedSomething = true;
  EXPECT_FALSE(GiveRules::canGive(q));
  // 8. The entrant's money takes no stamp.
  q = question(money.get());
  q.haveStampedSomething = true;
  EXPECT_TRUE(GiveRules::canGive(q));
  EXPECT_EQ(asked, 0);
  // 9. The passport needs a decision on it; a reason alone is none.
  q = question(passport.get());
  q.haveStampedSomething = true;
  EXPECT_FALSE(GiveRules::canGive(q));
  stamps = Approval(ApprovalType::REASONED);
  EXPECT_FALSE(GiveRules::canGive(q));
  stamps = Approval(ApprovalType::APPROVED);
  EXPECT_TRUE(GiveRules::canGive(q));
  stamps = Approval(ApprovalType::DENIED);
  EXPECT_TRUE(GiveRules::canGive(q));
  EXPECT_EQ(asked, 4);
}

class LeaveDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    Random::seed(114);
    traveler = EntrantDraws().make({{"contrabandTypes", "knife"}});
    traveler->contrabandTypes = "knife";
  }
  std::unique_ptr<Traveler> traveler;
};

TEST_F(LeaveDirTest, TheFirstRuleThatAppliesAnswers) {
  using A = LeaveDir::Answer;
  const auto is = [](const A& a, const std::string& dir, std::optional<int32_t> prevent) {
    return a.dir == dir && a.preventStashCount == prevent;
  };
  EXPECT_TRUE(is(LeaveDir::get(true, nullptr), "right", std::nullopt));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "left", std::nullopt));
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right", std::nullopt));
  // A bomb only matters going right.
  traveler->contrabandTypes = "bomb";
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right-bomb", 10000));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "left", std::nullopt));
  traveler->contrabandTypes = "knife";
  // Roles, whatever the decision.
  traveler->special = "boss";
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right-boss", std::nullopt));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "right-boss", std::nullopt));
  traveler->special = "guardleft";
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "left-guard", std::nullopt));
  traveler->special = "guardright";
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "right-guard", std::nullopt));
  traveler->special.reset();
  // Poison before a scripted exit.
  traveler->poisoned = true;
  traveler->customLeaveDir = "right-run";
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right-poisoned", 10000));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "left-poisoned", 10000));
  traveler->poisoned = false;
  // A scripted exit only on its own side.
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right-run", 2));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "left", std::nullopt));
  traveler->customLeaveDir = "left-sneak";
  EXPECT_TRUE(is(LeaveDir::get(true, traveler.get()), "right", std::nullopt));
  EXPECT_TRUE(is(LeaveDir::get(false, traveler.get()), "left-sneak", 2));
}

class CitationLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }
};

TEST_F(CitationLinesTest, TheHeadLineUnderFourMeasuredLines) {
  const std::string head = Lang::text.get("protocol_violated");
  ASSERT_NE(head, "null");
  const std::string wide(200, 'W');
  using V = std::vector<std::string>;
  EXPECT_EQ(CitationLines::make({"a"}).lines, (V{head, "a"}));
  EXPECT_EQ(CitationLines::make({"a", "b", "c"}).lines, (V{head, "a", "b", "c"}));
  EXPECT_EQ(CitationLines::make({"a", "b", "c", "d"}).lines, (V{"a", "b", "c", "d"}));
  // One reason wider than the message mark counts as two lines.
  EXPECT_EQ(CitationLines::make({"a", wide, "c"}).lines, (V{"a", wide, "c"}));
  EXPECT_EQ(CitationLines::make({"a", wide}).lines, (V{head, "a", wide}));
  EXPECT_TRUE(CitationLines::make({"a"}).problems.empty());
}

TEST_F(CitationLinesTest, AMissingFontIsAProblemAndTheLinesAreStillMade) {
  // A fonts file without the message mark's font.
  data::Fonts::loadText("<fonts><font id=\"large\" file=\"large\"/></fonts>", "NoRegular.xml");
  const std::string wide(200, 'W');
  const CitationLines::Result r = CitationLines::make({"a", wide, "c"});
  // Unmeasured, every reason is one line: three, so the head line comes.
  EXPECT_EQ(r.lines, (std::vector<std::string>{Lang::text.get("protocol_violated"), "a", wide, "c"}));
  // The font the slip's message mark names.
  const std::string font = data::PaperDefs::find("Citation", "")->findMarkWithText("$Message")->fontName;
  EXPECT_EQ(r.problems,
            std::vector<std::string>{"The citation's message cannot be measured: Font not found: " + font});
}

}  // namespace
}  // namespace booth
