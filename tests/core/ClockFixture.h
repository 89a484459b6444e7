#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/Clock.h"
#include "kit/System.h"

// Steps a hand-driven millisecond timer (`now`) and restores every static
// of the clock after each test.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setTimeSource([this] { return now; });
  }
  void TearDown() override { kit::System::setTimeSource(nullptr); }
  int32_t now = 1000;
};
