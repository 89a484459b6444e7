#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/IDisposable.h"
#include "kit/Sprite.h"

namespace ui {

class SpeechBubble;

// The running dialogue of a visit: a column of speech bubbles, newest at
// the bottom, the inspector's lines on the left and the entrant's on the
// right. Five bubbles that stay open are used as a ring: a new line takes
// the next hidden one; the top line stays for kHoldDuration seconds from
// when it was shown (a line taller than two rows a second longer for each
// further row, so that its first rows are read before they go), then the
// whole column scrolls up by that bubble's height and the bubble is hidden
// for reuse.
//
// Lines that come while all five bubbles show wait, in order, and take the
// bubbles as they are freed: no line is lost.
//
// The owner calls onEnterFrame once a frame; hold and scroll times run on
// the column's own clock, so they stop while the game is paused.
class SpeechChat : public kit::Sprite, public IDisposable {
 public:
  static constexpr int32_t kNumBubbles = 5;
  static constexpr int32_t kSpacingY = 4;
  static constexpr int32_t kHoldDuration = 4;
  // The height of a bubble of two rows; every 10 pixels above it hold
  // a second longer.
  static constexpr double kHoldRowsHeight = 28;
  static constexpr double kHoldSecondsPerPixel = 0.1;
  static constexpr double kScrollDuration = 0.5;

  // Throws as SpeechBubble's constructor does.
  explicit SpeechChat(double areaWidth);
  ~SpeechChat() override;

  Clock clock;
  // The ring, children of the column in index order.
  std::array<std::shared_ptr<SpeechBubble>, kNumBubbles> bubbles;
  // The clock's time at which each bubble's line was shown.
  std::array<double, kNumBubbles> bubbleShowTimes{};
  // The bubble at the top: the oldest line still shown.
  int32_t topBubbleIndex = 0;
  // Right-side bubbles end at this x.
  double areaWidth = 0;
  // Lines waiting for a free bubble, oldest first, with their side.
  std::deque<std::pair<std::string, bool>> waitingLines;

  // Shows a line on the left (left true) or the right side; it waits when
  // all five bubbles show (or others are already waiting).
  void addText(const std::string& text, bool left);
  // One frame: advances the clock and lays the column out.
  void onEnterFrame();
  // Removes and releases the bubbles; the column is not used again.
  void dispose() override;

 private:
  // How long the bubble's line stays at the top before it scrolls away.
  static double holdDuration(const SpeechBubble& bubble);
  // Puts a line into the first hidden bubble from the top; false when all
  // five show.
  bool showLine(const std::string& text, bool left);
};

}  // namespace ui
