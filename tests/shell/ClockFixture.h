#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "kit/System.h"
#include "shell/Clock.h"

// Steps a hand-driven millisecond timer (`now`) and restores every static
// of the clock after each test.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::resetStatics();
    kit::System::setTimeSource([this] { return now; });
  }
  void TearDown() override {
    Clock::resetStatics();
    kit::System::setTimeSource(nullptr);
  }
  int32_t now = 1000;
};
