#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Helper.h"
#include "core/Tweener.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"
#include "ui/DiagramLine.h"
#include "ui/SpeechBubble.h"
#include "ui/UiFixture.h"

using ui::Align;
using ui::SpeechBubble;

namespace {

class SpeechBubbleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    clock.start();
    clock.update();
  }

  // Frames of `seconds` each, `n` of them: the tweens and the bubble's
  // state machine advance as the game's frame loop advances them.
  void frames(SpeechBubble& bubble, int n, double seconds = 0.05) {
    for (int i = 0; i < n; ++i) {
      clock.update(seconds);
      Tweener::stepAll(clock);
      bubble.stater.step(seconds);
    }
  }

  // A text of `n` characters.
  static std::string chars(int n) { return std::string(static_cast<size_t>(n), 'a'); }

  // The frame's and the text's visible windows' widths.
  static std::pair<double, double> windows(const SpeechBubble& b) {
    const auto fr = b.frameBitmap->get_scrollRect(), tr = b.textField->get_scrollRect();
    return {b.frameBitmap->get_visible() && fr ? fr->width : 0,
            b.textField->get_visible() && tr ? tr->width : 0};
  }

  Clock clock;
};

TEST_F(SpeechBubbleTest, StartsHiddenAndNeedsItsFont) {
  auto bubble = SpeechBubble::create();
  EXPECT_FALSE(bubble->get_visible());
  EXPECT_EQ(bubble->get_align(), Align::LEFT);
  EXPECT_FALSE(bubble->diagramLine);
  EXPECT_TRUE(bubble->stater.isInState("off"));
  EXPECT_EQ(bubble->getChildAt(0).get(), bubble->frameBitmap.get());
  EXPECT_EQ(bubble->getChildAt(1).get(), bubble->textField.get());
  EXPECT_EQ(bubble->textField->get_color(), 0x34353F);
  data::Fonts::reset();
  data::Fonts::loadText("<fonts><font id='regular' file='block'/></fonts>");
  EXPECT_EQ(errorOf([] { SpeechBubble::create(); }), "Font not found: small_tight");
}

TEST_F(SpeechBubbleTest, OpensStaysAndClosesOnItsOwn) {
  auto bubble = SpeechBubble::create();
  bubble->set_x(30);
  // 30 characters stay open 3 s.
  EXPECT_DOUBLE_EQ(bubble->showText(chars(30)), 3.0);
  const int32_t w = bubble->textField->finalWidth + 8, h = bubble->textField->finalHeight + 8;
  ASSERT_TRUE(bubble->frameBitmap->get_bitmapData());
  EXPECT_EQ(bubble->frameBitmap->get_bitmapData()->get_width(), w);
  EXPECT_EQ(bubble->frameBitmap->get_bitmapData()->get_height(), h);
  EXPECT_EQ(bubble->get_totalHeight(), h);
  // The nine-slice frame drawn along the picture's edge: the border colour
  // at the corner, the fill inside.
  EXPECT_EQ(bubble->frameBitmap->get_bitmapData()->getPixel32(0, 0), 0xFF34353Fu);
  EXPECT_EQ(bubble->frameBitmap->get_bitmapData()->getPixel32(w / 2, h / 2), 0xFFEDE0D8u);
  EXPECT_EQ(bubble->textField->get_x(), 4);
  EXPECT_TRUE(bubble->get_visible());  // shown from the start of the opening

  // Without a tail the frame opens in the first 0.125 s, bulges in the next
  // 0.125 s and the text is wiped in during the next 0.1 s.
  frames(*bubble, 1);  // the first frame applies the start
  std::vector<std::pair<double, double>> seen;
  for (int i = 0; i < 15; ++i) {
    frames(*bubble, 1);
    seen.push_back(windows(*bubble));
  }
  EXPECT_EQ(seen[0].first, std::ceil(0.4 * w));  // 0.05 s: 40 % open
  EXPECT_EQ(seen[0].second, 0);
  EXPECT_EQ(seen[2].first, w);  // open at 0.15 s
  EXPECT_GT(bubble->frameBitmap->get_scaleX(), 0.99);
  EXPECT_EQ(seen[4].second, 0);                // 0.25 s: the text starts
  EXPECT_NEAR(seen[5].second, w * 0.5, 1e-6);  // 0.3 s: half wiped in
  EXPECT_EQ(seen[14].first, w);
  EXPECT_EQ(seen[14].second, w);
  EXPECT_EQ(bubble->get_revealT(), 1);
  EXPECT_EQ(bubble->frameBitmap->get_scaleX(), 1);

  // Fully open for 3.0 s after the 0.75 s opening, then closing over 0.5 s.
  int open = 0;
  while (bubble->stater.isInState("on") && open < 200) {
    frames(*bubble, 1);
    ++open;
  }
  // 3.0 s, give or take the frames by which the machine lags.
  EXPECT_GE(open * 0.05, 3.0 - 1e-9);
  EXPECT_LE(open * 0.05, 3.1 + 1e-9);
  EXPECT_TRUE(bubble->get_visible());
  frames(*bubble, 5);  // 0.25 s into the closing: shrinking together
  const auto [frameW, textW] = windows(*bubble);
  EXPECT_LT(frameW, w);
  EXPECT_GT(frameW, 0);
  EXPECT_LT(textW, bubble->textField->finalWidth);
  EXPECT_TRUE(bubble->get_visible());
  frames(*bubble, 7);
  EXPECT_FALSE(bubble->get_visible());
  EXPECT_NEAR(bubble->get_revealT(), 0, 1e-9);
}

