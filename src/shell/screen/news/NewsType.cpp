/*
 * Turns a text into rows of tiny letter-like marks. The constructor splits the text into words
 * with their widths in pixels; set() then fills a column line by line, measuring words against the
 * room left, breaking or dropping those that do not fit, spreading the spare pixels and drawing
 * each word. The place in the text and in the paragraph is kept between calls, so the order in
 * which columns are set on one object decides what each shows.
 */
#include "shell/screen/news/NewsType.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "kit/BitmapData.h"

namespace screen {

namespace {

constexpr std::string_view kNarrow = "iljtfrI1.,;:!'";
constexpr std::string_view kWide = "mwMW";
constexpr std::string_view kAscenders = "bdfhklt";
constexpr std::string_view kDescenders = "gjpqy";
// Letters whose right side is open below (c, r) or above (s, v).
constexpr std::string_view kOpenBelow = "cfrt";
constexpr std::string_view kOpenAbove = "svxzk";
// Blank pixels between words; letters within a word have one.
constexpr int32_t kWordGap = 3;
constexpr int32_t kIndent = 4;

bool among(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

// Splits on white space; a run of spaces adds no empty words. In UTF-8 a lead byte becomes one 'a'
// and its continuation bytes (0x80 to 0xBF) are dropped, so a two-byte letter still counts once.
NewsType::NewsType(const std::string& text) {
  Word word;
  const auto flush = [&] {
    if (!word.letters.empty()) {
      word.width = wordWidth(word.letters);
      words_.push_back(word);
    }
    word = Word();
  };
  for (const char raw : text) {
    const auto c = static_cast<unsigned char>(raw);
    if (std::isspace(c) != 0) {
      flush();
    } else if (c >= 0xC0) {
      word.letters += 'a';  // a letter beyond ASCII: one of middle height
    } else if (c < 0x80) {
      word.letters += static_cast<char>(c);
    }
  }
  flush();
  // words_ must never be empty: it is indexed by next_, and its size is the divisor in advance().
  if (words_.empty()) words_.push_back({"nnnn", wordWidth("nnnn")});
}

int32_t NewsType::letterWidth(char c) {
  if (among(kNarrow, c)) return 1;
  if (among(kWide, c)) return 3;
  return 2;
}

// Letters plus one blank column between them: "mill" is 3 + 1 + 1 + 1 and three gaps, 9 pixels.
// The letters must not be empty, or the result is -1.
int32_t NewsType::wordWidth(const std::string& letters) {
  int32_t width = 0;
  for (const char c : letters) width += letterWidth(c) + 1;
  return width - 1;
}

// The blank row under the last line need not fit, hence the + 1: 5 pixels hold one line, 10 still
// one, 11 two.
int32_t NewsType::linesIn(double height) {
  return std::max(0, static_cast<int32_t>(std::floor((height + 1) / kLinePitch)));
}

void NewsType::drawWord(kit::BitmapData& target, const std::string& letters, int32_t x, int32_t top) {
  const auto ink = [&](int32_t px, int32_t row) { target.setPixel32(px, top + row, kInk); };
  for (const char c : letters) {
    const int32_t width = letterWidth(c);
    const bool tall =
        std::isupper(static_cast<unsigned char>(c)) != 0 || std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (c == '-') {
      ink(x, 3);
      ink(x + 1, 3);
    } else if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!') {
      ink(x, 3);
    } else if (c == '\'') {
      ink(x, 1);
    } else if (tall) {
      for (int32_t col = 0; col < width; ++col)
        for (int32_t row = 1; row <= 3; ++row) ink(x + col, row);
    } else {
      for (int32_t col = 0; col < width; ++col) {
        // Only a letter wider than one column can lose a pixel on its right side; a one-column
        // letter keeps both rows.
        const bool last = col == width - 1 && width > 1;
        if (!last || !among(kOpenAbove, c)) ink(x + col, 2);
        if (!last || !among(kOpenBelow, c)) ink(x + col, 3);
      }
      if (among(kAscenders, c)) ink(c == 'd' ? x + width - 1 : x, 1);
      if (among(kDescenders, c)) ink(c == 'p' || c == 'j' ? x : x + width - 1, 4);
    }
    x += width + 1;
  }
}

NewsType::Word NewsType::current() const {
  if (!pending_.empty()) return {pending_, wordWidth(pending_)};
  return words_[next_];
}

void NewsType::advance() {
  if (!pending_.empty())
    pending_.clear();
  else
    next_ = (next_ + 1) % words_.size();
}

void NewsType::set(kit::BitmapData& target, const kit::Rectangle& rect) {
  const int32_t left = static_cast<int32_t>(rect.x);
  const int32_t width = static_cast<int32_t>(rect.width);
  const int32_t lines = linesIn(rect.height);
  // Returns before any state changes, so a column this narrow uses up no words.
  if (width < 8) return;
  for (int32_t line = 0; line < lines; ++line) {
    const int32_t top = static_cast<int32_t>(rect.y) + line * kLinePitch;
    const bool first = lineInParagraph_ == 0;
    const bool last = lineInParagraph_ >= paragraphLength_ - 1;
    const int32_t indent = first ? kIndent : 0;
    // The words of this line: as many as fit, and of the next one the
    // letters that fit with a hyphen; fewer on a paragraph's last line.
    const int32_t room = last ? width * 3 / 5 : width - indent;
    std::vector<std::string> taken;
    int32_t used = 0;
    // The cap ends the search when word after word is left out as too long; without it a text of
    // such words would loop forever.
    for (int32_t guard = 0; guard < 64; ++guard) {
      const Word word = current();
      const int32_t gap = taken.empty() ? 0 : kWordGap;
      if (used + gap + word.width <= room) {
        taken.push_back(word.letters);
        used += gap + word.width;
        advance();
        continue;
      }
      if (!last || taken.empty()) {
        // Break the word: at least two letters on each side.
        const int32_t avail = room - used - gap - 3;  // the hyphen and its space
        // With room 30, used 17 and gap 3, avail is 7: "pa" (5) fits and "pap" (8) does not, so
        // "paper" gives "pa-", 8 wide, and the line ends at 28.
        size_t n = 0;
        while (n + 1 <= word.letters.size() && wordWidth(word.letters.substr(0, n + 1)) <= avail) ++n;
        if (n >= 2 && word.letters.size() - n >= 2) {
          taken.push_back(word.letters.substr(0, n) + "-");
          used += gap + wordWidth(taken.back());
          pending_ = word.letters.substr(n);
        } else if (taken.empty()) {
          advance();  // a word that fits nowhere is left out
          continue;
        }
      }
      break;
    }
    // Justified, but for a paragraph's last line.
    const int32_t gaps = static_cast<int32_t>(taken.size()) - 1;
    const int32_t spare = last || gaps <= 0 ? 0 : width - indent - used;
    int32_t x = left + indent;
    for (size_t i = 0; i < taken.size(); ++i) {
      drawWord(target, taken[i], x, top);
      x += wordWidth(taken[i]) + kWordGap;
      // The remainder goes to the leftmost gaps, one pixel each: 7 spare pixels over 3 gaps widen
      // them by 3, 2 and 2.
      if (gaps > 0) x += spare / gaps + (static_cast<int32_t>(i) < spare % gaps ? 1 : 0);
    }
    if (last) {
      lineInParagraph_ = 0;
      // From 4 to 8 lines, taken from the place in the text rather than from chance: next_ at 13
      // gives 4 + 3 = 7.
      paragraphLength_ = kParagraphLines - 2 + static_cast<int32_t>(next_ % 5);
    } else {
      ++lineInParagraph_;
    }
  }
}

}  // namespace screen
