// Long texts of our story on the papers that print them: a citation of
// four lines with the dearest penalty and the line that says the entrant
// earns no wage, and the label of a passport kept in
// the filer, with a long name. Every text stays on its paper, none runs
// into another, and the filed label keeps off the strip of the kept
// document at the envelope's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "booth/StoryDeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/Filer.h"
#include "booth/paper/Paper.h"
#include "data/PaperDefs.h"
#include "entrants/DayTables.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "papers/MarkType.h"
#include "records/Citation.h"

namespace booth {
namespace {

class PaperFitTest : public StoryDeskTest {
 protected:
  void SetUp() override {
    loadStory(45, 1);
    layDesk(1);
  }

  // The paper of that kind for an entrant of ours, on the desk.
  std::unique_ptr<Paper> paperOn(const std::shared_ptr<Env>& env, const std::string& kind,
                                 std::shared_ptr<Filer> filer = nullptr) {
    if (!env->hasPaper(kind)) env->addPaper(kind);
    auto paper = std::make_unique<Paper>(filer, data::PaperDefs::find(kind, "Yelvaria"), env, 0, nullptr);
    paper->deskItem->addToParent(*desk, desk.get());
    paper->deskItem->onEnterFrame(1.0 / 60);
    paper->deskItem->set_placement(Placement::INNER);
    paper->deskItem->set_x(200);
    paper->deskItem->set_y(20);
    paper->deskItem->updateClipRects();
    return paper;
  }

  // The texts the open page shows, each in the page's own coordinates.
  static std::vector<kit::Rectangle> textsOf(const Paper& paper) {
    std::vector<kit::Rectangle> out;
    for (const auto& child : paper.deskItem->openLook().children()) {
      const MarkPtr mark = paper.getMarkFromName(child->get_name());
      if (!mark || mark->type != MarkType::TEXT) continue;
      const kit::Rectangle r = child->getBounds(&paper.deskItem->openPage());
      if (r.width > 0 && r.height > 0) out.push_back(r);
    }
    return out;
  }

  // The look drawn into the sheet at (x, y).
  void drawInto(const kit::DisplayObject& look, double x, double y) {
    kit::Matrix at;
    at.translate(x, y);
    sheet().draw(look, &at);
  }
  // build/paper-fit-sheet.png: what the tests drew.
  void TearDown() override {
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR "/paper-fit-sheet.png"), sheet().encodePng());
  }

  // One sheet for both tests, drawn by whichever runs; made by the first
  // that draws, not when the program starts (every run of the test
  // program, whatever its filter, would clear its 600 KB).
  static kit::BitmapData& sheet() {
    static const std::shared_ptr<kit::BitmapData> made = kit::BitmapData::create(480, 340, false, 0xFF3A3430);
    return *made;
  }
};

TEST_F(PaperFitTest, AFourLineCitationWithThePenaltyStaysOnTheSlip) {
  // In English, then in the German pack shipped beside the program.
  for (const std::string code : {"", "de"}) {
    SCOPED_TRACE(code.empty() ? std::string("English") : code);
    if (!code.empty()) {
      loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
      ASSERT_NO_THROW(loc::Importer::load(code));
      Lang::load();
      data::Facts::load();
      data::PaperDefs::loadAll();
    }
    auto env = std::make_shared<Env>(DayTables::getDay(12));
    makeTraveler(*env, {{"nation", "Yelvaria"}, {"purpose", "visit"}});
    // The longest lines of our citations, and the penalty of a late
    // citation.
    const Citation late(CitationType::PENALTY,
                        Lang::text.get("protocol_violated") +
                            "\nEntrant is heavier than the papers say: something is hidden."
                            "\nThumbprint on the refuge decree is not the entrant's."
                            "\nEntry slip is not dated for the day of entry.",
                        45);
    const std::string penalties[] = {late.penaltyMessage,
                                     Citation(CitationType::LASTWARNING, "").penaltyMessage,
                                     Citation(CitationType::WARNING, "").penaltyMessage};
    for (const std::string& penalty : penalties) {
      SCOPED_TRACE(penalty);
      env->facts->setValueText("Citation/Message", late.message);
      env->facts->setValueText("Citation/Penalty", penalty);
      env->facts->setValueText("Citation/Wage", Lang::text.get("citation_nowage"));
      const auto slip = paperOn(env, "Citation");
      drawInto(slip->deskItem->openLook(), 6 + 150 * static_cast<double>(&penalty - &penalties[0]),
               code.empty() ? 6 : 146);
      const double w = slip->deskItem->openSize().x, h = slip->deskItem->openSize().y;
      const std::vector<kit::Rectangle> texts = textsOf(*slip);
      ASSERT_GE(texts.size(), 5u);
      for (size_t i = 0; i < texts.size(); ++i) {
        const kit::Rectangle& r = texts[i];
        EXPECT_GE(r.x, 0) << "text " << i << " runs off the slip's left edge";
        EXPECT_LE(r.right(), w) << "text " << i;
        EXPECT_GE(r.y, 0) << "text " << i;
        EXPECT_LE(r.bottom(), h) << "text " << i << " runs off the slip's foot";
        for (size_t j = i + 1; j < texts.size(); ++j) {
          EXPECT_FALSE(r.intersects(texts[j])) << "texts " << i << " and " << j << " run into each other";
        }
      }
      slip->deskItem->removeFromParent();
    }
  }
}

TEST_F(PaperFitTest, TheFiledLabelKeepsOffTheKeptPassport) {
  auto env = std::make_shared<Env>(DayTables::getDay(7));
  makeTraveler(*env, {{"nation", "Yelvaria"}, {"purpose", "visit"}, {"name", "Anselmina-Rochefontaine"}});
  const auto passport = paperOn(env, "Passport", Filer::create("Keep every passport of Yelvaria."));
  ASSERT_EQ(passport->deskItem->set_placement(booth::Placement::FILER), booth::Placement::FILER);
  const kit::Sprite& filed = passport->deskItem->filedLook();
  drawInto(filed, 6, 286);
  const kit::Rectangle envelope(0, 0, passport->deskItem->filedSize().x, passport->deskItem->filedSize().y);
  // The kept document shows as a strip of 30 pixels at the envelope's right
  // edge; the label stands left of it, inside the envelope.
  const double strip = envelope.right() - 31;
  bool labelled = false;
  for (const auto& child : filed.children()) {
    const kit::Rectangle r = child->getBounds(&filed);
    if (r.width <= 0 || r.height <= 0) continue;
    labelled = true;
    EXPECT_LE(r.right(), strip) << "the label runs over the kept passport";
    EXPECT_LE(r.bottom(), envelope.bottom()) << "the label runs off the envelope";
  }
  EXPECT_TRUE(labelled);
}

}  // namespace
}  // namespace booth
