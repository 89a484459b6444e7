// The unit tests' entry: GoogleTest with a listener that puts every static
// table back to its first-use state before each test.
#include <gtest/gtest.h>

#include "support/BuildFolder.h"
#include "support/StaticTables.h"

namespace {

class ResetStaticTables : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { support::resetStaticTables(); }
};

}  // namespace

int main(int argc, char** argv) {
  support::enterBuildFolder();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetStaticTables);
  const int result = RUN_ALL_TESTS();
  // The last test's statics go while every table they lean on still
  // exists (at exit they would go in any order).
  support::resetStaticTables();
  return result;
}
