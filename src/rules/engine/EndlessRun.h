#pragma once

#include <string>

namespace booth {

// What the visit engine asks of an endless run: score one named booth
// action ("process", "detain", "mistake") by the run's style. The endless
// mode, above the rules, implements it; tests fake it.
class EndlessRun {
 public:
  virtual ~EndlessRun() = default;
  virtual void handleAction(const std::string& action) = 0;
};

}  // namespace booth
