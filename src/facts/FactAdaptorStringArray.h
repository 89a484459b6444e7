#pragma once

#include <memory>
#include <string>
#include <vector>

#include "facts/FactSet.h"

namespace booth {

// One text-list fact as a variable, such as the ids of the staying documents.
// It holds the store itself, so it sees every change made through the
// store and its own changes land there at once.
class FactAdaptorStringArray {
 public:
  FactAdaptorStringArray(std::shared_ptr<FactSet> factSet, std::string path, std::string separator)
      : factSet(std::move(factSet)), path(std::move(path)), separator(std::move(separator)) {}

  // getValueStringArray with the separator; empty while the path is absent.
  std::vector<std::string> get() const;
  // Stores the value through the store's setValueStringArray with the
  // separator and gives it back.
  std::vector<std::string> set(const std::vector<std::string>& value);

  std::shared_ptr<FactSet> factSet;
  std::string path;
  std::string separator;
};

}  // namespace booth
