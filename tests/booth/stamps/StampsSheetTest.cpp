// Writes build/stamps-sheet.png: the stamp tray of our content over the
// booth's desk, in strips of the booth (canvas pixels): closed with the
// reason button down, open with the reason bar out, every stamp pressed
// onto documents lying under it, the stamps back up over their imprints,
// the tray closed over the stamped documents; then each ink at its own
// size and three times enlarged, on paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "booth/stamps/Stamp.h"
#include "booth/stamps/StampBar.h"
#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "core/ScreenSettings.h"
#include "core/Stater.h"
#include "core/StringUtil.h"
#include "data/Facts.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/PaperDefs.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "papers/InkDef.h"
#include "papers/PaperDef.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

namespace booth {
namespace {

class StampsSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenSettings::setResMult(2);
    Layout::init();
    support::loadGamePack();
    data::Facts::load();
    data::PaperDefs::loadAll();
    day.set(false, nullptr, 1982, 10, 23);
  }

  // The booth below the street on a stage scaled 2, as the game's: the
  // counter and the desk pictures, the documents on the desk, the main bar
  // in the booth's layer over them and the reason bar in a layer at the
  // desk's corner.
  struct TrayStrip {
    std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(1140, 434);
    std::shared_ptr<kit::Sprite> root = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> wall = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> desk = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> bars = std::make_shared<kit::Sprite>();
    std::shared_ptr<kit::Sprite> reasonLayer = std::make_shared<kit::Sprite>();
    std::shared_ptr<StampBar> tray;
    std::vector<std::shared_ptr<DeskItem>> items;  // bottom first

    explicit TrayStrip(const altdate::Gregorian& date) {
      root->set_scaleX(2);
      root->set_scaleY(2);
      stage->addChild(root);
      auto backdrop = std::make_shared<kit::Sprite>();
      auto& g = backdrop->get_graphics();
      g.beginFill(0x1F2C3A);
      g.drawRect(Layout::current().wall.x, Layout::current().wall.y, Layout::current().wall.width,
                 Layout::current().wall.height);
      g.endFill();
      root->addChild(backdrop);
      auto counter = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Counter.png"));
      counter->set_y(Layout::current().counterTopEdgeY);
      root->addChild(counter);
      auto deskPicture = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Desk.png"));
      deskPicture->set_x(Layout::current().desk.x);
      root->addChild(deskPicture);
      for (auto layer : {wall, desk, bars}) root->addChild(layer);
      reasonLayer->set_x(Layout::current().desk.x);
      root->addChild(reasonLayer);
      tray = std::make_shared<StampBar>(date, root);
      tray->addToParent(*bars, *reasonLayer);
      // The booth's landing, short: the topmost document under the imprint
      // takes it.
      tray->set_whenApplyInk(
          [this](ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& at) {
            const std::string id = type == ApprovalType::APPROVED ? "approved"
                                   : type == ApprovalType::DENIED ? "denied"
                                                                  : "reason";
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
              if ((*it)->applyStampInkToInner(ink, at, id)) break;
            }
          });
    }
    ~TrayStrip() { tray->dispose(); }

    // An open document of ours lying on the desk with its page's top-left
    // corner at a booth point.
    DeskItem& lay(const std::string& kind, const std::string& nation, const kit::Point& corner) {
      const auto def = data::PaperDefs::find(kind, nation);
      EXPECT_NE(def, nullptr) << kind;
      auto it = DeskItem::create(def->id, nullptr, Reveal::ONDESK(0, 0), Hide::OFFBOTTOM, FilerType::NONE,
                                 def->sounds, nullptr);
      it->setOuterBitmapData(def->getOuterBitmapData());
      it->setInnerBitmapData(def->pages[0]->getInnerBitmapDataAndMarkPositions().bitmapData, def->oddShape);
      it->startRevealAnim(std::nullopt);
      it->addToParent(*desk, wall.get());
      it->onEnterFrame(1.0 / 60);
      it->set_x(corner.x);
      it->set_y(corner.y);
      items.push_back(it);
      return *it;
    }

    // Where a stamp's imprint will land, in booth coordinates.
    kit::Point landing(const Stamp& stamp) const {
      const kit::Point pressed(
          stamp.get_x() + 2,
          stamp.botOffsetY + stamp.pushY + stamp.botBitmap->get_height() - stamp.inkBitmapData->get_height());
      return root->globalToLocal(stamp.get_parent()->localToGlobal(pressed));
    }

    std::shared_ptr<kit::BitmapData> picture() const {
      auto bd = kit::BitmapData::create(570, 217, false, 0xFF000000);
      bd->draw(*root);
      return bd;
    }
  };

  static void steps(int n) {
    for (int i = 0; i < n; ++i) Stater::stepAll(1.0 / 60);
  }

  altdate::Gregorian day;
};

