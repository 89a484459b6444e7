// Inspect mode over a day of our story: our facts file, our documents, our
// fonts and texts. What the verdict should be is read off the documents as
// the inspector sees them (the two printed names the same or not), never
// asked of the rules engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "booth/inspect/InspectDayFixture.h"
#include "booth/inspect/InspectUi.h"
#include "booth/paper/Paper.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "data/Days.h"
#include "data/Emblems.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "facts/GameState.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "rules/EnvFixture.h"
#include "steps/Op.h"
#include "ui/DiagramButton.h"
#include "ui/Layout.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// A printed name as the person it names: "Last, First" and "FIRST LAST"
// both read "FIRST LAST".
std::string personOf(const std::string& printed) {
  std::string name = printed;
  const size_t comma = name.find(", ");
  if (comma != std::string::npos) name = name.substr(comma + 2) + " " + name.substr(0, comma);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

TEST_F(InspectDayTest, TheVerdictOnADayOfOurStory) {
  struct Case {
    const char* name;
    std::vector<OpPtr> steps;
    std::string a, b;
  };
  const Case cases[] = {
      {"the names of an honest entrant", {}, "Passport/Name", "EntrySlip/Name"},
      {"a slip made out to someone else",
       {Op::INVALIDATEFACT(std::string("EntrySlip/Name"), std::make_shared<OpList>())},
       "Passport/Name",
       "EntrySlip/Name"},
      {"a name against a nation", {}, "Passport/Name", "Passport/Nation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entrant(c.steps);
    Strings errors;
    ui->whenErrorFound = [&errors](const Strings& paths) { errors = paths; };
    const auto pa = pointOf(c.a), pb = pointOf(c.b);
    ASSERT_TRUE(pa.has_value());
    ASSERT_TRUE(pb.has_value());
    ui->set_open(true);
    ui->selectInspectableAt(*pa);
    ui->selectInspectableAt(*pb);
    ASSERT_EQ(ui->getSelectedInspectableFactPaths(), (Strings{c.a, c.b}));
    // What the inspector reads: two names, the same or not; a name and a
    // nation have nothing to do with each other.
    const bool twoNames = c.a.ends_with("/Name") && c.b.ends_with("/Name");
    const bool same = personOf(printed(c.a)) == personOf(printed(c.b));
    const std::string want = !twoNames ? "Nothing to compare" : same ? "These agree" : "These do not agree";
    EXPECT_EQ(ui->discrepancyTextField->get_text(), want) << printed(c.a) << " / " << printed(c.b);
    EXPECT_EQ(errors, twoNames && !same ? (Strings{c.a, c.b}) : Strings{});
  }
}

// "Nothing to compare" after a rule of the rule book says what the rule is
// held against instead: a rule that asks for a paper against the empty
// counter, a rule on nations against the passport's nation. Other pairs
// keep their verdicts, and two unrelated facts the plain one.
TEST_F(InspectDayTest, NothingToCompareWithARuleSaysWhatTheRuleGoesWith) {
  struct Case {
    const char* name;
    int32_t day;
    std::vector<std::pair<std::string, kit::Point>> laid;
    std::string a, b;
    const char* verdictId;
  };
  const kit::Point rulesAt(190, 4), slipAt(380, 100);
  const Case cases[] = {
      {"day 3: the passport's rule and the entrant, no passport handed over",
       3,
       {{"Rules", rulesAt}, {"EntrySlip", slipAt}},
       "Rules/RulePassportValid",
       "Booth/Face",
       "booth_nocorrelation_counter"},
      {"day 3: the slip's rule and the slip's name",
       3,
       {{"Rules", rulesAt}, {"EntrySlip", slipAt}},
       "Rules/RuleEntrySlip",
       "EntrySlip/Name",
       "booth_nocorrelation_counter"},
      {"day 1: the citizens' rule and the entrant",
       1,
       {{"Rules", rulesAt}, {"EntrySlip", slipAt}},
       "Rules/RuleCitizensOnly",
       "Booth/Face",
       "booth_nocorrelation_nation"},
      {"day 3: the passport's rule and the counter",
       3,
       {{"Rules", rulesAt}},
       "Rules/RulePassportValid",
       "Booth/Counter",
       "booth_matching"},
      {"day 3: two facts of the slip",
       3,
       {{"EntrySlip", slipAt}},
       "EntrySlip/Name",
       "EntrySlip/Purpose",
       "booth_nocorrelation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entrantOn(c.day, {}, c.laid);
    booth->areas = {Inspectable("Booth/Counter", Layout::current().inspectableCounter),
                    Inspectable("Booth/Face", Layout::current().inspectableFace)};
    ui->set_open(true);
    const auto pa = pointOf(c.a), pb = pointOf(c.b);
    ASSERT_TRUE(pa.has_value()) << c.a;
    ASSERT_TRUE(pb.has_value()) << c.b;
    ui->selectInspectableAt(*pa);
    ui->selectInspectableAt(*pb);
    ASSERT_EQ(ui->getSelectedInspectableFactPaths(), (Strings{c.a, c.b}));
    EXPECT_EQ(ui->discrepancyTextField->get_text(), Lang::text.get(c.verdictId));
  }
}

// The verdict is written where no other text is: clear of every text on
// the documents on show (their fields and their printed words) and of the
// booth's fixed areas, and inside the booth, for picks on documents laid
// out as a player lays them, and for every document of the story beside
// the passport, each field of it against the passport's name (a printed
// document where the printer lays it, across the top of the desk).
TEST_F(InspectDayTest, TheVerdictIsWrittenClearOfEveryText) {
  using Laid = std::vector<std::pair<std::string, kit::Point>>;
  struct Case {
    std::string name;
    int32_t day;
    Laid laid;
    std::vector<OpPtr> steps;
    std::string a, b;  // b empty: every field of the last document laid
  };
  const OpPtr otherName = Op::INVALIDATEFACT(std::string("EntrySlip/Name"), std::make_shared<OpList>());
  const kit::Point passportAt(190, 10);
  const kit::Point printed(kPrinted, 0);
  const auto slipAt = [&](const kit::Point& at) { return Laid{{"Passport", passportAt}, {"EntrySlip", at}}; };
  std::vector<Case> cases = {
      {"the slip below and right, names apart",
       7,
       slipAt({380, 100}),
       {otherName},
       "Passport/Name",
       "EntrySlip/Name"},
      {"the slip beside, names alike", 7, slipAt({420, 10}), {}, "Passport/Name", "EntrySlip/Name"},
      {"the slip overlapping, unrelated", 7, slipAt({330, 120}), {}, "Passport/Nation", "EntrySlip/Name"},
      {"the slip close beside, names apart",
       7,
       slipAt({330, 40}),
       {otherName},
       "Passport/Name",
       "EntrySlip/Name"},
      {"two fields of one passport", 7, slipAt({380, 100}), {}, "Passport/Name", "Passport/Nation"},
      {"day 10: the record printed over the passport",
       10,
       {{"Passport", passportAt}, {"IdentityRecord", printed}},
       {},
       "Passport/Name",
       "IdentityRecord/Name"},
      {"day 10: the record against the pressed card",
       10,
       {{"Passport", passportAt}, {"Fingerprints", {380, 110}}, {"IdentityRecord", printed}},
       {},
       "IdentityRecord/Fingerprints",
       "Fingerprints/Fingerprints"},
  };
  // Every document an entrant hands over or the booth prints, on the day
  // it comes, beside the passport and below it.
  const std::pair<int32_t, const char*> documents[] = {
      {3, "EntrySlip"},     {4, "ResidentCard"},    {5, "WorkCard"},      {8, "VisitPermit"},
      {9, "HealthCert"},    {10, "IdentityRecord"}, {10, "Fingerprints"}, {12, "EnvoyLetter"},
      {13, "RefugeDecree"}, {7, "SeizureSlip"},
  };
  for (const auto& [day, id] : documents) {
    const bool fromPrinter = std::string(id) == "IdentityRecord";
    for (const kit::Point at : {kit::Point(380, 20), kit::Point(300, 100)}) {
      cases.push_back({"day " + std::to_string(day) + ": " + id + " at " + std::to_string(int(at.x)) + "," +
                           std::to_string(int(at.y)),
                       day,
                       Laid{{"Passport", passportAt}, {id, fromPrinter ? printed : at}},
                       {},
                       "Passport/Name",
                       ""});
      if (fromPrinter) break;
    }
  }
  int32_t checked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entrantOn(c.day, c.steps, c.laid);
    std::vector<std::string> others;
    if (!c.b.empty()) {
      others.push_back(c.b);
    } else {
      const std::string prefix = c.laid.back().first + "/";
      for (const Inspectable& shown : booth->getAllVisibleInspectables())
        if (shown.selectable && shown.factPath.starts_with(prefix)) others.push_back(shown.factPath);
      EXPECT_FALSE(others.empty()) << "no field to pick on " << c.laid.back().first;
    }
    for (const std::string& b : others) {
      SCOPED_TRACE(c.a + " against " + b);
      ui->set_open(true);
      ui->selectedInspectables.clear();
      const auto pa = pointOf(c.a), pb = pointOf(b);
      ASSERT_TRUE(pa.has_value());
      ASSERT_TRUE(pb.has_value());
      ui->selectInspectableAt(*pa);
      ui->selectInspectableAt(*pb);
      if (ui->getSelectedInspectableFactPaths() != Strings{c.a, b}) {
        // A field under another document: not a pair a player can pick.
        EXPECT_TRUE(c.b.empty()) << "could not pick " << c.a << " and " << b;
        continue;
      }
      ++checked;
      const pxBitmapFont::PxTextField& verdict = *ui->discrepancyTextField;
      const kit::Rectangle written(verdict.get_x(), verdict.get_y(), verdict.finalWidth, verdict.finalHeight);
      EXPECT_TRUE(kit::Rectangle(0, 0, Layout::current().booth.width, Layout::current().booth.height)
                      .containsRect(written));
      std::vector<std::pair<std::string, kit::Rectangle>> texts;
      for (const Inspectable& shown : booth->getAllVisibleInspectables()) {
        if (shown.factPath.find('/') != std::string::npos) texts.emplace_back(shown.factPath, shown.rect);
      }
      for (const auto& paper : papers) {
        for (const auto& mark : paper->deskItem->openLook().children()) {
          if (dynamic_cast<const pxBitmapFont::PxTextField*>(mark.get()) == nullptr) continue;
          texts.emplace_back(paper->idWithIndex + " " + mark->get_name(), mark->getBounds(root.get()));
        }
      }
      for (const auto& [what, rect] : texts) {
        EXPECT_FALSE(rect.intersects(written))
            << "\"" << verdict.get_text() << "\" at " << written.x << "," << written.y << " over " << what;
      }
    }
  }
  EXPECT_GE(checked, 30);
}

// A discrepancy the entrant answers brings the Question button, its label
// over its outline at the counter: the verdict is never written on it,
// wherever the slip lies on the desk.
TEST_F(InspectDayTest, TheVerdictLeavesTheQuestionButtonClear) {
  const OpPtr answered = Op::INVALIDATEFACT(
      std::string("EntrySlip/Name"),
      std::make_shared<OpList>(OpList{Op::RUNSTEPS(std::string("Interrogate"), std::make_shared<OpList>())}));
  int32_t laidOut = 0;
  for (const kit::Point passport : {kit::Point(190, 10), kit::Point(185, 150)}) {
    for (double y = 10; y <= 190; y += 30) {
      for (double x = 190; x <= 450; x += 20) {
        SCOPED_TRACE("the slip at " + std::to_string(x) + "," + std::to_string(y));
        entrant({answered}, kit::Point(x, y));
        papers.front()->deskItem->set_x(passport.x);
        papers.front()->deskItem->set_y(passport.y);
        ui->set_open(true);
        const auto a = pointOf("Passport/Name"), b = pointOf("EntrySlip/Name");
        if (!a || !b) continue;
        ui->selectInspectableAt(*a);
        ui->selectInspectableAt(*b);
        if (ui->getSelectedInspectableFactPaths() != Strings{"Passport/Name", "EntrySlip/Name"}) continue;
        ++laidOut;
        const pxBitmapFont::PxTextField& verdict = *ui->discrepancyTextField;
        const kit::Rectangle written(verdict.get_x(), verdict.get_y(), verdict.finalWidth,
                                     verdict.finalHeight);
        const pxBitmapFont::PxTextField& label = *ui->interrogateButton->textField;
        const kit::Rectangle question(label.get_x(), label.get_y(), label.finalWidth, label.finalHeight);
        EXPECT_FALSE(question.intersects(written) ||
                     Layout::current().interrogateButtonRect.intersects(written))
            << "\"" << verdict.get_text() << "\" at " << written.x << "," << written.y
            << " on the Question button";
      }
    }
  }
  EXPECT_GE(laidOut, 20);
}

// The verdict is never written over inspect mode's own hint ("Pick two
// things to compare") nor the close button beside it at the booth's
// bottom right, even on a desk so full that the corner is the only room
// left: the bulletin, an entry slip and the rule book open, the passport
// pushed down to the desk's lower edge, and the rule book's lines or the
// passport picked against the entrant in the window.
TEST_F(InspectDayTest, TheVerdictLeavesTheHintAndTheCloseButtonClear) {
  const kit::Rectangle& desk = Layout::current().desk;
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Rules/RulePassportValid", "Booth/Face"},
      {"Rules/RuleEntrySlip", "Booth/Face"},
      {"Passport/Name", "Booth/Face"},
      {"Rules/RulePassportValid", "Passport/Name"}};
  int32_t laidOut = 0;
  for (double x = desk.x; x <= desk.right() - 60; x += 20) {
    for (const double slipX : {300.0, 380.0, 460.0}) {
      SCOPED_TRACE("the passport at " + std::to_string(int(x)) + ", the slip at " +
                   std::to_string(int(slipX)));
      entrantOn(
          3, {},
          {{"Bulletin", {440, 0}}, {"EntrySlip", {slipX, 60}}, {"Rules", {190, 4}}, {"Passport", {x, 0}}});
      Paper& passport = *papers.back();
      passport.deskItem->set_y(desk.bottom() - passport.deskItem->openSize().y);
      booth->areas = {Inspectable("Booth/Counter", Layout::current().inspectableCounter),
                      Inspectable("Booth/Face", Layout::current().inspectableFace),
                      Inspectable("Booth/Clock", Layout::current().inspectableClock),
                      Inspectable("Booth/Weight", Layout::current().inspectableWeight)};
      ui->set_open(true);
      // The hint and the close button where the open inspect mode shows them.
      const pxBitmapFont::PxTextField& hint = *ui->instructionsTextField;
      const double w = Layout::current().booth.width, h = Layout::current().booth.height;
      const double closeW = ui->closeButtonSprite->get_width(), closeH = ui->closeButtonSprite->get_height();
      const kit::Rectangle hintAt(w - closeW - hint.finalWidth, h - hint.finalHeight, hint.finalWidth,
                                  hint.finalHeight);
      const kit::Rectangle closeAt(w - closeW, h - closeH, closeW, closeH);
      for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + " and " + b);
        ui->selectedInspectables.clear();
        const auto pa = pointOf(a), pb = pointOf(b);
        if (!pa || !pb) continue;
        ui->selectInspectableAt(*pa);
        ui->selectInspectableAt(*pb);
        if (ui->getSelectedInspectableFactPaths() != Strings{a, b}) continue;
        ++laidOut;
        const pxBitmapFont::PxTextField& verdict = *ui->discrepancyTextField;
        const kit::Rectangle written(verdict.get_x(), verdict.get_y(), verdict.finalWidth,
                                     verdict.finalHeight);
        EXPECT_FALSE(written.intersects(hintAt))
            << "\"" << verdict.get_text() << "\" at " << written.x << "," << written.y << " over the hint";
        EXPECT_FALSE(written.intersects(closeAt)) << "\"" << verdict.get_text() << "\" at " << written.x
                                                  << "," << written.y << " over the close button";
      }
    }
  }
  EXPECT_GE(laidOut, 20);
}

}  // namespace
}  // namespace booth
