#pragma once

#include <string>
#include <vector>

namespace booth {

// The text of a citation: the reasons of a judged visit, one per line,
// headed by the "protocol_violated" line when the whole fits the citation
// document with room to spare (fewer than four lines as printed, counting a
// reason wider than the page's message mark as two).
class CitationLines {
 public:
  struct Result {
    std::vector<std::string> lines;
    // Content problems met on the way: the message mark's font missing
    // from the fonts file (every reason then counts as one printed line), the
    // head line missing from the texts ("null" is printed). The lines are
    // made all the same, so the visit's result is never lost to them.
    std::vector<std::string> problems;
  };

  static Result make(const std::vector<std::string>& reasons);

  // The message mark's width and font when the citation document does not
  // say.
  static constexpr int kDefaultWrapWidth = 160;
  static constexpr const char* kDefaultFontName = "regular";
};

}  // namespace booth
