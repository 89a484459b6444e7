// Fuzzes reading a fact store from its save form. Only the reader's own
// errors (std::runtime_error) may come out, and a store that was read must
// print and read back to the same facts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "facts/FactSet.h"

namespace {

std::string dump(const booth::FactSet& facts) {
  std::string out;
  for (const auto& [path, fact] : facts) {
    out += path;
    out += '\0';
    out += fact->value()->text();
    out += '\0';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto facts = booth::FactSet::fromXmlString(text, "fuzz");
    for (const auto& [path, fact] : *facts) {
      (void)facts->getValueInt(path);
      (void)facts->getValueFloat(path);
      (void)facts->getValueStringArray(path);
    }
    const auto again = booth::FactSet::fromXmlString(facts->toXmlString(), "fuzz again");
    if (dump(*again) != dump(*facts) || again->getHash() != facts->getHash()) std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
