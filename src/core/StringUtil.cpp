#include "core/StringUtil.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/Num.h"

namespace {

constexpr int32_t kReplacement = 0xFFFD;

struct CaseMapState {
  std::optional<std::unordered_map<int32_t, std::string>> map;
  StringUtil::TextSource source;
};

// Calls f with each piece of the text between occurrences of a separator
// that is not empty, empty pieces included (StringUtil::forEachPiece does
// the same at one character).
template <class F>
void forEachPieceOf(std::string_view text, std::string_view separator, F&& f) {
  size_t start = 0;
  while (true) {
    const size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, found - start));
    start = found + separator.size();
  }
}

CaseMapState& caseMapState() {
  static CaseMapState state;
  return state;
}

// Decodes the sequence that starts at `pos`. Returns its length in bytes
// (at least 1) and sets `code`; `valid` is false for a byte that cannot
// start a sequence, and for a sequence cut short by a byte that does not
// continue it or by the end of the text (the length then covers the lead
// and the continuation bytes seen). Overlong forms and surrogates are not
// rejected.
size_t decodeAt(std::string_view text, size_t pos, int32_t& code, bool& valid) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t extra = 0;
  if (lead < 0x80) {
    code = lead;
    valid = true;
    return 1;
  } else if (lead >= 0xC0 && lead <= 0xDF) {
    extra = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    extra = 3;
    code = lead & 0x07;
  } else {
    code = kReplacement;
    valid = false;
    return 1;
  }
  for (size_t k = 1; k <= extra; ++k) {
    if (pos + k >= text.size() || (static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) {
      code = kReplacement;
      valid = false;
      return k;
    }
    code = (code << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  }
  valid = true;
  return extra + 1;
}

}  // namespace

std::string StringUtil::quote(std::string_view text) {
  if (!text.empty() && text.find(' ') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string StringUtil::joinQuoted(std::span<const std::string> items, std::string_view separator,
                                   int32_t start) {
  // Measured first and made once at its size: every step line of the
  // scripted data files is joined here when the files are read.
  const size_t first = start < 0 ? 0 : static_cast<size_t>(start);
  const auto quoted = [](const std::string& item) {
    return item.empty() || item.find(' ') != std::string::npos;
  };
  size_t size = 0;
  for (size_t i = first; i < items.size(); ++i) {
    size += items[i].size() + (quoted(items[i]) ? 2 : 0) + (i > first ? separator.size() : 0);
  }
  std::string out;
  out.reserve(size);
  for (size_t i = first; i < items.size(); ++i) {
    if (i > first) out += separator;
    if (quoted(items[i])) {
      out += '"';
      out += items[i];
      out += '"';
    } else {
      out += items[i];
    }
  }
  return out;
}

std::vector<std::string> StringUtil::splitAndTrim(std::string_view text, std::string_view delimiter) {
  // The pieces are looked at in place, and the list made once at its size:
  // the day tables split every list cell this way.
  const auto forEachTrimmed = [&](auto&& f) {
    if (delimiter.empty()) return f(trimView(text));
    forEachPieceOf(text, delimiter, [&](std::string_view piece) { f(trimView(piece)); });
  };
  size_t count = 0;
  forEachTrimmed([&](std::string_view piece) { count += piece.empty() ? 0 : 1; });
  std::vector<std::string> out;
  if (count == 0) return out;
  out.reserve(count);
  forEachTrimmed([&](std::string_view piece) {
    if (!piece.empty()) out.emplace_back(piece);
  });
  return out;
}

namespace {

// What a byte can begin, for the scanner below: ASCII white space, a
// lead byte of a UTF-8 sequence that may be Unicode white space (U+0085,
// U+00A0, U+1680, U+2000.., U+3000), or neither. Looked up in a table, so
// that the bytes of a token (nearly all of them) cost one look-up each
// instead of a chain of comparisons.
enum ByteKind : unsigned char { kTokenByte = 0, kAsciiWhite = 1, kMaybeWhite = 2 };

constexpr std::array<unsigned char, 256> makeByteKinds() {
  std::array<unsigned char, 256> kinds{};
  for (size_t b = 0; b < 256; ++b) {
    if (b == ' ' || (b >= 9 && b <= 13)) {  // as kit::ascii::isSpace
      kinds[b] = kAsciiWhite;
    } else if (b == 0xC2 || b == 0xE1 || b == 0xE2 || b == 0xE3) {
      kinds[b] = kMaybeWhite;
    }
  }
  return kinds;
}

constexpr std::array<unsigned char, 256> kByteKinds = makeByteKinds();

// The length in bytes of the white space character at `i` in the sense of
// \s with Unicode properties (U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000), else 0.
size_t whiteAt(std::string_view text, size_t i) {
  const unsigned char kind = kByteKinds[static_cast<unsigned char>(text[i])];
  if (kind == kTokenByte) return 0;
  if (kind == kAsciiWhite) return 1;
  int32_t code = 0;
  bool valid = false;
  const size_t length = decodeAt(text, i, code, valid);
  if (!valid) return 0;
  const bool white = code == 0x85 || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) ||
                     code == 0x2028 || code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
  return white ? length : 0;
}

// The end of the unquoted token that starts at `i`: the first white space
// character from there on, or the end of the text.
size_t tokenEnd(std::string_view text, size_t i) {
  const size_t n = text.size();
  while (i < n) {
    const unsigned char kind = kByteKinds[static_cast<unsigned char>(text[i])];
    if (kind == kTokenByte) {
      ++i;
    } else if (kind == kAsciiWhite || whiteAt(text, i) != 0) {
      return i;
    } else {
      ++i;
    }
  }
  return n;
}

// Calls f with each token of splitQuoted, in order.
template <class F>
void forEachQuotedToken(std::string_view text, F&& f) {
  // A scanner equal to taking, again and again, the leftmost match of
  // (?:"((?:[^"\\]|\\.)*)")|(?:([^\s]+)) in the rest of the text, UTF-8 with
  // Unicode properties: a match always starts at the first non-white
  // character, and the quoted form has only one way to match, so no
  // backtracking is needed.
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n) {
      const size_t white = whiteAt(text, i);
      if (white == 0) break;
      i += white;
    }
    if (i >= n) break;
    if (text[i] == '"') {
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        const char c = text[j];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // "." does not match a line feed, so a backslash before one (or
          // at the end) cannot be part of a quoted token.
          if (j + 1 >= n || text[j + 1] == '\n') break;
          j += 2;
        } else {
          ++j;
        }
      }
      if (closed) {
        f(text.substr(i + 1, j - i - 1));
        i = j + 1;
        continue;
      }
    }
    const size_t j = tokenEnd(text, i);
    f(text.substr(i, j - i));
    i = j;
  }
}

}  // namespace

