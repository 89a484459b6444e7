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
// the next hidden one; the top line stays until it has been read, then the
// top bubble fades away where it stands, and then the column scrolls up by
// that bubble's height and the bubble is hidden for reuse: a bubble never
// passes the column's top edge while it shows, so the booth's edge never
// cuts one. A reader takes the lines in order: a line's reading starts when
// it shows or when the line above it has been read, whichever comes later,
// and lasts kReadingStart seconds and kSecondsPerWord a word; a line stays
// at least kHoldDuration seconds from its showing. (Several lines said
// at once, as a teacher's list of steps, thus stay until each is read.)
//
// Lines that come while all five bubbles show, or that would reach below
// maxHeight, wait, in order, and take the bubbles as they are freed: no
// line is lost.
//
// The column takes no mouse events: a press on a line reaches what lies
// under it (a document on the counter, the entrant).
//
// The owner calls onEnterFrame once a frame; hold and scroll times run on
// the column's own clock, so they stop while the game is paused.
class SpeechChat : public kit::Sprite, public IDisposable {
 public:
  static constexpr int32_t kNumBubbles = 5;
  static constexpr int32_t kSpacingY = 4;
  static constexpr int32_t kHoldDuration = 4;
  // The reading time of a line: the glance that finds it, then a time a
  // word (about 170 words a minute, for a player who also watches the
  // booth).
  static constexpr double kReadingStart = 0.5;
  static constexpr double kSecondsPerWord = 0.35;
  static constexpr double kFadeDuration = 0.3;
  static constexpr double kScrollDuration = 0.5;

  // Throws as SpeechBubble's constructor does.
  explicit SpeechChat(double areaWidth);
  ~SpeechChat() override;

  Clock clock;
  // The ring, children of the column in index order.
  std::array<std::shared_ptr<SpeechBubble>, kNumBubbles> bubbles;
  // The clock's time at which each bubble's line was shown.
  std::array<double, kNumBubbles> bubbleShowTimes{};
  // The clock's time at which each bubble's line has been read, by the
  // reader who takes the lines in order.
  std::array<double, kNumBubbles> bubbleReadTimes{};
  // The bubble at the top: the oldest line still shown.
  int32_t topBubbleIndex = 0;
  // Right-side bubbles end at this x.
  double areaWidth = 0;
  // How far down the column may reach, from its top: a line that would
  // end below it waits until lines above have scrolled away (a line alone
  // always shows). No limit by default.
  double maxHeight = 1e9;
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
  // The seconds a reader takes over the text.
  static double readingTime(const std::string& text);
  // When the bubble's line, at the top, starts to fade away (and
  // kFadeDuration later to scroll away).
  double leaveTime(int32_t index) const;
  // A bubble off the column that measures a line before it is shown.
  std::shared_ptr<SpeechBubble> measure_;
  // When the last line shown has been read.
  double lastReadTime_ = 0;
  // Puts a line into the first hidden bubble from the top; false when all
  // five show.
  bool showLine(const std::string& text, bool left);
};

}  // namespace ui
