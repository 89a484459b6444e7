#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "steps/Op.h"

namespace booth {

// One fact made wrong during a visit, with the step that made it wrong and
// the running number of that invalidation within the visit (from 0).
class InvalidFactInfo {
 public:
  InvalidFactInfo(std::string path_, OpPtr op_, int32_t order_)
      : path(std::move(path_)), op(std::move(op_)), order(order_) {}

  std::string path;
  OpPtr op;
  int32_t order = 0;
};

}  // namespace booth
