#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/Mixer.h"
#include "kit/sdl/SdlAudioDevice.h"

namespace {

TEST(SdlAudioDeviceTest, OpensTheDriverGivenInTheEnvironmentAndClosesCleanly) {
  // Never the real sound card in a test.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = kit::Mixer::create();
  kit::SdlAudioDevice device;
  ASSERT_TRUE(device.open(mixer)) << device.lastError();
  EXPECT_EQ(device.driverName(), "dummy");
  device.close();
  EXPECT_EQ(device.driverName(), "");
  // Opening again after a close works, and a missing mixer is refused.
  EXPECT_TRUE(device.open(mixer)) << device.lastError();
  EXPECT_FALSE(device.open(nullptr));
  EXPECT_EQ(device.lastError(), "no mixer to play");
}

}  // namespace