namespace {

// The tokens of `text` after `first` (when given), appended to `tokens`:
// the text is scanned once into views, kept on the stack for a line of a
// usual length, and the list grows once to its size. Every line of the
// scripted data files is split here.
template <class Tokens>
void appendQuotedTokens(Tokens& tokens, const std::string_view* first, std::string_view text) {
  constexpr size_t kOnStack = 16;
  std::array<std::string_view, kOnStack> views;
  size_t count = 0;
  bool more = false;
  forEachQuotedToken(text, [&](std::string_view token) {
    if (count < kOnStack) {
      views[count] = token;
    } else {
      more = true;
    }
    ++count;
  });
  tokens.reserve(tokens.size() + count + (first != nullptr ? 1 : 0));
  if (first != nullptr) tokens.emplace_back(*first);
  if (!more) {
    for (size_t i = 0; i < count; ++i) tokens.emplace_back(views[i]);
  } else {
    // A longer line is scanned a second time rather than kept in a list of
    // its own.
    forEachQuotedToken(text, [&](std::string_view token) { tokens.emplace_back(token); });
  }
}

}  // namespace

std::vector<std::string> StringUtil::splitQuoted(std::string_view text) {
  std::vector<std::string> tokens;
  appendQuotedTokens(tokens, nullptr, text);
  return tokens;
}

std::vector<std::string> StringUtil::splitQuotedAfter(std::string_view first, std::string_view text) {
  std::vector<std::string> tokens;
  appendQuotedTokens(tokens, &first, text);
  return tokens;
}

void StringUtil::splitQuotedInto(std::pmr::vector<std::string>& tokens, std::string_view text) {
  appendQuotedTokens(tokens, nullptr, text);
}

void StringUtil::splitQuotedInto(std::pmr::vector<std::string>& tokens, std::string_view text,
                                 std::string_view first) {
  appendQuotedTokens(tokens, &first, text);
}

