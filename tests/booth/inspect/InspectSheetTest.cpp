// Writes build/inspect-sheet.png: inspect mode over documents of our story
// on the desk, at 1x: open with two names picked that do not agree (the
// diagram fully drawn, the question button out), two picks side by side,
// two stacked, and the magnifier's glass over a field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/inspect/InspectDayFixture.h"
#include "booth/inspect/Magnifier.h"
#include "booth/inspect/MagnifierGlass.h"
#include "core/Stater.h"
#include "data/FontDef.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "support/ChangeLayout.h"
#include "ui/DiagramButton.h"

namespace booth {
namespace {

class InspectSheetTest : public InspectDayTest {
 protected:
  static void run(double seconds) {
    for (int32_t i = 0; i < static_cast<int32_t>(seconds * 60 + 3.5); ++i) Stater::stepAll(1.0 / 60);
  }

  // The booth area as the player sees it, over a plain desk and wall.
  std::shared_ptr<kit::BitmapData> shot() const {
    auto bd = kit::BitmapData::create(570, 217, true, 0xFF5E4B3B);
    bd->fillRect(kit::Rectangle(0, 0, 178, 217), 0xFF34353F);
    bd->draw(*root);
    return bd;
  }

  void pick(const std::string& a, const std::string& b) {
    ui->set_open(true);
    run(1.0);
    ui->selectInspectableAt(*pointOf(a));
    ui->selectInspectableAt(*pointOf(b));
    run(2.1);
  }
};

TEST_F(InspectSheetTest, InspectModeOverTheDesk) {
  const OpPtr answered = Op::INVALIDATEFACT(
      std::string("EntrySlip/Name"),
      std::make_shared<OpList>(OpList{Op::RUNSTEPS(std::string("Interrogate"), std::make_shared<OpList>())}));
  std::vector<std::pair<std::string, std::shared_ptr<kit::BitmapData>>> panels;

  entrant({answered});
  pick("Passport/Name", "EntrySlip/Name");
  EXPECT_EQ(ui->discrepancyTextField->get_text(), "These do not agree");
  EXPECT_TRUE(ui->interrogateButton->get_visible());
  panels.emplace_back("open, two names that do not agree, the question button out", shot());

  entrant({}, kit::Point(420, 10));
  pick("Passport/Name", "EntrySlip/Name");
  panels.emplace_back("side by side: the verdict between them", shot());

  entrant({}, kit::Point(330, 120));
  pick("Passport/Nation", "EntrySlip/Name");
  panels.emplace_back("stacked and unrelated", shot());

  support::changeLayout([&](Layout& l) { l.useInspectMagnifier = true; });
  entrant({}, kit::Point(380, 100));
  ui->set_open(true);
  run(1.0);
  ASSERT_NE(ui->magnifier, nullptr);
  const kit::Point p = *pointOf("Passport/Name");
  ui->magnifier->pointerDown(0, p);
  EXPECT_TRUE(ui->magnifier->glass0->zoomBitmap->get_visible());
  // The glass hid inspect mode's own pictures only while it copied.
  EXPECT_TRUE(ui->overlaySprite->get_visible());
  EXPECT_EQ(ui->overlaySprite->get_alpha(), 1);
  panels.emplace_back("the magnifier's glass over a field (touch layouts)", shot());
  ui->magnifier->pointerUp(0, p);
  support::changeLayout([&](Layout& l) { l.useInspectMagnifier = false; });

  auto font = data::Fonts::get("regular");
  const int32_t captionH = 14;
  auto sheet = kit::BitmapData::create(
      570 + 8, static_cast<int32_t>(panels.size()) * (217 + captionH + 6) + 4, true, 0xFF1E2029);
  int32_t y = 4;
  for (const auto& [caption, picture] : panels) {
    auto field = font->makeTextField();
    field->set_color(0xE2DFD8);
    field->set_text(caption);
    const kit::Matrix at(1, 0, 0, 1, 4, y);
    sheet->draw(*field, &at);
    y += captionH;
    sheet->copyPixels(*picture, kit::Rectangle(0, 0, 570, 217), kit::Point(4, y));
    y += 217 + 6;
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/inspect-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
