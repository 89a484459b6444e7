#pragma once

#include <string>
#include <vector>

#include "kit/Files.h"

// The names in a folder, in the order the file layer lists them.
inline std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const kit::Files::Entry& e : kit::Files::list(folder)) names.push_back(e.name);
  return names;
}
