// Fuzzes the step language: a text tree read as the entrant scripts and
// the faults file are read, every top-level line made into a step with and
// without inclusion, then searched, checked, listed and written as text.
// Only the readers' own errors (std::runtime_error) may come out; anything
// else, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Node.h"
#include "core/TabParser.h"
#include "steps/Helper.h"
#include "steps/OpQue.h"
#include "steps/ValidateLookup.h"

namespace {

// Knows every name that starts with a capital letter.
class Capitals : public booth::ValidateLookup {
 public:
  static bool capital(const std::string& s) { return !s.empty() && s[0] >= 'A' && s[0] <= 'Z'; }
  bool hasSpeech(const std::string& key) const override { return capital(key); }
  bool hasPaper(const std::string& id) const override { return capital(id); }
  bool hasFact(const std::string& path) const override { return capital(path); }
};

void exercise(const booth::OpPtr& op, const Node& node, booth::OpQue& que) {
  (void)booth::Helper::toString(op);
  (void)booth::Helper::getInvalidateFactPaths(op);
  (void)booth::Helper::getEnableButtonIds(op->ops());
  (void)booth::Helper::getRunOps(op, std::nullopt);
  const std::optional<std::string> keys[] = {std::string(), std::string("Interrogate"),
                                             node.params.size() > 1 ? node.params[1] : std::string("Intro")};
  for (const auto& key : keys) (void)booth::Helper::getRunOps(op, key);
  try {
    booth::Helper::validate(op, Capitals());
  } catch (const std::runtime_error&) {
  }
  que.push(op);
  if (op->ops()) {
    for (const booth::OpPtr& child : *op->ops()) que.push(child, 0.5);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    TabParser parser(text);
    try {
      parser.expandParams();
    } catch (const std::runtime_error&) {
    }
    booth::OpQue que(1.5);
    for (const auto& node : parser.root->nodes) {
      for (const Node* root :
           {static_cast<const Node*>(nullptr), static_cast<const Node*>(parser.root.get())}) {
        try {
          exercise(booth::Helper::makeOp(*node, root), *node, que);
        } catch (const std::runtime_error&) {
        }
      }
    }
    que.delay(1);
    while (que.pop(0)) {
    }
  } catch (const std::runtime_error&) {
  }
  // (Patterns made from the input stay in the pattern cache, which keeps
  // at most a few hundred.)
  return 0;
}
