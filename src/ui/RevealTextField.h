#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "media/PxTextField.h"

namespace pxBitmapFont {
class PxBitmapFont;
}

namespace ui {

// How a revealing text field is meant to appear; kept for its owner, the
// field reveals the same way for both.
enum class Method : int32_t { SCROLL = 0, LETTER = 1 };

// A bitmap-font text field that shows its text one character at a time,
// with the sound "text-reveal" every third character and longer pauses
// after full stops and commas: the booth's day title, the picture-story
// captions, the night summary's lines. With a fixed width it breaks its
// whole text into lines itself before revealing, so the breaks stand from
// the first character on, and it measures the widest line (wrapWidth) so
// that its owner can centre the block.
//
// The owner steps it once a frame (stepReveal) and may show everything at
// once (revealAll). The field times the reveal with a clock of its own,
// capped at 0.1 s a frame. Characters are counted as code points of the
// UTF-8 text.
class RevealTextField : public pxBitmapFont::PxTextField {
 public:
  // Throws "Font not found: " + fontName when the fonts file has no such id.
  explicit RevealTextField(const std::string& fontName, Method method = Method::SCROLL);
  static std::shared_ptr<RevealTextField> create(const std::string& fontName, Method method = Method::SCROLL);

  // The widest line of the last pre-wrapping, in pixels; unchanged by a text
  // given without a fixed width.
  double wrapWidth = 0;
  Method method = Method::SCROLL;
  // The whole text to reveal (pre-wrapped, with a fixed width).
  std::string fullText;
  // How many characters of fullText show.
  int32_t revealIndex = 0;
  // Seconds until the next character; below zero when one is due.
  double revealCountdown = 0;
  Clock clock;
  int32_t fullTextLength = 0;

  // Makes text the text to reveal: shows it whole for the moment and
  // starts the reveal from its first character. Returns fullText.
  const std::string& set_text(const std::string& text) override;
  // One frame: false, doing nothing, once every character shows; otherwise
  // reveals what the time that passed allows and returns true.
  bool stepReveal();
  // Shows the whole text at once, with one "text-reveal" when some of it was
  // still hidden. The reveal counts as complete afterwards.
  void revealAll();
  // text broken into lines no wider than `width` pixels in `font`, with
  // runs of spaces and tabs made one space; sets wrapWidth. Breaks between
  // words, or between any two characters when the text "wrap_hyphen" is
  // "NONE"; a word wider than a line is broken between its characters.
  std::string prewrap(const std::string& text, const pxBitmapFont::PxBitmapFont& font, double width);

 private:
  // The byte offset where each character of fullText starts, and the end.
  std::vector<size_t> charStarts_;
};

}  // namespace ui
