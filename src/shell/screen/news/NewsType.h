#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/Rectangle.h"

namespace kit {
class BitmapData;
}

namespace screen {

// The newspaper's small print: lines of type too small to read that still
// read as text at a glance, set from the letters of real words (tall
// letters rise, g and p drop, capitals stand full height), justified in
// their column with a short last line and an indent where a paragraph
// ends. The words come from a text of the page and start again when they
// run out, so the same text always gives the same print; a word that
// does not fit at a line's end is broken there with a hyphen.
class NewsType {
 public:
  // One line of type every 6 rows: ink on rows 1 to 4, rows 5 and 0 the
  // gap between lines.
  static constexpr int32_t kLinePitch = 6;
  static constexpr uint32_t kInk = 0xFF605F58;
  // A paragraph ends every this many lines, give or take two.
  static constexpr int32_t kParagraphLines = 6;

  explicit NewsType(const std::string& text);

  // Sets lines of type over `rect` of `target` (its top is the top of the
  // first line; a line that does not fit whole is left out), the words
  // going on from where the last call stopped.
  void set(kit::BitmapData& target, const kit::Rectangle& rect);

  // The number of whole lines `height` pixels hold.
  static int32_t linesIn(double height);

 private:
  struct Word {
    std::string letters;
    int32_t width = 0;
  };
  std::vector<Word> words_;
  size_t next_ = 0;
  // The rest of a word broken at the end of a line.
  std::string pending_;
  int32_t lineInParagraph_ = 0;
  int32_t paragraphLength_ = kParagraphLines;

  static int32_t letterWidth(char c);
  static int32_t wordWidth(const std::string& letters);
  static void drawWord(kit::BitmapData& target, const std::string& letters, int32_t x, int32_t top);
  Word current() const;
  void advance();
};

}  // namespace screen
