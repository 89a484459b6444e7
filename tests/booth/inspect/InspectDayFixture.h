#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/StoryDeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/inspect/InspectFixture.h"
#include "booth/inspect/InspectUi.h"
#include "booth/paper/Paper.h"
#include "data/Fonts.h"
#include "entrants/DayTables.h"
#include "media/PxTextField.h"
#include "steps/Op.h"
#include "ui/Layout.h"

namespace booth {

// The fixture's booth with the words printed on the open documents, as the
// booth tells them to inspect mode: one rectangle per text mark shown.
class WordsDeskInspectBooth : public DeskInspectBooth {
 public:
  using DeskInspectBooth::DeskInspectBooth;

  std::vector<kit::Rectangle> getPrintedWords() override {
    std::vector<kit::Rectangle> words;
    for (const Paper* paper : papers) {
      const DeskItem& item = *paper->deskItem;
      if (!item.get_visible() || !item.openLook().get_visible()) continue;
      for (const auto& child : item.openLook().children()) {
        const auto* text = dynamic_cast<const pxBitmapFont::PxTextField*>(child.get());
        if (text == nullptr || !text->get_visible() || text->get_text().empty()) continue;
        const kit::Rectangle r = child->getBounds(&space);
        if (r.width > 0 && r.height > 0) words.push_back(r);
      }
    }
    return words;
  }
};

// Inspect mode over a day of our story (day 7): our facts file, documents,
// fonts and texts, the booth's root scaled 2 on the stage as in the game.
class InspectDayTest : public StoryDeskTest {
 protected:
  void SetUp() override {
    loadStory(46, 2);
    layDesk(2);
    booth = std::make_unique<WordsDeskInspectBooth>(*root);
  }
  void TearDown() override {
    if (ui) ui->dispose();
    ui.reset();
    papers.clear();
    booth.reset();
  }

  // An entrant of day 7 from Yelvaria with a passport and an entry slip,
  // after the steps given (a fault planted before the documents are made);
  // the passport open on the desk at (190, 10), the slip at `slipAt`.
  void entrant(const std::vector<OpPtr>& steps, const kit::Point& slipAt = kit::Point(380, 100)) {
    entrantOn(7, steps, {{"Passport", {190, 10}}, {"EntrySlip", slipAt}});
  }

  // Where the booth's printer lays a document it prints at the desk's top
  // edge: centred on the desk, 20 below its top.
  static constexpr double kPrinted = -1;

  // An entrant of `dayId` from Yelvaria after the steps given, with the
  // documents `laid` open on the desk, each at its point (a point with x
  // kPrinted: where the printer lays it), the last on top.
  void entrantOn(int32_t dayId, const std::vector<OpPtr>& steps,
                 const std::vector<std::pair<std::string, kit::Point>>& laid) {
    papers.clear();
    booth->papers.clear();
    desk->removeChildren();
    wall->removeChildren();
    const std::shared_ptr<Day> day = DayTables::getDay(dayId);
    ASSERT_NE(day, nullptr);
    env = std::make_shared<Env>(day);
    makeTraveler(*env, {{"nation", "Yelvaria"}, {"purpose", "visit"}, {"duration", "3"}});
    // The groups of facts that the environment takes up for each new
    // entrant of that nation.
    env->factGroups = data::Facts::getFactGroups("Yelvaria");
    for (const OpPtr& step : steps) env->applyOp(step);
    for (const auto& [id, where] : laid) {
      if (!env->hasPaper(id)) env->addPaper(id);
      papers.push_back(std::make_unique<Paper>(nullptr, data::PaperDefs::find(id, ""), env, 0, nullptr, 0));
      Paper& p = *papers.back();
      p.deskItem->addToParent(*desk, wall.get());
      p.deskItem->onEnterFrame(1.0 / 60);
      if (where.x == kPrinted) {
        const kit::Rectangle& onDesk = Layout::current().desk;
        const double width = p.deskItem->openLook().get_width();
        p.deskItem->set_x(std::floor(std::floor(onDesk.x + onDesk.width / 2) - width / 2));
        p.deskItem->set_y(onDesk.y + 20);
      } else {
        p.deskItem->set_x(where.x);
        p.deskItem->set_y(where.y);
      }
      booth->papers.push_back(&p);
    }
    if (ui) {
      ui->dispose();
      root->removeChild(*ui);
    }
    ui = InspectUi::create(env, *booth);
    root->addChild(ui);
  }

  // The stage point at the middle of the inspectable of a fact path.
  std::optional<kit::Point> pointOf(const std::string& path) {
    for (const Inspectable& i : booth->getAllVisibleInspectables()) {
      if (i.factPath == path) {
        return kit::Point(2 * (i.rect.x + i.rect.width / 2), 2 * (i.rect.y + i.rect.height / 2));
      }
    }
    return std::nullopt;
  }

  std::string printed(const std::string& path) const { return env->getFactValueText(path, ""); }

  std::unique_ptr<DeskInspectBooth> booth;
  std::vector<std::unique_ptr<Paper>> papers;
  std::shared_ptr<Env> env;
  std::shared_ptr<InspectUi> ui;
};

}  // namespace booth
