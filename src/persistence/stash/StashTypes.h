#pragma once

#include "kit/SerialRegistry.h"

namespace stash {

// The closed set of classes and enumerations a snapshot text may name. The
// snapshot's own records register here; the parts of the game above the
// save store (the day, the rules engine) add theirs through add(), which the
// shell calls at start-up. A text naming anything else does not read.
class StashTypes {
 public:
  // Adds the types of one part of the game. Adding the same function again
  // changes nothing.
  using Registrar = void (*)(kit::SerialRegistry& registry);
  static void add(Registrar registrar);

  // Every registered type: the snapshot's own, then those of each part
  // added, in the order added. Throws when two parts register one name.
  static const kit::SerialRegistry& registry();

  // Registers the snapshot's own records and enumerations.
  static void registerOwn(kit::SerialRegistry& registry);

  // No part added (for tests).
  static void reset();
};

}  // namespace stash
