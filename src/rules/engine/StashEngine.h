#pragma once

#include <cstdint>
#include <memory>

#include "rules/StashEnv.h"

namespace stash {

// The visit engine's part of the snapshot of a day in progress, taken only
// between visits: how many entrants were welcomed, and the environment's
// part. Snapshot files know the record and its members by name.
class Engine {
 public:
  int32_t numTravelers = 0;
  std::shared_ptr<Env> env;

  static constexpr const char* kClassName = "stash.Engine";
};

}  // namespace stash
