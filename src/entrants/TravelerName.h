#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace booth {

// An entrant's name: first name, last name and the sex it was drawn for.
// Documents print it in their formats; some faults need a look-alike variant
// of it (an alias, one letter swapped for another of its swap set), a typo
// (one inner letter missing) or another person's name. Texts are UTF-8; a
// character is one code point. Every draw comes from the general random
// source, the names themselves from the name pools (data::Names).
class TravelerName {
 public:
  // The built-in swap sets; the language text "env_typochars" adds more.
  static constexpr const char* kDefaultSwapSets = "aeiou,iuy,pgq,lj,ck,bh";

  explicit TravelerName(bool male = true, std::string first = std::string(),
                        std::string last = std::string());

  std::string first;
  std::string last;
  bool male = true;

  // Draws a name of this sex from the pools; returns *this.
  TravelerName& randomize();
  // "Last, First"; "FIRST LAST", "LAST,/FIRST" (two lines) and "FIRST/LAST"
  // (two lines) upper-cased through the case map, so accented letters are
  // upper-cased too; any other format "First Last". Formats compare exactly.
  std::string getFormatted(const std::string& format) const;
  // Same first and last name; the sex is not compared.
  bool isEqual(const TravelerName& other) const;

  // A copy with one part replaced by an alias (a woman's last name may be
  // replaced by another last name instead).
  TravelerName getRandomAlias() const;
  // A new name of this sex with the first, the last or both parts drawn anew.
  TravelerName getRandomInvalidatedImp() const;
  // getRandomInvalidatedImp until the result differs from this name. After
  // 1000 equal draws (a pool holding only this name) the last name gets a
  // typo, and when even that cannot differ, "First Last" (or "Last First")
  // is used, so the call always ends with a different name.
  TravelerName getRandomInvalidated() const;

  // The text with one letter replaced by another letter of one of its swap
  // sets; a text without such a letter gets a typo instead.
  static std::string makeAlias(const std::string& text);
  // The text without one inner letter whose preceding character is a letter
  // too; a two-character text loses its first character, a shorter one
  // becomes empty.
  static std::string makeTypo(const std::string& text);
  // The text with its (n + 1)-th character found in `candidates` replaced by
  // another character of candidates; unchanged when there is none such or
  // candidates offers no other character.
  static std::string changeCandidateChar(const std::string& text, const std::string& candidates, int32_t n);

  // The swap sets in use, each as its sorted code points (built on the
  // first alias and again after the language's text changed).
  static const std::vector<std::vector<int32_t>>& getSwapSets();

  // Forgets the swap sets (for tests).
  static void reset();
};

}  // namespace booth
