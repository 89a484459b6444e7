#pragma once

#include <memory>
#include <optional>
#include <string>

#include "facts/FactSet.h"

namespace booth {

// One text fact as a variable.
// It holds the store itself, so it sees every change made through the
// store and its own changes land there at once.
class FactAdaptorString {
 public:
  FactAdaptorString(std::shared_ptr<FactSet> factSet, std::string path, std::optional<std::string> def)
      : factSet(std::move(factSet)), path(std::move(path)), def(std::move(def)) {}

  // getValueText; `def` while the path is absent (none stays none).
  std::optional<std::string> get() const;
  // Stores the value through the store's setValueText and gives it back.
  std::optional<std::string> set(const std::optional<std::string>& value);

  std::shared_ptr<FactSet> factSet;
  std::string path;
  std::optional<std::string> def;
};

}  // namespace booth
