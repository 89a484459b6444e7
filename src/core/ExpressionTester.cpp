#include "core/ExpressionTester.h"

#include <stdexcept>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"

namespace {

[[noreturn]] void invalid(const std::vector<std::string>& tokens) {
  throw std::runtime_error("Invalid conditional: " + StringUtil::join(tokens, " "));
}

}  // namespace

bool ExpressionTester::test(const std::string& left, const std::string& op, const std::string& right,
                            const Lookup& lookup) {
  std::string value;
  if (left == "PASSTHROUGH") {
    value = left;
  } else if (left == "RANDOM100") {
    value = std::to_string(Num::truncToInt(Random::next() * 100));
  } else if (lookup) {
    value = lookup(left);
  } else {
    value = left;
  }
  const std::string l = StringUtil::toLowerAscii(value);
  const std::string r = StringUtil::toLowerAscii(right);
  if (op == "!=") return l != r;
  if (op == "!has") return l.find(r) == std::string::npos;
  if (op == "<") return Num::parseInt(l) < Num::parseInt(r);
  if (op == "<=") return Num::parseInt(l) <= Num::parseInt(r);
  if (op == ">") return Num::parseInt(l) > Num::parseInt(r);
  if (op == ">=") return Num::parseInt(l) >= Num::parseInt(r);
  if (op == "==") return l == r;
  if (op == "has") return l.find(r) != std::string::npos;
  return false;
}

bool ExpressionTester::testWithGlue(const std::vector<std::string>& tokens, size_t start,
                                    const Lookup& lookup) {
  // A loop rather than recursion, so a long chain cannot exhaust the stack.
  while (true) {
    if (tokens.size() < 3 || start > tokens.size() - 3) invalid(tokens);
    const bool result = test(tokens[start], tokens[start + 1], tokens[start + 2], lookup);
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

std::vector<std::string> ExpressionTester::getSolutions(const std::vector<std::string>& tokens,
                                                        size_t start) {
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
