#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Stater.h"
#include "kit/Graphics.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"
#include "ui/UiFixture.h"

using ui::Align;
using ui::SpeechChat;

namespace {

class SpeechChatTest : public UiTest {
 protected:
  // Frames of 100 ms of system time each; the bubbles animate meanwhile.
  void frames(SpeechChat& chat, int n) {
    for (int i = 0; i < n; ++i) {
      rig.now += 100;
      Stater::stepAll(0.1);
      chat.onEnterFrame();
    }
  }

  // A column whose clock has had its first frame, at time 0.
  static std::shared_ptr<SpeechChat> column() {
    auto chat = std::make_shared<SpeechChat>(200);
    chat->onEnterFrame();
    return chat;
  }

  // The texts of the shown bubbles from the top of the column down.
  static std::vector<std::string> shown(const SpeechChat& chat) {
    std::vector<std::string> out;
    for (int i = 0; i < SpeechChat::kNumBubbles; ++i) {
      const auto& b = chat.bubbles[(chat.topBubbleIndex + i) % SpeechChat::kNumBubbles];
      if (b->get_visible()) out.push_back(b->textField->get_text());
    }
    return out;
  }
};

TEST_F(SpeechChatTest, StacksLinesLeftAndRightInARingOfFive) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  ASSERT_EQ(chat.get_numChildren(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(chat.getChildAt(i).get(), chat.bubbles[i].get());
    EXPECT_TRUE(chat.bubbles[i]->stayOpen);
    EXPECT_FALSE(chat.bubbles[i]->get_visible());
  }
  // An empty column moves nothing.
  chat.bubbles[2]->set_y(77);
  frames(chat, 1);
  EXPECT_EQ(chat.bubbles[2]->get_y(), 77);

  chat.addText("Papers.", true);
  chat.addText("Here.", false);
  EXPECT_EQ(chat.bubbles[0]->get_align(), Align::LEFT);
  EXPECT_EQ(chat.bubbles[0]->get_x(), 0);
  EXPECT_EQ(chat.bubbles[1]->get_align(), Align::RIGHT);
  EXPECT_EQ(chat.bubbles[1]->get_x(), 200);
  frames(chat, 1);
  // Stacked from y 0, each below the one before with 4 pixels between.
  EXPECT_EQ(chat.bubbles[0]->get_y(), 0);
  EXPECT_EQ(chat.bubbles[1]->get_y(), chat.bubbles[0]->get_totalHeight() + 4);
  // Opened by the machines and kept open.
  frames(chat, 10);
  EXPECT_EQ(chat.bubbles[1]->get_revealT(), 1);
  EXPECT_EQ(chat.bubbles[1]->frameBitmap->get_x(),
            -chat.bubbles[1]->frameBitmap->get_bitmapData()->get_width());
  EXPECT_TRUE(chat.bubbles[0]->stater.isInState("on"));
}

TEST_F(SpeechChatTest, HoldsEachLineFourSecondsThenFadesItAndScrollsItAway) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  chat.addText("one", true);  // at 0 s
  frames(chat, 10);
  chat.addText("two", false);  // at 1 s
  const double h = chat.bubbles[0]->get_totalHeight();
  std::vector<double> topY, topAlpha;
  for (int i = 0; i < 60; ++i) {
    frames(chat, 1);
    if (!chat.bubbles[0]->get_visible()) {
      topY.push_back(0);
      topAlpha.push_back(0);
      break;
    }
    topY.push_back(chat.bubbles[0]->get_y());
    topAlpha.push_back(chat.bubbles[0]->get_alpha());
  }
  // Frames end at 1.1 s, 1.2 s, ...: the first line holds until 4.0 s,
  // fades where it stands until 4.3 s, then scrolls and is gone at 4.8 s,
  // half-way (e = 0.5) at 4.55 s.
  EXPECT_EQ(topY[28], 0);  // 3.9 s
  EXPECT_EQ(topAlpha[28], 1);
  EXPECT_EQ(topY[29], 0);  // 4.0 s
  EXPECT_EQ(topY[30], 0);  // 4.1 s: a third faded
  EXPECT_NEAR(topAlpha[30], 2.0 / 3, 1e-9);
  EXPECT_EQ(topY[32], 0);  // 4.3 s: faded
  EXPECT_NEAR(topAlpha[32], 0, 1e-9);
  EXPECT_EQ(topY[33], -std::floor((h + 4) * 0.104 + 0.5));  // 4.4 s: s = 0.2
  // Never above the column's top while it shows.
  for (size_t i = 0; i < topY.size(); ++i) EXPECT_TRUE(topY[i] >= 0 || topAlpha[i] == 0) << i;
  EXPECT_EQ(topY.size(), 38u);  // hidden at 4.8 s
  EXPECT_EQ(chat.topBubbleIndex, 1);
  EXPECT_EQ(shown(chat), std::vector<std::string>{"two"});
  EXPECT_EQ(chat.bubbles[1]->get_y(), 0);  // no jump
  EXPECT_EQ(chat.bubbles[0]->get_alpha(), 1) << "whole again for the next line";
  // The second line holds until 5.0 s, from its own showing, and fades.
  frames(chat, 5);
  EXPECT_EQ(chat.bubbles[1]->get_y(), 0);
  EXPECT_NEAR(chat.bubbles[1]->get_alpha(), 0, 1e-9);
  frames(chat, 1);
  EXPECT_LT(chat.bubbles[1]->get_y(), 0);
  frames(chat, 4);
  EXPECT_EQ(shown(chat), std::vector<std::string>{});
  EXPECT_EQ(chat.topBubbleIndex, 2);
  // The next line starts at the top again.
  chat.addText("three", true);
  frames(chat, 1);
  EXPECT_EQ(chat.bubbles[2]->get_y(), 0);
  EXPECT_EQ(chat.bubbles[2]->get_alpha(), 1);
}

