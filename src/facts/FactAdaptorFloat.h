#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "facts/FactSet.h"

namespace booth {

// One decimal fact as a variable.
// It holds the store itself, so it sees every change made through the
// store and its own changes land there at once.
class FactAdaptorFloat {
 public:
  FactAdaptorFloat(std::shared_ptr<FactSet> factSet, std::string path, double def)
      : factSet(std::move(factSet)), path(std::move(path)), def(def) {}

  // getValueFloat; `def` while the path is absent.
  double get() const;
  // Stores the value through the store's setValueFloat and gives it back.
  double set(double value);

  std::shared_ptr<FactSet> factSet;
  std::string path;
  double def;
};

}  // namespace booth