TEST_F(SpeechBubbleTest, ABubbleThatStaysOpenNeverClosesByItself) {
  auto bubble = SpeechBubble::create(true);
  EXPECT_DOUBLE_EQ(bubble->showText(chars(30)), 3.0);
  frames(*bubble, 200);
  EXPECT_TRUE(bubble->stater.isInState("on"));
  EXPECT_TRUE(bubble->get_visible());
  // An empty text in a bubble that does not stay open closes as soon as it
  // has opened; its frame is the empty field's size and the padding.
  auto empty = SpeechBubble::create();
  EXPECT_EQ(empty->showText(""), 0);
  EXPECT_EQ(empty->frameBitmap->get_bitmapData()->get_width(), empty->textField->finalWidth + 8);
  EXPECT_EQ(empty->get_totalHeight(), empty->textField->finalHeight + 8);
  frames(*empty, 16);
  EXPECT_TRUE(empty->stater.isInState("off"));
}

TEST_F(SpeechBubbleTest, WrapsAt120WhenWiderThan160) {
  auto bubble = SpeechBubble::create();
  const auto& font = *bubble->textField->get_font();
  // Block letters advance 4, hyphens 2: widths of this font are even, so
  // the edge is 160 (one line) against 162 (wrapped).
  const std::string at160 = chars(40), at162 = chars(40) + "-";
  ASSERT_EQ(font.getTextWidth(at160), 160);
  ASSERT_EQ(font.getTextWidth(at162), 162);
  bubble->showText(at160);
  EXPECT_EQ(bubble->textField->debugRows().size(), 1u);
  EXPECT_EQ(bubble->textField->finalWidth, 160);
  bubble->showText(at162);
  EXPECT_GT(bubble->textField->debugRows().size(), 1u);
  EXPECT_LE(bubble->textField->finalWidth, 120);
  // A short text after a long one is not held to the wrapping width.
  bubble->showText("ab");
  EXPECT_EQ(bubble->textField->debugRows().size(), 1u);
  EXPECT_EQ(bubble->textField->finalWidth, font.getTextWidth("ab"));
}

TEST_F(SpeechBubbleTest, ACentredBubbleHangsFromItsTail) {
  auto bubble = SpeechBubble::create();
  EXPECT_EQ(bubble->set_align(Align::CENTER), Align::CENTER);
  ASSERT_TRUE(bubble->diagramLine);
  EXPECT_EQ(bubble->getChildAt(bubble->get_numChildren() - 1).get(), bubble->diagramLine.get());
  EXPECT_EQ(bubble->diagramLine->cornerRadius, 5);
  EXPECT_EQ(bubble->textField->get_alignment(), 3);
  bubble->showText("abcdef", 0, 100, 40);
  EXPECT_EQ(bubble->get_x(), 100);
  EXPECT_EQ(bubble->get_y(), 40);
  const double w = bubble->textField->finalWidth + 8, h = bubble->get_totalHeight();
  ASSERT_EQ(bubble->diagramLine->get_numPoints(), 2);
  EXPECT_EQ(bubble->diagramLine->points[0].y, h + 14);
  EXPECT_EQ(bubble->diagramLine->points[1].y, h);
  EXPECT_EQ(bubble->diagramLine->points[0].x, 0);
  // Tail first: nothing of the frame during the first quarter.
  bubble->set_revealT(0.125);
  EXPECT_FALSE(bubble->frameBitmap->get_visible());
  EXPECT_FALSE(bubble->textField->get_visible());
  // Opened: centred on x.
  bubble->set_revealT(1);
  EXPECT_EQ(bubble->frameBitmap->get_x(), -std::ceil(w / 2));
  EXPECT_EQ(bubble->frameBitmap->get_scrollRect()->toString(),
            kit::Rectangle(w / 2 - std::ceil(w / 2), 0, 2 * std::ceil(w / 2), h).toString());
  EXPECT_EQ(bubble->textField->get_x(), -std::floor(bubble->textField->finalWidth * 0.5));
  // Half-way through opening the frame: the middle of it.
  bubble->set_revealT(0.3125);
  const double a = std::ceil(0.5 * w / 2);
  EXPECT_EQ(bubble->frameBitmap->get_scrollRect()->width, 2 * a);
  EXPECT_EQ(bubble->frameBitmap->get_x(), -a);

  // Left, the tail goes; centred again, a new one.
  const auto oldTail = bubble->diagramLine;
  bubble->set_align(Align::LEFT);
  EXPECT_FALSE(bubble->diagramLine);
  EXPECT_FALSE(oldTail->get_parent());
  EXPECT_EQ(bubble->textField->get_alignment(), 1);
  bubble->set_align(Align::CENTER);
  ASSERT_TRUE(bubble->diagramLine);
  EXPECT_NE(bubble->diagramLine, oldTail);
  // Right: the frame ends at x.
  bubble->set_align(Align::RIGHT);
  EXPECT_EQ(bubble->textField->get_alignment(), 2);
  bubble->showText("abcdef");
  bubble->set_revealT(1);
  EXPECT_EQ(bubble->frameBitmap->get_x(), -w);
  EXPECT_EQ(bubble->textField->get_x(), -(bubble->textField->finalWidth + 4));
}

