#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/XmlSource.h"

namespace data {

// One page of a picture story (the intro of a new game, the story of an
// ending): a picture with a short text under it, shown when its condition
// holds. Read from a "page" element:
//   when   optional  a condition on the game's facts ("Night/FamilyAlive
//                    > 2 && Game/HelpedCorvane == YES"); the page is
//                    skipped when it is false
//   color  optional  the text colour as an integer (decimal, or "0x" and
//                    hexadecimal): absent gives white, a text that is no
//                    number black
//   sound  optional  a sound effect played 2 s after the page starts
//   text   required  the text; "$" + a fact path shows that fact's text
//   image  required  a picture below "assets/intro/"; "$" + a fact path
//                    names it by that fact's text
struct StoryPage {
  std::optional<std::string> when;
  std::optional<std::string> color;
  std::optional<std::string> sound;
  std::string text;
  std::string image;
  // Where the page stands in its file (1-based; 0 when not known).
  int32_t line = 0;

  // The text colour as 0xRRGGBB by the rule above.
  int32_t textColor() const;
  // The condition split at single blanks, as the condition tester takes it.
  std::vector<std::string> whenTokens() const;
};

// Reads picture-story pages: the "page" children of an element, in order
// (other children are ignored), and the intro's own file.
class StoryPages {
 public:
  static constexpr const char* kIntroPath = "assets/data/Intro.xml";

  // The pages below `parent`. A page without "text" or "image", or with a
  // condition the tester cannot read (fewer than three words where a
  // condition must start), fails with "<file>:<line>: page is missing
  // attribute text" or "<file>:<line>: page condition: Invalid conditional:
  // <the words>", then the line.
  static std::vector<StoryPage> read(const XmlSource& source, pugi::xml_node parent);

  // The intro's pages: the root element's "page" children of Intro.xml,
  // read through the language packs (a pack's copy wins). Read anew at each
  // call: the intro screen reads it when it is built.
  static std::vector<StoryPage> loadIntro();
  // The same from a text; `fileName` names it in errors.
  static std::vector<StoryPage> introFromText(const std::string& text,
                                              const std::string& fileName = kIntroPath);
};

}  // namespace data
