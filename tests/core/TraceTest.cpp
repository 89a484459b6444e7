#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "core/Trace.h"

namespace {

struct TraceTest : ::testing::Test {};

// The logger's values take what a text value takes, and switches and
// fractions too.
static_assert(std::is_constructible_v<Trace::Value, bool>);
static_assert(std::is_constructible_v<Trace::Value, double>);

// A value without any text form: the silent levels take it because they
// never format what they are given.
struct NoTextForm {
  int payload = 0;
};

}  // namespace

TEST_F(TraceTest, SilentLevelsPrintNothingAndFormatNothing) {
  const NoTextForm costly;
  testing::internal::CaptureStdout();
  for (bool enabled : {true, false}) {
    Trace::enabled = enabled;
    Trace::log("a", 1, costly);
    Trace::info(std::string("b"));
    Trace::warn(2.5);
    Trace::error(nullptr);
    Trace::verbose("read ", 3, " rows", costly);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TraceTest, PrintingLevels) {
  Trace::setCallStackProvider([] {
    return std::vector<std::string>{"Game.update (Game.cpp line 10)", "main"};
  });
  testing::internal::CaptureStdout();
  Trace::userError("bad save");
  Trace::customPrint(std::optional<std::string>());
  Trace::customPrint(42);
  Trace::customPrint(0.5);
  Trace::customPrint(static_cast<const char*>(nullptr));
  Trace::callstack("here");
  Trace::enabled = false;
  Trace::userError("hidden");
  Trace::callstack("hidden");
  Trace::customPrint(true);
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "bad save\nnull\n42\n0.5\nnull\nhere\n\nCalled from Game.update (Game.cpp line 10)\nCalled from main\n"
      "true\n");
}

// The logger prints the kit's call stack: demangled names from the caller
// of Trace::callstack outwards, with the file and line of each call where
// the debug information knows them.
TEST_F(TraceTest, TheCallStackIsTheKitsDemangledOne) {
  testing::internal::CaptureStdout();
  const int line = __LINE__ + 1;
  Trace::callstack("stack");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string first =
      "stack\n\nCalled from TraceTest_TheCallStackIsTheKitsDemangledOne_Test::TestBody()";
#if CHECKPOINT_HAVE_LIBBACKTRACE
  // The file as the compiler was given it (the path depends on the build
  // and its compiler cache), then its line.
  const std::string frame = out.substr(0, out.find('\n', first.size()) + 1);
  EXPECT_EQ(frame.rfind(first + " (", 0), 0u) << out;
  EXPECT_TRUE(frame.ends_with("tests/core/TraceTest.cpp:" + std::to_string(line) + ")\n")) << out;
  // The test program's own main is there with its file; the test library
  // (no debug information) with its module.
  const size_t main = out.find("\nCalled from main (");
  ASSERT_NE(main, std::string::npos) << out;
  EXPECT_NE(out.substr(main, out.find('\n', main + 1) - main).find("tests/support/Main.cpp:"),
            std::string::npos)
      << out;
#else
  EXPECT_EQ(out.rfind(first, 0), 0u) << out << line;
#endif
  EXPECT_EQ(out.find("_ZN"), std::string::npos) << out;
  EXPECT_EQ(out.back(), '\n');
}
