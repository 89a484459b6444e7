#pragma once

#include <optional>
#include <string>

#include "media/Proxy.h"

// The user-interface texts by id: resolve gives the text, or nothing for an
// id that no text file defines.
class LangTextProxy : public Proxy<std::optional<std::string>> {
 public:
  using Proxy::Proxy;

  // The text as it reads when joined into a longer text: a missing id
  // reads "null".
  std::string get(const std::string& id) const {
    std::optional<std::string> found = resolve(id);
    return found ? std::move(*found) : std::string("null");
  }
};
