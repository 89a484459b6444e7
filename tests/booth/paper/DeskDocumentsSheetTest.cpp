// Writes build/desk-documents-sheet.png: every document kind of our story
// as booth::Paper draws it on the desk, from the facts the rules
// environment writes for an entrant (our facts file, our asset pack, our
// fonts): its closed look on the counter at half size, its wall picture,
// then every page open, the stampable ones with an imprint on their first
// page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booth/StoryDeskFixture.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "ui/Layout.h"

namespace booth {
namespace {

class DeskDocumentsSheetTest : public StoryDeskTest {
 protected:
  void SetUp() override {
    loadStory(44, 2);
    layDesk(2);
  }

  static std::shared_ptr<kit::BitmapData> label(const std::string& text, uint32_t colour) {
    auto field = data::Fonts::get("regular")->makeTextField();
    field->set_color(static_cast<int32_t>(colour & 0xFFFFFF));
    field->set_text(text);
    auto bd =
        kit::BitmapData::create(std::max(1, field->finalWidth), std::max(1, field->finalHeight), true, 0);
    bd->draw(*field);
    return bd;
  }

  // A look of the item, drawn from its own sprite (its scroll rectangle
  // keeps it to its size).
  static std::shared_ptr<kit::BitmapData> look(const kit::DisplayObject& sprite, const kit::Point& size) {
    auto bd = kit::BitmapData::create(std::max(1, static_cast<int32_t>(size.x)),
                                      std::max(1, static_cast<int32_t>(size.y)), true, 0);
    bd->draw(sprite);
    return bd;
  }

  // A stand-in imprint (the stamps draw their own): a stamp-green frame
  // with a dithered band.
  static std::shared_ptr<kit::BitmapData> imprint() {
    auto ink = kit::BitmapData::create(44, 20, true, 0xFF3E9A4A);
    ink->fillRect(kit::Rectangle(2, 2, 40, 16), 0);
    for (int32_t x = 5; x < 39; ++x) {
      for (int32_t y = 6; y < 14; ++y) {
        if ((x + y) % 2 == 0) ink->setPixel32(x, y, 0xFF3E9A4A);
      }
    }
    return ink;
  }
};

TEST_F(DeskDocumentsSheetTest, EveryKindOnTheDesk) {
  const std::vector<std::string> nations = {"Velmora",  "Yelvaria", "Ostrelund", "Sarvonne",
                                            "Bolvenia", "Quenna",   "Dastrevia"};
  GameState::instance->facts->setValueText("Game/Upgrades", "RULEBOOK_TABS");

  // A day of our story with its bulletin and rule book; the transcript
  // holds lines of our speech file.
  const std::shared_ptr<Day> day = DayTables::getDay(7);
  ASSERT_NE(day, nullptr);
  const std::vector<std::string> lines = {"@This name. It does not match.",
                                          "That is my name. They spell it differently where I come from.",
                                          "@You told me another name.", "Did I? I am tired, inspector."};
  std::vector<std::shared_ptr<kit::BitmapData>> blocks;
  int32_t drawn = 0;
  for (const auto& def : data::PaperDefs::get_defs()) {
    const std::string nation = def->nation.empty() ? "Yelvaria" : def->nation;
    auto env = std::make_shared<Env>(day);
    makeTraveler(*env, {{"nation", nation}, {"purpose", "visit"}, {"duration", "3"}});
    for (size_t i = 0; i < lines.size(); ++i) {
      env->facts->setValueText("Transcript/Speech" + std::to_string(i), lines[i]);
    }
    if (!env->hasPaper(def->id)) {
      try {
        env->addPaper(def->id);
      } catch (const std::exception& e) {
        ADD_FAILURE() << def->id << ": " << e.what();
      }
    }
    Paper paper(nullptr, def, env, 0, nullptr);
    paper.deskItem->addToParent(*desk, wall.get());
    paper.deskItem->onEnterFrame(1.0 / 60);
    std::vector<std::pair<std::string, std::shared_ptr<kit::BitmapData>>> looks;
    paper.deskItem->set_placement(Placement::OUTER);
    paper.deskItem->updateClipRects();
    looks.emplace_back("counter", look(paper.deskItem->closedLook(), paper.deskItem->closedSize()));
    if (paper.deskItem->mountedLook()) {
      looks.emplace_back("wall",
                         look(*paper.deskItem->mountedLook(), {paper.deskItem->mountedLook()->get_width(),
                                                               paper.deskItem->mountedLook()->get_height()}));
    }
    paper.deskItem->set_placement(Placement::INNER);
    paper.deskItem->set_x(Layout::current().desk.x + 20);
    paper.deskItem->set_y(10);
    for (int32_t i = 0; i < static_cast<int32_t>(def->pages.size()); ++i) {
      paper.set_page(i);
      if (paper.get_page() != i) continue;  // absent under the page mask
      if (i == 0 && def->fromTraveler && def->stampable) {
        const kit::Point corner(2 * (paper.deskItem->get_x() + paper.deskItem->openSize().x - 50),
                                2 * (paper.deskItem->get_y() + paper.deskItem->openSize().y - 30));
        EXPECT_TRUE(paper.applyStampInk(imprint(), corner, "approved")) << def->id;
      }
      paper.deskItem->updateClipRects();
      looks.emplace_back(def->pages[i]->id, look(paper.deskItem->openLook(), paper.deskItem->openSize()));
      ++drawn;
    }
    paper.deskItem->removeFromParent();

    int32_t width = 0, height = 0;
    for (const auto& [name, bd] : looks) {
      width += std::max(bd->get_width(), 40) + 10;
      height = std::max(height, bd->get_height());
    }
    const auto title = label(def->id + (def->nation.empty() ? "" : " (" + def->nation + ")"), 0xFFE2DFD8);
    auto block = kit::BitmapData::create(std::max(width, title->get_width()), height + 30, true, 0);
    block->draw(*title);
    int32_t x = 0;
    for (const auto& [name, bd] : looks) {
      kit::Matrix at;
      at.translate(x, 14);
      block->draw(*bd, &at);
      kit::Matrix under;
      under.translate(x, 16 + bd->get_height());
      block->draw(*label(name, 0xFFADADAE), &under);
      x += std::max(bd->get_width(), 40) + 10;
    }
    blocks.push_back(block);
  }
  EXPECT_GE(drawn, 50);

  // Blocks in rows of at most 1400 pixels (or the widest block).
  const int32_t gap = 12;
  int32_t sheetWidth = 1400;
  for (const auto& block : blocks) sheetWidth = std::max(sheetWidth, block->get_width() + 2 * gap);
  std::vector<kit::Point> places;
  int32_t x = gap, y = gap, rowHeight = 0;
  for (const auto& block : blocks) {
    if (x + block->get_width() > sheetWidth - gap && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.emplace_back(x, y);
    x += block->get_width() + gap;
    rowHeight = std::max(rowHeight, block->get_height());
  }
  auto sheet = kit::BitmapData::create(sheetWidth, y + rowHeight + gap, false, 0xFF3D322A);
  for (size_t i = 0; i < blocks.size(); ++i) {
    kit::Matrix at;
    at.translate(places[i].x, places[i].y);
    sheet->draw(*blocks[i], &at);
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/desk-documents-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