TEST_F(StampsSheetTest, TheStampsSheet) {
  std::vector<std::shared_ptr<kit::BitmapData>> strips;
  TrayStrip s(day);
  // Where the stamps come down, measured with the tray open: a passport
  // lies under each.
  s.tray->set_open(true);
  s.tray->set_reasonStampEnabled(true);
  steps(90);
  const kit::Point approvedAt = s.landing(*s.tray->approvedStamp);
  const kit::Point deniedAt = s.landing(*s.tray->deniedStamp);
  const kit::Point reasonAt = s.landing(*s.tray->reasonStamp);
  s.tray->set_open(false);
  steps(90);

  // Closed, the reason button down beside the pull grip.
  s.lay("Passport", "Sarvonne", kit::Point(reasonAt.x - 14, reasonAt.y - 30));
  s.lay("Passport", "Yelvaria", kit::Point(deniedAt.x - 20, deniedAt.y - 40));
  s.lay("Passport", "Velmora", kit::Point(approvedAt.x - 16, approvedAt.y - 22));
  steps(1);
  strips.push_back(s.picture());
  EXPECT_FALSE(s.tray->get_open());

  // Open, the reason bar out, every stamp up.
  s.tray->set_open(true);
  steps(90);
  strips.push_back(s.picture());

  // Every stamp down on its document.
  s.tray->approvedStamp->press();
  s.tray->deniedStamp->press();
  s.tray->reasonStamp->press();
  steps(12);
  EXPECT_TRUE(s.tray->approvedStamp->isDown());
  strips.push_back(s.picture());

  // Back up over their imprints: each document took one.
  steps(120);
  EXPECT_FALSE(s.tray->approvedStamp->isDown());
  for (const auto& item : s.items) EXPECT_EQ(item->get_imprints().size(), 1u) << item->get_id();
  strips.push_back(s.picture());

  // The tray closed again: the imprints whole on their pages.
  s.tray->set_open(false);
  steps(90);
  strips.push_back(s.picture());

  // Each ink at its size, then three times its size, on paper.
  const int32_t zoom = 3;
  auto inks = kit::BitmapData::create(570, 8 + 24 + 8 + zoom * 24 + 12, false, 0xFF141519);
  int32_t x = 8;
  for (const auto& stamp : {s.tray->approvedStamp, s.tray->deniedStamp, s.tray->reasonStamp}) {
    const auto& ink = *stamp->inkBitmapData;
    const int32_t w = ink.get_width(), h = ink.get_height();
    inks->fillRect(kit::Rectangle(x - 4, 4, w + 8, h + 8), 0xFFF2EEE4);
    inks->copyPixels(ink, ink.get_rect(), kit::Point(x, 8), nullptr, nullptr, true);
    inks->fillRect(kit::Rectangle(x - 4, 40, zoom * w + 8, zoom * h + 8), 0xFFF2EEE4);
    kit::Matrix big;
    big.scale(zoom, zoom);
    big.translate(x, 44);
    inks->draw(ink, &big);
    x += zoom * w + 24;
  }
  strips.push_back(inks);

  int32_t height = 0;
  for (const auto& strip : strips) height += strip->get_height() + 2;
  auto sheet = kit::BitmapData::create(570, height, false, 0xFF141519);
  int32_t y = 0;
  for (const auto& strip : strips) {
    kit::Matrix move;
    move.translate(0, y);
    sheet->draw(*strip, &move);
    y += strip->get_height() + 2;
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/stamps-sheet.png", sheet->encodePng());
}

// Every ink of ours, in every date order the settings offer, carries the
// whole date inside the imprint, clear of the ink's own lines by a row or
// a column all round, so that it reads at the canvas's own size: the
// pixels the date adds are those of the date drawn on its own, and none of
// the ink's pixels lies next to them.
TEST_F(StampsSheetTest, EachInkCarriesTheWholeDateClearOfItsLines) {
  const std::vector<std::pair<std::string, std::string>> orders = {
      {"%y.%m.%d", "%Y.%m.%d"}, {"%d.%m.%y", "%d.%m.%Y"}, {"%m.%d.%y", "%m.%d.%Y"}};
  for (const auto& [shortPattern, longPattern] : orders) {
    altdate::DateSettings::set(shortPattern, longPattern);
    for (const std::string name : {"Approved", "Denied", "Reason"}) {
      SCOPED_TRACE(longPattern + " " + name);
      const auto stamp = Stamp::create(name, ApprovalType::APPROVED, day);
      const auto bare = Art::getBitmapData("assets/Ink" + name + ".png");
      const auto& printed = *stamp->inkBitmapData;
      ASSERT_EQ(printed.get_rect(), bare->get_rect());
      const int32_t w = printed.get_width(), h = printed.get_height();
      // The date's pixels, and their box.
      int32_t count = 0, left = w, right = -1, top = h, bottom = -1;
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
          if (printed.getPixel32(x, y) == bare->getPixel32(x, y)) continue;
          ++count;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      // The whole date: as many pixels as the date alone.
      const auto ink = data::PaperDefs::getInkDef(StringUtil::toLowerAscii(name));
      ASSERT_NE(ink, nullptr);
      const auto field = data::Fonts::get(ink->dateFont)->makeTextField();
      field->set_text(altdate::DateSettings::format(day));
      kit::Sprite alone;
      field->drawText(alone.get_graphics(), 0, 0);
      auto loose = kit::BitmapData::create(200, 40, true, 0);
      loose->draw(alone);
      int32_t looseCount = 0;
      for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 200; ++x) looseCount += (loose->getPixel32(x, y) >> 24) != 0 ? 1 : 0;
      }
      EXPECT_GT(count, 0);
      EXPECT_EQ(count, looseCount);
      // Clear of the ink all round: nothing of the ink within a pixel of
      // the date's box (the box may touch the imprint's edge only where
      // the ink has no frame).
      for (int32_t y = top - 1; y <= bottom + 1; ++y) {
        for (int32_t x = left - 1; x <= right + 1; ++x) {
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          EXPECT_EQ(bare->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        }
      }
      EXPECT_GE(top, 1);
      EXPECT_LE(bottom, h - 2);
      stamp->dispose();
    }
  }
}

}  // namespace
}  // namespace booth
