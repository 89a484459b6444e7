#pragma once

#include "kit/SerialRegistry.h"

namespace stash {

// The closed set of classes and enumerations a snapshot text may name. The
// snapshot's frame (the game, the day screen, the booth with its papers, the
// border) registers here; the day's part (the day with its facts, the rules
// environment, the visit engine, the entrant's name) is added through add()
// by the wiring at start-up, each as its records' registerRecords. A text
// naming anything else does not read.
class StashTypes {
 public:
  // Adds the types of one part of the game. Adding the same function again
  // changes nothing.
  using Registrar = void (*)(kit::SerialRegistry& registry);
  static void add(Registrar registrar);

  // Every registered type: the snapshot's own, then those of each part
  // added, in the order added. Throws when two parts register one name.
  static const kit::SerialRegistry& registry();

  // Registers the records and enumerations of the snapshot's frame.
  static void registerRecords(kit::SerialRegistry& registry);

  // No part added (for tests).
  static void reset();
};

}  // namespace stash