void StringUtil::loadCaseMap() {
  CaseMapState& state = caseMapState();
  if (!state.source) {
    throw std::runtime_error(std::string("No text source for ") + kCaseMapPath);
  }
  const std::string text = state.source(kCaseMapPath);
  std::unordered_map<int32_t, std::string> map;
  for (const std::string& line : split(text, "\n")) {
    const std::vector<std::string> fields = split(line, " ");
    if (fields.size() != 2) continue;
    map[Num::parseInt(fields[0])] = fields[1];
  }
  state.map = std::move(map);
}

std::string StringUtil::toUpperCaseU(std::string_view text) {
  CaseMapState& state = caseMapState();
  if (!state.map) loadCaseMap();
  const auto& map = *state.map;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    int32_t code = 0;
    bool valid = false;
    const size_t len = decodeAt(text, pos, code, valid);
    const auto found = valid ? map.find(code) : map.end();
    if (found != map.end()) {
      out += found->second;
    } else {
      out.append(text.substr(pos, len));
    }
    pos += len;
  }
  return out;
}

void StringUtil::setTextSource(TextSource source) { caseMapState().source = std::move(source); }

void StringUtil::reset() {
  caseMapState().map.reset();
  caseMapState().source = nullptr;
}

std::vector<int32_t> StringUtil::utf8ToUtf32(std::string_view text) {
  std::vector<int32_t> codes;
  codes.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    int32_t code = 0;
    bool valid = false;
    pos += decodeAt(text, pos, code, valid);
    codes.push_back(code);
  }
  return codes;
}

void StringUtil::appendUtf8(std::string& out, int32_t code) {
  if (code < 0 || code > 0x10FFFF) code = kReplacement;
  const auto c = static_cast<uint32_t>(code);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The length of the well-formed UTF-8 sequence at `pos` (1 for a printable
// ASCII byte, TAB or line feed), 0 when the byte there must be escaped.
size_t shownLength(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : (lead == '\t' || lead == '\n' ? 1 : 0);
  int32_t code = 0;
  bool valid = false;
  const size_t length = decodeAt(text, pos, code, valid);
  if (!valid) return 0;
  // Each code point in its shortest form only, and no surrogates.
  const bool shortest = (length == 2 && code >= 0x80) || (length == 3 && code >= 0x800) ||
                        (length == 4 && code >= 0x10000 && code <= 0x10FFFF);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return shortest && !surrogate ? length : 0;
}

}  // namespace

std::string StringUtil::escapeForMessage(std::string_view text) {
  size_t pos = 0;
  // Most messages need nothing: they are given back without building anew.
  while (pos < text.size()) {
    const size_t length = shownLength(text, pos);
    if (length == 0) break;
    pos += length;
  }
  if (pos == text.size()) return std::string(text);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(text.substr(0, pos));
  while (pos < text.size()) {
    const size_t length = shownLength(text, pos);
    if (length > 0) {
      out.append(text.substr(pos, length));
      pos += length;
      continue;
    }
    // One byte at a time: what follows a bad byte may be good.
    const auto byte = static_cast<unsigned char>(text[pos++]);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

std::string StringUtil::utf32ToUtf8(const std::vector<int32_t>& codes) {
  std::string out;
  out.reserve(codes.size());
  for (int32_t code : codes) appendUtf8(out, code);
  return out;
}

bool StringUtil::holdsNoToken(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t white = whiteAt(text, i);
    if (white == 0) return false;
    i += white;
  }
  return true;
}

std::string_view StringUtil::trimView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isWhite(text[begin])) ++begin;
  while (end > begin && isWhite(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string StringUtil::trim(std::string_view text) { return std::string(trimView(text)); }

std::string StringUtil::toLowerAscii(std::string_view text) { return kit::ascii::toLower(text); }

std::string StringUtil::toUpperAscii(std::string_view text) { return kit::ascii::toUpper(text); }

std::vector<std::string> StringUtil::split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  forEachPieceOf(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

size_t StringUtil::countLineFeeds(std::string_view text) {
  size_t feeds = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++feeds;
  return feeds;
}

std::vector<std::string_view> StringUtil::splitViews(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  forEachPiece(text, separator, [&](std::string_view piece) { pieces.push_back(piece); });
  return pieces;
}

std::string StringUtil::join(std::span<const std::string> items, std::string_view separator) {
  size_t size = 0;
  for (size_t i = 0; i < items.size(); ++i) size += items[i].size() + (i > 0 ? separator.size() : 0);
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

std::string StringUtil::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (true) {
    const size_t found = text.find(from, start);
    if (found == std::string_view::npos) break;
    out.append(text.substr(start, found - start));
    out += to;
    start = found + from.size();
  }
  out.append(text.substr(start));
  return out;
}
