// Save entries and the save-point list from outside bytes: the input is
// deciphered as an entry file and read as a list text, both ways. Reading
// must never crash or hang, and every header date that comes out must be a
// finite calendar date.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/TabParser.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveNode.h"

namespace {

int countLatest(const save::SaveNode& node) {
  if (!std::isfinite(node.header.date) || std::fabs(node.header.date) > save::SaveHeader::kMaxDate) {
    __builtin_trap();
  }
  int count = node.latest ? 1 : 0;
  for (const auto& child : node.children) {
    if (child->parent != &node || child->header.isNew()) __builtin_trap();
    count += countLatest(*child);
  }
  return count;
}

void readTree(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  try {
    TabParser parser(text);
    if (!parser.root || parser.root->nodes.empty()) return;
    const auto root = save::SaveNode::fromTabNode(*parser.root->nodes.front());
    if (countLatest(*root) > 1) __builtin_trap();
    const std::string written = root->toString();
    (void)root->getLatestNode();
    (void)root->getDeepestDay();
    (void)root->getNumDescendents();
    TabParser again(written);
  } catch (const std::runtime_error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const save::SaveHeader header = save::SaveHeader::fromString(input);
  if (!std::isfinite(header.date)) __builtin_trap();
  if (const auto text = save::SaveDir::decrypt(input)) readTree(*text);
  readTree(input);
  return 0;
}
