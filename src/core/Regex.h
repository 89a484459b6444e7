#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A regular expression (PCRE2, UTF-8 with Unicode character properties)
// that remembers its pattern text. Options are letters: "i" ignore case,
// "m" multi-line anchors, "s" dot matches line breaks, "u" accepted with no
// effect, "g" makes replace, split and map act on every match instead of
// the first. Any other letter, or a pattern that does not compile, throws
// a std::runtime_error naming the pattern.
//
// Compiled patterns are shared between objects made with the same pattern
// and options, so making many Regex objects of the same few patterns (as
// every entrant does) compiles each only once.
class Regex {
 public:
  explicit Regex(std::string pattern, std::string_view options = "i");

  // The pattern text given to the constructor.
  const std::string& get_pattern() const { return pattern_; }

  // Searches the whole text for the leftmost match (unanchored) and
  // remembers the text and the match for matched(), matchedLeft() ...
  bool match(std::string_view text);
  // Searches only text[pos, pos + len) (len absent: to the end); the
  // remembered text is the whole text, so matchedLeft() includes text[0, pos).
  bool matchSub(std::string_view text, size_t pos, std::optional<size_t> len = std::nullopt);
  // The text of group n of the last match (0 = the whole match); absent
  // when the group took no part in it. Throws when there was no match or
  // the pattern has no group n.
  std::optional<std::string> matched(int32_t group) const;
  // The remembered text before and after the last match. Throw when there
  // was no match.
  std::string matchedLeft() const;
  std::string matchedRight() const;
  struct Position {
    size_t pos = 0;
    size_t len = 0;
  };
  Position matchedPos() const;

  // The text with the first match (every match with "g") replaced by `by`,
  // in which "$1" to "$9" stand for the groups (empty when a group took no
  // part) and "$$" for one "$".
  std::string replace(std::string_view text, std::string_view by);
  // The pieces of the text between matches (only the first match without
  // "g"); a text without a match is one piece.
  std::vector<std::string> split(std::string_view text);
  // As replace, with the replacement made by `f` from this object, whose
  // matched() and matchedPos() describe the current match.
  std::string map(std::string_view text, const std::function<std::string(Regex&)>& f);

  // Drops every shared compiled pattern (for tests); objects keep theirs.
  static void reset();
  // How many compiled patterns are shared at the moment.
  static size_t cacheSize();

  struct Compiled;

 private:
  bool run(size_t pos, size_t end);
  void requireMatch() const;

  std::string pattern_;
  bool global_ = false;
  std::shared_ptr<Compiled> compiled_;
  std::string subject_;
  uint64_t subjectVersion_ = 0;
  // Group k spans [groups_[2k], groups_[2k + 1]); npos for a group that
  // took no part. Empty when the last search found nothing.
  std::vector<size_t> groups_;
};
