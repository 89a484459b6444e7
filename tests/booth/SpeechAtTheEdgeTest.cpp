// The lines said at the window, frame by frame, on the booth of day 1 (the
// commandant's long first morning, which scrolls the speech column many
// times) and of day 2 (an entrant's greeting and papers), in English and in
// the German pack shipped beside the program: no bubble is ever drawn past
// the booth's top or left edge, where the booth would cut it; a line leaves by fading
// where it stands before the column moves up. Measured on the drawn pixels
// of the speech column; build/speech-leaving-sheet.png shows the window
// frame by frame as a line leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "support/GameLanguage.h"
#include "support/SheetRow.h"
#include "ui/Layout.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace boothtest {
namespace {

class SpeechAtTheEdgeTest : public BoothTest {
 protected:
  static constexpr int32_t kMargin = 60;
  // The speech column drawn on its own, uncut, over the window and a
  // margin round it: what of it lies above or left of the booth (whose
  // corner is the window's) is what the booth's edge cuts. One picture
  // serves every frame, cleared before each.
  const kit::BitmapData& speechUncut() {
    const kit::DisplayObject& speech = *booth::BoothPeer::layer(*booth, "speech");
    kit::Matrix at = speech.getConcatenatedMatrix();
    kit::Matrix fromStage;
    if (booth->getConcatenatedMatrix().invertInto(fromStage)) at.concat(fromStage);
    at.translate(kMargin, kMargin);
    const kit::Rectangle& wall = Layout::current().wall;
    const int32_t w = int32_t(wall.right()) + 2 * kMargin, h = int32_t(wall.bottom()) + 2 * kMargin;
    if (!uncut_ || uncut_->get_width() != w || uncut_->get_height() != h)
      uncut_ = kit::BitmapData::create(w, h, true, 0);
    else
      uncut_->fillRect(uncut_->get_rect(), 0);
    uncut_->draw(speech, &at);
    return *uncut_;
  }
  // The speech column's pixels above or left of the booth: the rows of the
  // top margin whole, and the left margin of the rows below.
  static int32_t cutPixels(const kit::BitmapData& picture) {
    int32_t cut = 0;
    const uint32_t* pixels = picture.pixels();
    const int32_t w = picture.get_width();
    for (int32_t y = 0; y < picture.get_height(); ++y) {
      const uint32_t* row = pixels + size_t(y) * size_t(w);
      for (int32_t x = 0, end = y < kMargin ? w : std::min(kMargin, w); x < end; ++x)
        cut += (row[x] >> 24) != 0;
    }
    return cut;
  }
  std::shared_ptr<kit::BitmapData> uncut_;
  // The booth's window (the wall) as the stage draws it.
  std::shared_ptr<kit::BitmapData> window() {
    const kit::Rectangle& wall = Layout::current().wall;
    auto picture = kit::BitmapData::create(int32_t(wall.width), int32_t(wall.height), false, 0xFF000000);
    const kit::Point corner = booth->localToGlobal(kit::Point(wall.x, wall.y));
    const kit::Matrix at(1, 0, 0, 1, -corner.x, -corner.y);
    picture->draw(*stage, &at);
    return picture;
  }
};

TEST_F(SpeechAtTheEdgeTest, NoBubbleIsDrawnPastTheBoothsEdgeFrameByFrame) {
  std::vector<std::shared_ptr<kit::BitmapData>> leaving;
  for (const std::string code : {"", "de"}) {
    for (const int32_t dayNumber : {1, 2}) {
      SCOPED_TRACE((code.empty() ? std::string("English") : code) + ", day " + std::to_string(dayNumber));
      support::useGameLanguage(code);
      build(dayNumber);
      openBooth();
      callEntrant();
      const ui::SpeechChat& chat = booth->get_speechChat();
      int32_t left = 0, lastTop = chat.topBubbleIndex, worst = 0, worstFrame = -1;
      for (int32_t f = 0; f < 60 * 40; ++f) {
        frame();
        if (chat.topBubbleIndex != lastTop) ++left, lastTop = chat.topBubbleIndex;
        const int32_t cut = cutPixels(speechUncut());
        if (cut > worst) worst = cut, worstFrame = f;
        // The sheet: the window every fifth frame while the first line
        // of day 2 in English leaves.
        if (code.empty() && dayNumber == 2 && left == 0 && leaving.size() < 12 && f % 5 == 0) {
          const auto& top = *chat.bubbles[size_t(chat.topBubbleIndex)];
          if (top.get_visible() && (top.get_alpha() < 1 || top.get_y() < 0)) leaving.push_back(window());
        }
      }
      EXPECT_GE(left, 3) << "lines scrolled away";
      EXPECT_EQ(worst, 0) << worst << " pixels of a bubble past the booth's edge at frame " << worstFrame;
      booth->dispose();
      booth.reset();
      stage->removeChildren();
    }
  }
  ASSERT_FALSE(leaving.empty());
  const int32_t w = int32_t(Layout::current().wall.width), h = int32_t(Layout::current().wall.height);
  support::writeSheetRow(leaving, w, h, "speech-leaving-sheet.png");
}

}  // namespace
}  // namespace boothtest
