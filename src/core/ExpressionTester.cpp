#include "core/ExpressionTester.h"

#include <span>
#include <stdexcept>
#include <string_view>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "kit/Ascii.h"

namespace {

std::string invalidText(std::span<const std::string> tokens) {
  return "Invalid conditional: " + StringUtil::join(tokens, " ");
}

[[noreturn]] void invalid(std::span<const std::string> tokens) {
  throw std::runtime_error(invalidText(tokens));
}

// Equal once ASCII letters are in lower case (other bytes as they are).
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kit::ascii::toLower(a[i]) != kit::ascii::toLower(b[i])) return false;
  }
  return true;
}

// The text holds the part somewhere, ASCII letters of either case alike
// (an empty part is held by every text).
bool holdsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  const char first = kit::ascii::toLower(part[0]);
  const std::string_view rest = part.substr(1);
  for (size_t at = 0; at + part.size() <= text.size(); ++at) {
    if (kit::ascii::toLower(text[at]) == first && sameIgnoringCase(text.substr(at + 1, rest.size()), rest))
      return true;
  }
  return false;
}

}  // namespace

namespace {

// The left side's value is read by the caller; `looked` keeps a drawn
// number alive.
bool compare(std::string_view value, std::string_view o, const std::string& right) {
  // The two tests of most conditions compare without making lower-case copies.
  if (o == "==" || o == "!=") return sameIgnoringCase(value, right) == (o == "==");
  if (o == "has" || o == "!has") return holdsIgnoringCase(value, right) == (o == "has");
  const std::string l = StringUtil::toLowerAscii(value);
  const std::string r = StringUtil::toLowerAscii(right);
  if (o == "<") return Num::parseInt(l) < Num::parseInt(r);
  if (o == "<=") return Num::parseInt(l) <= Num::parseInt(r);
  if (o == ">") return Num::parseInt(l) > Num::parseInt(r);
  if (o == ">=") return Num::parseInt(l) >= Num::parseInt(r);
  return false;
}

// The words that stand for themselves or for a draw; false for a left
// side the look-up reads.
bool special(const std::string& left, std::string& looked, std::string_view& value) {
  if (left == "PASSTHROUGH") {
    value = left;
    return true;
  }
  if (left == "RANDOM100") {
    looked = std::to_string(Num::truncToInt(Random::next() * 100));
    value = looked;
    return true;
  }
  return false;
}

// The chain from `start`, each condition tested by `one(index)`.
template <typename TestOne>
bool chain(std::span<const std::string> tokens, size_t start, TestOne one) {
  // A loop rather than recursion, so a long chain cannot exhaust the stack.
  while (true) {
    if (tokens.size() < 3 || start > tokens.size() - 3) invalid(tokens);
    const bool result = one(start);
    const std::string* glue = start + 3 < tokens.size() ? &tokens[start + 3] : nullptr;
    if (glue != nullptr && *glue == "||") {
      if (result) return true;
    } else if (glue != nullptr && *glue == "&&") {
      if (!result) return false;
    } else {
      return result;
    }
    start += 4;
  }
}

}  // namespace

bool ExpressionTester::test(const std::string& left, const std::string& op, const std::string& right,
                            const Lookup& lookup) {
  std::string looked;
  std::string_view value = left;
  if (!special(left, looked, value) && lookup) {
    looked = lookup(left);
    value = looked;
  }
  return compare(value, op, right);
}

bool ExpressionTester::testInPlace(const std::string& left, const std::string& op, const std::string& right,
                                   const ViewLookup& lookup) {
  std::string looked;
  std::string_view value = left;
  if (!special(left, looked, value) && lookup) value = lookup(left);
  return compare(value, op, right);
}

bool ExpressionTester::testWithGlue(std::span<const std::string> tokens, size_t start, const Lookup& lookup) {
  return chain(tokens, start,
               [&](size_t at) { return test(tokens[at], tokens[at + 1], tokens[at + 2], lookup); });
}

bool ExpressionTester::testWithGlueInPlace(std::span<const std::string> tokens, size_t start,
                                           const ViewLookup& lookup) {
  return chain(tokens, start,
               [&](size_t at) { return testInPlace(tokens[at], tokens[at + 1], tokens[at + 2], lookup); });
}

std::vector<std::string> ExpressionTester::getSolutions(std::span<const std::string> tokens, size_t start) {
  std::vector<std::string> solutions;
  while (true) {
    if (tokens.size() < 3 || start > tokens.size() - 3) invalid(tokens);
    const std::string& op = tokens[start + 1];
    const std::string& right = tokens[start + 2];
    std::string value;
    bool has = true;
    if (op == "!has") {
      value = "\"\"";
    } else if (op == "<") {
      value = Num::formatInt(static_cast<int32_t>(static_cast<uint32_t>(Num::parseInt(right)) - 1u));
    } else if (op == "<=" || op == ">=") {
      value = Num::formatInt(Num::parseInt(right));
    } else if (op == ">") {
      value = Num::formatInt(static_cast<int32_t>(static_cast<uint32_t>(Num::parseInt(right)) + 1u));
    } else if (op == "==" || op == "has") {
      value = StringUtil::quote(right);
    } else {
      has = false;
    }
    if (has) solutions.push_back(StringUtil::quote(tokens[start]) + " = " + value);
    const std::string* glue = start + 3 < tokens.size() ? &tokens[start + 3] : nullptr;
    if (glue == nullptr || (*glue != "||" && *glue != "&&")) return solutions;
    start += 4;
  }
}

std::string ExpressionTester::chainError(std::span<const std::string> tokens, size_t start) {
  // The walk of getSolutions, without its texts.
  while (true) {
    if (tokens.size() < 3 || start > tokens.size() - 3) return invalidText(tokens);
    const std::string* glue = start + 3 < tokens.size() ? &tokens[start + 3] : nullptr;
    if (glue == nullptr || (*glue != "||" && *glue != "&&")) return std::string();
    start += 4;
  }
}
