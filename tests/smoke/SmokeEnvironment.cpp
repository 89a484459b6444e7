// The smoke tests run the SDL backend without a display or a sound card:
// SDL's dummy video and audio drivers are selected explicitly before any test
// starts, whatever the calling environment says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/BuildFolder.h"

namespace {

class SdlDummyDrivers : public ::testing::Environment {
 public:
  void SetUp() override {
    support::enterBuildFolder();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

[[maybe_unused]] ::testing::Environment* const kDummyDrivers =
    ::testing::AddGlobalTestEnvironment(new SdlDummyDrivers);

}  // namespace
