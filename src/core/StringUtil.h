#pragma once

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Ascii.h"

// Text helpers shared by the data readers: white space and ASCII case,
// splitting and quoting of tokens, UTF-8 code points, and the upper-casing
// of entrants' names through the case map of the data.
//
// White space is the characters with codes 9 to 13 and 32 everywhere.
class StringUtil {
 public:
  // Where the case map's text comes from: called with the asset path
  // "assets/data/UpperCase.txt", returns that item's text or throws.
  using TextSource = std::function<std::string(const std::string& path)>;

  static constexpr const char* kCaseMapPath = "assets/data/UpperCase.txt";

  // The text itself when it is not empty and holds no space (code 32),
  // otherwise the text between two double quotes. Nothing is escaped.
  static std::string quote(std::string_view text);
  // The items from `start` on, each quoted, joined by the separator.
  static std::string joinQuoted(std::span<const std::string> items, std::string_view separator,
                                int32_t start = 0);
  // Split at every occurrence of the delimiter, trim each piece, drop empty
  // pieces. An empty delimiter leaves the text as one piece.
  static std::vector<std::string> splitAndTrim(std::string_view text, std::string_view delimiter);
  // The tokens of a line: white space separates (any Unicode white space,
  // such as the no-break space, not only the ASCII blanks); a double-quoted run is one
  // token without its quotes, in which a backslash takes the next character
  // along (both stay in the token); a quote without a closing partner is an
  // ordinary character of a bare token.
  static std::vector<std::string> splitQuoted(std::string_view text);
  // `first` as a token of its own, then splitQuoted(text).
  static std::vector<std::string> splitQuotedAfter(std::string_view first, std::string_view text);
  // The tokens of splitQuoted(text), after `first` when given, added to
  // the end of `tokens`.
  static void splitQuotedInto(std::pmr::vector<std::string>& tokens, std::string_view text);
  static void splitQuotedInto(std::pmr::vector<std::string>& tokens, std::string_view text,
                              std::string_view first);

  // Fills the case map from the text source (read once; see toUpperCaseU).
  // Throws what the source throws, or when no source was set.
  static void loadCaseMap();
  // Every code point replaced through the case map; code points the map
  // lacks, and bytes that are not UTF-8, stay as they are.
  static std::string toUpperCaseU(std::string_view text);
  // Sets where loadCaseMap reads from; the asset pack sets this at start-up.
  static void setTextSource(TextSource source);
  // Forgets the case map and the text source (for tests).
  static void reset();

  // The code points of a UTF-8 text. A byte that cannot start a sequence, a
  // sequence cut short by a byte that does not continue it, or by the end
  // of the text, gives U+FFFD; decoding never reads past the end.
  static std::vector<int32_t> utf8ToUtf32(std::string_view text);
  // The UTF-8 encoding of the code points; a value that is no code point
  // (negative or above 0x10FFFF) is written as U+FFFD.
  static std::string utf32ToUtf8(const std::vector<int32_t>& codes);
  // Appends one code point in UTF-8 (U+FFFD for a value that is no code point).
  static void appendUtf8(std::string& out, int32_t code);
  // The text as a message shows it (an error, a box, the terminal): valid
  // UTF-8 as it is, but each byte that is not part of a well-formed
  // sequence (a stray or cut one, an overlong form, a surrogate, beyond
  // U+10FFFF) and each control character other than TAB and line feed
  // written as "\xNN" (upper-case hexadecimal), so that the bytes a data
  // file holds can be told from what the message says. A text that needs
  // nothing comes back the same.
  static std::string escapeForMessage(std::string_view text);

  // General helpers with the conventions of the game's text formats.
  static bool isWhite(char c) { return kit::ascii::isSpace(c); }
  static std::string trim(std::string_view text);
  static std::string_view trimView(std::string_view text);
  static bool isBlank(std::string_view text) { return trimView(text).empty(); }
  // Whether splitQuoted finds no token in the text: it is empty or holds
  // only white space, the Unicode spaces included (a no-break space, an em
  // space, an ideographic space, as a paste from a word processor leaves).
  static bool holdsNoToken(std::string_view text);
  // ASCII letters only; every other byte stays.
  static std::string toLowerAscii(std::string_view text);
  static std::string toUpperAscii(std::string_view text);
  // Split at every occurrence of the separator; pieces are kept as they
  // are, empty ones included ("" gives one empty piece). An empty separator
  // leaves the text as one piece.
  static std::vector<std::string> split(std::string_view text, std::string_view separator);
  // The same at one character, without copying: each piece is a view into
  // the text, which must outlive them. Empty pieces are kept ("a;;b;" gives
  // "a", "", "b", ""), and "" gives one empty piece.
  static std::vector<std::string_view> splitViews(std::string_view text, char separator);
  // Calls `each` with every piece splitViews gives, in order, without
  // making the list (the hot readers of ";" lists).
  template <class Each>
  static void forEachPiece(std::string_view text, char separator, Each&& each) {
    size_t start = 0;
    while (true) {
      const size_t found = text.find(separator, start);
      if (found == std::string_view::npos) {
        each(text.substr(start));
        return;
      }
      each(text.substr(start, found - start));
      start = found + 1;
    }
  }
  // The line feeds in the text, found a line at a time (by memchr) rather
  // than by looking at every byte in turn: the fuzz build traces each
  // comparison, and the readers count lines of whole files.
  static size_t countLineFeeds(std::string_view text);
  static std::string join(std::span<const std::string> items, std::string_view separator);
  // Every occurrence of `from` replaced by `to`; an empty `from` changes nothing.
  static std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
};
