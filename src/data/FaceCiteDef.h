#pragma once

#include <optional>
#include <string>
#include <utility>

namespace data {

// One citation rule of a fact definition: the text shown when the fact is
// cited with a value that fits `when` (every value without it).
class FaceCiteDef {
 public:
  FaceCiteDef(std::string val, std::optional<std::string> when)
      : val(std::move(val)), when(std::move(when)) {}

  std::string val;
  std::optional<std::string> when;
};

}  // namespace data
