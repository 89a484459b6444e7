#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"
#include "ui/Align.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace ui {

class DiagramLine;
class FrameBitmapData;

// One short spoken text in a framed bubble. Showing a text opens the bubble
// (a centred bubble first grows its tail up from the speaker, then the
// frame opens, bulges once and the text is wiped in), keeps it open for a
// time that grows with the text's length and closes it the reverse way. A
// bubble made to stay open closes only when its owner hides it. The border
// scene hangs centred bubbles over people; the speech column stacks left
// and right ones.
//
// The animation is the state machine's "off" (closed, hidden) and "on"
// (open), which drive revealT; it runs with the common per-frame step of
// all state machines, a delayed text with the tweens.
class SpeechBubble : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  // Pixels between the frame's outer edge and the text on every side.
  static constexpr int32_t kPadding = 4;

  // Hidden. Throws "Font not found: small_tight" without that font, and the
  // asset pack's error without "assets/SpeechBubble.png".
  explicit SpeechBubble(bool stayOpen = false);
  ~SpeechBubble() override;
  static std::shared_ptr<SpeechBubble> create(bool stayOpen = false);

  std::shared_ptr<pxBitmapFont::PxTextField> textField;
  Stater stater;
  std::shared_ptr<FrameBitmapData> frameBitmapData;
  std::shared_ptr<kit::Bitmap> frameBitmap;
  // The tail, only while centred; above frame and text.
  std::shared_ptr<DiagramLine> diagramLine;
  bool stayOpen = false;

  // The frame's height: the text's rendered height and the padding.
  double get_totalHeight() const;
  Align get_align() const { return align_; }
  // Used by the next showText: a centred bubble gets a tail, the others
  // lose theirs.
  Align set_align(Align a);
  double get_revealT() const { return revealT_; }
  // Lays frame, text and tail out for the animation value t (0 closed,
  // 1 open); set by the state machine.
  double set_revealT(double t);

  // Shows text, replacing any text at once, after `delay` seconds (a text
  // shown now stays until then); x and y, when given, move the bubble at
  // once. Returns delay + 0.1 s a character: how long the bubble stays
  // fully open after opening (one that does not stay open then closes).
  double showText(const std::string& text, double delay = 0, std::optional<double> x = std::nullopt,
                  std::optional<double> y = std::nullopt);
  // Hides the bubble at once, without the closing animation, and drops a
  // text still waiting for its delay.
  void cancelAndHide();

  // "revealT" and the display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // Released with its owner's members: the machine, the delayed text, the
  // text field, the frame and the tail.
  void listMembers(MemberDisposal& members) override;

 private:
  Align align_ = Align::LEFT;
  double revealT_ = 0;
};

}  // namespace ui
