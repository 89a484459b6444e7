#pragma once

#include <functional>
#include <string>

namespace booth {

// What the rules environment needs of the layers above it: the award of an
// achievement when a document that carries one arrives (the all-time
// statistics). The shell connects it at start-up (shell/Wiring); until
// then achievements go nowhere.
class EnvServices {
 public:
  struct Services {
    std::function<void(const std::string& id)> awardAchievement;
  };

  static void set(Services services);
  static void awardAchievement(const std::string& id);

  // Back to no services (for tests).
  static void reset();
};

}  // namespace booth
