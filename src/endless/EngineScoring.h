#pragma once

#include <memory>
#include <string>
#include <utility>

#include "entrants/Endless.h"
#include "rules/engine/EndlessRun.h"

namespace endless {

// Hands the visit engine's verdict on each finished visit ("mistake",
// "detain", "process") to the day's endless run.
class EngineScoring : public booth::EndlessRun {
 public:
  explicit EngineScoring(std::shared_ptr<Endless> run_) : run(std::move(run_)) {}
  void handleAction(const std::string& action) override {
    if (run) run->handleAction(action);
  }
  std::shared_ptr<Endless> run;
};

}  // namespace endless
