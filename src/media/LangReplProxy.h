#pragma once

#include <memory>
#include <string>

#include "media/Proxy.h"
#include "media/Repl.h"

// The replaceable texts by id: resolve gives the Repl, or null for an id
// that no text file defines.
class LangReplProxy : public Proxy<std::shared_ptr<const Repl>> {
 public:
  using Proxy::Proxy;

  // The Repl of the id; a missing id gives a Repl of the text "null", so a
  // missing text shows as "null" on screen instead of stopping the game.
  Repl get(const std::string& id) const {
    std::shared_ptr<const Repl> found = resolve(id);
    return found ? *found : Repl("null");
  }
};
