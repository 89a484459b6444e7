// The member counter (tools/count-members.sh) read on small headers of its
// own: which public declarations it takes for data members, which for
// methods, and which it leaves out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

// Runs the counter script as a separate process, one run for each table row, and compares the
// whole of what it prints with the expected line. The test hands count() a fresh folder and the
// row's header text; count() writes the header there, runs the script on it and returns its
// output. Trouble in starting or running the script comes back as text too, so it shows up as a
// failed comparison.
struct CountCase {
  std::string name;
  // The header, declaring a class or struct named Shape.
  std::string header;
  // A pointer to const still counts, as it can be repointed: the callbacks row expects 3, for
  // whenDrawn, whenMoved and lastName, but not kMost, kNames or kLeast.
  int fields;
  // Constructors, destructors and deleted operators count as well, hence 3 in the last row.
  int methods;
};

// What the counter prints for class Shape in that header.
std::string count(const TempFolder& folder, const std::string& header) {
  const std::string path = folder / "Shape.h";
  // The unnamed stream closes at the end of this statement, so the header is flushed before the
  // script reads it.
  std::ofstream(path) << header;
  const std::string command =
      std::string(CHECKPOINT_SOURCE_DIR) + "/tools/count-members.sh Shape " + path + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(could not start)";
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe) != nullptr) text += buf;
  // pclose waits for the script and gives a wait status, not a plain exit code, so the macros must
  // unpack it.
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += " (failed)";
  return text;
}

TEST(CountMembersTest, CountsEachPublicDeclarationOnce) {
  const std::vector<CountCase> cases = {
      {"fields and methods of a struct",
       "struct Shape {\n  int sides = 0;\n  std::string label;\n  void draw();\n  int area() const;\n};\n", 2,
       2},
      {"only the public part of a class",
       "class Shape {\n  int hidden_ = 0;\n public:\n  int sides = 0;\n  void draw();\n"
       " protected:\n  int kept_ = 0;\n private:\n  void redraw();\n};\n",
       1, 1},
      {"the first declaration after the label",
       "class Shape {\n public:\n  int first = 0;\n  int second = 0;\n};\n", 2, 0},
      {"the declaration after a nested struct",
       "class Shape {\n public:\n  struct Corner {\n    int x = 0;\n    int y = 0;\n  };\n"
       "  static Shape square();\n  Corner corner;\n};\n",
       1, 1},
      {"the declaration after a method whose body spans lines",
       "struct Shape {\n  int area() const {\n    return sides * 2;\n  }\n  int sides = 0;\n};\n", 1, 1},
      {"callbacks are data, constants and names of types are not",
       "struct Shape {\n  std::function<void()> whenDrawn;\n  std::function<void(int)> whenMoved = nullptr;\n"
       "  static constexpr int kMost = 8;\n  static const char* const kNames[2];\n  static const int "
       "kLeast;\n"
       "  static const char* lastName;\n  using Side = int;\n  enum class Kind { ROUND, SQUARE };\n"
       "  friend struct ShapePeer;\n};\n",
       3, 0},
      {"an initialiser that calls is data, a defaulted method is not",
       "struct Shape {\n  Point origin = Point(1, 2);\n  Shape() = default;\n  ~Shape();\n"
       "  Shape& operator=(const Shape&) = delete;\n};\n",
       1, 3},
  };
  for (const CountCase& c : cases) {
    const TempFolder folder;
    EXPECT_EQ(count(folder, c.header), "Shape: " + std::to_string(c.fields) + " public data members, " +
                                           std::to_string(c.methods) + " public methods\n")
        << c.name;
  }
}

}  // namespace
