#pragma once

#include <optional>
#include <string>

namespace booth {

// One member of a fact group: a fact path, and optionally the path of the
// fact whose validity stands in for it. Before the facts file expands an
// entrant's own groups the path may be a pattern (".*/Face"); it is still
// compared as plain text here.
struct FactGroupPath {
  FactGroupPath() = default;
  FactGroupPath(std::string path, std::optional<std::string> proxy = std::nullopt)
      : path(std::move(path)), proxy(std::move(proxy)) {}

  std::string path;
  std::optional<std::string> proxy;
};

}  // namespace booth
