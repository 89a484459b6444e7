// The layer check (tools/check-layers.sh) run on small trees of its own: what
// it lets through and what it names.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace {

// A file of the tree and the folder-qualified headers it includes.
struct TreeFile {
  std::string path;
  std::vector<std::string> includes;
};

struct LayerCase {
  std::string name;
  std::vector<TreeFile> tree;
  // The exit status, and a text the output holds.
  int status;
  // Looked for as a substring, so it can stop before text the case leaves open, as the ones ending
  // in "first back: " do.
  std::string says;
};

// The check's output and exit status on the tree written below `folder`.
std::pair<std::string, int> check(const TempFolder& folder, const std::vector<TreeFile>& tree) {
  for (const TreeFile& file : tree) {
    const std::filesystem::path path = folder / file.path;
    // An ofstream creates no folders, so the parent has to exist first. A folder already made for
    // an earlier file of the tree is no error.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    // An empty list still leaves an empty file, so the header exists. The stream closes at the end
    // of each round, which puts the text on disk before the script reads it.
    for (const std::string& include : file.includes) out << "#include \"" << include << "\"\n";
  }
  const std::string command =
      std::string(CHECKPOINT_SOURCE_DIR) + "/tools/check-layers.sh " + folder.path() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // No case expects -1, so a failed start fails the case and shows this text.
  if (pipe == nullptr) return {"(could not start)", -1};
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe) != nullptr) text += buf;
  // Waits for the script to end and gives a wait status, not the exit code: an exit with 1 usually
  // arrives as 256 and is decoded below.
  const int status = pclose(pipe);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(LayerCheckTest, FoldersOfOneLayerIncludeEachOtherOneWayOnly) {
  const std::vector<LayerCase> cases = {
      {"one way between folders of a layer",
       {{"night/Nights.cpp", {"border/Border.h"}}, {"border/Border.h", {"kit/Point.h"}}, {"kit/Point.h", {}}},
       0,
       "every include keeps to its layer"},
      {"both ways between folders of a layer",
       {{"night/Nights.cpp", {"border/Border.h"}},
        {"border/Border.h", {}},
        {"border/Border.cpp", {"night/Family.h"}},
        {"night/Family.h", {}}},
       1,
       "border/ and night/ of one layer include each other (1 includes one way, 1 back; first back: "},
      {"both ways between the readers of the data files and the model made from them",
       {{"entrants/Day.cpp", {"data/Days.h"}},
        {"data/Days.h", {}},
        {"data/Days.cpp", {"entrants/Day.h"}},
        {"entrants/Day.h", {}}},
       1,
       "data/ and entrants/ of one layer include each other (1 includes one way, 1 back; first back: "},
      {"both ways inside one folder",
       {{"booth/Booth.cpp", {"booth/paper/Paper.h"}},
        {"booth/paper/Paper.h", {}},
        {"booth/paper/Paper.cpp", {"booth/Booth.h"}},
        {"booth/Booth.h", {}}},
       0,
       "every include keeps to its layer"},
      {"up from a lower layer",
       {{"ui/Button.cpp", {"booth/Booth.h"}}, {"booth/Booth.h", {}}},
       1,
       "ui/Button.cpp:1: #include \"booth/Booth.h\" reaches up from ui/ to booth/"},
  };
  for (const LayerCase& c : cases) {
    // A new folder for each case keeps one tree's includes from counting in the next.
    const TempFolder folder;
    const auto [text, status] = check(folder, c.tree);
    EXPECT_EQ(status, c.status) << c.name << ": " << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
  }
}

}  // namespace
