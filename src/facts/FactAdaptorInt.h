#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "facts/FactSet.h"

namespace booth {

// One integer fact as a variable: a night budget value or a flag.
// It holds the store itself, so it sees every change made through the
// store and its own changes land there at once.
class FactAdaptorInt {
 public:
  FactAdaptorInt(std::shared_ptr<FactSet> factSet, std::string path, int32_t def)
      : factSet(std::move(factSet)), path(std::move(path)), def(def) {}

  // getValueInt; `def` while the path is absent.
  int32_t get() const;
  // Stores the value through the store's setValueInt and gives it back.
  int32_t set(int32_t value);

  std::shared_ptr<FactSet> factSet;
  std::string path;
  int32_t def;
};

}  // namespace booth
