// Fuzzes the tab-indented text tree reader: parsing, template expansion
// and printing. Only the reader's own errors (std::runtime_error) may come
// out; anything else, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Node.h"
#include "core/TabParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    TabParser parser(text);
    const std::string printed = parser.root->toString();
    (void)parser.root->findNode("x");
    try {
      parser.expandParams();
    } catch (const std::runtime_error&) {
    }
    for (const auto& node : parser.root->nodes) {
      (void)node->describe();
      (void)node->getExpanded({"a", "$1", "*b:c"});
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
