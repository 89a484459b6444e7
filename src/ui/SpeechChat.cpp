#include "ui/SpeechChat.h"

#include <algorithm>
#include <cmath>

#include "core/Helper.h"
#include "core/Util.h"
#include "ui/SpeechBubble.h"

namespace ui {

SpeechChat::SpeechChat(double areaWidth_) : areaWidth(areaWidth_) {
  // Only read, never clicked: the hand reaches the documents and the
  // entrant under a line.
  set_mouseEnabled(false);
  set_mouseChildren(false);
  clock.start();
  for (auto& bubble : bubbles) {
    bubble = SpeechBubble::create(true);
    bubble->set_visible(false);
    addChild(bubble);
  }
}

SpeechChat::~SpeechChat() = default;

void SpeechChat::addText(const std::string& text, bool left) {
  if (!waitingLines.empty() || !showLine(text, left)) waitingLines.emplace_back(text, left);
}

bool SpeechChat::showLine(const std::string& text, bool left) {
  // The column's height as the lines shown stack once at rest.
  double height = 0;
  bool any = false;
  for (const auto& shown : bubbles) {
    if (!shown->get_visible()) continue;
    height = std::trunc(height + shown->get_totalHeight() + kSpacingY);
    any = true;
  }
  for (int32_t i = 0; i < kNumBubbles; ++i) {
    const int32_t index = (topBubbleIndex + i) % kNumBubbles;
    SpeechBubble& bubble = *bubbles[index];
    if (bubble.get_visible()) continue;
    if (any && maxHeight < 1e9) {
      // Measured on a bubble of its own, off the column: a bubble shown
      // opens on its own and cannot be taken back.
      if (!measure_) measure_ = SpeechBubble::create(true);
      measure_->showText(text);
      const double needed = measure_->get_totalHeight();
      measure_->cancelAndHide();
      if (height + needed > maxHeight) return false;
    }
    bubble.set_visible(true);
    bubble.set_alpha(1);
    bubble.set_align(left ? Align::LEFT : Align::RIGHT);
    bubble.set_x(left ? 0 : areaWidth);
    bubble.showText(text);
    // At the foot of the column as it stands at rest (the column lays
    // itself out again next frame).
    bubble.set_y(height);
    const double now = clock.get_time();
    bubbleShowTimes[index] = now;
    lastReadTime_ = std::max(now, lastReadTime_) + readingTime(text);
    bubbleReadTimes[index] = lastReadTime_;
    return true;
  }
  return false;
}

void SpeechChat::onEnterFrame() {
  if (!bubbles[0]) return;
  clock.update();
  SpeechBubble& top = *bubbles[topBubbleIndex];
  if (!top.get_visible()) return;
  const double leave = leaveTime(topBubbleIndex);
  const double now = clock.get_time();
  const double scrollStart = leave + kFadeDuration;
  const double s = Util::lerpScale(now, scrollStart, scrollStart + kScrollDuration, 0, 1);
  // Gone from sight before it moves.
  top.set_alpha(s > 0 ? 0.0 : 1 - Util::lerpScale(now, leave, scrollStart, 0, 1));
  const double e = Util::smoothstep(0, 1, s);
  const double offset = std::floor((top.get_totalHeight() + kSpacingY) * e + 0.5);
  double y = -offset;
  for (int32_t i = 0; i < kNumBubbles; ++i) {
    SpeechBubble& bubble = *bubbles[(topBubbleIndex + i) % kNumBubbles];
    bubble.set_y(y);
    y = std::trunc(y + bubble.get_totalHeight() + kSpacingY);
  }
  if (e >= 1) {
    top.set_visible(false);
    top.set_alpha(1);
    topBubbleIndex = (topBubbleIndex + 1) % kNumBubbles;
    // A freed bubble takes the oldest waiting line.
    while (!waitingLines.empty() && showLine(waitingLines.front().first, waitingLines.front().second))
      waitingLines.pop_front();
  }
}

double SpeechChat::readingTime(const std::string& text) {
  int32_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return kReadingStart + kSecondsPerWord * words;
}

double SpeechChat::leaveTime(int32_t index) const {
  return std::max(bubbleShowTimes[index] + kHoldDuration, bubbleReadTimes[index]);
}

void SpeechChat::dispose() {
  for (auto& bubble : bubbles) {
    if (!bubble) continue;
    if (bubble->get_parent() == this) removeChild(*bubble);
    Helper::disposeMembers(*bubble);
    bubble.reset();
  }
  waitingLines.clear();
  if (measure_) Helper::disposeMembers(*measure_);
  measure_.reset();
}

}  // namespace ui