// A line of many words takes longer to read: it holds its reading time,
// half a second to find it and 0.35 s a word, when that is more than the
// four seconds every line gets.
TEST_F(SpeechChatTest, ALongLineHoldsUntilItsWordsAreRead) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  // 40 words: 0.5 + 40 x 0.35 = 14.5 s.
  chat.addText(
      "They gave you the key, then. The case is under your desk. When the alarm goes, it comes up at "
      "your right hand. Darts first, inspector. A man who sleeps can still be questioned. My wife's "
      "dumplings are still waiting.",
      false);
  frames(chat, 1);
  double firstMove = 0;
  for (int i = 2; i < 300 && firstMove == 0; ++i) {
    frames(chat, 1);
    if (chat.bubbles[0]->get_y() < 0) firstMove = i * 0.1;
  }
  EXPECT_NEAR(firstMove, 14.5 + SpeechChat::kFadeDuration + 0.1, 0.101)
      << "the column scrolls once the long line is read and faded";
}

// A teacher says his steps one after another, faster than they are read.
// The reader takes them in order, so each line stays until the lines above
// it and itself have been read, not four seconds from its own showing.
TEST_F(SpeechChatTest, LinesSaidTogetherAreReadOneAfterAnother) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  // The commandant's first morning, 1.4 s apart; 5, 12, 21, 18 and 11
  // words: read by 2.25, 6.95, 14.8, 21.6 and 25.95 s.
  const std::vector<std::string> lines = {
      "Inspector. I am Commandant Mostek.",
      "Today Kelmstad opens again, after six years. The Ministry is watching us.",
      "Your stamps are behind the tab at the right edge of the desk. Click it, and press one on the "
      "passport.",
      "Then lift the papers over the counter, up to the window, and let go. Nobody leaves without them.",
      "Citizens of Velmora only. Check every passport. Do not disappoint me.",
  };
  std::vector<double> gone(lines.size(), 0);
  for (int frame = 0; frame < 400; ++frame) {
    if (frame % 14 == 0 && frame / 14 < static_cast<int>(lines.size()))
      chat.addText(lines[static_cast<size_t>(frame / 14)], false);
    frames(chat, 1);
    const auto now = shown(chat);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (gone[i] == 0 && frame / 14 >= static_cast<int>(i) &&
          std::find(now.begin(), now.end(), lines[i]) == now.end())
        gone[i] = (frame + 1) * 0.1;
    }
  }
  // The first line keeps its four seconds; each later one leaves when read
  // (and not before the one above it), its fade and half a second of
  // scrolling later.
  const std::vector<double> expected = {4.8, 7.75, 15.6, 22.4, 26.75};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(gone[i], expected[i], 0.101) << "line " << i + 1;
}

TEST_F(SpeechChatTest, TheScrollEasesAtBothEnds) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  chat.addText("x", true);
  const double h = chat.bubbles[0]->get_totalHeight();
  frames(chat, 45);
  // s = 0.4 at 4.5 s, past the fade: e = 0.352.
  EXPECT_EQ(chat.bubbles[0]->get_y(), -std::floor((h + 4) * 0.352 + 0.5));
  EXPECT_EQ(chat.bubbles[1]->get_y(), std::trunc(-std::floor((h + 4) * 0.352 + 0.5) + h + 4));
}

