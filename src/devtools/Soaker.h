#pragma once

#include <memory>
#include <string>

// The soak tester's entry and the two flags the rest of the game reads while
// a run is active. Only the game's side of a run exists in this build: a
// run is started and marked active, and the game honours the flags (no
// pause on focus loss; each snapshot restored once when snapshots are
// tested). The driver that plays the screens by itself comes with the
// development tools.
class Soaker {
 public:
  // True from the first run started on; a run is never stopped.
  static inline bool active = false;
  // While a run is active: every stored snapshot is restored once, to
  // exercise snapshot and restore.
  static inline bool testStash = false;
  // The newest run, or null.
  static inline std::shared_ptr<Soaker> instance;

  // Starts a run for that soak id: it becomes the instance and the run is
  // active.
  static std::shared_ptr<Soaker> start(const std::string& soakId);

  explicit Soaker(std::string soakId) : soakId(std::move(soakId)) {}

  const std::string soakId;

  // No run (for tests).
  static void reset();
};