TEST_F(SpeechBubbleTest, DelayedTextsAndCancelling) {
  auto bubble = SpeechBubble::create();
  bubble->showText("first");
  frames(*bubble, 20);
  // Delayed: returns at once, moves the bubble now and keeps the old text.
  EXPECT_DOUBLE_EQ(bubble->showText("second!", 2, 7, 9), 2 + 0.7);
  EXPECT_EQ(bubble->get_x(), 7);
  EXPECT_EQ(bubble->get_y(), 9);
  EXPECT_EQ(bubble->textField->get_text(), "first");
  frames(*bubble, 39);
  EXPECT_EQ(bubble->textField->get_text(), "first");
  frames(*bubble, 3);
  EXPECT_EQ(bubble->textField->get_text(), "second!");
  EXPECT_TRUE(bubble->stater.isInState("on"));

  // A text shown at once replaces the old one without its closing.
  frames(*bubble, 20);
  bubble->showText("third");
  EXPECT_EQ(bubble->get_revealT(), 0);
  EXPECT_TRUE(bubble->get_visible());

  // Cancelling hides in the same frame, during the opening too, and drops
  // a text still waiting for its delay.
  frames(*bubble, 2);
  bubble->showText("later", 1);
  bubble->cancelAndHide();
  EXPECT_FALSE(bubble->get_visible());
  frames(*bubble, 40);
  EXPECT_FALSE(bubble->get_visible());
  EXPECT_EQ(bubble->textField->get_text(), "third");
}

TEST_F(SpeechBubbleTest, IsReleasedWithItsOwner) {
  auto bubble = SpeechBubble::create();
  bubble->set_align(Align::CENTER);
  bubble->showText("later", 1);
  EXPECT_EQ(Tweener::count(), 1u);
  Helper::disposeMembers(*bubble);
  frames(*bubble, 30);
  EXPECT_EQ(Tweener::count(), 0u);
  EXPECT_FALSE(bubble->textField);
  EXPECT_FALSE(bubble->diagramLine);
  EXPECT_FALSE(Stater::isOnRegistry(bubble->stater));
}

}  // namespace

namespace {

// Names of our pools with marks above their capitals, in the game's own
// bubble: every mark keeps two rows of the bubble's fill between it and
// the border above, and the whole text keeps inside the border.
TEST(SpeechBubbleLettersTest, MarksAboveCapitalsKeepClearOfTheTopBorder) {
  support::loadGamePack();
  data::Fonts::reset();
  for (const std::string name : {"Åse Sørvik", "Astrid Ålstad", "Dagmar Říhová", "Élodie Duvallon",
                                 "Azalaïs Sabran", "Đorđe Kostić", "Ivana Dolejšová"}) {
    SCOPED_TRACE(name);
    auto bubble = SpeechBubble::create(true);
    bubble->showText(name);
    for (double t = 0; t < 1; t += 0.05) bubble->stater.step(0.05);
    kit::BitmapData out(200, 40, true, 0);
    kit::Matrix at;
    at.translate(4, 4);
    out.draw(*bubble, &at);
    // Column by column: the border's top row, then the first ink of the text.
    int32_t closest = 1000;
    int32_t textLeft = 1000, textRight = -1, textBottom = -1, frameRight = -1, frameBottom = -1;
    for (int32_t x = 0; x < out.get_width(); ++x) {
      int32_t border = -1, ink = -1;
      for (int32_t y = 0; y < out.get_height(); ++y) {
        const uint32_t p = out.getPixel32(x, y);
        if ((p >> 24) == 0) continue;
        frameRight = std::max(frameRight, x);
        frameBottom = std::max(frameBottom, y);
        if (border < 0) border = y;
        if ((p & 0xFFFFFF) == 0x34353F) {
          if (ink < 0) ink = y;
          textLeft = std::min(textLeft, x);
          textRight = std::max(textRight, x);
          textBottom = std::max(textBottom, y);
        }
      }
      if (ink >= 0) closest = std::min(closest, ink - border - 1);
    }
    ASSERT_GE(textRight, 0);
    EXPECT_GE(closest, 2) << "rows of fill between the border and the highest mark";
    EXPECT_GE(textLeft, 4 + 2);
    EXPECT_LE(textRight, frameRight - 3);
    EXPECT_LE(textBottom, frameBottom - 3);
  }
}

}  // namespace
