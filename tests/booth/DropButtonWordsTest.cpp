// The words on the drop buttons (prints, search, detain and the stamp
// tray's reason) are the game's, in the player's language: on each look of
// each button the word of the language pack is drawn on the plate right of
// its icon, its every pixel and the pixels around it on the plate's own
// fill, never on the icon or the plate's edge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "booth/furniture/DropButton.h"
#include "core/BitmapDataUtil.h"
#include "data/FontDef.h"
#include "kit/Bitmap.h"
#include "kit/DisplayObjectContainer.h"
#include "media/PxBitmapFont.h"
#include "media/loc/Importer.h"
#include "ui/Mode.h"

namespace boothtest {
namespace {

// The width of a word's ink in the buttons' type.
int32_t inkWidth(const std::string& word) {
  auto& font = *data::Fonts::get(booth::DropButton::kLabelFont)->get_font();
  kit::BitmapData alone(font.getTextWidth(word) + 4, font.getFontHeight(), true, 0);
  font.render(alone, word, 0xFFFFFF, 1, 0, 0, 0);
  return static_cast<int32_t>(alone.getColorBoundsRect(0xFF000000, 0, false).width);
}

// The drop button of that name under `root`, at any depth.
std::shared_ptr<booth::DropButton> findButton(const kit::DisplayObjectContainer& root,
                                              const std::string& name) {
  for (const auto& child : root.children()) {
    if (child->get_name() == name) return std::dynamic_pointer_cast<booth::DropButton>(child);
    if (const auto inner = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(child)) {
      if (auto found = findButton(*inner, name)) return found;
    }
  }
  return nullptr;
}

TEST_F(BoothTest, TheDropButtonsWordsAreInThePlayersLanguageOnTheirPlates) {
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    loc::Importer::load(code);
    Lang::load();
    buildReal(11);
    const struct {
      const char* name;
      const char* picture;
      const char* textId;
    } buttons[] = {{"boothFingerprintButton", booth::Booth::kFingerprintButtonPath, "booth_prints"},
                   {"boothSearchButton", booth::Booth::kSearchButtonPath, "booth_search"},
                   {"boothDetainButton", booth::Booth::kDetainButtonPath, "booth_detain"},
                   {"stampBarReasonButton", "assets/ReasonButton.png", "booth_reason"}};
    for (const auto& c : buttons) {
      const std::string word = Lang::text.get(c.textId);
      SCOPED_TRACE(word);
      const auto button = findButton(*gameRoot, c.name);
      ASSERT_NE(button, nullptr) << c.name;
      const auto picture = Art::getBitmapData(c.picture);
      const int32_t w = picture->get_width();
      const std::shared_ptr<kit::BitmapData> looks[] = {button->modes[0]->normalBitmap->get_bitmapData(),
                                                        button->modes[1]->normalBitmap->get_bitmapData(),
                                                        button->modes[0]->pressedBitmap->get_bitmapData()};
      for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE("look " + std::to_string(row));
        const auto bare = BitmapDataUtil::copy(*picture, kit::Rectangle(0, row * 30, w, 30));
        const uint32_t fill = bare->getPixel32(w - 8, 15);
        int32_t left = w, right = -1, offFill = 0;
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < w; ++x) {
            if (looks[row]->getPixel32(x, y) == bare->getPixel32(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            for (int32_t dy = -1; dy <= 1; ++dy)
              for (int32_t dx = -1; dx <= 1; ++dx)
                if (bare->getPixel32(x + dx, y + dy) != fill) ++offFill;
          }
        ASSERT_GE(right, 0) << "no word";
        EXPECT_EQ(right - left + 1, inkWidth(word));
        EXPECT_EQ(offFill, 0) << "pixels of the word on or beside the icon or the plate's edge";
      }
    }
  }
}

}  // namespace
}  // namespace boothtest
