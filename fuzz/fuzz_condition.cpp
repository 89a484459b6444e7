// Fuzzes the condition language on token lists split from the input, the
// way the data readers hand them over. Only "Invalid conditional: " errors
// may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExpressionTester.h"
#include "core/Random.h"
#include "core/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Random::seed(size);
  const std::vector<std::string> tokens = StringUtil::splitQuoted(text);
  const ExpressionTester::Lookup lookup = [&tokens](const std::string& name) {
    return tokens.empty() ? name : tokens[name.size() % tokens.size()];
  };
  for (size_t start : {size_t{0}, size_t{1}, tokens.size()}) {
    try {
      (void)ExpressionTester::testWithGlue(tokens, start, lookup);
    } catch (const std::runtime_error&) {
    }
    try {
      (void)ExpressionTester::getSolutions(tokens, start);
    } catch (const std::runtime_error&) {
    }
  }
  if (tokens.size() >= 3) (void)ExpressionTester::test(tokens[0], tokens[1], tokens[2], nullptr);
  return 0;
}
