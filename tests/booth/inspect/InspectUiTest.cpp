/*
 * Checks what inspect mode's UI selects, says and plays when points of a small made-up booth are
 * picked. The fixture lays out two papers and a few fixed areas, builds the UI over them and sends
 * picks straight to selectInspectableAt. Two tests walk tables of cases on one shared UI, so each
 * case first clears the selection and drains the recorded sounds. The verdict test also gives each
 * case a fresh Env and steps the state machines, because the question button is judged only once
 * the diagram has had time to play out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/inspect/InspectFixture.h"
#include "booth/inspect/InspectUi.h"
#include "core/Stater.h"
#include "data/Facts.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "steps/Op.h"
#include "ui/DiagramButton.h"
#include "ui/DiagramLine.h"
#include "ui/Layout.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// A passport lying open at (182, 4): the name at (194, 20, 16, 5), the sex
// at (242, 20, 4, 5). An entry slip lying open at (400, 120): its name at
// (412, 136, 16, 5). Fixed areas of the booth below the desk's documents: a
// counter with a slot inside it, a weight and a weight scale, a clock that
// may not be picked.
const char* const kInspectPassport = R"(
<paper id="Passport" outer="T-Outer.png" fromtraveler="true" rotate="false" textcolor="0x141519">
  <page id="main" image="T-Plain.png">
    <mark text="$Name" pos="12 20"/>
    <mark text="$Gender" pos="60 20"/>
  </page>
</paper>)";
const char* const kInspectSlip = R"(
<paper id="EntrySlip" outer="T-Outer.png" fromtraveler="true" rotate="false" textcolor="0x141519">
  <page id="main" image="T-Plain.png">
    <mark text="$Name" pos="12 20"/>
  </page>
</paper>)";

class InspectUiTest : public InspectTest {
 protected:
  void SetUp() override {
    InspectTest::SetUp();
    setFact("Passport/Name", "ANNA");
    setFact("Passport/Gender", "F");
    // The same name as on the passport, so the two papers agree unless a case plants an error.
    setFact("EntrySlip/Name", "ANNA");
    Paper& passport = paper(kind(kInspectPassport), 0, 0);
    Paper& slip = paper(kind(kInspectSlip), 0, 0);
    // Both papers are made with the same position arguments, so the slip is moved away; kSlipName
    // (414, 138) then falls in its name box, 16 by 5 at (412, 136).
    slip.deskItem->set_x(400);
    slip.deskItem->set_y(120);
    booth->papers = {&passport, &slip};
    Inspectable clock("Booth/Clock", kit::Rectangle(160, 190, 20, 10));
    clock.selectable = false;
    // kSlot (25, 120) lies in both the slot and the counter around it, and the cases expect the
    // slot; kCounter (50, 130) lies in the counter alone.
    booth->areas = {Inspectable("Booth/Counter/Slot", kit::Rectangle(20, 115, 10, 10)),
                    Inspectable("Booth/Counter", kit::Rectangle(10, 110, 60, 30)),
                    Inspectable("Booth/Weight", kit::Rectangle(100, 190, 20, 10)),
                    Inspectable("Booth/WeightScale", kit::Rectangle(130, 190, 20, 10)), clock};
    ui = InspectUi::create(env, *booth);
    root->addChild(ui);
    // Drops whatever sounded during the setup.
    heard();
  }

  // Takes the UI down before the base fixture, the reverse of SetUp.
  void TearDown() override {
    ui->dispose();
    ui.reset();
    InspectTest::TearDown();
  }

  // Runs the state machines for that many seconds, a frame at a time.
  static void run(double seconds) {
    // The .5 rounds to the nearest frame and the 3 adds spare ones: 2.1 seconds give 126 + 3.5,
    // cut to 129 frames.
    for (int32_t i = 0; i < static_cast<int32_t>(seconds * 60 + 3.5); ++i) Stater::stepAll(1.0 / 60);
  }

  void pick(double x, double y) { ui->selectInspectableAt(at(x, y)); }

  std::shared_ptr<InspectUi> ui;
};

// Booth points of what can be picked.
const kit::Point kName(200, 22), kSex(243, 22), kSlipName(414, 138), kCounter(50, 130), kSlot(25, 120),
    kWeight(105, 195), kWeightScale(135, 195), kClock(165, 195), kNothing(300, 150);

TEST_F(InspectUiTest, WhatMayBePickedAfterWhat) {
  struct Case {
    const char* name;
    std::vector<kit::Point> picks;
    Strings selected;
    Strings sounds;
  };
  // An empty selection is an expected result, but an empty sound list means the sounds are not
  // checked. Kinship goes before age: after name, slot, counter the slot leaves, though the name
  // is older.
  const Case cases[] = {
      {"one field", {kName}, {"Passport/Name"}, {"inspect-highlight"}},
      {"the same field again drops it", {kName, kName}, {}, {"inspect-highlight", "inspect-unhighlight"}},
      {"two fields", {kName, kSlipName}, {"Passport/Name", "EntrySlip/Name"}, {}},
      {"a third drops the oldest", {kName, kSlipName, kSex}, {"EntrySlip/Name", "Passport/Gender"}, {}},
      {"the whole replaces its part", {kName, kSlot, kCounter}, {"Passport/Name", "Booth/Counter"}, {}},
      {"a part replaces its whole", {kCounter, kName, kSlot}, {"Passport/Name", "Booth/Counter/Slot"}, {}},
      {"a path that only shares the letters stays",
       {kWeight, kWeightScale},
       {"Booth/Weight", "Booth/WeightScale"},
       {}},
      {"nothing there: no change, no sound", {kName, kNothing}, {"Passport/Name"}, {"inspect-highlight"}},
      {"an area that may not be picked: no change",
       {kName, kClock},
       {"Passport/Name"},
       {"inspect-highlight"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->selectedInspectables.clear();
    heard();
    // No frames run between picks, so the selection has to change at once.
    for (const kit::Point& p : c.picks) pick(p.x, p.y);
    EXPECT_EQ(ui->getSelectedInspectableFactPaths(), c.selected);
    const Strings sounds = heard();
    if (!c.sounds.empty()) {
      EXPECT_EQ(sounds, c.sounds);
    }
  }
}

TEST_F(InspectUiTest, TheVerdictOfTwoPicks) {
  Strings errors;
  // Appends rather than assigns, so a second report of the same pair would double the list and
  // fail the comparison below.
  ui->whenErrorFound = [&errors](const Strings& paths) {
    for (const auto& p : paths) errors.push_back(p);
  };
  // Both ops make the slip's name wrong; this one carries steps to run, which is what brings the
  // question button out, while the next has an empty list.
  const OpPtr answered = Op::INVALIDATEFACT(
      std::string("EntrySlip/Name"),
      std::make_shared<OpList>(OpList{Op::RUNSTEPS(std::string("Interrogate"), std::make_shared<OpList>())}));
  const OpPtr silent = Op::INVALIDATEFACT(std::string("EntrySlip/Name"), std::make_shared<OpList>());
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::vector<kit::Point> picks;
    std::string verdict;
    bool error;
    bool question;
  };
  const Case cases[] = {
      {"the two names agree", [] {}, {kName, kSlipName}, "These agree", false, false},
      {"a name and the sex: nothing to compare", [] {}, {kName, kSex}, "Nothing to compare", false, false},
      {"a wrong slip name the entrant can be asked about",
       [&] { env->setFactInvalid("EntrySlip/Name", answered); },
       {kName, kSlipName},
       "These do not agree",
       true,
       true},
      {"a wrong slip name with nothing to ask",
       [&] { env->setFactInvalid("EntrySlip/Name", silent); },
       {kSlipName, kName},
       "These do not agree",
       true,
       false},
      {"a confusion already cleared",
       [&] {
         env->setFactInvalid("EntrySlip/Name", silent);
         env->setFactValid("EntrySlip/Name");
       },
       {kName, kSlipName},
       "Already explained",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Env keeps one case's planted error out of the next. The plant lambdas read the env
    // member when called, so they must run after this swap.
    env = std::make_shared<Env>(day);
    env->factGroups = data::Facts::getFactGroups("Yelvaria");
    for (const auto& [path, text] : {std::pair{"Passport/Name", "ANNA"}, std::pair{"Passport/Gender", "F"},
                                     std::pair{"EntrySlip/Name", "ANNA"}}) {
      setFact(path, text);
    }
    ui->env = env;
    c.plant();
    ui->selectedInspectables.clear();
    errors.clear();
    ui->set_open(true);
    heard();
    for (const kit::Point& p : c.picks) pick(p.x, p.y);
    // Drawn in the same frame as the pick: the verdict's text, the error.
    EXPECT_EQ(ui->discrepancyTextField->get_text(), c.verdict);
    EXPECT_EQ(errors.empty(), !c.error);
    if (c.error) {
      // The order counts too: the case that picks the slip first expects the slip's path first.
      EXPECT_EQ(errors, ui->getSelectedInspectableFactPaths());
    }
    run(2.1);
    EXPECT_TRUE(ui->discrepancyTextField->get_visible());
    EXPECT_EQ(ui->interrogateButton->enabled, c.question);
    EXPECT_EQ(ui->interrogateButton->get_visible(), c.question);
    const Strings sounds = heard();
    // Other sounds may play as well; only the button's own is counted, and it must come exactly
    // once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "inspect-interrogateon"), c.question ? 1 : 0);
  }
}

TEST_F(InspectUiTest, TheQuestionButtonRaisesItsCallback) {
  int32_t asked = 0;
  ui->whenInterrogateClick = [&asked] { ++asked; };
  // Calls the button's handler directly, so this covers the wiring to the callback and not the hit
  // test or the enabled state.
  ui->interrogateButton->whenClick(*ui->interrogateButton);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace booth