TEST_F(SpeechChatTest, ALineThatFindsNoFreeBubbleWaitsItsTurn) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  for (int i = 1; i <= 5; ++i) {
    chat.addText("line " + std::to_string(i), i % 2 == 1);
    frames(chat, 2);  // 0.2 s apart
  }
  chat.addText("line 6", false);
  chat.addText("line 7", true);
  EXPECT_EQ(shown(chat).size(), 5u);
  EXPECT_EQ(chat.waitingLines.size(), 2u);
  // Line 1 leaves at 4.8 s, taking line 6 into its bubble at the bottom;
  // line 2, then 4.6 s old and faded, scrolls at once from 60 % of the
  // ramp.
  frames(chat, 38);
  EXPECT_EQ(shown(chat), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
  EXPECT_EQ(chat.bubbles[0]->get_align(), Align::RIGHT);
  EXPECT_EQ(chat.waitingLines.size(), 1u);
  frames(chat, 10);
  EXPECT_EQ(shown(chat).back(), "line 7");
  EXPECT_TRUE(chat.waitingLines.empty());
}

// A column with a floor: a line that would reach below maxHeight waits
// until the lines above it have scrolled away; every line shows in its
// turn, none lost, and at rest the column never ends below the floor. A
// line alone always shows, however tall.
TEST_F(SpeechChatTest, LinesWaitAboveTheFloorAndNoneIsLost) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  chat.maxHeight = 100;
  std::vector<std::string> said;
  for (int i = 1; i <= 6; ++i) {
    said.push_back("Line " + std::to_string(i) + " of a long speech at the window, said in one go.");
    chat.addText(said.back(), true);
  }
  ASSERT_LT(shown(chat).size(), 5u) << "the floor holds lines back that the ring had room for";
  EXPECT_FALSE(chat.waitingLines.empty());
  std::vector<std::string> seen;
  for (int f = 0; f < 600 && (seen.size() < said.size()); ++f) {
    frames(chat, 1);
    for (const std::string& text : shown(chat))
      if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
    double bottom = 0;
    for (const auto& b : chat.bubbles)
      if (b->get_visible()) bottom = std::max(bottom, b->get_y() + b->get_totalHeight());
    EXPECT_LE(bottom, chat.maxHeight) << "frame " << f;
  }
  EXPECT_EQ(seen, said);
  EXPECT_TRUE(chat.waitingLines.empty());

  auto lonePtr = column();
  lonePtr->maxHeight = 5;
  lonePtr->addText(said.front(), false);
  EXPECT_EQ(shown(*lonePtr), std::vector<std::string>{said.front()});
}

// A line over a document on the counter does not keep the hand from it:
// the press goes to what lies under the bubble.
TEST_F(SpeechChatTest, APressOnALineReachesWhatLiesUnderIt) {
  auto stage = std::make_shared<kit::Stage>(300, 200);
  auto under = std::make_shared<kit::Sprite>();
  under->get_graphics().beginFill(0x808080);
  under->get_graphics().drawRect(0, 0, 300, 200);
  under->get_graphics().endFill();
  int presses = 0;
  under->addEventListener(kit::MouseEvent::MOUSE_DOWN, [&](kit::Event&) { ++presses; });
  stage->addChild(under);
  auto chat = column();
  stage->addChild(chat);
  chat->addText("Your documents.", false);
  frames(*chat, 10);
  const kit::Rectangle r = chat->bubbles[0]->getBounds(stage.get());
  ASSERT_GT(r.width, 0);
  stage->injectMouseDown(r.x + r.width / 2, r.y + r.height / 2);
  stage->injectMouseUp(r.x + r.width / 2, r.y + r.height / 2);
  EXPECT_EQ(presses, 1);
  stage->removeChildren();
}

TEST_F(SpeechChatTest, DisposeReleasesTheBubbles) {
  auto chatPtr = column();
  SpeechChat& chat = *chatPtr;
  chat.addText("bye", true);
  chat.dispose();
  EXPECT_EQ(chat.get_numChildren(), 0);
  EXPECT_FALSE(chat.bubbles[0]);
  EXPECT_EQ(Stater::registryLength(), 0u);
  chat.onEnterFrame();
}

}  // namespace
