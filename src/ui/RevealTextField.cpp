#include "ui/RevealTextField.h"

#include <algorithm>

#include "core/StringUtil.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/Speaker.h"

namespace ui {

namespace {

using pxBitmapFont::PxBitmapFont;

// Each character of the text as a piece of its own.
std::vector<std::string> characters(std::string_view text) {
  const std::vector<size_t> starts = PxBitmapFont::characterStarts(text);
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < starts.size(); ++i)
    out.emplace_back(text.substr(starts[i], starts[i + 1] - starts[i]));
  return out;
}

// Every run of spaces and tabs made one space.
std::string collapseBlanks(const std::string& text) {
  std::string out;
  bool inRun = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!inRun) out += ' ';
      inRun = true;
    } else {
      out += c;
      inRun = false;
    }
  }
  return out;
}

// A word wider than the line broken into pieces that fit, each as long as
// fits (at least one character); any other word whole.
std::vector<std::string> piecesOf(const std::string& word, const PxBitmapFont& font, double width) {
  if (width < 1 || font.getTextWidth(word) <= width) return {word};
  std::vector<std::string> pieces;
  std::string piece;
  for (const std::string& c : characters(word)) {
    if (!piece.empty() && font.getTextWidth(piece + c) > width) {
      pieces.push_back(piece);
      piece.clear();
    }
    piece += c;
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// The pause after a character: long after a full stop, shorter after a comma.
double pauseAfter(std::string_view c) {
  if (c == "." || c == "\xE3\x80\x82") return 0.5;   // and the ideographic full stop
  if (c == "," || c == "\xE3\x80\x81") return 0.25;  // and the ideographic comma
  return 0.04;
}

}  // namespace

RevealTextField::RevealTextField(const std::string& fontName, Method method_)
    : PxTextField(data::Fonts::get(fontName)->get_font()), method(method_) {
  clock.maxDeltaTime = 0.1;
  clock.start();
}

std::shared_ptr<RevealTextField> RevealTextField::create(const std::string& fontName, Method method) {
  return std::make_shared<RevealTextField>(fontName, method);
}

const std::string& RevealTextField::set_text(const std::string& text) {
  if (get_fixedWidth()) {
    fullText = prewrap(text, *get_font(), get_fieldWidth());
    // The lines are broken already; the field must not break them again.
    set_wordWrap(false);
  } else {
    fullText = text;
  }
  PxTextField::set_text(fullText);
  charStarts_ = PxBitmapFont::characterStarts(fullText);
  fullTextLength = static_cast<int32_t>(charStarts_.size()) - 1;
  revealCountdown = 0.05;
  revealIndex = 0;
  clock.start();
  return fullText;
}

bool RevealTextField::stepReveal() {
  if (revealIndex >= fullTextLength) return false;
  clock.update();
  revealCountdown -= clock.get_dt();
  while (revealCountdown < 0 && revealIndex < fullTextLength) {
    if (revealIndex % 3 == 0) Speaker::play("text-reveal");
    const size_t at = charStarts_[revealIndex];
    revealCountdown += pauseAfter(std::string_view(fullText).substr(at, charStarts_[revealIndex + 1] - at));
    ++revealIndex;
  }
  PxTextField::set_text(fullText.substr(0, charStarts_[revealIndex]));
  return true;
}

void RevealTextField::revealAll() {
  if (revealIndex < fullTextLength) Speaker::play("text-reveal");
  // Complete from here on: a later step must not hide the text again.
  revealIndex = fullTextLength;
  PxTextField::set_text(fullText);
}

std::string RevealTextField::prewrap(const std::string& text, const PxBitmapFont& font, double width) {
  wrapWidth = 0;
  const std::string collapsed = collapseBlanks(text);
  const std::string sep = Lang::text.get("wrap_hyphen") == "NONE" ? "" : " ";
  const double sepWidth = font.getTextWidth(sep);
  std::vector<std::string> lines{""};
  bool lineHasWord = false;
  double running = 0;
  for (const std::string& paragraph : StringUtil::split(collapsed, "\n")) {
    std::vector<std::string> words = sep.empty() ? characters(paragraph) : StringUtil::split(paragraph, sep);
    if (words.empty()) words.emplace_back();
    for (const std::string& word : words) {
      const std::vector<std::string> pieces = piecesOf(word, font, width);
      for (size_t k = 0; k < pieces.size(); ++k) {
        const double w = font.getTextWidth(pieces[k]);
        running += w + sepWidth;
        // A line never starts empty, and the rest of a broken word always
        // starts a line of its own.
        if (lineHasWord && width > 0 && (running > width || k > 0)) {
          running = w + sepWidth;
          lines.back() = StringUtil::trim(lines.back());
          lines.push_back(pieces[k] + sep);
          wrapWidth = std::max(wrapWidth, w);
        } else {
          wrapWidth = std::max(wrapWidth, running - sepWidth);
          lines.back() += pieces[k] + sep;
        }
        lineHasWord = true;
      }
    }
    // The next paragraph starts on a line of its own.
    running = 10000;
  }
  return StringUtil::join(lines, "\n");
}

}  // namespace ui
