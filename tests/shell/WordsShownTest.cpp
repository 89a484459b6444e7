// The words at the window as the booth shows them: day 2 (the reporter,
// then walk-ins) played through the real day screen by the pointer
// (support/DayPlayer.h), the referee deciding, every line read from the
// speech column's bubbles as it appears. The inspector's "Next. Your
// documents." opens each entrant's turn; no entrant shows a line that the
// one before showed. (tests/rules/engine/WordsSaidTest.cpp plays every day
// of the story on the engine.)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "shell/DayGameFixture.h"
#include "support/DayPlayer.h"
#include "ui/Align.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace words_shown {

class WordsShownTest : public DayGameTest {};

TEST_F(WordsShownTest, TheBoothShowsNoEntrantsLineTwiceInARow) {
  int32_t turns = 0;
  for (const uint64_t seed : {1601u, 1602u, 1603u, 1604u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (game) {
      game->dispose();
      game.reset();
    }
    startDay(2, seed);
    DayPlayer player(*game, *app);
    const std::string next = Lang::text.get("kestrova");
    // Each entrant's lines (the right-hand bubbles), in the order the
    // column shows them.
    std::vector<std::vector<std::string>> said(1);
    std::array<double, ui::SpeechChat::kNumBubbles> seen{};
    seen.fill(-1);
    player.eachFrame = [&] {
      if (!player.page() || !player.page()->booth) return;
      const ui::SpeechChat& chat = player.booth().get_speechChat();
      for (size_t i = 0; i < chat.bubbles.size(); ++i) {
        const auto& bubble = chat.bubbles[i];
        if (!bubble->get_visible() || chat.bubbleShowTimes[i] == seen[i]) continue;
        seen[i] = chat.bubbleShowTimes[i];
        const std::string text = bubble->textField->get_text();
        if (bubble->get_align() != ui::Align::RIGHT) {
          if (text == next) said.emplace_back();
          continue;
        }
        said.back().push_back(text);
      }
    };
    player.playDay([](int32_t) { return DayPlayer::Play::CORRECT; }, 10);
    player.eachFrame = nullptr;
    for (size_t k = 1; k < said.size(); ++k) {
      ++turns;
      for (const std::string& line : said[k]) {
        EXPECT_EQ(std::count(said[k - 1].begin(), said[k - 1].end(), line), 0)
            << "turn " << k << " shows \"" << line << "\" as the turn before did";
      }
    }
    EXPECT_GE(said.size(), 10U);
  }
  EXPECT_GE(turns, 36);
}

}  // namespace words_shown
